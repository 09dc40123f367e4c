/*
 * Appends nodes to singly linked lists; the store owns them, and its deque never moves a node, so
 * links hold while it grows.
 */
#include "meridune/script/statement_list.h"

namespace meridune {

StatementNode* AppendStatementNode(StatementStore& store, StatementNode*& head, StatementNode*& tail) {
  StatementNode* node = &store.emplace_back();
  if (tail) tail->Next = node;
  if (!head) head = node;
  tail = node;
  return node;
}

StatementNode* AppendStatementNode(StatementNode*& head, StatementNode*& tail) {
  static StatementStore store;
  return AppendStatementNode(store, head, tail);
}

}  // namespace meridune
