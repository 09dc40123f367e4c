#include "meridune/script/counter_commands.h"

#include <cstdint>
#include <string>

#include "meridune/script/interpreter.h"
#include "meridune/script/run_settings.h"
#include "meridune/script/script_errors.h"
#include "meridune/script/script_level.h"
#include "meridune/common/script_text.h"
#include "meridune/script/variables.h"
#include "meridune/script/script_error_numbers.h"

namespace meridune {

namespace {


std::string VariableName() {
  if (!HasArgument(0)) Fail(ArgumentMissingError);
  return std::string(ArgumentRest(0));
}

std::string NameOfKind(VariableType kind) {
  std::string name = VariableName();
  if (GetVariableType(name) != kind) ReportVariableTypeError(WrongVariableKindError, name, ScriptPosition.CurrentLine + 1);
  return name;
}

// Counting wraps in 32 bits, as the variables' own arithmetic does.
void CountNumber(std::uint32_t step) {
  const std::string name = NameOfKind(NumberType);
  std::string value = name;
  GetVariableText(value);
  const bool negative = !value.empty() && value[0] == '-';
  const std::uint32_t number = static_cast<std::uint32_t>(WrappedDecimal(value, negative)) + step;
  SetVariableValue(name, std::to_string(static_cast<std::int32_t>(number)));
}

// The slot that text names exactly ("[CommandLine" + one digit + "]", any case), or -1.
int CommandLineSlotOf(std::string_view text) {
  constexpr std::string_view prefix = "[CommandLine";
  if (text.size() != prefix.size() + 2 || !StartsWithNoCase(text, prefix) || text.back() != ']') return -1;
  const char digit = text[prefix.size()];
  return digit >= '0' && digit <= '9' ? digit - '0' : -1;
}

// A character moves by one, but never to 0 and never past 255: a text never loses a character.
void Step(char& c, bool up) {
  const auto value = static_cast<unsigned char>(c);
  if (up && value < 0xFF) c = static_cast<char>(value + 1);
  if (!up && value > 0x01) c = static_cast<char>(value - 1);
}

// A slot moves by its first character, a Text variable by its last; an empty one stays empty.
void CountString(bool up) {
  const std::string written = VariableName();
  if (int slot = CommandLineSlotOf(written); slot >= 0) {
    std::string& text = CommandLineSlots[static_cast<std::size_t>(slot)];
    if (!text.empty()) Step(text.front(), up);
    return;
  }
  const std::string name = NameOfKind(TextType);
  std::string value = name;
  GetVariableText(value);
  if (value.empty()) return;
  Step(value.back(), up);
  SetVariableValue(name, value);
}

}  // namespace

void HandleIncrementNumber() { CountNumber(1); }
void HandleDecrementNumber() { CountNumber(0xFFFFFFFFu); }
void HandleIncrementString() { CountString(true); }
void HandleDecrementString() { CountString(false); }

}  // namespace meridune
