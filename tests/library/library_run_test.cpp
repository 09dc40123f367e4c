// The library outside the queue commands: the -X queue script, FILEISINLIBRARY and a library
// appended to the container.
#include <gtest/gtest.h>

#include "kit/container_writer.h"
#include "meridune/library/library_format.h"
#include "meridune/library/library_run.h"
#include "meridune/library/member_entries.h"
#include "meridune/script/command_table.h"
#include "meridune/engine/condition_keywords.h"
#include "meridune/script/conditions.h"
#include "tests/library/library_fixture.h"

namespace meridune::test {
namespace {

// The five bytes of "agent" come first, so README's data starts at offset 5, the number the
// container test expects.
kit::LibrarySpec TwoMembers() {
  kit::LibrarySpec spec;
  spec.libraryName = "Run";
  spec.members = {Member("AGENT.EXE", "agent"), Member("README", "readme")};
  return spec;
}

// The patterns must come out as data lines between QueFiles and EndQueFiles. The first row drops
// -X, the library's name and SPEAK with its value GERMAN. The second stops at the empty slot, so
// B.TXT is not queued. The third has no pattern and still gives the three commands. The fourth
// cuts 100 characters to 79.
TEST_F(LibraryTest, TheCommandLineQueueScript) {
  const struct {
    std::vector<std::string> slots;  // slots 1 on
    std::vector<std::string> patterns;
  } cases[] = {
      {{"-X", "LIB.PVL", "*.EXE", "SPEAK", "GERMAN", "README"}, {"*.EXE", "README"}},
      {{"lib.pvl", "-x", "a*.*", "", "B.TXT"}, {"a*.*"}},
      {{"-x", "lib.pvl", "speak"}, {}},
      {{std::string(100, 'P')}, {std::string(79, 'P')}},
  };
  pc.Write("C", "WORK/X.TXT", "x");
  ASSERT_EQ(pc::dos::ChangeDirectory("C:\\WORK"), 0);
  for (const auto& c : cases) {
    CommandLineSlots = {};
    for (std::size_t i = 0; i < c.slots.size(); ++i) CommandLineSlots[i + 1] = c.slots[i];
    RunSettings.LibraryPath = "LIB.PVL";
    BuildQueueScriptFromCommandLine();
    std::vector<std::string> texts;
    std::vector<std::uint16_t> indices;
    for (StatementNode* n = ScriptPosition.ListHead; n; n = n->Next) {
      texts.push_back(*n->Text);
      indices.push_back(n->CommandIndex);
    }
    std::vector<std::string> expected{"QueFiles"};
    expected.insert(expected.end(), c.patterns.begin(), c.patterns.end());
    expected.push_back("EndQueFiles");
    expected.push_back("GetQuedFiles");
    EXPECT_EQ(texts, expected);
    EXPECT_EQ(indices.front(), IndexOf("QueFiles"));
    // The first node and the last two are commands, hence the bounds: five nodes check indices 1
    // and 2, and the three nodes of an empty queue check none.
    for (std::size_t i = 1; i + 2 < indices.size(); ++i) EXPECT_EQ(indices[i], DataLineIndex);
    EXPECT_EQ(indices[indices.size() - 2], IndexOf("EndQueFiles"));
    EXPECT_EQ(indices.back(), IndexOf("GetQuedFiles"));
  }
  // These must match the directory the test moved into before the scripts were built.
  EXPECT_EQ(SystemValues.InstallationDirectory, "C:\\WORK");
  EXPECT_EQ(RunSettings.InstallationDrive, 'C');
}

TEST_F(LibraryTest, FileIsInLibraryAnswersForALibraryFoundByTheSearch) {
  WriteLibrary(TwoMembers(), "RUN.PVL");
  EXPECT_FALSE(FileIsInLibraryOf("*.EXE"));  // nothing found yet
  OpenLibraryForRun();
  EXPECT_EQ(LibraryState.LibraryOpened, 1);
  EXPECT_TRUE(FileIsInLibraryOf("*.exe"));
  EXPECT_TRUE(FileIsInLibraryOf("README"));
  // README has no extension, so a pattern that names one must not match it.
  EXPECT_FALSE(FileIsInLibraryOf("README.TXT"));
  EXPECT_FALSE(FileIsInLibraryOf("*.TXT"));

  // A library named on the command line leaves the condition false.
  ResetLibrary();
  RunSettings.LibraryNamed = 1;
  RunSettings.LibraryPath = "C:\\RUN.PVL";
  OpenLibraryForRun();
  // The count shows that the library did open, so the false below comes from how it was found and
  // not from an empty directory.
  EXPECT_EQ(LibraryState.MemberCount, 2);
  EXPECT_FALSE(FileIsInLibraryOf("*.EXE"));
}

TEST_F(LibraryTest, ALibraryAppendedToTheContainerOpens) {
  std::string error;
  std::optional<kit::AppendedLibrary> appended = kit::BuildAppendedLibrary(TwoMembers(), error);
  ASSERT_TRUE(appended) << error;
  kit::ContainerParts parts;
  parts.languageModule = EnglishModule();
  parts.script = "EndScript\r\n";
  parts.library = *appended;
  std::vector<std::uint8_t> container = kit::BuildContainer(parts);
  pc.Write("C", "INSTALL.EXE", std::string(container.begin(), container.end()));
  // What start-up finds in the container trailer.
  const std::size_t t = container.size() - 48;
  // Reads four bytes, lowest first: 01 02 00 00 gives 0x0201, or 513. The three offsets read below
  // fill the last 12 of the 48 trailer bytes.
  auto u32 = [&](std::size_t at) {
    return static_cast<std::uint32_t>(container[at] | container[at + 1] << 8 | container[at + 2] << 16 |
                                      container[at + 3] << 24);
  };
  ScriptSources.LibraryInContainer = true;
  ScriptSources.LibraryHeaderOffset = u32(t + 36);
  ScriptSources.LibraryDataOffset = u32(t + 40);
  ScriptSources.LibraryDirectoryOffset = u32(t + 44);
  RunSettings.ContainerPath = "C:\\INSTALL.EXE";
  OpenLibraryForRun();
  EXPECT_EQ(LibraryState.LibraryFilePath, "C:\\INSTALL.EXE");
  // Ends the test if the directory was not read, because the lines below read entry 1.
  ASSERT_EQ(LibraryState.MemberCount, 2);
  EXPECT_EQ(LibraryState.DataOffset, ScriptSources.LibraryDataOffset);
  EXPECT_EQ(MemberNameOf(GetMemberFieldPointer(1, pvl::FieldName)), "README");
  EXPECT_EQ(GetMemberLong(1, pvl::FieldOffset), 5u);
  // Member offsets count from behind the "[PVL]" tag.
  const std::uint32_t at = LibraryState.DataOffset + 6 + GetMemberLong(1, pvl::FieldOffset);
  // With README at 5, its text starts 11 bytes past the data offset. It compares as plain text
  // because the member is stored unpacked.
  EXPECT_EQ(std::string(container.begin() + at, container.begin() + at + 6), "readme");
}

}  // namespace
}  // namespace meridune::test
