// The DefineVariables block: compiled before the main script runs, or when a nested level reaches
// one. A block's statements declare one variable each: type word, name, optionally ":=" and an
// initial value.
#include <algorithm>
#include <string>
#include <type_traits>

#include "meridune/common/text_routines.h"
#include "meridune/script/command_table.h"
#include "meridune/script/compiler.h"
#include "meridune/script/conditions.h"
#include "meridune/script/directory_names.h"
#include "meridune/script/fatal_stop.h"
#include "meridune/script/interpreter.h"
#include "meridune/script/script_level.h"
#include "meridune/common/script_text.h"
#include "meridune/script/text_expansion.h"
#include "meridune/script/script_errors.h"
#include "meridune/script/variables.h"
#include "platform/program.h"

namespace meridune {

namespace {

constexpr int DefinitionErrorExitCode = 31;
const std::uint16_t EndDefineVariablesIndex = IndexOf("EndDefineVariables");

// Script levels past the last table share it: with ten tables, level 12 gives min(12, 9) = 9, so
// the index stays in range.
LevelVariables& CurrentLevelVariables() {
  return VariableTables.Levels[std::min<std::size_t>(ScriptPosition.ScriptLevel, ScriptLevelCount - 1)];
}

struct TypeWord {
  std::string_view Word;
  VariableType Type;
};

constexpr std::array<TypeWord, 4> TypeWords = {{
    {"Number", NumberType},
    {"Text", TextType},
    {"Directory", DirectoryType},
    {"Logical", LogicalType},
}};

// Matches by prefix, without regard to case and without asking for a blank after the word, so
// "Number[Count]" is a Number declaration too. Null means that the text begins with no type word.
const TypeWord* TypeWordOf(std::string_view text) {
  for (const TypeWord& t : TypeWords)
    if (StartsWithNoCase(text, t.Word)) return &t;
  return nullptr;
}

bool IsEndOfBlock(const StatementNode& node) {
  return node.Text && StartsWithNoCase(*node.Text, "EndDefineVariables");
}

// Null when no node with text is left; the caller must test for that before it reads Text.
StatementNode* SkipEmpty(StatementNode* node) {
  while (node && !node->Text) node = node->Next;
  return node;
}

// Called once the whole block has been examined, so that one run shows the errors of all its
// declarations and not just the first.
[[noreturn]] void EndWithDefinitionErrors() {
  StopWithConsoleText("\n     " + std::to_string(VariableTables.DefinitionErrorCount) +
                          " Variable definition error(s) during compile\n",
                      DefinitionErrorExitCode);
}

// Counting pass: the block's end, or null when the list ends first.
StatementNode* CountDeclarations(StatementNode* opener) {
  for (StatementNode* node = opener->Next; node; node = node->Next) {
    if (!node->Text) continue;
    if (IsEndOfBlock(*node)) return node;
    std::string& text = *node->Text;
    // The prefix is cut from the node itself, not from a copy, because Declare later looks for the
    // type word at the start of the same text: "sdf Number [Count]" stays behind as "Number
    // [Count]".
    if (StartsWithNoCase(text, "sdf")) text.erase(0, SkipBlanks(text, 3));
    // Kinds count from 1 and Totals from 0, so a Logical (4) raises Totals[3]. A statement without
    // a type word is not counted here; Declare reports it.
    if (const TypeWord* type = TypeWordOf(text)) ++VariableTables.Totals[type->Type - 1];
  }
  return nullptr;
}

// Each character that is not a digit gives a warning of its own, and the conversion then passes
// over it: "1x2" warns once and stores 12. An empty value stores 0.
void SetInitialNumber(NumberVariable& variable, std::string value, int line) {
  ExpandText(value);
  CollapseBlanks(value);
  bool negative = !value.empty() && value[0] == '-';
  if (negative) value.erase(0, 1);
  for (char c : value)
    if (c < '0' || c > '9') ReportNamedWarning(84, variable.Name, line);
  variable.Value = WrappedDecimal(value, negative);
}

// Quotes are stripped before the expansion, so quotes that an expanded variable brings in stay
// part of the value.
void SetInitialText(TextVariable& variable, std::string value) {
  StripQuotes(value);
  ExpandText(value);
  variable.Value = value;
}

// A value that starts with neither the yes nor the no key, an empty one included, is reported and
// leaves the variable at its initial 0.
void SetInitialLogical(LogicalVariable& variable, std::string value, int line) {
  ExpandText(value);
  CollapseBlanks(value);
  int yesOrNo = YesOrNoValueOf(value);
  if (yesOrNo < 0) return ReportNamedWarning(88, variable.Name, line);
  variable.Value = static_cast<std::uint8_t>(yesOrNo);
}

// The next entry of a table that the counting pass sized, named; null when the table is full.
template <typename Entry>
Entry* TakeNext(std::vector<Entry>& table, std::size_t& next, std::string_view name) {
  if (next >= table.size()) return nullptr;
  Entry& entry = table[next++];
  entry.Name = std::string(name);
  return &entry;
}

// used holds, per kind, the index of the next free table entry. The syntax, name and duplicate
// tests return before an entry is taken; a bad initial value is reported after the entry has its
// name.
void Declare(const StatementNode& node, std::array<std::size_t, 4>& used) {
  // CheckVariableName takes the line for its reports from here, so this must be set before the
  // call.
  ScriptPosition.CurrentLine = node.Line;
  const int line = node.Line + 1;
  std::string_view text = *node.Text;
  const TypeWord* type = TypeWordOf(text);
  if (!type) return ReportNamedWarning(85, "*", line);
  // In "Number [Count] := 5" the name runs from start 7 to end 14, rest is 15, and the value
  // begins at 18.
  std::size_t start = SkipBlanks(text, type->Word.size());
  std::size_t end = SkipWord(text, start);
  std::string_view name = text.substr(start, end - start);
  if (CheckVariableName(name)) return;
  // Entries get their names as they are taken, so this also catches a name declared earlier in the
  // same block, besides those of the lower levels.
  if (GetVariableType(name) != NoVariable) return ReportNamedWarning(100, name, line);

  std::size_t rest = SkipBlanks(text, end);
  std::string value;
  bool hasValue = rest < text.size();
  if (hasValue) {
    if (text.substr(rest, 2) != ":=") return ReportNamedWarning(83, name, line);
    value = std::string(text.substr(SkipBlanks(text, rest + 2)));
  }
  // Counted entries are made in the counting pass; each declaration takes the next of its kind.
  LevelVariables& tables = CurrentLevelVariables();
  std::size_t& next = used[type->Type - 1];
  switch (type->Type) {
    case NumberType:
      if (NumberVariable* v = TakeNext(tables.Numbers, next, name); v && hasValue) SetInitialNumber(*v, value, line);
      break;
    case DirectoryType:
      if (TextVariable* v = TakeNext(tables.Directories, next, name); v && hasValue) {
        SetInitialText(*v, value);
        // Tests the stored value rather than the declared one, because the expansion may have
        // changed it.
        if (CompilerState.DirectoryAssignmentChecking && !IsValidDirectoryName(v->Value))
          ReportNamedWarning(87, name, line);
      }
      break;
    case TextType:
      if (TextVariable* v = TakeNext(tables.Texts, next, name); v && hasValue) SetInitialText(*v, value);
      break;
    case LogicalType:
      if (LogicalVariable* v = TakeNext(tables.Logicals, next, name); v && hasValue) SetInitialLogical(*v, value, line);
      break;
    case NoVariable: break;
  }
}

// The padding never cuts a name: the longest, "[YesOrNo20]", has exactly 11 characters, and
// "[Dir5]" gets five blanks. Lookups compare only the beginning, so the blanks do not hinder a
// match.
std::string BuiltinName(const BuiltinFamily& family, int number) {
  std::string name = "[" + std::string(family.Format) + std::to_string(number) + "]";
  name.resize(11, ' ');  // every built-in name is 11 characters long
  return name;
}

template <typename Entry>
void MakeTable(std::vector<Entry>& table, std::uint32_t count) {
  table.assign(count, Entry{});
  if constexpr (std::is_same_v<Entry, TextVariable>)
    for (Entry& entry : table) entry.Storage = VariableTables.NextStorage++;
}

}  // namespace

// Sizes the current level's tables from Totals, so the counting must be finished first. Entries
// start unnamed and no lookup matches them until a name is filled in.
void AllocateVariableTables(bool atRunTime) {
  VariableTablesRecord& v = VariableTables;
  const KindTotals& start = atRunTime ? v.StartingTotals : KindTotals{};
  LevelVariables& tables = CurrentLevelVariables();
  // Every kind gets a fresh table, so nothing of an earlier script at this level survives.
  MakeTable(tables.Numbers, v.Totals[0] - start[0]);
  MakeTable(tables.Directories, v.Totals[1] - start[1]);
  MakeTable(tables.Texts, v.Totals[2] - start[2]);
  MakeTable(tables.Logicals, v.Totals[3] - start[3]);
  if (atRunTime || v.BuiltinCount == 0) return;

  // Names go into level 0 while the sizes above went to the current level, so a compile-time call
  // with built-ins needs ScriptLevel 0. With [Number1] and [Number3] mentioned and two Numbers
  // declared, Totals[0] is 4 and the built-ins take entries 0 and 1.
  LevelVariables& level0 = v.Levels[0];
  std::array<std::size_t, 4> next{};
  for (std::size_t f = 0; f < BuiltinFamilies.size(); ++f) {
    const BuiltinFamily& family = BuiltinFamilies[f];
    for (int number : v.BuiltinNumbers[f]) {
      std::string name = BuiltinName(family, number);
      std::size_t& i = next[family.Kind - 1];
      switch (family.Kind) {
        case NumberType: level0.Numbers[i++].Name = name; break;
        case DirectoryType: level0.Directories[i++].Name = name; break;
        case TextType: level0.Texts[i++].Name = name; break;
        case LogicalType: level0.Logicals[i++].Name = name; break;
        case NoVariable: break;
      }
    }
  }
}

void CompileDefineVariables(bool atRunTime) {
  VariableTablesRecord& v = VariableTables;
  v.LastDefinitionLevel = ScriptPosition.ScriptLevel;
  StatementNode* opener = SkipEmpty(atRunTime ? ScriptPosition.CurrentStatement : ScriptPosition.ListHead);
  // Without a block the tables are still made, since the built-ins need their entries.
  if (!opener || !StartsWithNoCase(*opener->Text, "DefineVariables")) return AllocateVariableTables(atRunTime);
  // The compile-time pass sets lines of its own; the compiler's line count starts afresh after it.
  const std::uint16_t savedLine = ScriptPosition.CurrentLine;
  ScriptPosition.CurrentLine = opener->Line;

  std::string_view options = *opener->Text;
  if (StartsWithNoCase(options.substr(SkipBlanks(options, 15)), "NoSyntaxCheck")) v.SyntaxCheck = false;
  StatementNode* closer = CountDeclarations(opener);
  if (!closer) {
    ReportNamedWarning(94, "%d", opener->Line + 1);
    pc::EndProgram(DefinitionErrorExitCode);
  }
  // The list now starts behind the block, so its declarations are no longer among the statements
  // that follow.
  if (!atRunTime) ScriptPosition.ListHead = closer->Next;
  AllocateVariableTables(atRunTime);

  std::array<std::size_t, 4> used{};
  // At level 0 the built-ins come first in each table.
  if (!atRunTime)
    for (std::size_t f = 0; f < BuiltinFamilies.size(); ++f)
      used[BuiltinFamilies[f].Kind - 1] += v.BuiltinNumbers[f].size();
  for (StatementNode* node = opener->Next; node != closer; node = node->Next)
    if (node->Text) Declare(*node, used);
  if (v.DefinitionErrorCount != 0) EndWithDefinitionErrors();

  if (atRunTime) {
    ScriptPosition.CurrentStatement = closer;
    ScriptPosition.CurrentLine = closer->Line;
  } else {
    ScriptPosition.CurrentLine = savedLine;
  }
}

void RunDefineVariables() {
  VariableTablesRecord& v = VariableTables;
  // The main script's own block was compiled before the run; a later block there would replace
  // level 0's tables, built-ins and all, so it is always passed over.
  if (ScriptPosition.ScriptLevel == 0 || ScriptPosition.ScriptLevel == v.LastDefinitionLevel) {
    SkipToCommand(EndDefineVariablesIndex);
    return;
  }
  // Totals keeps growing from block to block, so the difference gives this block's size: 5 Numbers
  // before and 7 after counting make a table of 2. The copy must be taken before
  // CompileDefineVariables counts.
  v.StartingTotals = v.Totals;
  CompileDefineVariables(true);
}

}  // namespace meridune
