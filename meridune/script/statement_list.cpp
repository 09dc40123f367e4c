#include "meridune/script/statement_list.h"

#include <deque>

namespace meridune {

namespace {
// A deque keeps node addresses stable as it grows; nodes are never freed before the run ends.
std::deque<StatementNode>& NodeStore() {
  static std::deque<StatementNode> store;
  return store;
}
}  // namespace

StatementNode* AppendStatementNode(StatementNode*& head, StatementNode*& tail) {
  StatementNode* node = &NodeStore().emplace_back();
  if (tail) tail->Next = node;
  if (!head) head = node;
  tail = node;
  return node;
}

}  // namespace meridune
