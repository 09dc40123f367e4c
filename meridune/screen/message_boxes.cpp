/*
 * Opens popup boxes and holds them until a key, an answer or a delay ends them. The public
 * functions share one pattern: work out the attribute, build the lines, open the box, wait, then
 * pop the window, so each leaves the window stack as it found it. Ctrl-X leads to ConfirmAbort
 * from the waiting loops, and an allowed Esc is recorded in RunSettings.Escaped for the script by
 * the general boxes, not by the attention ones opened directly.
 */
#include "meridune/screen/message_boxes.h"

#include <algorithm>

#include "meridune/screen/colours.h"
#include "meridune/screen/keys.h"
#include "meridune/screen/screen_settings.h"
#include "meridune/screen/window_stack.h"
#include "meridune/script/country_case.h"
#include "meridune/script/exit_script.h"
#include "meridune/script/language_module.h"
#include "meridune/script/message_text.h"
#include "meridune/script/run_settings.h"
#include "meridune/common/script_text.h"
#include "platform/bios/clock.h"

namespace meridune {

namespace {

// The caller's text is cut to these counts so that the blank line and the prompt still find room
// on a 25-row screen; a timed box has no prompt and may hold more.
constexpr std::size_t kMessageBoxLines = 22;
constexpr std::size_t kTimedBoxLines = 24;
constexpr std::size_t kQuestionLines = 21;

// Only an ordinary key is upper-cased; an extended key keeps its scan code in the high byte, so it
// can never equal an answer character.
std::uint16_t UpperCaseKey(std::uint16_t key) {
  if (key > 0xFF) return key;
  // The cast through unsigned char keeps letters above 0x7F from being sign-extended: 0x99 stays
  // 0x0099. The answer characters are widened the same way, so the two can be compared.
  return static_cast<unsigned char>(UpperCaseChar(static_cast<char>(key)));
}

// The module's keys are upper-cased when it loads.
std::uint16_t YesCharacter() { return static_cast<unsigned char>(LanguageModule.YesKey); }
std::uint16_t NoCharacter() { return static_cast<unsigned char>(LanguageModule.NoKey); }

// The first limit lines.
std::vector<std::string> FirstLines(const std::vector<std::string>& lines, std::size_t limit) {
  return {lines.begin(), lines.begin() + static_cast<std::ptrdiff_t>(std::min(limit, lines.size()))};
}

// The caller's first limit lines, then the box's own lines of message.
std::vector<std::string> BoxLines(const std::vector<std::string>& lines, std::size_t limit,
                                  const std::vector<std::string>& prompt) {
  std::vector<std::string> all = FirstLines(lines, limit);
  // An empty line separates the caller's text from the prompt.
  all.emplace_back();
  all.insert(all.end(), prompt.begin(), prompt.end());
  return all;
}

// The first key that is neither Ctrl-X nor 0 (a key that ran its procedure); Ctrl-X asks whether
// to quit while SetAllowExit is on.
std::uint16_t WaitForKey() {
  while (true) {
    const std::uint16_t key = GetKey(0);
    if (key == kKeyCtrlX) {
      // While exit is not allowed, Ctrl-X is swallowed and the wait goes on; callers never receive
      // it.
      if (RunSettings.AllowExit) ConfirmAbort();
    } else if (key != 0) {
      return key;
    }
  }
}

}  // namespace

void OpenMessageBoxWithHeader(int row, int column, const std::vector<std::string>& lines, std::uint16_t attr) {
  WindowingStateRecord& s = WindowingState;
  // The length must be known while the box is being opened and is zeroed afterwards so that later
  // boxes do not inherit it. PendingHeader itself stays set; clearing it is up to whoever set it.
  s.PendingHeaderLength = s.PendingHeader.size();
  OpenMessageBox(row, column, lines, attr);
  if (!s.PendingHeader.empty()) DrawBoxHeader(s.PendingHeader);
  s.PendingHeaderLength = 0;
}

// For the life of this object, code that reads Screen.PopupAttr gets the attention colour. Create
// it before the attribute of a box is worked out; nested objects restore correctly because they
// end in reverse order.
PopupInAttentionColours::PopupInAttentionColours() : popupAttr_(Screen.PopupAttr) {
  Screen.PopupAttr = Screen.AttentionAttr;
}
PopupInAttentionColours::~PopupInAttentionColours() { Screen.PopupAttr = popupAttr_; }

void ShowMessageAndWait(int row, int column, std::string_view style, const std::vector<std::string>& lines) {
  std::uint16_t attr = StyleAttribute(style);
  OpenMessageBoxWithHeader(row, column, BoxLines(lines, kMessageBoxLines, MessageTextLines(125)), attr);
  // Whatever key arrives closes the box; Esc only differs in being recorded, and only while it is
  // allowed.
  if (WaitForKey() == kKeyEsc && RunSettings.AllowEscape) RunSettings.Escaped = 1;
  PopWindow();
}

// The delay is rounded down to whole ticks: 1000 milliseconds become 18.
void ShowTimedBox(int row, int column, std::string_view style, const std::vector<std::string>& lines,
                  std::uint32_t milliseconds) {
  std::uint16_t attr = StyleAttribute(style);
  OpenMessageBoxWithHeader(row, column, FirstLines(lines, kTimedBoxLines), attr);
  // The clock ticks 18.2 times a second: a pause shorter than a tick passes no time.
  pc::bios::WaitUntilTick(pc::bios::ElapsedTicks() + static_cast<std::int32_t>(milliseconds / 55));
  PopWindow();
}

bool AskYesNo(int row, int column, std::string_view style, const std::vector<std::string>& lines) {
  std::uint16_t attr = StyleAttribute(style);
  const bool attention = EqualsNoCase(style, "ATTN");
  // Only the wording depends on this choice. Ctrl-X is obeyed further down whenever exit is
  // allowed, even if the prompt does not mention it.
  std::vector<std::string> prompt = !RunSettings.AllowExit || attention
                                        ? MessageTextLines(126)
                                        : MessageTextLines(198, {"<Ctrl X>"});
  OpenMessageBoxWithHeader(row, column, BoxLines(lines, kQuestionLines, prompt), attr);
  const std::uint16_t yes = YesCharacter(), no = NoCharacter();
  while (true) {
    std::uint16_t key = GetKey(0);
    if (key == 0) continue;
    key = UpperCaseKey(key);
    if (key == yes || key == no) {
      PopWindow();
      return key == yes;
    }
    if (key == kKeyEsc && RunSettings.AllowEscape) {
      RunSettings.Escaped = 1;
      PopWindow();
      // Esc gives the same result as "no"; a caller that must tell them apart looks at
      // RunSettings.Escaped.
      return false;
    }
    // If the user decides against quitting, the question is still open and the loop waits for its
    // answer.
    if (key == kKeyCtrlX && RunSettings.AllowExit) ConfirmAbort();
  }
}

// Returning means the user declined. The loop does not react to Ctrl-X, so this question cannot
// open a second copy of itself.
void ConfirmAbort() {
  std::vector<std::string> lines = MessageTextLines(44);
  AppendLines(lines, MessageTextLines(126));
  OpenMessageBox(-1, -1, lines, Screen.AttentionAttr);
  const std::uint16_t yes = YesCharacter(), no = NoCharacter();
  while (true) {
    std::uint16_t key = UpperCaseKey(GetKey(0));
    if (key == yes) {
      PopWindow();
      ExitScript(false);
    }
    // Esc here only takes back the wish to quit, so Escaped is left unset and the script does not
    // see it.
    if (key == no || (key == kKeyEsc && RunSettings.AllowEscape)) {
      PopWindow();
      return;
    }
  }
}

void ShowAttentionMessage(std::string_view text) {
  // The ".c" prefix asks for a centred line.
  std::vector<std::string> lines = {".c " + std::string(text) + " "};
  AppendLines(lines, MessageTextLines(125));
  OpenMessageBox(-1, -1, lines, Screen.AttentionAttr);
  // The key is discarded, so unlike in ShowMessageAndWait an Esc is not recorded.
  WaitForKey();
  PopWindow();
}

void ShowAttentionBoxAndWait(const std::vector<std::string>& lines) {
  // It needs a name: an unnamed temporary would restore the colours before the box opens.
  PopupInAttentionColours attention;
  ShowMessageAndWait(-1, -1, "NONE", lines);
}

}  // namespace meridune
