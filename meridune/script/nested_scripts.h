// Scripts read while the main script runs (LoadScript) and run as nested levels (ExecuteScript).
// Entry 0 is the main script, 1-9 the loaded ones.
#pragma once
#include <array>
#include <cstdint>
#include <memory>
#include <string>

#include "meridune/script/statement_list.h"
#include "meridune/script/script_error_numbers.h"

namespace meridune {

inline constexpr int kLoadedScriptEntries = 10;
inline constexpr std::size_t kScriptNameLimit = 79;  // the name field holds 80 with its end

struct LoadedScriptEntry {
  std::string Name;               // as it was opened; compared without regard to case
  StatementNode* Head = nullptr;  // null for an empty list, and for the main script
  std::shared_ptr<StatementStore> Nodes;  // the entry's statements, released with it
};

struct LoadedScriptTableRecord {
  std::array<LoadedScriptEntry, kLoadedScriptEntries> Entries;
  std::uint16_t Count = 0;  // the number of the last loaded entry
};

extern LoadedScriptTableRecord LoadedScriptTable;

void HandleLoadScript();
// Runs every loaded entry of that name, one after the other, each as a nested level.
void HandleExecuteScript();

}  // namespace meridune
