// The line reader: bytes of a script into one statement node per logical line. CR or 1Ah ends a
// line (the byte after it is dropped, the LF of CR LF); "->" joins the next line; ";;" starts a
// comment.
#include "meridune/script/fatal_stop.h"
#include "meridune/script/read_progress.h"
#include "meridune/script/run_settings.h"
#include "meridune/script/script_reader.h"
#include "meridune/common/script_text.h"
#include "meridune/script/variables.h"
#include "meridune/script/container_format.h"

namespace meridune {

LineReaderRecord LineReader;

namespace {

using Scan = LineReaderRecord::Scan;

void Append(char c) {
  // The limit counts the joined line as read, with leading blanks and comment text, because
  // FinishLine trims only afterwards.
  if (LineReader.LineBuffer.size() >= MaxScriptLine) StopWithErrorCode(2189, 255);
  LineReader.LineBuffer += c;
}

void FinishLine(bool scan) {
  LineReaderRecord& r = LineReader;
  std::string_view line = r.LineBuffer;
  line.remove_prefix(SkipBlanks(line, 0));
  if (std::size_t comment = line.find(";;"); comment != std::string_view::npos) line = line.substr(0, comment);
  while (!line.empty() && IsBlank(line.back())) line.remove_suffix(1);
  ++r.LineCounter;
  ReadProgress.LineCount = r.LineCounter;
  // Empty and comment-only lines get a node too, with empty text. Line counts from 0: the third
  // logical line gets 2, and a script error shows it as 3.
  StatementNode* node = AppendStatementNode(*r.Nodes, r.Head, r.Tail);
  node->CommandIndex = 255;
  node->IfDepth = 0;
  node->CaseSelector = 0;
  node->Line = static_cast<std::uint16_t>(r.LineCounter - 1);
  if (!line.empty()) {
    if (scan) ScanBuiltinReferences(line, static_cast<int>(r.LineCounter));
    // These two statements already act while the script is read, wherever they stand, and the last
    // one read wins.
    if (!RunSettings.ScriptVideoLocked) {
      if (EqualsNoCase(line, "SetDirectVideo On")) RunSettings.DirectVideo = 1;
      if (EqualsNoCase(line, "SetDirectVideo Off")) RunSettings.DirectVideo = 0;
    }
    node->Text = std::string(line);
  }
  // line is a view into this buffer, so the buffer may be emptied only after Text has its own
  // copy.
  r.LineBuffer.clear();
}

void FlushDash() {
  if (LineReader.PendingDash) {
    LineReader.PendingDash = false;
    Append('-');
  }
}

// Blanks on both sides of the join shrink to one: "Copy  ->", CR LF, "   file" becomes "Copy
// file".
void StartJoin() {
  std::string& b = LineReader.LineBuffer;
  while (!b.empty() && IsBlank(b.back())) b.pop_back();
  Append(' ');
  LineReader.State = Scan::kJoinBlanks;
}

void Feed(char c, bool scan) {
  LineReaderRecord& r = LineReader;
  switch (r.State) {
    case Scan::kSkipNext:
      r.State = Scan::kText;
      return;
    case Scan::kJoinBlanks:
      if (c == ' ' || c == '\t') return;
      if (c == '\r') { r.State = Scan::kJoinCr; return; }
      r.State = Scan::kText;
      break;
    case Scan::kJoinCr:
      if (c == '\n') { r.State = Scan::kJoinPairs; return; }
      // A CR that is not part of a CR LF pair ends the line; this byte is the one it drops.
      FinishLine(scan);
      r.State = Scan::kText;
      return;
    // Empty lines after a join are skipped, since each CR LF leads back here. A line holding only
    // blanks is not: its CR ends the joined line.
    case Scan::kJoinPairs:
      if (c == '\r') { r.State = Scan::kJoinCr; return; }
      r.State = Scan::kJoinBlanksAgain;
      [[fallthrough]];
    case Scan::kJoinBlanksAgain:
      if (c == ' ' || c == '\t') return;
      r.State = Scan::kText;
      break;
    case Scan::kText:
      break;
  }
  // A dash waits for the next byte, which may be in the next chunk. In "a-->" the second dash
  // releases the first, then ">" starts the join and leaves "a- ".
  if (r.PendingDash) {
    r.PendingDash = false;
    if (c == '>') { StartJoin(); return; }
    Append('-');
  }
  if (c == '\r' || c == '\x1a') {
    FinishLine(scan);
    r.State = Scan::kSkipNext;
  } else if (c == '-') {
    r.PendingDash = true;
  } else {
    Append(c);
  }
}

}  // namespace

void ResetLineReader() { LineReader = LineReaderRecord{}; }

std::uint32_t ReadScriptChunk(std::span<std::uint8_t> chunk, std::uint32_t total, bool embedded, bool scan) {
  // State, held dash and partial line carry over between calls, so a chunk may end anywhere. Bytes
  // beyond total are cut off, and an embedded script is decoded in the caller's buffer.
  LineReaderRecord& r = LineReader;
  if (std::uint64_t{r.ReadPosition} + chunk.size() > total) chunk = chunk.first(total - r.ReadPosition);
  if (embedded)
    for (std::uint8_t& b : chunk) b ^= EmbeddedScriptKey;
  r.ReadPosition += static_cast<std::uint32_t>(chunk.size());
  ShowReadProgress(r.ReadPosition, total);
  for (std::uint8_t b : chunk) Feed(static_cast<char>(b), scan);
  if (r.ReadPosition >= total) FinishLastLine(scan);
  return r.ReadPosition;
}

void FinishLastLine(bool scan) {
  LineReaderRecord& r = LineReader;
  FlushDash();
  // A last line without CR still becomes a node, while a script ending in CR LF gets no extra
  // empty one. A second call finds nothing left and adds nothing.
  bool partial = !r.LineBuffer.empty() || r.State == Scan::kJoinCr;
  if (partial) FinishLine(scan);
  r.State = Scan::kText;
}

}  // namespace meridune
