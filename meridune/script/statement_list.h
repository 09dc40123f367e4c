// The statement list: one node per logical script line, built by the script reader and classified
// by the compiler. Lists live for the whole run.
#pragma once
#include <cstdint>
#include <deque>
#include <optional>
#include <string>

namespace meridune {

struct StatementNode {
  std::optional<std::string> Text;  // the trimmed line; none for an empty line
  std::uint8_t IfDepth = 0;
  std::uint16_t CommandIndex = 255;  // see command_table.h for the special values
  std::uint8_t CaseSelector = 0;
  std::uint16_t Line = 0;  // 0-based logical line; reports show Line + 1
  StatementNode* Next = nullptr;
};

// The nodes of one list; a deque keeps node addresses stable as it grows.
using StatementStore = std::deque<StatementNode>;

// Allocates a node in store, links it after tail (when there is one), makes it the head of an
// empty list and the new tail. Its Next is null; the caller fills the other fields.
StatementNode* AppendStatementNode(StatementStore& store, StatementNode*& head, StatementNode*& tail);
// The same in the store of in-memory lists, which lives for the whole run.
StatementNode* AppendStatementNode(StatementNode*& head, StatementNode*& tail);

}  // namespace meridune
