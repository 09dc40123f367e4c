// docs/machine-file.md against the machine-file reader: every key the reader knows has its entry
// under its section, every entry is a key the reader knows, and every section the page describes
// is one the reader takes.
#include <gtest/gtest.h>

#include <fstream>
#include <map>

#include "platform/machine/machine.h"
#include "platform/machine/machine_keys.h"
#include "tests/docs/doc_entries.h"
#include "tests/support/temp_machine.h"

namespace {

const std::string& Page() {
  static const std::string page = docs_test::ReadDoc("docs/machine-file.md");
  return page;
}

// The page's section of a reader section: "drive" is described as [drive.X].
std::string PageSection(std::string_view section) {
  return docs_test::Section(Page(), "`[" + std::string(section == "drive" ? "drive.X" : section) + "]`");
}

std::set<std::string> KnownKeysOf(std::string_view section) {
  std::set<std::string> keys;
  for (const pc::machine::KnownKey& k : pc::machine::KnownKeys())
    if (k.section == section) keys.insert(std::string(k.key));
  return keys;
}

TEST(MachineFileReference, EveryKnownKeyHasItsEntryAndEveryEntryIsAKnownKey) {
  std::set<std::string> sections;
  for (const pc::machine::KnownKey& k : pc::machine::KnownKeys()) sections.insert(std::string(k.section));
  ASSERT_FALSE(sections.empty());
  for (const std::string& section : sections) {
    const std::set<std::string> entries = docs_test::EntryNames(PageSection(section));
    const std::set<std::string> known = KnownKeysOf(section);
    for (const std::string& key : known) EXPECT_TRUE(entries.count(key)) << "[" << section << "] " << key << " has no entry";
    for (const std::string& entry : entries) EXPECT_TRUE(known.count(entry)) << "[" << section << "] " << entry << " is no key";
  }
}

// The type the page gives a key of [hardware] or [clock], the sections whose values the table
// alone checks, is the kind of value the reader takes.
TEST(MachineFileReference, TheTypesOfHardwareAndClockKeysAreTheReadersKinds) {
  using pc::machine::KeyValue;
  const std::map<std::string, std::set<KeyValue>> kinds = {
      {"flag", {KeyValue::kFlag}},
      {"count", {KeyValue::kNumber}},
      {"hex", {KeyValue::kHex, KeyValue::kHexOrNone}},
      {"text", {KeyValue::kText, KeyValue::kVersion, KeyValue::kCpu, KeyValue::kAdapter, KeyValue::kClockMode,
                KeyValue::kDateTime}},
  };
  for (std::string_view section : {"hardware", "clock"}) {
    std::istringstream lines(PageSection(section));
    for (std::string line; std::getline(lines, line);) {
      if (line.rfind("| `", 0) != 0) continue;
      const std::size_t cell = line.find(" | ") + 3;
      const std::string type = line.substr(cell, line.find(" |", cell) - cell);
      for (const std::string& key : docs_test::BacktickedNames(line.substr(0, cell))) {
        const pc::machine::KnownKey* known = pc::machine::FindKnownKey(section, key);
        ASSERT_NE(known, nullptr) << key;
        ASSERT_TRUE(kinds.count(type)) << key << ": " << type;
        EXPECT_TRUE(kinds.at(type).count(known->value)) << "[" << section << "] " << key << " is no " << type;
      }
    }
  }
}

// Each "## `[name]`" heading of the page names a section that a machine file may hold.
TEST(MachineFileReference, EveryDescribedSectionIsOneTheReaderTakes) {
  TempMachine pc;
  std::istringstream lines(Page());
  int sections = 0;
  for (std::string line; std::getline(lines, line);) {
    if (line.rfind("## `[", 0) != 0) continue;
    const std::string name = line.substr(5, line.find("]`") - 5);
    ++sections;
    const std::string file = pc.Host() + "/machine.toml";
    std::filesystem::create_directories(pc.Host("c"));
    std::ofstream(file) << (name == "drive.X" ? std::string("[drive.C]\nroot = \"c\"\n") : "[" + name + "]\n");
    std::string error;
    EXPECT_TRUE(pc::machine::LoadMachineFile(file, error)) << line << ": " << error;
  }
  EXPECT_GT(sections, 5);
  const std::string file = pc.Host() + "/machine.toml";
  std::ofstream(file) << "[bogus]\n";
  std::string error;
  EXPECT_FALSE(pc::machine::LoadMachineFile(file, error));  // the reader does refuse a section it lacks
}

}  // namespace
