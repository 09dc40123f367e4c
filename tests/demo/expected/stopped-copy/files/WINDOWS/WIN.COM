Windows of the demo PC.
