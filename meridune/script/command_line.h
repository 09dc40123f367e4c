// meridune's command line: switches and words into RunSettings, the ten command-line slots and the
// program name.
#pragma once
#include <span>
#include <string>
#include <string_view>

namespace meridune {

// What the command line leaves for later start-up steps.
struct StartupWordsRecord {
  bool OnDriveInvalid = false;  // ON DRIVE followed by a word that does not begin with a letter
  std::string OnDriveWord;      // %1 of message 15: that word's first character (empty at the end)
  std::string TooLongWord;      // the first word too long for its field; start-up refuses it
};

extern StartupWordsRecord StartupWords;

// Examines the words after the program path, left to right, once each.
void ParseCommandLine(std::span<const std::string> words);

// Puts a script name without a drive into the container's directory. False when the result is
// too long for the field (StartupWords.TooLongWord then names it).
bool PlaceScriptName();

// The file name part of a path (after its last '\' or ':') up to its first '.', upper-cased.
std::string ProgramNameOf(std::string_view path);

// Slot 0 receives the container path, slots 1 to 9 the first nine words (each cut to 254).
void FillCommandLineSlots(std::span<const std::string> words);

}  // namespace meridune
