// Script variables: four kinds, one set of tables per script level (0 is the main script). The
// numbered built-ins ([Number n], [Dir n], [String n], [YesOrNo n]) exist for the numbers that the
// main script mentions; the rest are declared in DefineVariables blocks.
#pragma once
#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace meridune {

inline constexpr int ScriptLevelCount = 10;

// The kind numbers that GetVariableType returns.
enum VariableType : int { NoVariable = 0, NumberType = 1, DirectoryType = 2, TextType = 3, LogicalType = 4 };

struct NumberVariable {
  std::string Name;
  std::int32_t Value = 0;
};

// For the kinds Directory and Text.
struct TextVariable {
  std::string Name;
  std::string Value;
  std::uint16_t Storage = 0;  // numbers the value's storage block for its address text
  std::uint8_t Secret = 0;    // typed in a password dialog: the trace never shows it
};

struct LogicalVariable {
  std::string Name;
  std::uint8_t Value = 0;  // 1 yes, 0 no
};

struct LevelVariables {
  std::vector<NumberVariable> Numbers;
  std::vector<TextVariable> Directories;
  std::vector<TextVariable> Texts;
  std::vector<LogicalVariable> Logicals;
};

// Running totals per kind, in the order Number, Directory, Text, Logical.
using KindTotals = std::array<std::uint32_t, 4>;

struct BuiltinFamily {
  std::string_view Prefix;  // upper case, as the scan compares it
  std::string_view Format;  // the name's letters between '[' and the number
  int Maximum;
  VariableType Kind;
};

inline constexpr std::array<BuiltinFamily, 4> BuiltinFamilies = {{
    {"[DIR", "Dir", 20, DirectoryType},
    {"[NUMBER", "Number", 20, NumberType},
    {"[STRING", "String", 50, TextType},
    {"[YESORNO", "YesOrNo", 20, LogicalType},
}};

struct VariableTablesRecord {
  std::array<LevelVariables, ScriptLevelCount> Levels;
  KindTotals Totals{};          // NumberCount, DirectoryCount, TextCount, LogicalCount
  KindTotals StartingTotals{};  // the totals when the current level's block began
  std::array<std::vector<int>, 4> BuiltinNumbers;  // per family of BuiltinFamilies, first mention first
  std::uint32_t BuiltinCount = 0;
  std::uint16_t LastDefinitionLevel = 0;
  bool SyntaxCheck = true;
  std::uint16_t DefinitionErrorCount = 0;
  std::uint16_t NextStorage = 0;
  std::string AddressText;  // "%04X:%04X", formatted by GetVariableType for a Text variable
};

extern VariableTablesRecord VariableTables;

// The texts with which a declared name may not begin (compared without regard to case).
inline constexpr std::array<std::string_view, 14> ReservedNameTable = {
    "[Dir",           "[Number",           "[String",                "[YesOrNo",
    "[AdditionalSpaceRequired]", "[BootDrive]", "[CommandLine", "[InstallationDirectory]",
    "[MERIDUNEExitCode]", "[InstallFromDirectory]", "[InstallFromDrive]", "[Point",
    "[WindowsDirectory]", ":=",
};

// The reader's scan of one main-script line for built-in references (line as the script counts).
// An invalid reference (error 90) ends the run.
void ScanBuiltinReferences(std::string_view text, int line);
int ParseBuiltinNumber(std::string_view text, int line, int maximum);

// The variable named by the first word of text, or NoVariable. A Text variable's address text is
// formatted as a side effect.
VariableType GetVariableType(std::string_view text);
// Replaces a variable name by the variable's value as text; unchanged when no variable is named.
void GetVariableText(std::string& text);
// Assigns a value given as text; script errors 84, 87 and 88. A Text variable's value is no
// longer secret afterwards.
void SetVariableValue(std::string_view name, std::string_view value);
// Marks the Text variable that name names as holding a password; nothing for other kinds.
void MarkVariableSecret(std::string_view name);

// The digits of text (others are passed over) as a 32-bit number that wraps, negated when asked.
std::int32_t WrappedDecimal(std::string_view digits, bool negative);
// 1 when value begins with the language module's yes key (upper-cased), 0 with its no key, else -1.
int YesOrNoValueOf(std::string_view value);

// 1 when the name was refused (and the error reported), 0 when it may be declared.
int CheckVariableName(std::string_view name);

// The compiler's test that a label or procedure name (error 96 or 97) names no variable; a clash
// ends the run. lineOffset is the node's Line.
void CheckNameNotVariable(int errorNumber, std::string_view text, int lineOffset);

// Compiles the script's leading DefineVariables block (atRunTime false) or a block reached at a
// nested level (true).
void CompileDefineVariables(bool atRunTime);
// The run-time handler of DefineVariables.
void RunDefineVariables();
void AllocateVariableTables(bool atRunTime);

}  // namespace meridune
