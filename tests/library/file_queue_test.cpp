// The queue commands run as script statements over libraries written by the kit: patterns,
// copy options, groups and their closure, "to" texts, un-queuing and the space sums.
#include <gtest/gtest.h>

#include "meridune/library/library_format.h"
#include "meridune/library/member_entries.h"
#include "meridune/library/wildcard_pattern.h"
#include "meridune/script/exit_script.h"
#include "meridune/script/windowing_state.h"
#include "tests/library/library_fixture.h"

namespace meridune::test {
namespace {

using namespace meridune::pvl;

// Checks the queue statements by what they leave in the open library. The QueueTest cases hand
// rows of M to Library, which writes and opens them as a fresh library, then run script lines and
// read back flag bytes, destination words and counters. LibraryState and QueueState are global and
// carry over from one RunLines call to the next, so statements build on each other until Library
// is called again. The wildcard test needs no library.
struct M {
  std::string name;
  // Braces such as {1} fill the first slot and leave the other two 0, which names no group: the
  // scripts' group numbers run from 1 to 255.
  std::array<std::uint8_t, 3> groups{};
  // The underscore is needed because requires is a keyword since C++20.
  std::array<std::uint8_t, 3> requires_{};
  std::size_t size = 10;
  std::uint8_t defaults = QueueInquire;
};

class QueueTest : public LibraryTest {
 protected:
  void Library(const std::vector<M>& members) {
    kit::LibrarySpec spec;
    spec.libraryName = "Queue";
    for (const M& m : members) {
      kit::LibraryMember member = Member(m.name, std::string(m.size, 'q'));
      member.groups = m.groups;
      member.requiredGroups = m.requires_;
      member.defaultQueueFlags = m.defaults;
      spec.members.push_back(member);
    }
    // The reset must come before OpenLibrary, since opening does nothing while a library is
    // already open, and it does not reach QueueState. That is cleared apart, or QueuedCount,
    // AllQueued and NextToSlot would carry over from the library before.
    ResetLibrary();
    QueueState = QueueStateRecord{};
    WriteLibrary(spec, "QUEUE.PVL");
    LibraryState.LibraryFilePath = "C:\\QUEUE.PVL";
    OpenLibrary();
  }
  // The names of the queued members, in directory order.
  static std::string Queued() {
    std::string names;
    for (std::uint32_t i = 0; i < LibraryState.MemberCount; ++i)
      if (GetMemberByte(i, FieldQueueFlags) != 0)
        names += (names.empty() ? "" : " ") + MemberNameOf(GetMemberFieldPointer(i, FieldName));
    return names;
  }
  static std::uint8_t FlagsOf(std::uint32_t i) { return GetMemberByte(i, FieldQueueFlags); }
};

// Name and extension are matched apart, without regard to case. A pattern with no dot asks for an
// empty extension, so * takes README but not README.TXT. A ? may also stand for no character at
// the end of a part, so A?.TXT takes A.TXT.
TEST(WildcardPattern, PatternsAgainstNames) {
  const struct {
    const char* pattern;
    const char* name;
    bool match;
  } cases[] = {
      {"*", "README", true},         {"*", "README.TXT", false},  {"*.*", "README.TXT", true},
      {"*.*", "README", true},       {"A?.TXT", "A.TXT", true},   {"A?.TXT", "AB.TXT", true},
      {"A?.TXT", "ABC.TXT", false},  {"README", "README", true},  {"README", "README.TXT", false},
      {"readme.txt", "README.TXT", true}, {"*.EX?", "AGENT.EXE", true}, {"*.EX?", "AGENT.EX", true},
      {"AG*.EXE", "AGENT.EXE", true}, {"AGENT.*", "AGENT", true}, {"A???????.T*", "A.TXT", true},
      {"AGENTX.EXE", "AGENT.EXE", false}, {"AGENT.E", "AGENT.EXE", false},
      {"LONGNAMEXX.TXT", "LONGNAME.TXT", true},  // the name part is cut to 8 characters
  };
  for (const auto& c : cases) {
    SetWildcardPattern(c.pattern);
    EXPECT_EQ(MatchWildcardPattern(c.name), c.match ? 1 : 0) << c.pattern << " " << c.name;
  }
}

// One known option is enough to drop the member's own defaults: the flags then start from
// QueueInquire, noreplace and ifnewer add their bits, always takes the noreplace bit away and
// noinquiry the inquire bit. So "noreplace always" comes down to inquire alone.
TEST_F(QueueTest, CopyOptionsGiveTheQueueFlags) {
  const struct {
    const char* options;
    std::uint8_t flags;  // with the queued bit
  } cases[] = {
      {"", QueueIfNewer | QueueQueued},  // the member's own defaults
      {"noreplace", QueueInquire | QueueNoReplace | QueueQueued},
      {"ifnewer", QueueInquire | QueueIfNewer | QueueQueued},
      {"inquire", QueueInquire | QueueQueued},
      {"noinquiry", QueueQueued},
      {"always noinquiry", QueueQueued},  // replace without asking, and still queued
      {"noreplace always", QueueInquire | QueueQueued},
      {"NOREPLACE IFNEWER noinquiry", QueueNoReplace | QueueIfNewer | QueueQueued},
      {"unknown", QueueIfNewer | QueueQueued},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.options);
    Library({{"A.EXE", {1}, {}, 10, QueueIfNewer}, {"B.EXE", {2}, {}, 10, QueueIfNewer}});
    ASSERT_EQ(RunLines({"QueAllFiles " + std::string(c.options)}), std::nullopt) << console;
    EXPECT_EQ(FlagsOf(0), c.flags);
    EXPECT_EQ(QueueState.QueuedCount, 2);
    // Queuing again counts nothing twice.
    ASSERT_EQ(RunLines({"QueAllFiles " + std::string(c.options)}), std::nullopt) << console;
    EXPECT_EQ(QueueState.QueuedCount, 2);
    EXPECT_EQ(QueueState.AllQueued, 1);
  }
}

// A queued member brings in the groups it requires, and their members bring in theirs, until
// nothing new turns up. In the third case B at index 1 requires group 3, whose member A stands
// before it, so one forward pass over the directory would miss A.
TEST_F(QueueTest, GroupsCloseOverWhatTheyRequire) {
  const struct {
    const char* what;
    std::vector<M> members;
    std::string statement;
    std::string queued;
  } cases[] = {
      {"a chain 1 -> 2 -> 3", {{"A", {1}, {2}}, {"B", {2}, {3}}, {"C", {3}}, {"D", {4}}}, "QueFileGroup 1", "A B C"},
      {"a cycle 1 <-> 2", {{"A", {1}, {2}}, {"B", {2}, {1}}, {"C", {3}}}, "QueFileGroup 2", "A B"},
      {"a group required later in directory order", {{"A", {3}}, {"B", {1}, {3}}, {"C", {4}}}, "QueFileGroup 1", "A B"},
      {"a member of two groups", {{"A", {5, 1}}, {"B", {2}}}, "QueFileGroup 1", "A"},
      {"ten groups", {{"A", {1}}, {"B", {10}}, {"C", {11}}}, "QueFileGroup 1 2 3 4 5 6 7 8 9 10", "A B"},
      {"a member without default flags", {{"A", {1}, {}, 10, 0}, {"B", {1}}}, "QueFileGroup 1", "A B"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    std::vector<M> members = c.members;
    bool noDefaults = false;
    for (M& m : members)
      if (m.defaults == 0) {
        m.defaults = QueueInquire;  // the writer refuses 0: it is put into the directory below
        noDefaults = true;
      }
    Library(members);
    // Only entry 0 is patched, so a case without default flags has to put that member first.
    if (noDefaults) SetMemberByte(0, FieldDefaultQueueFlags, 0);
    ASSERT_EQ(RunLines({c.statement}), std::nullopt) << console;
    EXPECT_EQ(Queued(), c.queued);
    EXPECT_EQ(QueueState.QueuedCount, std::count(c.queued.begin(), c.queued.end(), ' ') + 1);
  }
}

TEST_F(QueueTest, QueFilesMatchesEachLineAndItsRequiredGroups) {
  // a.exe takes A.EXE, whose required group 3 brings C.DAT; B.* takes B.TXT, whose required group
  // 4 brings D.DAT. Nothing asks for group 5, so E.DAT stays out. The empty line does not end the
  // list.
  Library({{"A.EXE", {1}, {3}}, {"B.TXT", {2}, {4}}, {"C.DAT", {3}}, {"D.DAT", {4}}, {"E.DAT", {5}}});
  ASSERT_EQ(RunLines({"QueFiles noreplace", "a.exe", "", "B.*", "EndQueFiles", "Beep"}), std::nullopt) << console;
  EXPECT_EQ(Queued(), "A.EXE B.TXT C.DAT D.DAT");
  for (std::uint32_t i = 0; i < 4; ++i) EXPECT_EQ(FlagsOf(i), QueueInquire | QueueNoReplace | QueueQueued);

  // A line that matches nothing asks whether to go on: no ends the run.
  Library({{"A.EXE"}});
  Keys = {'Y'};
  EXPECT_EQ(RunLines({"QueFiles", "*.COM", "A.EXE", "EndQueFiles"}), std::nullopt) << console;
  EXPECT_EQ(Queued(), "A.EXE");
  EXPECT_NE(screens.back().find("No files match the general description *.COM."), std::string::npos);
  Keys = {'N'};
  // Answering no is a normal end with code 0, unlike the 31 of a script error.
  EXPECT_EQ(RunLines({"QueFiles", "*.COM", "EndQueFiles"}), 0);
}

TEST_F(QueueTest, AfterQueAllFilesTheOtherQueueCommandsDoNothing) {
  Library({{"A.EXE", {1}}, {"B.EXE", {2}}});
  SystemValues.InstallationDirectory = "C:\\X";
  // QueFiles still has to step over its lines up to EndQueFiles, or A.EXE would be run as a
  // statement of its own.
  ASSERT_EQ(RunLines({"QueAllFiles noreplace", "QueFiles to D:\\ELSEWHERE", "A.EXE", "EndQueFiles",
                      "QueFileGroup 1 ifnewer", "[InstallationDirectory] := C:\\AFTER"}),
            std::nullopt)
      << console;
  EXPECT_EQ(FlagsOf(0), QueueInquire | QueueNoReplace | QueueQueued);
  EXPECT_EQ(GetMemberWord(0, FieldDestination), 0);
  EXPECT_EQ(SystemValues.InstallationDirectory, "C:\\AFTER");  // the statement after EndQueFiles ran
}

// A member's destination word is ToDestinationBase plus the slot of its text. A statement without
// a text uses up no slot: QueFileGroup 3 stands between the other two, yet they get slots 1 and 2
// and C.EXE keeps 0.
TEST_F(QueueTest, ToTextsTakeConsecutiveSlots) {
  Library({{"A.EXE", {1}}, {"B.EXE", {2}}, {"C.EXE", {3}}});
  ASSERT_EQ(RunLines({"QueFileGroup 1 TO   C:\\FIRST noreplace", "QueFileGroup 3", "QueFiles to [InstallationDirectory]\\B",
                      "B.EXE", "EndQueFiles"}),
            std::nullopt)
      << console;
  EXPECT_EQ(GetMemberWord(0, FieldDestination), ToDestinationBase + 1);
  EXPECT_EQ(GetMemberWord(1, FieldDestination), ToDestinationBase + 2);
  EXPECT_EQ(GetMemberWord(2, FieldDestination), 0);
  // The text is kept as written (unexpanded, with what follows it on the line).
  EXPECT_EQ(QueueState.ToTexts[1], "C:\\FIRST noreplace");
  EXPECT_EQ(QueueState.ToTexts[2], "[InstallationDirectory]\\B");
  // Words after the path are read as copy options too, although they also stay in the text.
  EXPECT_EQ(FlagsOf(0), QueueInquire | QueueNoReplace | QueueQueued);
  EXPECT_EQ(QueueState.NextToSlot, 3);

  // A "to" that only an expansion brings is found in the expanded text.
  SystemValues.InstallFromDirectory = "to C:\\FROMVAR";
  ASSERT_EQ(RunLines({"QueFileGroup 2 [InstallFromDirectory]"}), std::nullopt) << console;
  EXPECT_EQ(QueueState.ToTexts[3], "C:\\FROMVAR");

  // Slot 513 does not exist, whether or not the command has a "to" text.
  QueueState.NextToSlot = ToSlotCount;
  // The last slot can still be used; taking it moves NextToSlot past the end, which stops the next
  // statement with error 201.
  ASSERT_EQ(RunLines({"QueFileGroup 1 to C:\\LAST"}), std::nullopt) << console;
  EXPECT_EQ(RunLines({"QueFileGroup 2"}), 31);
  EXPECT_EQ(ShownError(), 201);
}

TEST_F(QueueTest, BadGroupsAndToWordsAreScriptErrors) {
  // A group has to be a number from 1 to 255, and "to" needs a text behind it. The word tomorrow
  // is refused for beginning with "to", where the word unknown among the copy options is simply
  // passed over.
  const char* statements[] = {"QueFileGroup", "QueFileGroup x", "QueFileGroup 256", "QueFileGroup 0",
                              "QueAllFiles to", "QueAllFiles tomorrow C:\\X", "QueFileGroup 1 to"};
  for (const char* statement : statements) {
    Library({{"A.EXE", {1}}});
    console.clear();
    EXPECT_EQ(RunLines({statement}), 31) << statement;
    EXPECT_EQ(ShownError(), 11) << statement << console;
  }
  Library({{"A.EXE", {1}}});
  ASSERT_EQ(RunLines({"QueAllFiles"}), std::nullopt);
  EXPECT_EQ(RunLines({"UnQueFileGroup"}), 31);
  EXPECT_EQ(ShownError(), 11);
}

TEST_F(QueueTest, UnqueuingTakesGroupsAndWhatTheyRequire) {
  const std::vector<M> members = {{"A.EXE", {1}, {2}}, {"B.DAT", {2}}, {"C.DAT", {3}}, {"LONGNAME.TXT", {4}}};
  Library(members);
  ASSERT_EQ(RunLines({"QueAllFiles to C:\\KEEP", "UnQueFileGroup 1"}), std::nullopt) << console;
  EXPECT_EQ(Queued(), "C.DAT LONGNAME.TXT");
  EXPECT_EQ(QueueState.QueuedCount, 2);
  EXPECT_EQ(QueueState.AllQueued, 0);

  ASSERT_EQ(RunLines({"UnQueFiles", "C.DAT", "EndUnQueFiles"}), std::nullopt) << console;
  EXPECT_EQ(Queued(), "LONGNAME.TXT");
  // Un-queuing lines are cut to 15 characters, queuing lines are not: the dot of this line is
  // lost when it un-queues.
  const std::string longLine = std::string(15, 'L') + ".TXT";
  ASSERT_EQ(RunLines({"UnQueFiles", longLine, "EndUnQueFiles"}), std::nullopt);
  EXPECT_EQ(Queued(), "LONGNAME.TXT");
  // Queuing cuts the name part to eight characters and keeps .TXT, so the line finds this member.
  // Un-queuing sees fifteen L's and no extension, which does not match it.
  Library({{"LLLLLLLL.TXT", {4}}});
  ASSERT_EQ(RunLines({"QueFiles", longLine, "EndQueFiles"}), std::nullopt);
  EXPECT_EQ(Queued(), "LLLLLLLL.TXT");
  ASSERT_EQ(RunLines({"UnQueFiles", longLine, "EndUnQueFiles"}), std::nullopt);
  EXPECT_EQ(Queued(), "LLLLLLLL.TXT");
  ASSERT_EQ(RunLines({"UnQueFiles", "L*.TXT", "EndUnQueFiles"}), std::nullopt);
  EXPECT_EQ(Queued(), "");

  Library(members);
  ASSERT_EQ(RunLines({"QueAllFiles to C:\\KEEP", "UnQueAllFiles"}), std::nullopt);
  EXPECT_EQ(QueueState.QueuedCount, 0);
  EXPECT_EQ(QueueState.NextToSlot, 2);  // the "to" slots stay
  EXPECT_EQ(GetMemberWord(0, FieldDestination), ToDestinationBase + 1);
  EXPECT_EQ(QueueRequiredSpace(), 0);

  // The group number is read from three characters: 1000 is group 100.
  Library({{"A.EXE", {100}}, {"B.EXE", {1}}});
  ASSERT_EQ(RunLines({"QueAllFiles", "UnQueFileGroup 1000"}), std::nullopt) << console;
  EXPECT_EQ(Queued(), "B.EXE");
}

TEST_F(QueueTest, SpaceSums) {
  // Sizes are rounded up to multiples of 2048: 1 byte takes 2048 and 2049 bytes take 4096, 6144
  // together.
  Library({{"A.EXE", {1, 2}, {}, 1}, {"B.EXE", {2}, {}, 2049}});
  ASSERT_EQ(RunLines({"QueAllFiles"}), std::nullopt);
  EXPECT_EQ(QueueRequiredSpace(), 6144);
  EXPECT_EQ(SumGroupSizes({1, 2}), 2048 + 2048 + 4096);  // A is in both groups and counts twice
  EXPECT_EQ(EvaluateSizeOfGroup("2"), 6144);
  EXPECT_EQ(ExitCodeOf([] { EvaluateSizeOfGroup("1 300"); }), 31);

  Library({{"A.EXE", {1}, {}, 1}, {"B.EXE", {2}, {}, 2049}});
  SystemValues.AdditionalSpaceRequired = 100;
  ASSERT_EQ(RunLines({"QueFileGroup 2"}), std::nullopt);
  EXPECT_EQ(QueueRequiredSpace(), 4096 + 100);
  ASSERT_EQ(RunLines({"UnQueAllFiles", "QueFileGroup 7"}), std::nullopt);
  EXPECT_EQ(QueueRequiredSpace(), 0);  // nothing queued: no additional space either
}

TEST_F(QueueTest, QueuedFilesAreNamedAfterAScriptErrorAndAtTheEnd) {
  Library({{"A.EXE", {1}}});
  ASSERT_EQ(RunLines({"QueAllFiles"}), std::nullopt);
  EXPECT_EQ(QueuedFileCountOf(), 1u);
  // The notice is looked for on the screen of the last key wait. WindowingUp is global and Library
  // does not reset it, so it is put back by hand.
  WindowingUp = true;
  EXPECT_EQ(RunLines({"UnQueFileGroup 0"}), 31);
  WindowingUp = false;
  ASSERT_GE(screens.size(), 2u);
  EXPECT_NE(screens[screens.size() - 1].find("Some files were selected but not installed."), std::string::npos);
}

}  // namespace
}  // namespace meridune::test
