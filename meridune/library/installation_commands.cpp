/*
 * Turns the words of two script statements into arguments for the drive and directory choices.
 * Both handlers read them through ReadChoiceWords and then call the choice through the pointers in
 * InstallationChoice, so another record there replaces the choice without touching the parsing.
 * Option words do not come back in ChoiceWords: ParseDriveOptionsOf takes note of them itself, so
 * the words must be read before the choice is called.
 */
#include "meridune/library/installation_commands.h"

#include <limits>

#include "meridune/library/library_state.h"
#include "meridune/script/conditions.h"
#include "meridune/machine/directory_tests.h"
#include "meridune/script/interpreter.h"
#include "meridune/script/option_words.h"
#include "meridune/script/script_errors.h"
#include "meridune/script/script_level.h"
#include "meridune/common/script_text.h"
#include "meridune/script/system_variables.h"
#include "meridune/script/text_expansion.h"
#include "meridune/machine/directory_primitives.h"
#include "meridune/system/drive_choice.h"

namespace meridune {

InstallationChoiceRecord InstallationChoice = {ParseDriveOptions, ChooseInstallationDrive, ChooseInstallationDirectory};

namespace {

constexpr int kMostWords = 4;

struct ChoiceWords {
  std::int32_t RequiredBytes = 0;
  // Stays -1 when the statement gives no position, while Row then keeps the caller's default.
  int Column = -1;
  int Row = 0;
  std::string Proposal;
};

bool AllDigits(std::string_view word) {
  if (word.empty()) return false;
  for (char c : word)
    if (c < '0' || c > '9') return false;
  return true;
}

// A count past the 32-bit range is held at its largest value.
std::int32_t SaturatedBytes(std::string_view digits) {
  std::int64_t value = 0;
  // Limiting the value at each digit keeps the product far inside 64 bits however long the word
  // is; 99999999999 ends as 2147483647.
  for (char c : digits) value = std::min<std::int64_t>(value * 10 + (c - '0'), std::numeric_limits<std::int32_t>::max());
  return static_cast<std::int32_t>(value);
}

// Up to four words, each expanded: a byte count, a position, an option word of the choice, or
// (when proposals are taken) the proposed directory.
ChoiceWords ReadChoiceWords(int row, bool takesProposal) {
  ChoiceWords words;
  words.Row = row;
  for (int k = 0; k < kMostWords && HasArgument(k); ++k) {
    std::string word(ArgumentWord(k));
    ExpandText(word);
    // The order of the tests decides: a word of digits is a byte count even where a directory
    // could stand, and an option word is not taken as a proposal. Of several words of one kind the
    // last wins.
    if (AllDigits(word)) {
      words.RequiredBytes = SaturatedBytes(word);
    } else if (IsXyPosition(word)) {
      ParseXyPosition(word, words.Column, words.Row);
    } else if (!InstallationChoice.ParseDriveOptionsOf(word) && takesProposal) {
      words.Proposal = word;
    }
  }
  return words;
}

}  // namespace

std::string DefaultProposal() {
  const std::string& directory = SystemValues.InstallationDirectory;
  const std::string& libraryDirectory = LibraryState.Header.DefaultDirectory;
  if (libraryDirectory.empty() || !IsBareRoot(directory)) return directory;
  std::string proposal = directory + "\\" + libraryDirectory;
  // A root that ends in a backslash gets a second one from the join; collapsing turns C:\\GAMES
  // into C:\GAMES.
  CollapseBackslashes(proposal);
  return proposal;
}

void HandleDetermineInstallationDrive() {
  CommandInProgress inProgress(DetermineInstallationDriveInProgress);
  const ChoiceWords words = ReadChoiceWords(3, false);
  InstallationChoice.ChooseDriveOf(words.RequiredBytes, words.Column, words.Row);
}

// A proposal the field cannot hold would be cut into another directory: it is refused.
void HandleDetermineInstallationDirectory() {
  CommandInProgress inProgress(DetermineInstallationDirectoryInProgress);
  ChoiceWords words = ReadChoiceWords(8, true);
  std::string proposal = words.Proposal.empty() ? DefaultProposal() : words.Proposal;
  if (proposal.size() > kProposedDirectoryLimit) Fail(ProposalTooLongError);
  // The choice writes its path into the argument, so it gets this local copy and not
  // SystemValues.InstallationDirectory; the result is not read back here.
  InstallationChoice.ChooseDirectoryOf(proposal, words.RequiredBytes, words.Column, words.Row);
}

}  // namespace meridune
