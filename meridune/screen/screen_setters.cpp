/*
 * Turns the argument text of the settings commands into values in the shared Screen record. Colour
 * phrases pass through PhraseAttribute, frame words through FrameStyleOf and the two title lines
 * through SetTitle. Where a setter tests its argument itself, it calls Fail before it stores
 * anything. Some setters redraw at once; the others only change what is drawn later.
 */
#include "meridune/screen/screen_setters.h"

#include <cstdio>

#include "meridune/screen/colours.h"
#include "meridune/screen/main_screen.h"
#include "meridune/screen/screen_cells.h"
#include "meridune/screen/screen_settings.h"
#include "meridune/common/text_routines.h"
#include "meridune/script/conditions.h"
#include "meridune/script/script_errors.h"
#include "meridune/script/script_level.h"
#include "meridune/common/script_text.h"
#include "meridune/script/text_expansion.h"
#include "meridune/script/script_error_numbers.h"

namespace meridune {

namespace {

constexpr std::size_t kTitleSourceLimit = 499;

std::uint16_t PhraseAttribute(std::string& phrase) {
  TrimBlanks(phrase);
  return ParseColourPair(phrase);
}

// -1 for a word that names no frame style.
int FrameStyleOf(std::string& word) {
  TrimBlanks(word);
  for (char& c : word) c = AsciiUpper(c);
  // The index is the FrameStyle value, so the names must stay in the order of that enum: "double"
  // gives 2, kFrameDouble.
  static constexpr const char* kNames[] = {"NONE", "SINGLE", "DOUBLE", "WIDE"};
  for (int i = 0; i < 4; ++i)
    if (word == kNames[i]) return i;
  return -1;
}

void SetTitle(std::string& title, std::string text) {
  TrimBlanks(text);
  // This cuts the text as written, before ExpandText; the finished title is cut again to
  // kTitleLimit.
  if (text.size() > kTitleSourceLimit) text.resize(kTitleSourceLimit);
  ExpandText(text);
  if (text.empty()) {
    title.clear();
  } else {
    // Quotes go before the final cut, so they take up none of the 80 characters.
    StripQuotes(text);
    title = text.substr(0, kTitleLimit);
  }
  DrawMainFrame();
}

}  // namespace

void SetScreenAttr(std::string phrase) {
  Screen.ScreenAttr = PhraseAttribute(phrase);
  DrawMainScreen();
}
void SetTopLineAttr(std::string phrase) { Screen.TopLineAttr = PhraseAttribute(phrase); }
void SetBottomLineAttr(std::string phrase) { Screen.BottomLineAttr = PhraseAttribute(phrase); }
void SetAttentionAttr(std::string phrase) { Screen.AttentionAttr = PhraseAttribute(phrase); }
void SetPopupAttr(std::string phrase) { Screen.PopupAttr = PhraseAttribute(phrase); }
void SetShadowAttr(std::string phrase) { Screen.ShadowAttr = PhraseAttribute(phrase); }
void SetMonoMenuAttr(std::string phrase) { Screen.MonoMenuAttr = PhraseAttribute(phrase); }

void SetBackgroundChar(std::string hex) {
  TrimBlanks(hex);
  unsigned value = 0;
  // Reading stops at the first character that is not a hex digit, and a 0x prefix is accepted.
  // Only the low byte is kept, so 1B1 gives B1h.
  if (std::sscanf(hex.c_str(), "%x", &value) != 1) Fail(BackgroundNotHexError);
  Screen.BackgroundChar = static_cast<std::uint8_t>(value & 0xFF);
  DrawMainScreen();
}

void SetTopLineText(std::string text) { SetTitle(Screen.TopLineText, std::move(text)); }
void SetBottomLineText(std::string text) { SetTitle(Screen.BottomLineText, std::move(text)); }

void SetMainBorderStyle(std::string word) {
  // The cursor is read under the old frame and set under the new one, so its coordinates stay and
  // its cell moves. Going from NONE to SINGLE, column 5 shifts from 0-based cell 4 to cell 5.
  int column = GetCursorColumn();
  int row = GetCursorRow();
  int style = FrameStyleOf(word);
  if (style < 0) Fail(UnknownMainFrameError);
  Screen.MainBorderStyle = static_cast<int16_t>(style);
  DrawMainFrame();
  MoveCursorTo(column, row);
}

void SetPopupBorderStyle(std::string word) {
  int style = FrameStyleOf(word);
  if (style < 0) Fail(UnknownBoxFrameError);
  Screen.PopupBorderStyle = static_cast<int16_t>(style);
  // NONE leaves the previous frame characters in place. The blank goes unused, as only framed
  // styles reach this call.
  if (style != kFrameNone) Screen.PopupFrameChars = FrameCharsOf(static_cast<int16_t>(style), ' ');
}

void SetShadowsOnOff(std::string word) {
  TrimBlanks(word);
  if (EqualsNoCase(word, "on")) {
    Screen.ShadowsOn = 1;
  } else if (EqualsNoCase(word, "off")) {
    Screen.ShadowsOn = 0;
  } else {
    Fail(ShadowsNotOnOffError);
  }
}

void SetExitMessage(std::string text) {
  TrimBlanks(text);
  // A quoted message ends at its second quote and the rest is dropped; with no second quote, all
  // that follows the first is kept. The limit is tested afterwards, so the quotes do not count.
  if (!text.empty() && text[0] == '"') {
    text.erase(0, 1);
    std::size_t quote = text.find('"');
    if (quote != std::string::npos) text.resize(quote);
  }
  if (text.size() > kExitMessageLimit) Fail(ExitMessageTooLongError);
  Screen.ExitMessage = text;
}

}  // namespace meridune
