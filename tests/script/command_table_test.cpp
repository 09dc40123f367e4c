// The command table's indices are stored in compiled scripts and key every dispatch: this test
// keeps its own copy of the table, written separately, so that a slip in either shows.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "meridune/engine/command_handlers.h"
#include "meridune/script/command_table.h"

namespace meridune {
namespace {

// index name[/letter]:run-time, in dispatch order.
constexpr const char* GoldenTable =
    "0 .C:1.108; 1 .I:x; 2 .L:1.108; 3 .R:1.108; 4 .T:1.108; 5 AddFiles/P:-; 6 AppendFile/A:3.108; "
    "7 Arc:-; 8 Beep:1.106; 9 BrowseFile:3.108; "
    "10 BuildPVL:x; 11 BuildProgramGroup/R:x; 12 CallDLL:x; 13 ChangeDirectoryTo:1.107; 14 Chord:x; "
    "15 ClearScreen:2.102; 16 CloseCopyWindow:4.106; 17 CopyFiles/B:3.108; "
    "18 CreateDirectoryIfNecessary:1.107; 19 CreateFile:1.107; "
    "20 DecrementNumber:1.107; 21 DecrementString:1.107; 22 DefineDrive:1.106; "
    "23 DefineVariables/C:1.115; 24 Delay:1.106; 25 DelayScreenDraw:cf; 26 DeleteDirectory:3.108; "
    "27 DeleteFiles/D:3.108; 28 DetermineInstallationDirectory:1.107; "
    "29 DetermineInstallationDrive:1.107; "
    "30 Dialog/E:1.108; 31 DialogResource:x; 32 DirectoryInquiry:1.109; 33 DirectoryIsEmpty:-; "
    "34 Do:1.105; 35 DOSCommand:1.106; 36 Ellipse:x; 37 Else:1.105; 38 EndAddFiles/p:-; "
    "39 EndAppendFile/a:-; "
    "40 EndBuildProgramGroup/r:-; 41 EndCopyFiles/b:-; 42 EndDefineVariables/c:-; "
    "43 EndDeleteFiles/d:-; 44 EndDialog/e:-; 45 EndDialogResource:-; 46 EndExcludeFiles/q:-; "
    "47 EndGetMenuChoice/f:-; 48 EndIf:-; 49 EndInCase:-; "
    "50 EndModifyAutoexecBat/g:-; 51 EndModifyConfigSys/h:-; 52 EndModifyStartupCmd/i:-; "
    "53 EndModifyTextFile/j:-; 54 EndQueFiles/k:-; 55 EndProcedure:1.105; "
    "56 EndRejectActiveDevices/l:-; 57 EndScript:1.107; 58 EndSetSupportInformation/m:-; "
    "59 EndTextBox/n:-; "
    "60 EndUnQueFiles/o:-; 61 ExamineTextFile:3.109; 62 ExcludeFiles/Q:-; 63 ExecuteScript:1.110; "
    "64 Exit:1.105; 65 ExitToDOS:1.106; 66 ForceError:1.106; 67 ForgetTextFile:3.109; "
    "68 GetMenuChoice/F:1.106; 69 GetQuedFiles:1.106; "
    "70 GoTo:1.105; 71 GoToXY:1.107; 72 HideBitMap:x; 73 If:1.105; 74 InCase:1.105; "
    "75 IncrementNumber:1.107; 76 IncrementString:1.107; 77 InstallSeries:4.104; 78 LineTo:-; "
    "79 LetButton:1.106; "
    "80 LoadDLL:x; 81 LoadScript:1.110; 82 Logging:1.106; 83 MainMemory:-; 84 MediaCount:x; "
    "85 MediaIsEmpty:x; 86 MediaIsFormatted:x; 87 MediaIsWriteProtected:x; "
    "88 ModifyAutoexecBat/G:3.110; 89 ModifyConfigSys/H:3.110; "
    "90 ModifyStartupCmd/I:3.110; 91 ModifyTextFile/J:3.110; 92 MoveTo:x; "
    "93 NoSysFileConfirmation:1.109; 94 OpenCopyWindow:1.107; 95 OSCommand:1.106; "
    "96 PathLineNumber:-; 97 Pie:x; 98 PopUp:1.106; 99 PressAnyKey:1.107; "
    "100 Procedure:1.105; 101 QueAllFiles:4.103; 102 QueFiles/K:4.103; 103 QueFileGroup:4.103; "
    "104 Reboot:x; 105 Rectangle:x; 106 RejectActiveDevices/L:3.110; 107 RemoveBitmap:x; "
    "108 RenameFile:1.107; 109 Return:1.110; "
    "110 RoundRectangle:x; 111 Run:1.106; 112 SizeOfGroup:x; 113 SizeOfQueForMedia:x; "
    "114 SetAllowEscape:1.109; 115 SetAllowExit:1.109; 116 SetAttentionAttrTo:1.109; "
    "117 SetBackdrop:x; 118 SetBackgroundCharTo:1.109; 119 SetBackgroundColor:x; "
    "120 SetBackupModeTo:1.109; 121 SetBetaTestMode:1.106; 122 SetBottomLineTo:1.109; "
    "123 SetBottomLineAttrTo:1.109; 124 SetCheckMarks:1.109; 125 SetClearScreenOnExit:1.109; "
    "126 SetCreateDirectorySignal:1.109; 127 SetCompletionStatusTo:1.109; 128 SetCoordinatesTo:x; "
    "129 SetCurrentMediaTo:4.104; "
    "130 SetCustomControls:x; 131 SetDefaultBitmap:x; 132 SetDirectVideo:1.106; "
    "133 SetDisplayModeTo:1.106; 134 SetDithering:x; 135 SetExitMessageTo:1.109; "
    "136 SetExpansionOverride:1.109; 137 SetFileAttrTo:1.109; 138 SetLogFileTo:1.106; "
    "139 SetMainBorderTo:1.109; "
    "140 SetModifyModeTo:3.110; 141 SetMonoMenuAttrTo:1.109; 142 SetMouseCursor:x; "
    "143 SetOneMoment:3.105; 144 SetPopupAttrTo:1.109; 145 SetPopupBorderTo:1.109; "
    "146 SetReadOnlyInquiry:1.109; 147 SetReplacementInquiry:3.105; 148 SetScreenAttrTo:1.109; "
    "149 SetShadowAttrTo:1.109; "
    "150 SetShadows:1.109; 151 SetSound:1.106; 152 SetSupportInformation/M:1.109; "
    "153 SetTopLineAttrTo:1.109; 154 SetTopLineTo:1.109; 155 SetTraceMode:1.106; "
    "156 ShowBitmap:x; 157 ShowWindow:x; 158 SoLong:1.107; 159 Speak:1.106; "
    "160 TestMode:-; 161 TextBox/N:1.108; 162 TextFileModified:x; 163 TextLineCount:x; "
    "164 TextOut:x; 165 UnLoadBitMap:x; 166 UnLoadDLL:x; 167 UnQueAllFiles:4.103; "
    "168 UnQueFileGroup:4.103; 169 UnQueFiles/O:4.103; "
    "170 UpDateWindow:x; 171 [UseDirectory]:-; 172 VerifyCorrectMedia:4.104; "
    "173 WritePrivateProfileString:x; 174 WriteProfileString:x; 175 [AdditionalSpaceRequired]:=; "
    "176 [BootDrive]:=; 177 [COMMANDLINE0]:=; 178 [COMMANDLINE1]:=; 179 [COMMANDLINE2]:=; "
    "180 [COMMANDLINE3]:=; 181 [COMMANDLINE4]:=; 182 [COMMANDLINE5]:=; 183 [COMMANDLINE6]:=; "
    "184 [COMMANDLINE7]:=; 185 [COMMANDLINE8]:=; 186 [COMMANDLINE9]:=; "
    "187 [InstallationDirectory]:=; 188 [MERIDUNEExitCode]:=; 189 [InstallFromDirectory]:=; "
    "190 [InstallFromDrive]:=; 191 [POINT:lbl; 192 [WindowsDirectory]:=; 193 [WorkingDirectory]:-";

// One item of the golden table split into its fields. For example, "23 DefineVariables/C:1.115"
// gives 23, "DefineVariables", 'C' and "1.115".
struct GoldenEntry {
  int index;
  std::string name;
  char letter;
  std::string runTime;  // a number: an action; "x": refused; "-", "cf": none; "=", "lbl": no slot
};

// Does not check the format: an item needs an index, a blank, a name without blanks and a ':'
// before the run-time field.
std::vector<GoldenEntry> ParseGolden() {
  std::vector<GoldenEntry> entries;
  std::stringstream all(GoldenTable);
  std::string item;
  // The semicolon separates items, so the last one must stand without it; a trailing "; " would
  // add an item with no fields.
  while (std::getline(all, item, ';')) {
    std::stringstream fields(item);
    GoldenEntry e;
    std::string rest;
    fields >> e.index >> rest;
    // The run-time field is cut off first, at the last colon, so that the search for '/' sees only
    // the name and its letter.
    e.runTime = rest.substr(rest.rfind(':') + 1);
    rest = rest.substr(0, rest.rfind(':'));
    // A blank marks a command without a block letter, the same value that BlockLetterOf is
    // expected to return for it.
    e.letter = ' ';
    if (auto slash = rest.find('/'); slash != std::string::npos) {
      e.letter = rest[slash + 1];
      rest = rest.substr(0, slash);
    }
    e.name = rest;
    entries.push_back(e);
  }
  return entries;
}

// The indices are compared as literal numbers because compiled scripts store them. A command
// inserted in the middle would shift the later ones, and this test would fail from that point on.
TEST(CommandTable, MatchesTheGoldenCopyEntryByEntry) {
  std::vector<GoldenEntry> golden = ParseGolden();
  // Equal sizes are needed first: the loop visits golden entries only, so an extra command in the
  // real table would otherwise go unnoticed.
  ASSERT_EQ(golden.size(), static_cast<std::size_t>(CommandCount));
  for (const GoldenEntry& e : golden) {
    SCOPED_TRACE(e.name);
    // Stops the test before an index past the table is used for a lookup.
    ASSERT_LT(e.index, CommandCount);
    EXPECT_EQ(CommandNameOf(e.index), e.name);
    EXPECT_EQ(BlockLetterOf(e.index), e.letter);
    // Looking up the name must lead back to the same index. This also rules out two entries with
    // one name, even in different case, as the lookup ignores case.
    EXPECT_EQ(FindCommand(e.name), e.index);
  }
  // The name table has one element more than CommandCount, an empty name that ends it.
  EXPECT_EQ(CommandNameTable[CommandCount], "");
}

TEST(CommandTable, EveryHandlerSlotMatchesTheGoldenRunTime) {
  // BuildPVL is marked "x" in the golden copy, so its handler serves as the sample of a refused
  // command.
  const CommandHandler refused = CommandHandlers[IndexOf("BuildPVL")];
  // Without this check a missing sample would be a null pointer, and the later comparison with
  // refused would prove nothing.
  ASSERT_NE(refused, nullptr);
  for (const GoldenEntry& e : ParseGolden()) {
    SCOPED_TRACE(e.name + ":" + e.runTime);
    // Has to come before the array access, because entries above LastHandlerIndex have no slot.
    // "-" is accepted here too, since [WorkingDirectory] at 193 carries it.
    if (e.index > LastHandlerIndex) {
      EXPECT_TRUE(e.runTime == "=" || e.runTime == "lbl" || e.runTime == "-");
      continue;
    }
    const CommandHandler bound = CommandHandlers[static_cast<std::size_t>(e.index)];
    // These commands must have an empty slot, so binding a handler to one also means changing its
    // mark in the golden copy.
    if (e.runTime == "-" || e.runTime == "cf") {
      EXPECT_EQ(bound, nullptr);
    } else if (e.runTime == "x") {
      // A refused command needs a handler, but it is not required to be the same one as
      // BuildPVL's.
      EXPECT_NE(bound, nullptr);
    } else {
      EXPECT_NE(bound, nullptr);
      // Being bound is not enough for an action: a command still tied to the refusing handler
      // would pass the null check but fail here.
      EXPECT_NE(bound, refused);
    }
  }
}

// Openers carry a capital and their closers the same letter in lower case: CopyFiles at 17 has 'B'
// and EndCopyFiles at 41 has 'b'. Blocks made with If, InCase and Procedure have no letter and are
// not covered here.
TEST(CommandTable, EveryBlockLetterHasOneOpenerAndItsCloser) {
  for (char letter = 'A'; letter <= 'R'; ++letter) {
    SCOPED_TRACE(std::string(1, letter));
    int openers = 0, closers = 0;
    for (int i = 0; i < CommandCount; ++i) {
      // The comparison is case-sensitive, so a closer with its small letter is not counted as a
      // second opener.
      if (BlockLetterOf(i) == letter) {
        ++openers;
        EXPECT_TRUE(OpensBlock(i));
      }
      // The closer is asked for with the opener's capital: EndCopyFiles has to answer to 'B', not
      // to 'b'.
      if (ClosesBlock(i, letter)) {
        ++closers;
        EXPECT_EQ(std::string(CommandNameOf(i)).substr(0, 3), "End");
      }
    }
    // Exact counts catch both a letter without a partner and a letter given to two commands.
    EXPECT_EQ(openers, 1);
    EXPECT_EQ(closers, 1);
  }
}

// The expected values are literals and not results of FindCommand. If an entry were added before
// Do, the lookup and this set could both move to 35 and still agree; the literal 34 shows the
// shift.
TEST(CommandTable, StructuralIndicesResolve) {
  const BlockKeywordIndexSet& k = BlockKeywordIndices;
  EXPECT_EQ(k.Do, 34);
  EXPECT_EQ(k.Else, 37);
  EXPECT_EQ(k.EndIf, 48);
  EXPECT_EQ(k.EndInCase, 49);
  EXPECT_EQ(k.EndProcedure, 55);
  EXPECT_EQ(k.EndScript, 57);
  EXPECT_EQ(k.Exit, 64);
  EXPECT_EQ(k.GoTo, 70);
  EXPECT_EQ(k.If, 73);
  EXPECT_EQ(k.InCase, 74);
  EXPECT_EQ(k.Procedure, 100);
  EXPECT_EQ(k.SetCheckMarks, 124);
  EXPECT_EQ(k.SetDirectVideo, 132);
  // The table name behind this index is "[POINT", without a closing bracket.
  EXPECT_EQ(k.Point, 191);
}

TEST(CommandTable, LookupIgnoresCaseAndTakesWholeWords) {
  EXPECT_EQ(FindCommand("endcopyfiles"), 41);
  EXPECT_EQ(FindCommand("DOSCOMMAND"), 35);
  EXPECT_EQ(FindCommand("[bootdrive]"), 176);
  EXPECT_EQ(FindCommand("Do"), 34);
  // "Dos" lies between the whole name "Do" and the longer "DOSCommand", so it must match neither
  // as an extension of the one nor as a prefix of the other.
  EXPECT_EQ(FindCommand("Dos"), -1);
  EXPECT_EQ(FindCommand("Be"), -1);
  // The name table ends with an empty name, and an empty word must not be matched to that element
  // and return CommandCount.
  EXPECT_EQ(FindCommand(""), -1);
}

}  // namespace
}  // namespace meridune
