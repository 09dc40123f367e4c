#include "meridune/screen/screen_commands.h"

#include <string>

#include "meridune/screen/keys.h"
#include "meridune/screen/main_screen.h"
#include "meridune/screen/message_boxes.h"
#include "meridune/screen/screen_cells.h"
#include "meridune/screen/screen_settings.h"
#include "meridune/screen/screen_setters.h"
#include "meridune/common/text_routines.h"
#include "meridune/screen/window_text.h"
#include "meridune/script/interpreter.h"
#include "meridune/script/message_text.h"
#include "meridune/script/switch_commands.h"
#include "meridune/script/script_errors.h"
#include "meridune/script/language_module.h"
#include "meridune/script/option_words.h"
#include "meridune/script/script_level.h"
#include "meridune/script/text_expansion.h"
#include "meridune/script/windowing_state.h"
#include "meridune/script/script_error_numbers.h"

namespace meridune {

namespace {


// The statement's text from its first argument on; a command without one is script error 163.
std::string Argument() {
  if (!HasArgument(0)) Fail(ArgumentMissingError);
  return std::string(ArgumentRest(0));
}

}  // namespace

void HandleClearScreen() { DrawMainScreen(); }

// The prompt without its centring prefix, then a key; Ctrl-X asks whether to quit.
void HandlePressAnyKey() {
  std::string prompt = MessageText(125);
  WriteToWindow(prompt.size() > 3 ? std::string_view(prompt).substr(3) : std::string_view());
  std::uint16_t key = 0;
  while ((key = GetKey(0)) == 0) {
  }
  if (key == kKeyCtrlX) ConfirmAbort();
}
// The text wrapped to the width the frames leave, each line centred, in an attention box that
// waits for a key.
void HandlePopUp() {
  std::string text = HasArgument(0) ? std::string(ArgumentRest(0)) : "BlankString";
  StripQuotes(text);
  ExpandText(text);
  std::vector<std::string> lines;
  for (const std::string& piece : WrapLine(text, MessageWidth())) lines.push_back(".c" + piece);
  ShowAttentionBoxAndWait(lines);
}

// The cursor to a real position: CENTER and WHERENOW name none here.
void HandleGoToXY() {
  if (!HasArgument(0)) Fail(ArgumentNotValidError);
  std::string text(ArgumentRest(0));
  ExpandText(text);
  if (!IsXyPosition(text)) Fail(ArgumentNotValidError);
  int column = 0, row = 0;
  ParseXyPosition(text, column, row);
  if (column < 1 || row < 1) Fail(BadPositionError);
  MoveCursorTo(column, row);
}

void HandleSetAttentionAttrTo() { SetAttentionAttr(Argument()); }
void HandleSetBackgroundCharTo() { SetBackgroundChar(Argument()); }
void HandleSetBottomLineAttrTo() { SetBottomLineAttr(Argument()); }
void HandleSetBottomLineTo() { SetBottomLineText(Argument()); }
void HandleSetExitMessageTo() { SetExitMessage(Argument()); }
void HandleSetMainBorderTo() { SetMainBorderStyle(Argument()); }
void HandleSetMonoMenuAttrTo() { SetMonoMenuAttr(Argument()); }
void HandleSetPopupAttrTo() { SetPopupAttr(Argument()); }
void HandleSetPopupBorderTo() { SetPopupBorderStyle(Argument()); }
void HandleSetScreenAttrTo() { SetScreenAttr(Argument()); }
void HandleSetShadowAttrTo() { SetShadowAttr(Argument()); }
void HandleSetShadows() { SetShadowsOnOff(Argument()); }
void HandleSetTopLineAttrTo() { SetTopLineAttr(Argument()); }
void HandleSetTopLineTo() { SetTopLineText(Argument()); }

void HandleSetClearScreenOnExit() {
  ScreenRunState.ClearScreenOnExit =
      ChoiceOf({"off", "on"}, ArgumentMissingError, ArgumentNotValidError) == 1;
}

}  // namespace meridune
