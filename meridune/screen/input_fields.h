// One-line input fields: the field editor, the box that asks for a text under a prompt, and the
// drive-letter question.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace meridune {

inline constexpr int kFieldLengthLimit = 79;
inline constexpr std::size_t kPromptLineLimit = 22;

struct InputSwitchesRecord {
  // One dialog's typed characters show as the mask F9h.
  std::uint8_t PasswordMode = 0;
  // Esc ends a field and the result begins with 27. A field that sets it itself (an allowed Esc)
  // clears it again as it returns; the media check switches it on and off around its question.
  std::uint8_t EscEndsInput = 0;
};
extern InputSwitchesRecord InputSwitches;

inline constexpr char kEscapedInput = 27;
inline constexpr std::uint8_t kPasswordMask = 0xF9;

// Edits text in place in the field of the top box (the last input line drawn): overwrite only,
// length 1-79. The result has its blanks collapsed; after an Esc that ended it, it begins with 27.
void EditField(std::string& text, int length, bool upperCase);

// The prompt's first 22 lines, an empty line and a centred field of length cells in one box; the
// box closes when the field is done. A length the box line cannot hold is shortened to fit.
void InputText(int row, int column, std::string_view style, const std::vector<std::string>& prompt,
               std::string& text, int length, bool upperCase);

// A present drive's letter, asked again until one is typed; Esc (SetAllowEscape on) keeps current.
char AskDriveLetter(int row, int column, std::string_view style, const std::vector<std::string>& prompt,
                    char current);

// Appends blanks up to length and ends the text there; returns the old length.
std::size_t PadWithBlanks(std::string& text, std::size_t length);

}  // namespace meridune
