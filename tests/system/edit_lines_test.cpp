// The edit list: the early stop of EditLineAt at a section header or the list's end, insertion
// before the head, and the header test; and the file read into it and written back as DOS text.
#include <gtest/gtest.h>

#include "meridune/engine/engine_state.h"
#include "meridune/script/system_file_edit_state.h"
#include "meridune/system/edit_file.h"
#include "meridune/system/edit_lines.h"
#include "tests/system/file_services_fixture.h"

namespace meridune {
namespace {

// The list in one text: each line's text, "<end>" for the end mark.
std::string ListText() {
  // An empty list and a list of one empty line both give "", so a test that must tell them apart
  // also looks at EditList.Head.
  std::string all;
  for (const EditLine* line = EditList.Head; line; line = line->Next) all += line->Text ? *line->Text : "<end>";
  return all;
}

// The old list is freed first, so a test can call this more than once. A nullopt text makes an end
// mark. SectionStart is set last, because there is no head to point it at until a line is
// appended.
void MakeList(const std::vector<std::optional<std::string>>& texts) {
  FreeEditLines();
  for (const auto& text : texts) AppendEditLine()->Text = text;
  EditList.SectionStart = EditList.Head;
}

// The edit list and the edit state are globals, so TearDown clears both; otherwise lines and a
// section name would carry over into the next test.
class EditLines : public ::testing::Test {
 protected:
  void SetUp() override { ResetEngineState(); }
  void TearDown() override {
    FreeEditLines();
    SystemFileEditState = SystemFileEditStateRecord{};
  }
};

TEST_F(EditLines, EditLineAtStopsAtTheSectionsEnd) {
  MakeList({"[a]\n", "one\n", "two\n", "three\n", "[b]\n", "four\n"});
  SystemFileEditState.SectionName = "[a]";
  EditList.SectionStart = EditList.Head->Next;
  const struct {
    std::int16_t n;
    const char* text;
  } cases[] = {{1, "one\n"}, {3, "three\n"}, {5, "[b]\n"}, {-1, "[b]\n"}, {0, "[b]\n"}, {32767, "[b]\n"}};
  for (const auto& c : cases) EXPECT_EQ(*EditLineAt(c.n)->Text, c.text) << c.n;
  // Without a section name the header is an ordinary line: the walk goes to the file's last line.
  SystemFileEditState.SectionName.clear();
  // Five lines are left from "one" on, so a count of 9 runs out at the tail and gets that line,
  // not null.
  EXPECT_EQ(*EditLineAt(9)->Text, "four\n");
  // A walk that starts on a header does not move.
  SystemFileEditState.SectionName = "[a]";
  EditList.SectionStart = EditList.Head;
  EXPECT_EQ(*EditLineAt(3)->Text, "[a]\n");
}

TEST_F(EditLines, EndMarkIsAHeaderEverywhere) {
  MakeList({std::nullopt});
  // The end mark counts as a header although this test sets no section name, which a bracketed
  // line would need.
  EXPECT_EQ(EditLineAt(-1), EditList.Head);
  EXPECT_TRUE(IsSectionHeader(std::nullopt));
}

TEST_F(EditLines, InsertBeforeTheHeadIsHeadAndSectionStart) {
  MakeList({"one\n", "two\n"});
  EditLine* first = InsertEditLineBefore(EditList.Head);
  first->Text = "zero\n";
  EXPECT_EQ(EditList.Head, first);
  // MakeList put SectionStart on the old head. It must move with the insertion, or line counts
  // would begin at "one" and miss the new line.
  EXPECT_EQ(EditList.SectionStart, first);
  EditLine* middle = InsertEditLineBefore(EditList.Tail);
  middle->Text = "half\n";
  EXPECT_EQ(ListText(), "zero\none\nhalf\ntwo\n");
  // ListText follows Next only, so the back link needs its own check.
  EXPECT_EQ(EditList.Tail->Prev, middle);
  AppendEditLine()->Text = "three\n";
  // The unlinked head is also SectionStart, which must move on to "one" and not keep pointing at
  // the removed line.
  UnlinkEditLine(EditList.Head);
  EXPECT_EQ(EditList.SectionStart, EditList.Head);
  EXPECT_EQ(ListText(), "one\nhalf\ntwo\nthree\n");
  UnlinkEditLine(EditList.Tail);
  EXPECT_EQ(*EditList.Tail->Text, "two\n");
  EXPECT_EQ(EditList.Tail->Next, nullptr);
}

TEST_F(EditLines, SectionHeaders) {
  // Blanks or a tab may come before the bracket and text after it, but the closing bracket is
  // needed. The name is not compared: [a] is a header while SectionName is [windows].
  const std::pair<const char*, bool> cases[] = {
      {"  [windows] ;c\n", true}, {"[windows\n", false}, {"x [windows]\n", false}, {"\t[a]", true}, {"", false}};
  SystemFileEditState.SectionName = "[windows]";
  for (const auto& [text, header] : cases) EXPECT_EQ(IsSectionHeader(std::string(text)), header) << text;
  SystemFileEditState.SectionName.clear();
  for (const auto& [text, header] : cases) EXPECT_FALSE(IsSectionHeader(std::string(text))) << text;
}

using EditFile = FileServicesTest;

TEST_F(EditFile, LoadsAsDosText) {
  const struct {
    const char* name;
    // In the 1Ah row the literal is split after \x1A, because the B that follows is a hex digit
    // and would be read as part of the escape.
    std::string bytes;
    const char* list;
  } cases[] = {
      {"CR LF lines", "A=1\r\nB=2\r\n", "A=1\nB=2\n"},
      {"no final line end", "A=1\r\nB=2", "A=1\nB=2\n"},
      {"1Ah ends the text", "A=1\r\n\x1A" "B=2\r\n", "A=1\n"},
      {"stray carriage returns dropped", "A\r=1\n", "A=1\n"},
      {"an empty file is one empty line", "", ""},
  };
  // Nothing frees the list between rounds, so this also checks that a load replaces the earlier
  // list.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    machine->Write("C", "F.TXT", c.bytes);
    EXPECT_EQ(LoadEditFile("C:\\F.TXT"), EditFileLoad::Loaded);
    EXPECT_EQ(ListText(), c.list);
    EXPECT_EQ(EditList.SectionStart, EditList.Head);
    EXPECT_EQ(SystemFileEditState.NewFile, 0);
  }
  // These two look at the list left by the last row, the empty file, so that row must stay last.
  EXPECT_EQ(EditList.Head, EditList.Tail);
  EXPECT_EQ(*EditList.Head->Text, "");
}

TEST_F(EditFile, LongLinesStayWhole) {
  const std::string line(1200, 'x');
  machine->Write("C", "WIN.INI", "load=" + line + "\r\nrun=\r\n");
  ASSERT_EQ(LoadEditFile("C:\\WIN.INI"), EditFileLoad::Loaded);
  EXPECT_EQ(ListText(), "load=" + line + "\nrun=\n");
  ASSERT_TRUE(SaveEditFile("C:\\WIN.INI"));
  EXPECT_EQ(machine->Read("C", "WIN.INI"), "load=" + line + "\r\nrun=\r\n");
}

TEST_F(EditFile, MissingAndUnreadableFiles) {
  EXPECT_EQ(LoadEditFile("C:\\NONE.TXT"), EditFileLoad::Missing);
  EXPECT_EQ(ListText(), "<end>");
  EXPECT_EQ(SystemFileEditState.NewFile, 1);
  EXPECT_EQ(LoadEditFile("C:\\NODIR\\NONE.TXT"), EditFileLoad::Missing);
  // Present but unreadable: a warning, and no list to write over it.
  machine->Write("C", "LOCKED.TXT", "keep\r\n");
  // Drives are indexed from A: as 0, so 2 is C:.
  machine->Configure([](pc::machine::MachineConfig& m) { m.drives[2]->faults.failRead = {"\\LOCKED.TXT"}; });
  Keys({kYWord});
  EXPECT_EQ(LoadEditFile("C:\\LOCKED.TXT"), EditFileLoad::Unreadable);
  EXPECT_EQ(WaitShowing("reading a file C:\\LOCKED.TXT"), 0);
  // Unlike the missing file above, which leaves an end mark in the list, a failed read leaves no
  // line at all.
  EXPECT_EQ(EditList.Head, nullptr);
}

TEST_F(EditFile, SavesWithCrLfAndTheAttributesPlusArchive) {
  machine->Write("C", "CONFIG.SYS", "old\r\n");
  ASSERT_EQ(pc::dos::SetAttributes("C:\\CONFIG.SYS", pc::dos::kAttrReadOnly | pc::dos::kAttrHidden), 0);
  // The end mark in the middle must leave no trace in the saved file, not even an empty line.
  MakeList({"FILES=30\n", std::nullopt, "BUFFERS=20\n"});
  ASSERT_TRUE(SaveEditFile("C:\\CONFIG.SYS"));
  EXPECT_EQ(machine->Read("C", "CONFIG.SYS"), "FILES=30\r\nBUFFERS=20\r\n");
  EXPECT_EQ(AttributesOf("C:\\CONFIG.SYS"), pc::dos::kAttrReadOnly | pc::dos::kAttrHidden | pc::dos::kAttrArchive);
  MakeList({"NEW\n"});
  ASSERT_TRUE(SaveEditFile("D:\\NEW.TXT"));
  EXPECT_EQ(AttributesOf("D:\\NEW.TXT"), pc::dos::kAttrArchive);
}

TEST_F(EditFile, FailedWritesAreWarnedAndReported) {
  machine->Write("D", "CONFIG.SYS", "old\r\n");
  MakeList({std::string(3000, 'x') + "\n"});
  const struct {
    const char* name;
    std::function<void(pc::machine::MachineConfig&)> fault;
  } cases[] = {
      {"write fails", [](pc::machine::MachineConfig& m) { m.drives[3]->faults.failWrite = {"\\CONFIG.SYS"}; }},
      {"disk fills", [](pc::machine::MachineConfig& m) { m.drives[3]->faults.fullAfter = 100; }},
      {"write-protected", [](pc::machine::MachineConfig& m) { m.drives[3]->disks[0].writeProtected = true; }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // The machine keeps its settings between rounds. Without this reset the failWrite of the first
    // row would still be there and could make the later rows pass.
    machine->Configure([](pc::machine::MachineConfig& m) {
      m.drives[3]->faults = {};
      m.drives[3]->disks[0].writeProtected = false;
    });
    machine->Configure(c.fault);
    Keys({kYWord});
    EXPECT_FALSE(SaveEditFile("D:\\CONFIG.SYS"));
    EXPECT_EQ(WaitShowing("writing a file"), 0);
  }
}

}  // namespace
}  // namespace meridune
