/*
 * Tests how an old AUTOEXEC.BAT becomes a new one together with a list of the changes, one stage
 * at a time. ScanAutoexecLine first picks the path line and the smartdrv line out of the old text,
 * and WriteAutoexecHead writes the standard lines from them. AutoexecLine then copies, remarks or
 * drops an old line and sets flags, from which FinishAutoexec learns what was absent and must be
 * recorded or added. MemoryWriter collects the new file and the change list as strings and can
 * make a chosen write fail.
 */
#include "tools/bootmend/autoexec_rules.h"

#include <gtest/gtest.h>

#include "tests/bootmend/memory_writer.h"

namespace bootmend {
namespace {

using test::MemoryWriter;
using test::RunToEnd;

const std::string kTo = "To:                ";
const std::string kPcCache(kPcCacheCommand);

// The old line must bring its own line end, since nothing is put between it and kTo.
std::string Changed(const std::string& from, const std::string& to) {
  return "Changed Line From: " + from + kTo + to + "\n\n";
}
std::string Deleted(const std::string& line) { return "Deleted Line: " + line + "\n\n"; }
// Takes the line without its end, unlike Deleted, so three line ends follow here instead of two.
std::string Added(const std::string& line) { return "Added Line: " + line + "\n\n\n"; }

// Joins the names of the set flags in the fixed order of the table, a blank after each, so that
// one comparison also catches a flag that should have stayed off.
std::string FlagNames(const AutoexecFlags& f) {
  std::string names;
  const std::pair<bool, const char*> all[] = {
      {f.bSmart, "Smart "}, {f.bPrompt, "Prompt "}, {f.bPCcache, "PCcache "}, {f.bFOpen, "FOpen "},
      {f.bSetVosk, "SetVosk "}, {f.bWin, "Win "}, {f.bCdXj, "CdXj "}, {f.bXj, "Xj "}};
  for (const auto& [on, name] : all) {
    if (on) names += name;
  }
  return names;
}

// One old line and what AutoexecLine should make of it. An empty newFile means that the line is
// dropped, which may still leave an entry in the change list.
struct RuleCase {
  const char* name;
  const char* options;  // "4" b486, "6" bDOS6, "P" bCache
  // Whether Windows was started by an earlier line; the cd to c:\xj and the xj line are then
  // deleted instead of copied.
  bool afterWin;
  std::string line;
  std::string newFile;
  std::string changeList;
  const char* flags;
};

Options MakeOptions(std::string_view letters) {
  Options o;
  o.b486 = letters.find('4') != std::string_view::npos;
  o.bDOS6 = letters.find('6') != std::string_view::npos;
  o.bCache = letters.find('P') != std::string_view::npos;
  return o;
}

class AutoexecRuleTest : public testing::TestWithParam<RuleCase> {};

TEST_P(AutoexecRuleTest, FirstMatchingRuleDecides) {
  const RuleCase& c = GetParam();
  AutoexecFacts facts;
  // With both files present and no winSmart, the options alone choose the cache: the DOS copy with
  // DOS 6, the Windows copy without it, and PC-CACHE with P.
  facts.dosSmartdrvExists = true;
  facts.windowsSmartdrvExists = true;
  AutoexecScan scan;
  // A path marked as changed, so that a dropped path line is recorded as changed into this one.
  scan.PathLine = "PATH=C:\\;C:\\DOS\n";
  scan.bPathChanged = true;
  AutoexecFlags flags;
  flags.bWin = c.afterWin;
  MemoryWriter writer;
  AutoexecLine(MakeOptions(c.options), facts, scan, flags, c.line, writer);
  EXPECT_EQ(writer.newFile, c.newFile);
  EXPECT_EQ(writer.changeList, c.changeList);
  // The test itself put this flag in, so it is taken out again; the expected names are those that
  // the line set.
  if (c.afterWin) flags.bWin = false;
  EXPECT_EQ(FlagNames(flags), c.flags);
}

// Several rows show where a rule stops: WIN counts but WINFAX does not, CD C:\XJ counts but
// C:\XJ\BIN and C:\XJDATA do not, and XJ counts but XJ.EXE does not. A copied line keeps its case
// and its carriage return. An echo off without a line end stays without one in the new file, but
// its entry in the change list gets one.
INSTANTIATE_TEST_SUITE_P(
    Rules, AutoexecRuleTest,
    testing::Values(
        RuleCase{"AtEchoOffDropped", "", false, "@echo off\n", "", "", ""},
        RuleCase{"EchoOffRemarked", "", false, "echo off\n", "rem echo off\n",
                 Changed("echo off\n", "rem echo off\n"), ""},
        RuleCase{"LogoRemarked", "", false, "c:\\kirvo\\logo.com\n", "rem c:\\kirvo\\logo.com\n",
                 Changed("c:\\kirvo\\logo.com\n", "rem c:\\kirvo\\logo.com\n"), ""},
        RuleCase{"CdOrventRemarked", "", false, "cd\\orvent\n", "rem cd\\orvent\n",
                 Changed("cd\\orvent\n", "rem cd\\orvent\n"), ""},
        RuleCase{"MenuRemarked", "", false, "C:\\MENUS\\START.BAT\n", "rem C:\\MENUS\\START.BAT\n",
                 Changed("C:\\MENUS\\START.BAT\n", "rem C:\\MENUS\\START.BAT\n"), ""},
        RuleCase{"UnterminatedRemarkEntryEnded", "", false, "echo off", "rem echo off",
                 Changed("echo off\n", "rem echo off\n"), ""},
        RuleCase{"SmartdrvDos6", "6", false, "C:\\WINDOWS\\SMARTDRV.EXE 2048\n", "",
                 Changed("C:\\WINDOWS\\SMARTDRV.EXE 2048\n", "C:\\DOS\\SMARTDRV.EXE\n"), "Smart "},
        RuleCase{"SmartdrvAlreadyNamed", "6", false, "c:\\dos\\smartdrv.exe\n", "", "", "Smart "},
        RuleCase{"SmartdrvNoDos6", "", false, "C:\\DOS\\SMARTDRV.EXE\n", "",
                 Changed("C:\\DOS\\SMARTDRV.EXE\n", "C:\\WINDOWS\\SMARTDRV.EXE\n"), "Smart "},
        // The entry names the cache that the head writes.
        RuleCase{"SmartdrvWithPcCache", "P6", false, "C:\\DOS\\SMARTDRV.EXE\n", "",
                 Changed("C:\\DOS\\SMARTDRV.EXE\n", kPcCache + "\n"), "Smart "},
        RuleCase{"PromptDropped", "", false, "prompt $p$g\n", "", "", "Prompt "},
        RuleCase{"PcCacheCommandDropped", "P", false, kPcCache + "\n", "", "", ""},
        RuleCase{"PcCacheOtherRemarked", "", false, "PC-CACHE /SIZE=512K\n",
                 "rem PC-CACHE /SIZE=512K\n",
                 Changed("PC-CACHE /SIZE=512K\n", "rem PC-CACHE /SIZE=512K\n"), ""},
        RuleCase{"PcCacheOtherWithOption", "P", false, "PC-CACHE /SIZE=512K\n",
                 "rem PC-CACHE /SIZE=512K\n",
                 Changed("PC-CACHE /SIZE=512K\n", "rem PC-CACHE /SIZE=512K\n"), "PCcache "},
        RuleCase{"PcCacheRemarkDropped", "", false, "  Rem pc-cache\n", "", "", ""},
        RuleCase{"PathDropped", "", false, "path c:\\dos\n", "",
                 Changed("path c:\\dos\n", "PATH=C:\\;C:\\DOS\n"), ""},
        RuleCase{"SetPathDropped", "", false, "SET PATH=C:\\DOS\n", "",
                 Changed("SET PATH=C:\\DOS\n", "PATH=C:\\;C:\\DOS\n"), ""},
        RuleCase{"PathfinderCopied", "", false, "PATHFINDER.EXE\n", "PATHFINDER.EXE\n", "", ""},
        RuleCase{"FastopenDropped", "", false, "C:\\DOS\\FASTOPEN C:=50\n", "", "", "FOpen "},
        RuleCase{"FastopenDeletedOn486", "4", false, "C:\\DOS\\FASTOPEN C:=50\n", "",
                 Deleted("C:\\DOS\\FASTOPEN C:=50\n"), "FOpen "},
        RuleCase{"SetVoskDropped", "", false, "set vosk=x\n", "", "", "SetVosk "},
        RuleCase{"WinCopied", "", false, "win /3\n", "win /3\n", "", "Win "},
        RuleCase{"WinAlone", "", false, "WIN\n", "WIN\n", "", "Win "},
        RuleCase{"WinfaxIsNotWindows", "", false, "WINFAX\n", "WINFAX\n", "", ""},
        RuleCase{"CdXjCopied", "", false, "cd c:\\xj\n", "cd c:\\xj\n", "", "CdXj "},
        RuleCase{"CdXjAfterWinDeleted", "", true, "CD C:\\XJ\n", "", Deleted("CD C:\\XJ\n"), "CdXj "},
        RuleCase{"CdXjSubdirectoryCopied", "", true, "CD C:\\XJ\\BIN\n", "CD C:\\XJ\\BIN\n", "", ""},
        RuleCase{"CdXjdataCopied", "", true, "CD C:\\XJDATA\n", "CD C:\\XJDATA\n", "", ""},
        RuleCase{"XjCopied", "", false, "xj /n\n", "xj /n\n", "", "Xj "},
        RuleCase{"XjAfterWinDeleted", "", true, "XJ", "", Deleted("XJ\n"), "Xj "},
        RuleCase{"XjExeCopied", "", true, "XJ.EXE\n", "XJ.EXE\n", "", ""},
        RuleCase{"OtherCopiedAsRead", "", false, "Set Temp=C:\\Tmp\r\n", "Set Temp=C:\\Tmp\r\n", "", ""}),
    [](const testing::TestParamInfo<RuleCase>& info) { return info.param.name; });

TEST(AutoexecRules, LowerCaseSmartdrvIsNotWinSmart) {
  AutoexecScan scan;
  // This search respects case, unlike the smartdrv rule in AutoexecLine, which also takes small
  // letters. The line in capitals is kept whole, with its 1024 and its line end, and the remark
  // after it does not clear it.
  ScanAutoexecLine({}, scan, "c:\\windows\\smartdrv.exe\n");
  EXPECT_EQ(scan.winSmart, "");
  ScanAutoexecLine({}, scan, "C:\\WINDOWS\\SMARTDRV.EXE 1024\n");
  ScanAutoexecLine({}, scan, "rem nothing\n");
  EXPECT_EQ(scan.winSmart, "C:\\WINDOWS\\SMARTDRV.EXE 1024\n");
}

struct PathCase {
  const char* name;
  const char* line;
  char dos, windows, xj, kirvo;
  const char* merged;
  // True when a directory had to be added; turning the line into capitals does not count as a
  // change.
  bool changed;
};

class PathMergeTest : public testing::TestWithParam<PathCase> {};

TEST_P(PathMergeTest, AddsMissingDirectories) {
  const PathCase& c = GetParam();
  AutoexecFacts facts;
  facts.dosDrive = c.dos;
  facts.windowsDrive = c.windows;
  facts.xjDrive = c.xj;
  facts.kirvoDrive = c.kirvo;
  AutoexecScan scan;
  ScanAutoexecLine(facts, scan, std::string(c.line) + "\n");
  EXPECT_TRUE(scan.bPath);
  EXPECT_EQ(scan.PathLine, std::string(c.merged) + "\n");
  EXPECT_EQ(scan.bPathChanged, c.changed);
  // The merged line holds everything, so merging it again adds nothing.
  AutoexecScan again;
  ScanAutoexecLine(facts, again, scan.PathLine);
  EXPECT_EQ(again.PathLine, scan.PathLine);
  EXPECT_FALSE(again.bPathChanged);
}

INSTANTIATE_TEST_SUITE_P(
    Merge, PathMergeTest,
    testing::Values(
        PathCase{"AllPresent", "path=c:\\;c:\\dos;c:\\windows;c:\\xj;c:\\kirvo", 'C', 'C', 'C', 'C',
                 "PATH=C:\\;C:\\DOS;C:\\WINDOWS;C:\\XJ;C:\\KIRVO", false},
        PathCase{"NonePresent", "PATH=C:\\UTIL", 'C', 'C', 'C', 'C',
                 "PATH=C:\\UTIL;C:\\;C:\\DOS;C:\\WINDOWS;C:\\XJ;C:\\KIRVO", true},
        PathCase{"FoundDrivesNamed", "PATH C:\\DOS;C:\\", 'D', 'E', 'C', 'F',
                 "PATH C:\\DOS;C:\\;D:\\DOS;E:\\WINDOWS;C:\\XJ;F:\\KIRVO", true},
        PathCase{"WholeComponentsOnly", "SET PATH=C:\\DOSAPPS;C:\\WINDOWS\\SYSTEM;C:\\XJDATA", 'C',
                 'C', 'C', 'C',
                 "SET PATH=C:\\DOSAPPS;C:\\WINDOWS\\SYSTEM;C:\\XJDATA;C:\\;C:\\DOS;C:\\WINDOWS;C:\\XJ;"
                 "C:\\KIRVO",
                 true},
        PathCase{"RootAtEndAndTrailingBackslashes", "  path c:\\dos\\; c:\\windows ;C:\\XJ\\;c:\\kirvo;c:\\",
                 'C', 'C', 'C', 'C', "  PATH C:\\DOS\\; C:\\WINDOWS ;C:\\XJ\\;C:\\KIRVO;C:\\", false},
        PathCase{"OtherDriveRootIsNotC", "PATH=D:\\;D:\\DOS;C:\\WINDOWS;C:\\XJ;C:\\KIRVO", 'D', 'C',
                 'C', 'C', "PATH=D:\\;D:\\DOS;C:\\WINDOWS;C:\\XJ;C:\\KIRVO;C:\\", true}),
    [](const testing::TestParamInfo<PathCase>& info) { return info.param.name; });

TEST(AutoexecRules, LastPathLineWinsAndChangesStick) {
  AutoexecScan scan;
  ScanAutoexecLine({}, scan, "PATH=C:\\UTIL\n");
  // This line already names everything and replaces PathLine as it is, but bPathChanged stays true
  // from the first line, which had to be completed.
  ScanAutoexecLine({}, scan, "PATH C:\\;C:\\DOS;C:\\WINDOWS;C:\\XJ;C:\\KIRVO\n");
  EXPECT_EQ(scan.PathLine, "PATH C:\\;C:\\DOS;C:\\WINDOWS;C:\\XJ;C:\\KIRVO\n");
  EXPECT_TRUE(scan.bPathChanged);
  AutoexecScan none;
  // PATH must be a whole word. With bPath left off, the head would write a path line of its own.
  ScanAutoexecLine({}, none, "PATHFINDER.EXE /Q\n");
  EXPECT_FALSE(none.bPath);
}

struct CacheCase {
  const char* options;
  const char* winSmart;
  bool dosExists, windowsExists;
  const char* line;
};

TEST(AutoexecRules, CacheChoice) {
  // The P option wins over everything; next comes the smartdrv line of the old file, taken as it
  // stands, then the DOS copy if DOS 6 is chosen, then the Windows copy, and last PC-CACHE. In the
  // final row the DOS copy exists but does not count, because bDOS6 is off.
  const CacheCase cases[] = {
      {"P6", "C:\\DOS\\SMARTDRV.EXE\n", true, true, "PC-CACHE /QUIET /SIZEXT=128K /MAX=16 /WRITE=OFF"},
      {"6", "C:\\X\\SMARTDRV.EXE\n", true, true, "C:\\X\\SMARTDRV.EXE\n"},
      {"6", "", true, true, "D:\\DOS\\SMARTDRV.EXE"},
      {"6", "", false, true, "E:\\WINDOWS\\SMARTDRV.EXE"},
      {"6", "", false, false, "PC-CACHE /QUIET /SIZEXT=128K /MAX=16 /WRITE=OFF"},
      {"", "C:\\X\\SMARTDRV.EXE", true, true, "C:\\X\\SMARTDRV.EXE"},
      {"", "", true, true, "E:\\WINDOWS\\SMARTDRV.EXE"},
      {"", "", true, false, "PC-CACHE /QUIET /SIZEXT=128K /MAX=16 /WRITE=OFF"},
  };
  for (const CacheCase& c : cases) {
    AutoexecFacts facts;
    // Two different drives show which of the facts the chosen line was built from.
    facts.dosDrive = 'D';
    facts.windowsDrive = 'E';
    facts.dosSmartdrvExists = c.dosExists;
    facts.windowsSmartdrvExists = c.windowsExists;
    EXPECT_EQ(ChooseCacheLine(MakeOptions(c.options), facts, c.winSmart).text, c.line)
        << c.options << " " << c.winSmart << c.dosExists << c.windowsExists;
  }
}

TEST(AutoexecRules, SmartdrvEntryNamesTheCacheLineWritten) {
  // An old line equal to the one that the head writes again gets no entry. In the third case
  // winSmart holds another line, so the one with 1024 is recorded as changed into that.
  const struct {
    const char* name;
    const char* options;
    std::string winSmart;  // as the first pass found it
    std::string line;
    std::string changeList;
  } cases[] = {
      {"the head keeps the line", "", "C:\\DOS\\SMARTDRV.EXE\n", "C:\\DOS\\SMARTDRV.EXE\n", ""},
      {"the head keeps the line over DOS 6's path", "6", "C:\\WINDOWS\\SMARTDRV.EXE 2048\n",
       "C:\\WINDOWS\\SMARTDRV.EXE 2048\n", ""},
      {"an earlier line gives way to the last", "", "C:\\WINDOWS\\SMARTDRV.EXE\n", "C:\\DOS\\SMARTDRV.EXE 1024\n",
       Changed("C:\\DOS\\SMARTDRV.EXE 1024\n", "C:\\WINDOWS\\SMARTDRV.EXE\n")},
      {"PC-Cache chosen", "P", "C:\\DOS\\SMARTDRV.EXE\n", "C:\\DOS\\SMARTDRV.EXE\n",
       Changed("C:\\DOS\\SMARTDRV.EXE\n", kPcCache + "\n")},
  };
  for (const auto& c : cases) {
    AutoexecFacts facts;
    facts.dosSmartdrvExists = true;
    AutoexecScan scan;
    scan.winSmart = c.winSmart;
    AutoexecFlags flags;
    MemoryWriter writer;
    AutoexecLine(MakeOptions(c.options), facts, scan, flags, c.line, writer);
    EXPECT_EQ(writer.changeList, c.changeList) << c.name;
    // The flag is set even when there is no entry; without it FinishAutoexec would record the
    // cache line as added.
    EXPECT_TRUE(flags.bSmart) << c.name;
  }
}

TEST(AutoexecRules, HeadLinesEndEvenWhenTheirSourceDidNot) {
  AutoexecScan scan;
  // Without a line end, as the last line of a file may be; the head must supply one, or FASTOPEN
  // would follow on the same line.
  scan.winSmart = "C:\\DOS\\SMARTDRV.EXE";
  scan.bPath = true;
  scan.PathLine = "PATH=C:\\;C:\\DOS;C:\\WINDOWS;C:\\XJ;C:\\KIRVO\n";
  MemoryWriter writer;
  WriteAutoexecHead({}, {}, scan, writer);
  EXPECT_EQ(writer.newFile,
            "@ECHO OFF\nC:\\DOS\\SMARTDRV.EXE\nC:\\DOS\\FASTOPEN C:=100\nSET VOSK=.\\;ZUW;\n"
            "PROMPT=$P$G\nPATH=C:\\;C:\\DOS;C:\\WINDOWS;C:\\XJ;C:\\KIRVO\n");
  // The head writes FASTOPEN, SET VOSK and PROMPT without recording them; FinishAutoexec makes
  // those entries later, for the lines whose flag stayed off.
  EXPECT_EQ(writer.changeList, "");
}

TEST(AutoexecRules, FreshPathLineRecordedWhenThereWasNone) {
  AutoexecFacts facts;
  facts.windowsDrive = 'D';
  facts.stackerDrive = 'E';
  MemoryWriter writer;
  Options options;
  options.b486 = true;
  // The empty scan has neither a path nor a smartdrv line, so the head builds the path from the
  // drives, with stacker because its drive is set, and falls back to PC-CACHE. FASTOPEN is left
  // out because of b486.
  WriteAutoexecHead(options, facts, {}, writer);
  const std::string path = "path=c:\\;C:\\dos;D:\\windows;C:\\xj;C:\\kirvo;E:\\stacker";
  EXPECT_EQ(writer.newFile, "@ECHO OFF\n" + kPcCache + "\nSET VOSK=.\\;ZUW;\nPROMPT=$P$G\n" + path + "\n");
  EXPECT_EQ(writer.changeList, Added(path));
}

TEST(AutoexecRules, TailRecordsHeadLinesAndStartsXj) {
  AutoexecFacts facts;
  facts.windowsSmartdrvExists = true;
  MemoryWriter writer;
  // Leaves the new file in the middle of a line; the tail must end that line first, or cd would be
  // joined to it.
  Put(writer, Target::kNewFile, "rem last line without end", "", 0);
  Options options;
  options.bCache = true;
  AutoexecFlags flags;
  // This flag does not stand in for bSmart: the entry for the chosen cache is still expected.
  flags.bPCcache = true;
  FinishAutoexec(options, facts, flags, writer);
  EXPECT_EQ(writer.newFile, "rem last line without end\ncd c:\\xj\nxj\n");
  // The first four entries are for lines that belong to the head, so they are listed here but not
  // written; cd and xj are written by the tail and listed too.
  EXPECT_EQ(writer.changeList, Added("C:\\DOS\\FASTOPEN C:=100") + Added("SET VOSK=.\\;ZUW;") +
                                   Added("PROMPT=$P$G") + Added(kPcCache) + Added("cd c:\\xj") +
                                   Added("xj"));
}

TEST(AutoexecRules, TailWithEverythingPresentAddsNothing) {
  AutoexecFlags flags;
  flags.bFOpen = flags.bSetVosk = flags.bSmart = flags.bPrompt = flags.bCdXj = flags.bXj = true;
  MemoryWriter writer;
  FinishAutoexec({}, {}, flags, writer);
  EXPECT_EQ(writer.newFile, "");
  EXPECT_EQ(writer.changeList, "");
  AutoexecFlags windows;
  // bWin takes the place of bCdXj and bXj: a file that starts Windows gets no cd or xj line at its
  // end.
  windows.bFOpen = windows.bSetVosk = windows.bSmart = windows.bPrompt = windows.bWin = true;
  FinishAutoexec({}, {}, windows, writer);
  EXPECT_EQ(writer.newFile, "");
}

TEST(AutoexecRules, TailCacheEntryIgnoresWinSmart) {
  AutoexecFacts facts;
  facts.dosSmartdrvExists = true;
  AutoexecFlags flags;
  flags.bFOpen = flags.bSetVosk = flags.bPrompt = flags.bWin = true;
  MemoryWriter writer;
  // FinishAutoexec is given no scan, so the cache is chosen from the options and facts alone, as
  // if the old file had no smartdrv line.
  FinishAutoexec(MakeOptions("6"), facts, flags, writer);
  EXPECT_EQ(writer.changeList, Added("C:\\DOS\\SMARTDRV.EXE"));
}

TEST(AutoexecRules, FreshAutoexec) {
  AutoexecFacts facts;
  facts.windowsDrive = 'D';
  facts.windowsSmartdrvExists = true;
  MemoryWriter writer;
  WriteFreshAutoexec({}, facts, writer);
  // The order is not that of the head: PROMPT and SET come before the cache, and the path follows
  // FASTOPEN. The closing xj has no line end.
  EXPECT_EQ(writer.newFile,
            "@ECHO OFF\nPROMPT=$P$G\nSET VOSK=.\\;ZUW;\nD:\\WINDOWS\\SMARTDRV.EXE\n"
            "C:\\DOS\\FASTOPEN C:=100\npath=c:\\;C:\\dos;D:\\windows;C:\\xj;C:\\kirvo\ncd c:\\xj\nxj");
}

struct FailCase {
  const char* what;
  // Counted from 0 over the writes to the new file and the change list together.
  int failAt;
  const char* console;
  int exitCode;
};

// Runs one head, one old line (a remark), the tail, and the fresh file, failing one write.
TEST(AutoexecRules, FailedWritesNameTheirLine) {
  // The head writes ECHO OFF, the cache, FASTOPEN, SET VOSK, PROMPT and the path as 0 to 5, and
  // the entry for the new path as 6. The tail makes four entries first, so cd is 4, its entry 5
  // and xj 6. The fresh file puts ECHO, PROMPT and SET into write 0, which makes cd write 4. A
  // failed change list entry gives exit code 255 in the head but 2 for an old line.
  const FailCase cases[] = {
      {"head", 0, "bootmend.exe: Error in fputs() of ECHO OFF line", 255},
      {"head", 1, "bootmend.exe: Error in fputs() of rem pc-cache line", 255},
      {"head", 2, "bootmend.exe: error in fputs() of FASTOPEN to C:\\autoexec.TMP", 255},
      {"head", 3, "bootmend.exe: Error in fputs() of SET VOSK line", 255},
      {"head", 4, "bootmend.exe: Error in fputs() of PROMPT line ", 255},
      {"head", 5, "bootmend.exe: Error in fputs() of path line", 255},
      {"head", 6, "bootmend.exe: error in fputs() of C:\\TEST.CHG", 255},
      {"smartdrv head", 1, "bootmend.exe: Error in fputs() of smartdrv line", 255},
      {"logo", 0, "bootmend.exe: Error in fputs() of rem logo line", 255},
      {"logo", 1, "bootmend.exe: error in fputs() of C:\\TEST.CHG", 2},
      {"tail", 4, "bootmend.exe: Error in fputs() of cd \\xj line", 255},
      {"tail", 6, "bootmend.exe: Error in fputs() of xj line", 255},
      {"fresh", 0, "bootmend.exe: error in fputs() of ECHO, PROMPT, SET to C:\\autoexec.TMP", 255},
      {"fresh", 1, "bootmend.exe: error in fputs() of PC-CACHE to C:\\autoexec.TMP", 255},
      {"fresh", 4, "bootmend.exe: Error in fputs() of cd \\xj line", 255},
  };
  for (const FailCase& c : cases) {
    SCOPED_TRACE(std::string(c.what) + " write " + std::to_string(c.failAt));
    MemoryWriter writer;
    writer.failAt = c.failAt;
    const std::string what = c.what;
    AutoexecScan scan;
    // With a smartdrv line found, the same write 1 is reported as the smartdrv line instead of the
    // pc-cache line.
    if (what == "smartdrv head") scan.winSmart = "C:\\DOS\\SMARTDRV.EXE\n";
    AutoexecFlags flags;
    const auto ending = RunToEnd([&] {
      if (what == "head" || what == "smartdrv head") WriteAutoexecHead({}, {}, scan, writer);
      if (what == "logo") AutoexecLine({}, {}, scan, flags, "LOGO\n", writer);
      if (what == "tail") FinishAutoexec({}, {}, flags, writer);
      if (what == "fresh") WriteFreshAutoexec(MakeOptions("P"), {}, writer);
    });
    ASSERT_TRUE(ending);
    EXPECT_EQ(ending->console, std::string(c.console) + "\r\n");
    EXPECT_EQ(ending->exitCode, c.exitCode);
  }
}

}  // namespace
}  // namespace bootmend
