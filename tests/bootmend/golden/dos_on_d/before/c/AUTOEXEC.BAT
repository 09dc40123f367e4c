@echo off
lh d:\dos\smartdrv.exe 1024
prompt $p$g
path=c:\dosapps;c:\dos
lh d:\dos\mouse
