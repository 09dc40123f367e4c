// docs/script-language.md against the language as the engine has it: every command of the command
// table, every condition keyword, every value function and reserved name has its entry, no entry
// names something the engine does not know, and the table of script errors is data/listerrs.txt.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>

#include "kit/error_text_writer.h"
#include "kit/message_catalogue.h"
#include "meridune/engine/condition_keywords.h"
#include "meridune/engine/value_functions.h"
#include "meridune/script/command_table.h"
#include "meridune/script/keyword_table.h"
#include "tests/docs/doc_entries.h"

namespace {

using docs_test::EntryNames;
using docs_test::Section;

// The page is read on the first call and kept, so the tests in one process share the same text.
// ReadDoc doesn't report a file it can't open: the page is then empty, and so is each section
// taken from it.
const std::string& Page() {
  static const std::string page = docs_test::ReadDoc("docs/script-language.md");
  return page;
}

// The lambda takes unsigned char because toupper is undefined for a negative char other than EOF.
std::string Upper(std::string text) {
  std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::toupper(c); });
  return text;
}

TEST(ScriptReference, EveryCommandHasItsEntryAndEveryEntryIsACommand) {
  const std::set<std::string> entries = EntryNames(Section(Page(), "Commands"));
  // Section gives an empty string for a heading that isn't on the page. Stopping here reports that
  // once, not once for each command.
  ASSERT_FALSE(entries.empty());
  std::set<std::string> commands;
  // The bound is inclusive: names from 0 to LastHandlerIndex count as commands, and those after it
  // are checked as system variables in the next test. Names are compared here with their case.
  for (int i = 0; i <= meridune::LastHandlerIndex; ++i) commands.insert(std::string(meridune::CommandNameOf(i)));
  for (const std::string& command : commands) EXPECT_TRUE(entries.count(command)) << command << " has no entry";
  for (const std::string& entry : entries) EXPECT_TRUE(commands.count(entry)) << entry << " is no command";
}

// This goes one way only: an entry that isn't in the command table passes, so the section may also
// describe other variables.
TEST(ScriptReference, EveryAssignableSystemVariableHasItsEntry) {
  const std::set<std::string> entries = EntryNames(Section(Page(), "System variables"));
  for (int i = meridune::LastHandlerIndex + 1; i < meridune::CommandCount; ++i) {
    std::string name(meridune::CommandNameOf(i));
    EXPECT_TRUE(entries.count(name)) << name << " has no entry";
  }
}

TEST(ScriptReference, EveryConditionKeywordHasItsEntryAndEveryEntryIsOne) {
  const std::set<std::string> entries = EntryNames(Section(Page(), "Conditions"));
  std::set<std::string> keywords;
  for (std::string_view name : meridune::ConditionKeywordNames()) keywords.insert(std::string(name));
  // With no keywords and no entries, both loops below would pass without checking anything.
  ASSERT_FALSE(keywords.empty());
  for (const std::string& keyword : keywords) EXPECT_TRUE(entries.count(keyword)) << keyword << " has no entry";
  for (const std::string& entry : entries) EXPECT_TRUE(keywords.count(entry)) << entry << " is no condition keyword";
}

TEST(ScriptReference, EveryValueFunctionHasItsEntryAndEveryEntryIsOne) {
  const std::set<std::string> entries = EntryNames(Section(Page(), "Value functions"));
  std::set<std::string> functions;
  for (std::string_view name : meridune::ValueFunctionNames()) functions.insert(std::string(name));
  ASSERT_FALSE(functions.empty());
  for (const std::string& function : functions) EXPECT_TRUE(entries.count(function)) << function << " has no entry";
  for (const std::string& entry : entries) EXPECT_TRUE(functions.count(entry)) << entry << " is no value function";
}

// The reserved names that a condition recognises: each is described as a keyword, a value
// function, a system variable or a reserved word without value.
TEST(ScriptReference, EveryReservedNameIsDescribed) {
  // Names come from the whole text of these sections, not just from headings and first cells, so a
  // backticked mention in a sentence is enough. Both sides are put in upper case, so case doesn't
  // matter.
  std::set<std::string> described;
  for (const char* heading : {"Conditions", "Value functions", "System variables"})
    for (const std::string& name : docs_test::BacktickedNames(Section(Page(), heading))) described.insert(Upper(name));
  for (std::string_view keyword : meridune::KeywordTable) {
    const std::string name = Upper(std::string(keyword));
    bool found = described.count(name) > 0;
    // A keyword with an opening bracket but no closing one is matched as a prefix: "[COMMANDLINE"
    // fails the exact lookup, then "[COMMANDLINE0]" satisfies it.
    if (!found && name.front() == '[' && name.back() != ']')  // "[COMMANDLINE" begins [COMMANDLINE0] ...
      found = std::any_of(described.begin(), described.end(), [&](const std::string& d) { return d.rfind(name, 0) == 0; });
    EXPECT_TRUE(found) << keyword << " is not described";
  }
}

TEST(ScriptReference, TheErrorTableIsTheErrorTextsFile) {
  std::string error;
  const std::map<int, std::string> texts =
      kit::ErrorTextsOf(kit::ParseCatalogue(docs_test::ReadDoc("data/listerrs.txt")), error);
  ASSERT_EQ(error, "");
  ASSERT_FALSE(texts.empty());
  // Header and separator lines don't start with a number cell and are skipped. If a number appears
  // twice, the later row replaces the earlier.
  const std::map<int, std::string> rows = docs_test::NumberedRows(Section(Page(), "Script errors"));
  // The count check keeps at() from throwing on a missing row; "(no row)" then shows up as an
  // ordinary mismatch, and the remaining numbers are still compared.
  for (const auto& [number, text] : texts) EXPECT_EQ(rows.count(number) ? rows.at(number) : "(no row)", text) << number;
  for (const auto& row : rows) EXPECT_TRUE(texts.count(row.first)) << row.first << " is no script error";
}

}  // namespace
