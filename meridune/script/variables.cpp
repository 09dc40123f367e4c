/*
 * Finds, reads and assigns script variables, and tests names against them. ScanBuiltinReferences
 * must see the main script's lines before the tables are allocated, because its counts decide
 * their sizes and its numbers become the built-in names. Afterwards the reading, assigning and
 * testing functions take the first word of their text and look it up through FindVariable, in the
 * shared VariableTables. Definition errors are counted and let the compile go on, while bad
 * built-in references and name clashes end the run.
 */
#include "meridune/script/variables.h"

#include <algorithm>
#include <cstdio>
#include <string>

#include "meridune/script/command_table.h"
#include "meridune/script/compiler.h"
#include "meridune/script/conditions.h"
#include "meridune/script/country_case.h"
#include "meridune/script/directory_names.h"
#include "meridune/script/language_module.h"
#include "meridune/script/script_errors.h"
#include "meridune/script/script_level.h"
#include "meridune/common/script_text.h"
#include "meridune/script/script_errors.h"
#include "meridune/script/script_error_numbers.h"

namespace meridune {

VariableTablesRecord VariableTables;

namespace {

// At most one pointer is set, the one that belongs to Type. It points into a table of
// VariableTables and is good only until that level's tables are made anew.
struct FoundVariable {
  VariableType Type = NoVariable;
  NumberVariable* Number = nullptr;
  TextVariable* Text = nullptr;  // Directory or Text
  LogicalVariable* Logical = nullptr;
};

std::string_view FirstWord(std::string_view text) {
  std::size_t start = SkipBlanks(text, 0);
  return text.substr(start, SkipWord(text, start) - start);
}

// An empty word would match every name by prefix: it names nothing.
bool NameMatches(std::string_view name, std::string_view word) {
  return !word.empty() && StartsWithNoCase(name, word);
}

// The word need only be the beginning of a name, and the first entry in table order wins: "[Co"
// finds "[Count]" if no earlier entry begins that way.
template <typename Entry>
Entry* FindIn(std::vector<Entry>& table, std::string_view word) {
  for (Entry& entry : table)
    if (NameMatches(entry.Name, word)) return &entry;
  return nullptr;
}

// Levels 0 up to the current one; in each, Number, Directory, Text, Logical.
FoundVariable FindVariable(std::string_view word) {
  FoundVariable found;
  int top = std::min<int>(ScriptPosition.ScriptLevel, ScriptLevelCount - 1);
  for (int level = 0; level <= top; ++level) {
    LevelVariables& tables = VariableTables.Levels[level];
    if ((found.Number = FindIn(tables.Numbers, word))) return found.Type = NumberType, found;
    if ((found.Text = FindIn(tables.Directories, word))) return found.Type = DirectoryType, found;
    if ((found.Text = FindIn(tables.Texts, word))) return found.Type = TextType, found;
    if ((found.Logical = FindIn(tables.Logicals, word))) return found.Type = LogicalType, found;
  }
  return found;
}

// Storage blocks have no real address here; each gets a fixed, distinct one.
std::string AddressTextOf(const TextVariable& variable) {
  // Nine characters and the ending zero fill the buffer exactly. Storage 18 gives segment 3000h +
  // 1 and offset 2 * 16, so "3001:0020"; the highest segment, 3FFF, still has four digits.
  char text[10];
  std::snprintf(text, sizeof text, "%04X:%04X", 0x3000u + (variable.Storage >> 4), (variable.Storage & 0xFu) * 16u);
  return text;
}

char KeyOf(bool yes) { return yes ? LanguageModule.YesKey : LanguageModule.NoKey; }

}  // namespace

// "4294967297" is one more than 32 bits hold plus one and comes out as 1; "2147483648" negated
// gives the lowest 32-bit number.
std::int32_t WrappedDecimal(std::string_view digits, bool negative) {
  // Unsigned, so that a number past the 32-bit range wraps instead of overflowing.
  std::uint32_t number = 0;
  for (char c : digits)
    if (c >= '0' && c <= '9') number = number * 10u + static_cast<std::uint32_t>(c - '0');
  return static_cast<std::int32_t>(negative ? 0u - number : number);
}

// Only the first character counts. The tests against 0 keep an empty value from matching a key
// that is itself 0.
int YesOrNoValueOf(std::string_view value) {
  char first = value.empty() ? 0 : UpperCaseChar(value[0]);
  if (first != 0 && first == LanguageModule.YesKey) return 1;
  if (first != 0 && first == LanguageModule.NoKey) return 0;
  return -1;
}

// text starts right behind the family's prefix. One or two digits and then "]" are accepted: "7]"
// gives 7 and "12]" gives 12, while "123]" or a blank leaves -1 and fails the range test, as 0
// does.
int ParseBuiltinNumber(std::string_view text, int line, int maximum) {
  auto digit = [&](std::size_t i) { return i < text.size() && text[i] >= '0' && text[i] <= '9'; };
  auto close = [&](std::size_t i) { return i < text.size() && text[i] == ']'; };
  int number = -1;
  if (digit(0) && close(1)) number = text[0] - '0';
  if (digit(0) && digit(1) && close(2)) number = (text[0] - '0') * 10 + (text[1] - '0');
  if (number < 1 || number > maximum) ReportNamedErrorAndStop(90, "*", line);
  return number;
}

// Wherever a prefix occurs, a number must follow, so even "[Directory]" ends the run. Repeats
// count once: "[Dir2] [dir2] [Dir5]" adds 2 and 5 to the list and 2 to the Directory total.
void ScanBuiltinReferences(std::string_view text, int line) {
  std::string upper(text);
  for (char& c : upper) c = AsciiUpper(c);
  for (std::size_t f = 0; f < BuiltinFamilies.size(); ++f) {
    const BuiltinFamily& family = BuiltinFamilies[f];
    for (std::size_t at = upper.find(family.Prefix); at != std::string::npos; at = upper.find(family.Prefix, at + 1)) {
      int number = ParseBuiltinNumber(std::string_view(upper).substr(at + family.Prefix.size()), line, family.Maximum);
      std::vector<int>& list = VariableTables.BuiltinNumbers[f];
      if (std::find(list.begin(), list.end(), number) != list.end()) continue;
      list.push_back(number);
      ++VariableTables.Totals[family.Kind - 1];
      ++VariableTables.BuiltinCount;
    }
  }
}

VariableType GetVariableType(std::string_view text) {
  std::string collapsed(text);
  CollapseBlanks(collapsed);
  FoundVariable found = FindVariable(FirstWord(collapsed));
  if (found.Type == TextType) VariableTables.AddressText = AddressTextOf(*found.Text);
  return found.Type;
}

// The whole text is replaced, not just its first word: with [Count] at 5, "[Count] more" becomes
// "5".
void GetVariableText(std::string& text) {
  FoundVariable found = FindVariable(FirstWord(text));
  switch (found.Type) {
    case NumberType: text = std::to_string(found.Number->Value); break;
    case DirectoryType:
    case TextType: text = found.Text->Value; break;
    case LogicalType: text = std::string(1, KeyOf(found.Logical->Value == 1)); break;
    case NoVariable: break;
  }
}

// A name that matches no variable is passed over without an error.
void SetVariableValue(std::string_view name, std::string_view value) {
  FoundVariable found = FindVariable(FirstWord(name));
  value.remove_prefix(SkipBlanks(value, 0));
  switch (found.Type) {
    case NumberType: {
      bool negative = !value.empty() && value[0] == '-';
      // Blanks between the sign and the digits are allowed, so "- 5" assigns -5; a sign alone
      // fails as empty.
      if (negative) value.remove_prefix(SkipBlanks(value, 1));
      if (value.empty()) Fail(NotADigitError);
      for (char c : value)
        if (c < '0' || c > '9') Fail(NotADigitError);
      found.Number->Value = WrappedDecimal(value, negative);
      break;
    }
    case DirectoryType:
      // Unlike a Number or Logical, the value is stored before its test, so the variable already
      // holds it when Fail is called.
      found.Text->Value = std::string(value);
      if (CompilerState.DirectoryAssignmentChecking && !IsValidDirectoryName(value)) Fail(InvalidDirectoryNameError);
      break;
    case TextType:
      found.Text->Value = std::string(value);
      found.Text->Secret = 0;
      break;
    case LogicalType: {
      int yesOrNo = YesOrNoValueOf(value);
      if (yesOrNo < 0) Fail(LogicalValueError);
      found.Logical->Value = static_cast<std::uint8_t>(yesOrNo);
      break;
    }
    case NoVariable: break;
  }
}

// Call this after the password has been assigned, because SetVariableValue clears the mark.
void MarkVariableSecret(std::string_view name) {
  FoundVariable found = FindVariable(FirstWord(name));
  if (found.Type == TextType) found.Text->Secret = 1;
}

int CheckVariableName(std::string_view name) {
  if (!VariableTables.SyntaxCheck) return 0;
  const int line = ScriptPosition.CurrentLine + 1;
  if (name.empty() || name.front() != '[') return ReportNamedWarning(92, name, line), 1;
  if (name.back() != ']') return ReportNamedWarning(93, name, line), 1;
  // A reserved text refuses every name that begins with it: "[Dir" also rules out "[Direction]".
  for (std::string_view reserved : ReservedNameTable)
    if (StartsWithNoCase(name, reserved)) return ReportNamedWarning(98, reserved, line), 1;
  for (int i = 0; i < CommandCount; ++i) {
    std::string_view command = CommandNameOf(i);
    // An empty command name would be a prefix of any name and refuse them all.
    if (!command.empty() && StartsWithNoCase(name, command)) return ReportNamedWarning(98, command, line), 1;
  }
  return 0;
}

void CheckNameNotVariable(int errorNumber, std::string_view text, int lineOffset) {
  if (!VariableTables.SyntaxCheck) return;
  std::string_view word = FirstWord(text);
  if (FindVariable(word).Type != NoVariable)
    ReportNamedErrorAndStop(errorNumber, word, ScriptPosition.CurrentLine + 1 + lineOffset);
}

}  // namespace meridune
