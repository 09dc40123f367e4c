The command processor of the demo PC.
