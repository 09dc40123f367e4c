#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "meridune/script/container_format.h"
#include "meridune/script/run_settings.h"
#include "meridune/script/script_reader.h"
#include "platform/program.h"

using namespace meridune;

namespace {

struct Read {
  std::vector<std::optional<std::string>> lines;
  int exitCode = -1;  // -1: the reader finished
};

// Reads script in chunks of chunkSize bytes, as ReadScript hands them over.
Read ReadInChunks(std::string script, std::size_t chunkSize, bool embedded = false) {
  if (embedded)
    for (char& c : script) c = static_cast<char>(c ^ EmbeddedScriptKey);
  ResetLineReader();
  Read result;
  try {
    std::vector<std::uint8_t> bytes(script.begin(), script.end());
    const auto total = static_cast<std::uint32_t>(bytes.size());
    for (std::size_t at = 0; at < bytes.size(); at += chunkSize) {
      std::size_t n = std::min(chunkSize, bytes.size() - at);
      ReadScriptChunk(std::span(bytes).subspan(at, n), total, embedded, false);
    }
    FinishLastLine(false);
  } catch (const pc::ProgramEnd& end) {
    result.exitCode = end.exitCode;
  }
  for (StatementNode* n = LineReader.Head; n; n = n->Next) result.lines.push_back(n->Text);
  return result;
}

using Lines = std::vector<std::optional<std::string>>;
const std::nullopt_t Empty = std::nullopt;

}  // namespace

TEST(LineReader, LinesCommentsAndJoins) {
  struct Case {
    std::string script;
    Lines lines;
  };
  const Case cases[] = {
      {"Beep ;; sound\r\n", {"Beep"}},
      {";; only a comment\r\n   \r\nEndScript", {Empty, Empty, "EndScript"}},
      {"one\ntwo\nthree", {"one\ntwo\nthree"}},  // LF alone ends no line
      {"A\rxB\r\n", {"A", "B"}},                 // the byte after CR is dropped, whatever it is
      {"A\x1a" "xB", {"A", "B"}},
      {"Copy ->\r\n  Files\r\n", {"Copy Files"}},
      {"A->B", {"A B"}},
      {"A  ->   \r\n\r\n   B", {"A B"}},           // blanks, CR LF pairs, blanks
      {"A ->\r\n  \r\nB\r\n", {"A", "B"}},          // a blank line after the pairs ends the line
      {"A -> B -> C\r\n", {"A B C"}},
      {"x - y -- z->\r\n", {"x - y -- z"}},
      {"ends in dash-", {"ends in dash-"}},
      {"\t  lead and trail  \t\r\n", {"lead and trail"}},
      {"", {}},
  };
  for (const Case& c : cases) {
    for (std::size_t chunk : {1u, 2u, 7u, 4095u}) {
      Read r = ReadInChunks(c.script, chunk);
      EXPECT_EQ(r.exitCode, -1);
      EXPECT_EQ(r.lines, c.lines) << "script: " << c.script << " chunk " << chunk;
    }
  }
}

TEST(LineReader, SameNodesWhereverChunksSplit) {
  std::string script;
  for (int i = 0; i < 900; ++i)
    script += "Line" + std::to_string(i) + (i % 7 == 0 ? " ->\r\n  more" : "") + " ;; c\r\n";
  Read whole = ReadInChunks(script, script.size());
  for (std::size_t chunk : {1u, 2u, 7u, 4095u}) EXPECT_EQ(ReadInChunks(script, chunk).lines, whole.lines);
  // A script whose length is a multiple of the chunk size, with no final line end, keeps its last line.
  std::string exact;
  while (exact.size() < 2 * 4095 - 20) exact += "Beep\r\n";
  exact += std::string(2 * 4095 - exact.size() - 1, 'x') + "e";
  ASSERT_EQ(exact.size(), 2u * 4095);
  Read r = ReadInChunks(exact, 4095);
  ASSERT_FALSE(r.lines.empty());
  ASSERT_TRUE(r.lines.back());
  EXPECT_EQ(r.lines.back()->back(), 'e');
}

TEST(LineReader, LineLimit) {
  Read ok = ReadInChunks(std::string(511, 'a') + "\r\n", 7);
  EXPECT_EQ(ok.exitCode, -1);
  ASSERT_EQ(ok.lines.size(), 1u);
  RunSettings.ExitCodeAssigned = 1;  // the assigned code does not apply to this stop
  RunSettings.ExitCode = 9;
  EXPECT_EQ(ReadInChunks(std::string(512, 'a') + "\r\n", 7).exitCode, 255);
  EXPECT_EQ(ReadInChunks("x ->\r\n" + std::string(510, 'a'), 4095).exitCode, 255);
  RunSettings = RunSettingsRecord{};
}

TEST(LineReader, EmbeddedBytesAndLineNumbers) {
  Read r = ReadInChunks("Beep\r\n\r\nEndScript\r\n", 3, true);
  EXPECT_EQ(r.lines, (Lines{"Beep", Empty, "EndScript"}));
  int expected = 0;
  for (StatementNode* n = LineReader.Head; n; n = n->Next) {
    EXPECT_EQ(n->Line, expected++);
    EXPECT_EQ(n->CommandIndex, 255);
  }
}

TEST(LineReader, DirectVideoLinesUnlessLocked) {
  RunSettings = RunSettingsRecord{};
  ReadInChunks("setdirectvideo off ;; at reading time\r\n", 4095);
  EXPECT_EQ(RunSettings.DirectVideo, 0);
  RunSettings.ScriptVideoLocked = 1;
  ReadInChunks("SetDirectVideo On\r\n", 4095);
  EXPECT_EQ(RunSettings.DirectVideo, 0);
  RunSettings = RunSettingsRecord{};
}

// A new read starts a store of its own: the nodes of the last one go unless a loaded-script entry
// still holds them.
TEST(LineReader, EachReadReleasesTheLastOnesNodes) {
  ReadInChunks("one\r\ntwo\r\n", 4);
  std::weak_ptr<StatementStore> first = LineReader.Nodes;
  EXPECT_EQ(first.lock()->size(), 2u);
  std::shared_ptr<StatementStore> held = LineReader.Nodes;
  ReadInChunks("three\r\n", 4);
  EXPECT_FALSE(first.expired());
  held.reset();
  EXPECT_TRUE(first.expired());
  std::weak_ptr<StatementStore> second = LineReader.Nodes;
  ResetLineReader();
  EXPECT_TRUE(second.expired());
}
