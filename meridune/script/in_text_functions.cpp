#include "meridune/script/in_text_functions.h"

#include <algorithm>

#include "meridune/screen/drive_search.h"
#include "meridune/common/text_routines.h"
#include "meridune/script/conditions.h"
#include "meridune/script/country_case.h"
#include "meridune/machine/directory_tests.h"
#include "meridune/script/run_settings.h"
#include "meridune/script/script_errors.h"
#include "meridune/script/script_level.h"
#include "meridune/script/script_reader.h"
#include "meridune/common/script_text.h"
#include "meridune/script/text_expansion.h"
#include "meridune/machine/machine_queries.h"
#include "platform/dos/dos.h"

namespace meridune {
namespace {

constexpr std::string_view kFullPathTo = "FULLPATHTO ";
constexpr std::string_view kPositionOf = "PositionOf";
constexpr std::string_view kSubStringOf = "SubStringOf";
constexpr int kBoundLimit = 500;

[[noreturn]] void Fail() { ReportScriptError(InTextFunctionError, ScriptPosition.CurrentLine + 1); }

struct FullPathOptions {
  bool PathOnly = false;
  bool Quiet = false;
  bool DriveSearch = false;
  std::string OriginDrive;  // empty: all fixed drives
};

bool TakeWord(std::string& text, std::string_view word) {
  std::size_t at = text.find(word);
  if (at == std::string::npos) return false;
  text.erase(at, word.size());
  return true;
}

// "ORIGIN=" or "ORIGIN =", then the drive word; all of it is taken out of the text.
bool TakeOrigin(std::string& text, std::string& drive) {
  for (std::size_t at = text.find("ORIGIN"); at != std::string::npos; at = text.find("ORIGIN", at + 1)) {
    std::size_t p = at + 6;
    if (p < text.size() && text[p] == ' ') ++p;
    if (p >= text.size() || text[p] != '=') continue;
    p = SkipBlanks(text, p + 1);
    std::size_t end = SkipWord(text, p);
    drive = text.substr(p, end - p);
    text.erase(at, end - at);
    return true;
  }
  return false;
}

FullPathOptions TakeOptions(std::string& text) {
  FullPathOptions o;
  o.PathOnly = TakeWord(text, "PATHONLY");
  o.Quiet = TakeWord(text, "QUIETLY");
  o.DriveSearch = TakeOrigin(text, o.OriginDrive);
  if (TakeWord(text, "SEARCH ALLFIXED")) {
    o.DriveSearch = true;
    o.OriginDrive.clear();
  }
  return o;
}

std::string InDirectory(std::string directory, std::string_view name) {
  if (directory.empty() || directory.back() != '\\') directory += '\\';
  return directory + std::string(name);
}

// A path that the work buffer cannot hold is passed over rather than cut: cut, it would name
// another file.
bool Found(const std::string& path) { return path.size() <= FullPathLimit && CheckFileExists(path) == 1; }

std::string CurrentDirectory() {
  std::string directory;
  pc::dos::GetCurrentDirectory(0, directory);
  return std::string(1, static_cast<char>('A' + pc::dos::GetCurrentDrive())) + ":\\" + directory;
}

std::string FindAlongPath(std::string_view name) {
  std::string path;
  GetProgramEnvironmentValue("PATH=", path);
  for (std::size_t from = 0; from <= path.size();) {
    std::size_t end = std::min(path.find(';', from), path.size());
    std::string directory = path.substr(from, end - from);
    from = end + 1;
    if (directory.empty()) continue;
    UpperCaseString(directory);
    std::string candidate = InDirectory(directory, name);
    if (Found(candidate)) return candidate;
  }
  return "";
}

std::string FindFullPath(const std::string& name, const FullPathOptions& o) {
  if (name.empty()) return "";
  if (!o.PathOnly) {
    std::string here = InDirectory(CurrentDirectory(), name);
    if (Found(here)) return here;
    if (!ScriptSources.ContainerDirectory.empty()) {
      std::string beside = ScriptSources.ContainerDirectory + name;
      if (Found(beside)) return beside;
    }
  }
  std::string along = FindAlongPath(name);
  if (!along.empty() || o.PathOnly || !o.DriveSearch) return along;
  std::string directory = name;
  SearchDrivesForFile(directory, o.OriginDrive, o.Quiet);
  return directory.size() <= FullPathLimit ? directory : "";
}

// The text in double quotes at p, without them; p moves past the closing one. False when no quote
// opens at p; script error 116 when none closes.
bool ReadQuoted(std::string_view text, std::size_t& p, std::string& out) {
  if (p >= text.size() || text[p] != '"') return false;
  std::size_t close = text.find('"', p + 1);
  if (close == std::string_view::npos) Fail();
  out = text.substr(p + 1, close - p - 1);
  p = close + 1;
  return true;
}

// A text in double quotes as written, or one word, expanded.
std::string ReadOperand(std::string_view text, std::size_t& p) {
  std::string operand;
  if (!ReadQuoted(text, p, operand)) {
    std::size_t end = SkipWord(text, p);
    operand = text.substr(p, end - p);
    p = end;
    ExpandText(operand);
  }
  if (operand.empty()) Fail();
  return operand;
}

// After white space: the word (any case) and white space, else script error 116.
void ExpectWord(std::string_view text, std::size_t& p, std::string_view word) {
  p = SkipBlanks(text, p);
  std::size_t end = p + word.size();
  if (!StartsWithNoCase(text.substr(p), word) || end >= text.size() || !IsBlank(text[end])) Fail();
  p = SkipBlanks(text, end);
}

// BEGINNING, END or a decimal number, held to 1..500; many digits saturate.
int ReadBound(std::string_view text, std::size_t& p) {
  std::size_t end = SkipWord(text, p);
  std::string word(text.substr(p, end - p));
  p = end;
  ExpandText(word);
  if (StartsWithNoCase(word, "BEGINNING")) return 1;
  if (StartsWithNoCase(word, "END")) return kBoundLimit;
  if (word.empty()) Fail();
  int bound = 0;
  for (char c : word) {
    if (c < '0' || c > '9') Fail();
    bound = std::min(bound * 10 + (c - '0'), kBoundLimit);
  }
  return std::max(bound, 1);
}

std::string ReadSource(std::string_view text, std::size_t& p) {
  std::string source;
  if (!ReadQuoted(text, p, source)) {
    std::size_t from = FindTextNoCase(text.substr(p), "FROM");
    if (from == std::string_view::npos) Fail();
    source = text.substr(p, from);
    p += from;
    TrimBlanks(source);  // only blanks before FROM can remain, after the skip at the start
    UpperCaseString(source);
  }
  ExpandText(source);
  return source;
}

}  // namespace

void EvaluateFullPathTo(std::string& text) {
  std::string work = text;
  ExpandText(work);
  CollapseBlanks(work);
  UpperCaseString(work);
  // "FullPathTo" with nothing after it collapses to the bare name: there is no file name to drop to.
  if (work.size() <= kFullPathTo.size()) {
    text.clear();
    return;
  }
  work.erase(0, kFullPathTo.size());
  FullPathOptions options = TakeOptions(work);
  std::erase(work, ' ');
  text = FindFullPath(work, options);
}

std::int32_t EvaluatePositionOf(std::string_view text) {
  std::size_t p = SkipBlanks(text, std::min(kPositionOf.size(), text.size()));
  std::string part = ReadOperand(text, p);
  ExpectWord(text, p, "in");
  std::string whole = ReadOperand(text, p);
  UpperCaseString(part);
  UpperCaseString(whole);
  std::size_t at = whole.find(part);
  return at == std::string::npos ? 0 : static_cast<std::int32_t>(at + 1);
}

void EvaluateSubStringOf(std::string_view text, std::string& out) {
  out.clear();
  std::size_t p = SkipBlanks(text, std::min(kSubStringOf.size(), text.size()));
  std::string source = ReadSource(text, p);
  ExpectWord(text, p, "from");
  int start = ReadBound(text, p);
  ExpectWord(text, p, "to");
  int end = ReadBound(text, p);
  const int length = static_cast<int>(source.size());
  start = std::min(start, length);
  end = std::min(end, length);
  // An empty source leaves the start at 0: there is no character to begin with.
  if (length == 0 || start > end) return;
  out = source.substr(static_cast<std::size_t>(start - 1),
                      std::min<std::size_t>(static_cast<std::size_t>(end - start + 1), SubStringLimit));
}

void AssignSubStringToCommandLine(std::string_view text, int slot) {
  std::string piece;
  EvaluateSubStringOf(text, piece);
  if (piece.size() > CommandLineSlotLimit) piece.resize(CommandLineSlotLimit);
  CommandLineSlots[static_cast<std::size_t>(slot)] = piece;
}

}  // namespace meridune
