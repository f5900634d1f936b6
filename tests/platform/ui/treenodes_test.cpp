#include "platform/ui/treenodes.h"

#include <gtest/gtest.h>

#include <QTreeWidget>
#include <QTreeWidgetItem>

#include "support/qtapp.h"

namespace {

using TreeNodesTest = TestSupport::QtAppTest;

QTreeWidgetItem* Node(QTreeWidgetItem* parent, const char* text, uint32_t data) {
  auto* node = new QTreeWidgetItem(parent, QStringList{QString::fromUtf8(text)});
  Platform::SetTreeNodeData(node, data);
  return node;
}

QTreeWidgetItem* Top(QTreeWidget& tree, const char* text, uint32_t data) {
  auto* node = new QTreeWidgetItem(&tree, QStringList{QString::fromUtf8(text)});
  Platform::SetTreeNodeData(node, data);
  return node;
}

// Hulls          (1)
//   Scout        (2)
//     Courier    (3)
//   Freighter    (4)
// Engines        (5)
//   Scout        (6)   a second node with an earlier node's text
//   ""           (7)
TEST_F(TreeNodesTest, FindsTheFirstNodeInDepthFirstOrder) {
  QTreeWidget tree;
  QTreeWidgetItem* hulls = Top(tree, "Hulls", 1);
  QTreeWidgetItem* scout = Node(hulls, "Scout", 2);
  QTreeWidgetItem* courier = Node(scout, "Courier", 3);
  QTreeWidgetItem* freighter = Node(hulls, "Freighter", 4);
  QTreeWidgetItem* engines = Top(tree, "Engines", 5);
  Node(engines, "Scout", 6);
  QTreeWidgetItem* blank = Node(engines, "", 7);

  EXPECT_EQ(Platform::FindTreeNodeByText(&tree, "Courier"), courier);  // two levels down
  EXPECT_EQ(Platform::FindTreeNodeByText(&tree, "Scout"), scout);      // the first of two
  EXPECT_EQ(Platform::FindTreeNodeByText(&tree, "Freighter"), freighter);
  EXPECT_EQ(Platform::FindTreeNodeByText(&tree, "courier"), nullptr);  // case counts
  EXPECT_EQ(Platform::FindTreeNodeByText(&tree, "Courier "), nullptr);
  EXPECT_EQ(Platform::FindTreeNodeByText(&tree, ""), blank);
  EXPECT_EQ(Platform::FindTreeNodeByText(nullptr, "Scout"), nullptr);

  EXPECT_EQ(Platform::FindTreeNodeByData(&tree, 3), courier);
  EXPECT_EQ(Platform::FindTreeNodeByData(&tree, 5), engines);
  EXPECT_EQ(Platform::FindTreeNodeByData(&tree, 9), nullptr);
  // The data keeps all 32 bits.
  Platform::SetTreeNodeData(freighter, 0xFFFF0102u);
  EXPECT_EQ(Platform::TreeNodeData(freighter), 0xFFFF0102u);
  EXPECT_EQ(Platform::FindTreeNodeByData(&tree, 0xFFFF0102u), freighter);
  EXPECT_EQ(Platform::FindTreeNodeByData(&tree, 0x0102u), nullptr);
}

TEST_F(TreeNodesTest, DeleteUpperTreeNodeDeletesTheLevelOneChildOrTheNodeItself) {
  QTreeWidget tree;
  QTreeWidgetItem* root = Top(tree, "Root", 1);
  QTreeWidgetItem* child = Node(root, "Child", 2);
  Node(child, "Grandchild", 3);
  Node(root, "Second", 4);
  QTreeWidgetItem* leaf = Top(tree, "Leaf", 5);

  EXPECT_EQ(Platform::TreeNodeLevel(root), 0);
  EXPECT_EQ(Platform::TreeNodeLevel(child), 1);
  EXPECT_EQ(Platform::TreeNodeLevel(child->child(0)), 2);

  // From the root the walk stops at the level-1 child: the child goes with
  // its grandchild, the root and its other child stay.
  Platform::DeleteUpperTreeNode(root);
  ASSERT_EQ(tree.topLevelItemCount(), 2);
  ASSERT_EQ(root->childCount(), 1);
  EXPECT_EQ(root->child(0)->text(0), "Second");
  EXPECT_EQ(Platform::FindTreeNodeByText(&tree, "Grandchild"), nullptr);

  // A node without children is deleted itself.
  Platform::DeleteUpperTreeNode(leaf);
  ASSERT_EQ(tree.topLevelItemCount(), 1);
  EXPECT_EQ(tree.topLevelItem(0), root);

  // Started below the top, the node itself goes (its child is deeper than 1).
  QTreeWidgetItem* second = root->child(0);
  Node(second, "Deep", 6);
  Platform::DeleteUpperTreeNode(second);
  EXPECT_EQ(root->childCount(), 0);
  Platform::DeleteUpperTreeNode(nullptr);
}

}  // namespace
