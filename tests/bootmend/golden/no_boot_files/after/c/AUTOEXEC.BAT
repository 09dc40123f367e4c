@ECHO OFF
PROMPT=$P$G
SET VOSK=.\;ZUW;
D:\WINDOWS\SMARTDRV.EXE
C:\DOS\FASTOPEN C:=100
path=c:\;C:\dos;D:\windows;C:\xj;C:\kirvo
cd c:\xj
xj