y
