#include "meridune/system/file_commands.h"

#include "meridune/system/plain_copy.h"
#include "meridune/script/command_table.h"
#include "meridune/script/conditions.h"
#include "meridune/machine/directory_tests.h"
#include "meridune/script/interpreter.h"
#include "meridune/script/option_words.h"
#include "meridune/script/script_errors.h"
#include "meridune/script/script_level.h"
#include "meridune/common/script_text.h"
#include "meridune/script/system_variables.h"
#include "meridune/system/file_deletion.h"
#include "meridune/system/file_switches.h"

namespace meridune {

namespace {

// A quiet switch as it was before the statement, put back whatever way the statement ends.
class SwitchKept {
 public:
  explicit SwitchKept(std::uint8_t& value) : value_(value), saved_(value) {}
  ~SwitchKept() { value_ = saved_; }
  SwitchKept(const SwitchKept&) = delete;
  SwitchKept& operator=(const SwitchKept&) = delete;

 private:
  std::uint8_t& value_;
  std::uint8_t saved_;
};

// The statement's text from its first argument; with arguments the quiet switch is set by
// whether they end with the word "quietly", which is cut off.
std::string TextAndQuietness(std::uint8_t& quiet) {
  std::string text(ArgumentRest(0));
  if (HasArgument(0)) quiet = TakeTrailingWord(text, "quietly") ? 1 : 0;
  TrimBlanks(text);
  return text;
}

// "keyword word" at p (keyword followed by white space): the word, and p moved past it.
bool TakeKeywordWord(const std::string& text, std::size_t& p, std::string_view keyword, std::string& word) {
  std::string_view rest = std::string_view(text).substr(p);
  if (!StartsWithNoCase(rest, keyword) || rest.size() <= keyword.size() || !IsBlank(rest[keyword.size()])) return false;
  const std::size_t start = SkipBlanks(text, p + keyword.size());
  const std::size_t end = SkipWord(text, start);
  if (end == start) return false;
  word = text.substr(start, end - start);
  p = SkipBlanks(text, end);
  return true;
}

// [InstallationDirectory], chosen by the user first when it is empty.
std::string InstallationTarget() {
  if (SystemValues.InstallationDirectory.empty()) {
    ChooseInstallationDriveOf();
    ChooseInstallationDirectoryOf();
  }
  return SystemValues.InstallationDirectory;
}

std::vector<std::string> TextsOf(const std::vector<std::optional<std::string>>& lines) {
  std::vector<std::string> texts;
  for (const auto& line : lines)
    if (line) texts.push_back(*line);
  return texts;
}

}  // namespace

std::vector<std::optional<std::string>> TakeBlockLines(std::uint16_t closer) {
  std::vector<std::optional<std::string>> lines;
  // Every line up to the closer counts, whatever the compiler made of it (a ":END" label too).
  for (StatementNode* node = ScriptPosition.CurrentStatement->Next; node && node->CommandIndex != closer;
       node = node->Next)
    lines.push_back(node->Text);
  SkipToCommand(closer);
  return lines;
}

void HandleCopyFiles() {
  CommandInProgress busy(CopyFilesInProgress);
  SwitchKept quietness(FileSwitches.CopyQuietly);
  const std::string text = TextAndQuietness(FileSwitches.CopyQuietly);
  std::string source = SystemValues.InstallFromDirectory, target;
  std::size_t p = 0;
  if (text.empty()) {
    target = InstallationTarget();
  } else if (StartsWithNoCase(text, "from")) {
    if (!TakeKeywordWord(text, p, "from", source)) Fail(FileWordsError);
    if (p >= text.size()) {
      target = InstallationTarget();
    } else if (!TakeKeywordWord(text, p, "to", target)) {
      Fail(FileWordsError);
    }
  } else if (!TakeKeywordWord(text, p, "to", target)) {
    Fail(FileWordsError);
  }
  const std::vector<std::string> lines = TextsOf(TakeBlockLines(IndexOf("EndCopyFiles")));
  CopyFileList(source, target, lines);
}

void HandleDeleteDirectory() {
  if (!HasArgument(0)) Fail(DirectoryMissingError);
  DeleteDirectoryWithFiles(ArgumentRest(0));
}

void HandleDeleteFiles() {
  SwitchKept quietness(FileSwitches.DeleteQuietly);
  const std::string text = TextAndQuietness(FileSwitches.DeleteQuietly);
  std::string directory;
  std::size_t p = 0;
  if (!text.empty() && !TakeKeywordWord(text, p, "from", directory)) Fail(FileWordsError);
  if (text.empty()) directory = SystemValues.InstallationDirectory;
  const std::vector<std::string> patterns = TextsOf(TakeBlockLines(IndexOf("EndDeleteFiles")));
  if (directory.empty()) return;
  CollapseBackslashes(directory);
  DeleteMatchingFiles(directory, patterns);
}

}  // namespace meridune
