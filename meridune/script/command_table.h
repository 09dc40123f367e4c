// The command table: the dispatch order of the script words. Each entry is a block letter followed
// by the name: a blank for an ordinary command, an upper-case letter for a command that opens a
// data block, the same letter in lower case for the command that closes it. Entries 0-174 are
// commands, 175-193 the assignable system variables and the label word. The order is the dispatch
// order, not the alphabet: indices are stored in compiled scripts and tables keyed by them.
#pragma once
#include <array>
#include <cstdint>
#include <string_view>

#include "meridune/common/script_text.h"

namespace meridune {

inline constexpr int CommandCount = 194;
inline constexpr int LastHandlerIndex = 174;  // 0-174 have handlers; the rest are assignments

// Command indices that are no table entry.
inline constexpr std::uint16_t AssignmentIndex = 194;  // unknown first word, text holds ":="
inline constexpr std::uint16_t DataLineIndex = 253;    // a line inside an open data block
inline constexpr std::uint16_t PassOverIndex = 254;    // empty line, bare selector, compiler word
inline constexpr std::uint16_t NoCommandIndex = 255;   // names nothing (the reader's initial value)

inline constexpr std::array<std::string_view, CommandCount + 1> CommandNameTable = {
    " .C",  // 0
    " .I",  // 1
    " .L",  // 2
    " .R",  // 3
    " .T",  // 4
    "PAddFiles",  // 5
    "AAppendFile",  // 6
    " Arc",  // 7
    " Beep",  // 8
    " BrowseFile",  // 9
    " BuildPVL",  // 10
    "RBuildProgramGroup",  // 11
    " CallDLL",  // 12
    " ChangeDirectoryTo",  // 13
    " Chord",  // 14
    " ClearScreen",  // 15
    " CloseCopyWindow",  // 16
    "BCopyFiles",  // 17
    " CreateDirectoryIfNecessary",  // 18
    " CreateFile",  // 19
    " DecrementNumber",  // 20
    " DecrementString",  // 21
    " DefineDrive",  // 22
    "CDefineVariables",  // 23
    " Delay",  // 24
    " DelayScreenDraw",  // 25
    " DeleteDirectory",  // 26
    "DDeleteFiles",  // 27
    " DetermineInstallationDirectory",  // 28
    " DetermineInstallationDrive",  // 29
    "EDialog",  // 30
    " DialogResource",  // 31
    " DirectoryInquiry",  // 32
    " DirectoryIsEmpty",  // 33
    " Do",  // 34
    " DOSCommand",  // 35
    " Ellipse",  // 36
    " Else",  // 37
    "pEndAddFiles",  // 38
    "aEndAppendFile",  // 39
    "rEndBuildProgramGroup",  // 40
    "bEndCopyFiles",  // 41
    "cEndDefineVariables",  // 42
    "dEndDeleteFiles",  // 43
    "eEndDialog",  // 44
    " EndDialogResource",  // 45
    "qEndExcludeFiles",  // 46
    "fEndGetMenuChoice",  // 47
    " EndIf",  // 48
    " EndInCase",  // 49
    "gEndModifyAutoexecBat",  // 50
    "hEndModifyConfigSys",  // 51
    "iEndModifyStartupCmd",  // 52
    "jEndModifyTextFile",  // 53
    "kEndQueFiles",  // 54
    " EndProcedure",  // 55
    "lEndRejectActiveDevices",  // 56
    " EndScript",  // 57
    "mEndSetSupportInformation",  // 58
    "nEndTextBox",  // 59
    "oEndUnQueFiles",  // 60
    " ExamineTextFile",  // 61
    "QExcludeFiles",  // 62
    " ExecuteScript",  // 63
    " Exit",  // 64
    " ExitToDOS",  // 65
    " ForceError",  // 66
    " ForgetTextFile",  // 67
    "FGetMenuChoice",  // 68
    " GetQuedFiles",  // 69
    " GoTo",  // 70
    " GoToXY",  // 71
    " HideBitMap",  // 72
    " If",  // 73
    " InCase",  // 74
    " IncrementNumber",  // 75
    " IncrementString",  // 76
    " InstallSeries",  // 77
    " LineTo",  // 78
    " LetButton",  // 79
    " LoadDLL",  // 80
    " LoadScript",  // 81
    " Logging",  // 82
    " MainMemory",  // 83
    " MediaCount",  // 84
    " MediaIsEmpty",  // 85
    " MediaIsFormatted",  // 86
    " MediaIsWriteProtected",  // 87
    "GModifyAutoexecBat",  // 88
    "HModifyConfigSys",  // 89
    "IModifyStartupCmd",  // 90
    "JModifyTextFile",  // 91
    " MoveTo",  // 92
    " NoSysFileConfirmation",  // 93
    " OpenCopyWindow",  // 94
    " OSCommand",  // 95
    " PathLineNumber",  // 96
    " Pie",  // 97
    " PopUp",  // 98
    " PressAnyKey",  // 99
    " Procedure",  // 100
    " QueAllFiles",  // 101
    "KQueFiles",  // 102
    " QueFileGroup",  // 103
    " Reboot",  // 104
    " Rectangle",  // 105
    "LRejectActiveDevices",  // 106
    " RemoveBitmap",  // 107
    " RenameFile",  // 108
    " Return",  // 109
    " RoundRectangle",  // 110
    " Run",  // 111
    " SizeOfGroup",  // 112
    " SizeOfQueForMedia",  // 113
    " SetAllowEscape",  // 114
    " SetAllowExit",  // 115
    " SetAttentionAttrTo",  // 116
    " SetBackdrop",  // 117
    " SetBackgroundCharTo",  // 118
    " SetBackgroundColor",  // 119
    " SetBackupModeTo",  // 120
    " SetBetaTestMode",  // 121
    " SetBottomLineTo",  // 122
    " SetBottomLineAttrTo",  // 123
    " SetCheckMarks",  // 124
    " SetClearScreenOnExit",  // 125
    " SetCreateDirectorySignal",  // 126
    " SetCompletionStatusTo",  // 127
    " SetCoordinatesTo",  // 128
    " SetCurrentMediaTo",  // 129
    " SetCustomControls",  // 130
    " SetDefaultBitmap",  // 131
    " SetDirectVideo",  // 132
    " SetDisplayModeTo",  // 133
    " SetDithering",  // 134
    " SetExitMessageTo",  // 135
    " SetExpansionOverride",  // 136
    " SetFileAttrTo",  // 137
    " SetLogFileTo",  // 138
    " SetMainBorderTo",  // 139
    " SetModifyModeTo",  // 140
    " SetMonoMenuAttrTo",  // 141
    " SetMouseCursor",  // 142
    " SetOneMoment",  // 143
    " SetPopupAttrTo",  // 144
    " SetPopupBorderTo",  // 145
    " SetReadOnlyInquiry",  // 146
    " SetReplacementInquiry",  // 147
    " SetScreenAttrTo",  // 148
    " SetShadowAttrTo",  // 149
    " SetShadows",  // 150
    " SetSound",  // 151
    "MSetSupportInformation",  // 152
    " SetTopLineAttrTo",  // 153
    " SetTopLineTo",  // 154
    " SetTraceMode",  // 155
    " ShowBitmap",  // 156
    " ShowWindow",  // 157
    " SoLong",  // 158
    " Speak",  // 159
    " TestMode",  // 160
    "NTextBox",  // 161
    " TextFileModified",  // 162
    " TextLineCount",  // 163
    " TextOut",  // 164
    " UnLoadBitMap",  // 165
    " UnLoadDLL",  // 166
    " UnQueAllFiles",  // 167
    " UnQueFileGroup",  // 168
    "OUnQueFiles",  // 169
    " UpDateWindow",  // 170
    " [UseDirectory]",  // 171
    " VerifyCorrectMedia",  // 172
    " WritePrivateProfileString",  // 173
    " WriteProfileString",  // 174
    " [AdditionalSpaceRequired]",  // 175
    " [BootDrive]",  // 176
    " [COMMANDLINE0]",  // 177
    " [COMMANDLINE1]",  // 178
    " [COMMANDLINE2]",  // 179
    " [COMMANDLINE3]",  // 180
    " [COMMANDLINE4]",  // 181
    " [COMMANDLINE5]",  // 182
    " [COMMANDLINE6]",  // 183
    " [COMMANDLINE7]",  // 184
    " [COMMANDLINE8]",  // 185
    " [COMMANDLINE9]",  // 186
    " [InstallationDirectory]",  // 187
    " [MERIDUNEExitCode]",  // 188
    " [InstallFromDirectory]",  // 189
    " [InstallFromDrive]",  // 190
    " [POINT",  // 191
    " [WindowsDirectory]",  // 192
    " [WorkingDirectory]",  // 193
    "",  // end mark
};

inline constexpr char BlockLetterOf(int index) { return CommandNameTable[index][0]; }
inline constexpr std::string_view CommandNameOf(int index) { return CommandNameTable[index].substr(1); }

// The index of the entry whose name equals word without regard to case; -1 when there is none.
constexpr int FindCommand(std::string_view word) {
  for (int i = 0; i < CommandCount; ++i)
    if (EqualsNoCase(CommandNameOf(i), word)) return i;
  return -1;
}

void NoSuchCommandName();  // never defined: calling it from IndexOf stops the build

consteval std::uint16_t IndexOf(std::string_view name) {
  int index = FindCommand(name);
  if (index < 0) NoSuchCommandName();  // a misspelt name fails the build
  return static_cast<std::uint16_t>(index);
}

// The structural commands that the compiler and the handlers recognise by index. The table is
// fixed, so they are resolved once, when the engine is built.
struct BlockKeywordIndexSet {
  std::uint16_t Do, Else, EndIf, EndInCase, EndProcedure, EndScript, Exit, GoTo, If, InCase,
      Procedure, SetCheckMarks, SetDirectVideo, Point;
  std::uint16_t EndModifyAutoexecBat, EndModifyConfigSys, EndModifyStartupCmd;
};

inline constexpr BlockKeywordIndexSet BlockKeywordIndices = {
    IndexOf("Do"),           IndexOf("Else"),        IndexOf("EndIf"),
    IndexOf("EndInCase"),    IndexOf("EndProcedure"), IndexOf("EndScript"),
    IndexOf("Exit"),         IndexOf("GoTo"),        IndexOf("If"),
    IndexOf("InCase"),       IndexOf("Procedure"),   IndexOf("SetCheckMarks"),
    IndexOf("SetDirectVideo"), IndexOf("[POINT"),
    IndexOf("EndModifyAutoexecBat"), IndexOf("EndModifyConfigSys"), IndexOf("EndModifyStartupCmd"),
};

// The closer of the block that opener letter opens: the same letter in lower case.
constexpr bool ClosesBlock(int index, char openLetter) {
  char letter = BlockLetterOf(index);
  return openLetter >= 'A' && openLetter <= 'R' && letter == openLetter - 'A' + 'a';
}

constexpr bool OpensBlock(int index) {
  char letter = BlockLetterOf(index);
  return letter >= 'A' && letter <= 'R';
}

}  // namespace meridune
