# The programs of the emulated PC itself: the command processor that the machine's COMSPEC names.
brim_program(brimcmd platform/dos/shell/command_processor_main.cpp DEPS platform)
