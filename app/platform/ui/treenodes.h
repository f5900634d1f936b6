// Helpers over tree views that the technology, design and production windows
// use when they rebuild their trees. A node's data is the 32-bit value held
// in its Qt::UserRole; a node without one holds 0. "Level" is the depth of a
// node: 0 for a top-level node.
#pragma once
#include <QString>
#include <cstdint>

class QTreeWidget;
class QTreeWidgetItem;

namespace Platform {

// The 32-bit data value of a node (0 when it has none), and setting it.
uint32_t TreeNodeData(const QTreeWidgetItem* node);
void SetTreeNodeData(QTreeWidgetItem* node, uint32_t data);

// The depth of the node: 0 for a top-level node.
int TreeNodeLevel(const QTreeWidgetItem* node);

// Starting at node, while the current node's first child exists and that
// child's level is at most 1, moves down to it; then deletes the current node
// with its subtree. Nothing for a null node.
void DeleteUpperTreeNode(QTreeWidgetItem* node);

// The first node, in depth-first order from the first top-level node, whose
// caption equals the text exactly (case-sensitive; an empty caption equals only
// the empty text); null when none does.
QTreeWidgetItem* FindTreeNodeByText(const QTreeWidget* tree, const QString& text);

// The first node, in the same order, whose data equals data; null when none.
QTreeWidgetItem* FindTreeNodeByData(const QTreeWidget* tree, uint32_t data);

}  // namespace Platform
