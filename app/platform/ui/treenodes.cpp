/*
 * Reads, marks, finds and deletes tree nodes by the caption and user-role value of column 0. Both
 * lookups share one depth-first walk and differ only in the predicate they pass; it stops at the
 * first match, so a duplicate further on is not reached.
 */
#include "platform/ui/treenodes.h"

#include <QTreeWidget>
#include <QTreeWidgetItem>
#include <QVariant>

namespace Platform {

namespace {

// Depth-first, parent before its children, the first node that answers true.
template <typename Match>
QTreeWidgetItem* FindNode(QTreeWidgetItem* node, const Match& match) {
  if (match(node)) return node;
  for (int i = 0; i < node->childCount(); ++i)
    if (QTreeWidgetItem* found = FindNode(node->child(i), match)) return found;
  return nullptr;
}

template <typename Match>
QTreeWidgetItem* FindInTree(const QTreeWidget* tree, const Match& match) {
  if (tree == nullptr) return nullptr;
  for (int i = 0; i < tree->topLevelItemCount(); ++i)
    if (QTreeWidgetItem* found = FindNode(tree->topLevelItem(i), match)) return found;
  return nullptr;
}

}  // namespace

uint32_t TreeNodeData(const QTreeWidgetItem* node) {
  return node != nullptr ? node->data(0, Qt::UserRole).toUInt() : 0;
}

void SetTreeNodeData(QTreeWidgetItem* node, uint32_t data) {
  if (node != nullptr) node->setData(0, Qt::UserRole, QVariant::fromValue<uint>(data));
}

int TreeNodeLevel(const QTreeWidgetItem* node) {
  int level = 0;
  for (const QTreeWidgetItem* p = node != nullptr ? node->parent() : nullptr; p != nullptr; p = p->parent()) ++level;
  return level;
}

// From a top-level node with children the descent ends at its first child, since the next level
// down is 2, and only that child's subtree goes. A childless top-level node, or one at level 1 or
// deeper, is deleted itself.
void DeleteUpperTreeNode(QTreeWidgetItem* node) {
  if (node == nullptr) return;
  while (node->childCount() > 0 && TreeNodeLevel(node->child(0)) <= 1) node = node->child(0);
  delete node;
}

QTreeWidgetItem* FindTreeNodeByText(const QTreeWidget* tree, const QString& text) {
  return FindInTree(tree, [&](const QTreeWidgetItem* node) { return node->text(0) == text; });
}

// Searching for 0 also finds a node that was never given data, since both read as 0.
QTreeWidgetItem* FindTreeNodeByData(const QTreeWidget* tree, uint32_t data) {
  return FindInTree(tree, [&](const QTreeWidgetItem* node) { return TreeNodeData(node) == data; });
}

}  // namespace Platform
