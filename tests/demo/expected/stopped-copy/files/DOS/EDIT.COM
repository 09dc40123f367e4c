EDIT.COM of the demo PC.
