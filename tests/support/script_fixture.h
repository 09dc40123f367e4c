// Shared by the script tests: builds statement lists from in-memory lines, puts the engine's
// global state back to start-up values and records console output and the exit code of a run.
#pragma once
#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <functional>
#include <initializer_list>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

#include "meridune/script/compiler.h"
#include "meridune/engine/engine_state.h"
#include "meridune/script/language_module.h"
#include "meridune/script/run_settings.h"
#include "meridune/script/script_level.h"
#include "meridune/script/statement_list.h"
#include "meridune/script/system_file_edit_state.h"
#include "meridune/script/read_progress.h"
#include "platform/bios/keyboard.h"
#include "platform/dos/console.h"
#include "platform/program.h"
#include "tests/support/english_module.h"

namespace meridune::test {

// One node per line, numbered from 0; an empty line becomes a node without text, as the reader
// makes it.
inline StatementNode* BuildList(const std::vector<std::string>& lines) {
  StatementNode* head = nullptr;
  StatementNode* tail = nullptr;
  for (std::size_t i = 0; i < lines.size(); ++i) {
    StatementNode* node = AppendStatementNode(head, tail);
    if (!lines[i].empty()) node->Text = lines[i];
    node->Line = static_cast<std::uint16_t>(i);
  }
  return head;
}

inline std::vector<StatementNode*> Nodes(StatementNode* head) {
  std::vector<StatementNode*> nodes;
  for (StatementNode* n = head; n; n = n->Next) nodes.push_back(n);
  return nodes;
}

// The exit code a call ended the run with, or none when it returned.
inline std::optional<int> ExitCodeOf(const std::function<void()>& run) {
  try {
    run();
  } catch (const pc::ProgramEnd& end) {
    return end.exitCode;
  }
  return std::nullopt;
}

class ScriptTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetEngineState();
    LoadEnglishModule();
    pc::dos::SetConsoleSink([this](std::string_view bytes) { console.append(bytes); });
    // A script error waits for a key: Enter is pressed whenever one is waited for.
    pc::bios::SetKeySource({.wait = [](std::string_view) { pc::bios::TypeKey(0x1C0D); }, .poll = [] {}});
  }
  void TearDown() override {
    pc::dos::SetConsoleSink({});
    pc::bios::SetKeySource({});
  }

  // Makes lines the main script and compiles it; returns the exit code when compiling ended the run.
  std::optional<int> Compile(const std::vector<std::string>& lines) {
    ScriptPosition.ListHead = BuildList(lines);
    return ExitCodeOf([] { CompileScript(); });
  }

  std::string console;
};

}  // namespace meridune::test
