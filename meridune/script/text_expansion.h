// Expansion of variables, system values and value functions in a statement's text. A text is cut
// into pieces at '|' and each piece is expanded by itself.
#pragma once
#include <cstddef>
#include <string>

#include "meridune/script/script_error_numbers.h"

namespace meridune {

// Texts are expanded within the bound of StatementCopy; a longer result is script error 199.
inline constexpr std::size_t ExpandedTextLimit = 499;

struct ExpansionSwitchesRecord {
  bool ExpansionOverride = false;  // SetExpansionOverride: every second piece stays as written
  bool ArithmeticEnabled = false;  // on only while an assignment to a Number expands its value
};

extern ExpansionSwitchesRecord ExpansionSwitches;

// Arithmetic is on for the lifetime of the guard, whatever way the expansion ends.
class ArithmeticGuard {
 public:
  ArithmeticGuard() : saved_(ExpansionSwitches.ArithmeticEnabled) { ExpansionSwitches.ArithmeticEnabled = true; }
  ~ArithmeticGuard() { ExpansionSwitches.ArithmeticEnabled = saved_; }
  ArithmeticGuard(const ArithmeticGuard&) = delete;
  ArithmeticGuard& operator=(const ArithmeticGuard&) = delete;

 private:
  bool saved_;
};

// One value-function pass over a piece; false when nothing was replaced. The engine sets it to
// the value functions' table at start-up.
using ValueFunctionPass = bool (*)(std::string& piece);
extern ValueFunctionPass ValueFunctionPassOf;

// Replaces, in place, every reference in text by its current value.
void ExpandText(std::string& text);

// Expands one piece (a text without '|').
void EvaluateSystemValue(std::string& piece);

// The handler of SetExpansionOverride on/off.
void HandleSetExpansionOverride();

}  // namespace meridune
