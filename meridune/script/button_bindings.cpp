/*
 * Binds keys to script procedures in one table of twelve slots. HandleLetButton turns the key word
 * into a code, checks the procedure name against the running statement list, and then writes the
 * name into the slot with that code or clears it. InitButtonKeys has to run first: slots start
 * with key 0, which ParseKeyName refuses, so without it no slot would match and a binding would be
 * dropped silently.
 */
#include "meridune/script/button_bindings.h"

#include "meridune/common/key_names.h"
#include "meridune/script/command_table.h"
#include "meridune/script/country_case.h"
#include "meridune/script/interpreter.h"
#include "meridune/script/script_errors.h"
#include "meridune/script/script_level.h"
#include "meridune/common/script_text.h"
#include "meridune/script/script_error_numbers.h"

namespace meridune {

std::array<ButtonBindingSlot, 12> ButtonBinding;

namespace {


// Some Procedure statement of the running list holds the name in its upper-cased text.
bool ProcedureNamed(std::string_view name) {
  for (const StatementNode* node = ScriptPosition.ListHead; node; node = node->Next) {
    if (node->CommandIndex != BlockKeywordIndices.Procedure || !node->Text) continue;
    std::string text = *node->Text;
    UpperCaseString(text);
    if (text.find(name) != std::string::npos) return true;
  }
  return false;
}

}  // namespace

std::uint16_t ParseKeyName(std::string_view text) {
  const std::uint16_t key = KeyCodeNamed(text);
  if (key == 0) Fail(UnknownKeyNameError);
  return key;
}

void InitButtonKeys() {
  // F1 becomes 0x3B00 and F10, with i at 9, becomes 0x4400.
  for (int i = 0; i < 10; ++i) ButtonBinding[i].Key = static_cast<std::uint16_t>((0x3B + i) << 8);
  ButtonBinding[10].Key = 27;
  ButtonBinding[11].Key = 24;
}

void HandleLetButton() {
  if (!HasArgument(2) || !StartsWithNoCase(ArgumentWord(1), "Do")) Fail(LetButtonSyntaxError);
  // The key is the first word alone: "F1 Do F10" binds F1.
  const std::uint16_t key = ParseKeyName(ArgumentWord(0));
  std::string name(ArgumentRest(2));
  UpperCaseString(name);
  const bool unbind = name == "NOTHING";
  if (!unbind && !ProcedureNamed(name)) Fail(NoSuchProcedureError);
  for (ButtonBindingSlot& slot : ButtonBinding) {
    if (slot.Key != key) continue;
    if (unbind) {
      slot.ProcedureName.clear();
    } else {
      // A bound key must be released with NOTHING before it takes a procedure again, even the same
      // one.
      if (!slot.ProcedureName.empty()) Fail(KeyAlreadyBoundError);
      slot.ProcedureName = name;
    }
  }
}

}  // namespace meridune
