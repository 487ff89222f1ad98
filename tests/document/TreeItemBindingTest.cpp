#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "document/GeoNodeItems.h"
#include "document/ItemMenu.h"
#include "document/MemoryTree.h"
#include "document/TestItems.h"
#include "document/TestLog.h"

namespace {

TMemoryTreeNode& NodeOf(const TTVNodeItem& item) { return static_cast<TMemoryTreeNode&>(*item.Node()); }

bool EndsWith(const std::string& text, const std::string& tail) {
  return text.size() >= tail.size() && text.compare(text.size() - tail.size(), tail.size(), tail) == 0;
}

TEST(TreeItemBinding, AddToTreeMakesOneNodeShowingTheItem) {
  TMemoryTreeNodes nodes;
  auto item = NewItem<TTestItem>(nullptr);
  item->Name = "Clutter";
  EXPECT_EQ(item->AddToTree(nullptr, nullptr), nullptr);
  TTreeNodeBinding* node = item->AddToTree(&nodes, nullptr);
  ASSERT_NE(node, nullptr);
  EXPECT_EQ(item->AddToTree(&nodes, nullptr), node);
  EXPECT_EQ(nodes.Count(), 1);
  EXPECT_EQ(nodes.UpdateDepth, 0);

  const TMemoryTreeNode& shown = NodeOf(*item);
  EXPECT_EQ(shown.Data(), item.get());
  EXPECT_EQ(shown.Text(), "Clutter");
  EXPECT_EQ(shown.ImageIndex, 0);
  EXPECT_EQ(shown.SelectedIndex, 0);
  EXPECT_EQ(shown.StateIndex, 2);
  EXPECT_EQ(item->GetTreeNodes(), &nodes);

  item->SetChecked(false);
  EXPECT_EQ(shown.StateIndex, 1);
  item->SetNodeText("renamed");
  EXPECT_EQ(item->GetNodeText(), "renamed");
  item->RefreshNode();
  EXPECT_EQ(item->GetNodeText(), "Clutter");

  auto child = NewItem<TTestItem>(item.get());
  child->AddToTree(nullptr, item->Node());
  EXPECT_EQ(NodeOf(*item).Children.size(), 1u);
  EXPECT_EQ(NodeOf(*child).Parent, &NodeOf(*item));
}

TEST(TreeItemBinding, NodesAndItemsNeverOutliveEachOther) {
  TMemoryTreeNodes nodes;
  auto parent = NewItem<TTestItem>(nullptr);
  auto child = NewItem<TTestItem>(parent.get());
  parent->AddToTree(&nodes, nullptr);
  child->AddToTree(nullptr, parent->Node());

  // The tree drops the child's node: the item forgets it.
  NodeOf(*parent).DeleteChildren();
  EXPECT_EQ(child->Node(), nullptr);
  child->AddToTree(nullptr, parent->Node());
  EXPECT_EQ(nodes.Count(), 2);

  // The item goes: so does its node.
  child.reset();
  EXPECT_EQ(nodes.Count(), 1);

  // The whole tree goes before the item.
  auto tree = std::make_unique<TMemoryTreeNodes>();
  auto item = NewItem<TTestItem>(nullptr);
  item->AddToTree(tree.get(), nullptr);
  tree.reset();
  EXPECT_EQ(item->Node(), nullptr);
  EXPECT_EQ(item->GetNodeText(), "");
}

TEST(TreeItemBinding, DeleteRemovesTheNodeAndLogsIt) {
  TMemoryTreeNodes nodes;
  auto item = NewItem<TTestItem>(nullptr);
  item->Name = "Vector maps";
  item->AddToTree(&nodes, nullptr);
  item->Delete();
  EXPECT_EQ(item->Node(), nullptr);
  EXPECT_EQ(nodes.Count(), 0);
  EXPECT_TRUE(EndsWith(TestLogContents(), " ~      Vector maps\n")) << TestLogContents();
}

TEST(TreeItemBinding, AFailedDeletionOfChildNodesIsLogged) {
  TMemoryTreeNodes nodes;
  auto item = NewItem<TTestItem>(nullptr);
  item->AddToTree(&nodes, nullptr);
  NodeOf(*item).FailDeleteChildren = true;
  item->DeleteChildNodes();
  EXPECT_TRUE(EndsWith(TestLogContents(), ": delete children failed\n")) << TestLogContents();
  EXPECT_NE(TestLogContents().find("Deleting the child nodes of a " + item->ClassName()), std::string::npos);
  // The node's destructor deletes its children too.
  NodeOf(*item).FailDeleteChildren = false;
}

TEST(TreeItemBinding, AFailedRemovalIsLoggedAndTheNodeLetGo) {
  TMemoryTreeNodes nodes;
  auto item = NewItem<TTestItem>(nullptr);
  item->AddToTree(&nodes, nullptr);
  TMemoryTreeNode& node = NodeOf(*item);
  node.FailCollapse = true;
  item->UnbindNode();
  EXPECT_EQ(item->Node(), nullptr);
  EXPECT_TRUE(EndsWith(TestLogContents(), " ~ Error\n")) << TestLogContents();
  // The node left in the tree no longer points at the item.
  EXPECT_EQ(node.Data(), nullptr);
  item.reset();
  EXPECT_EQ(nodes.Count(), 1);
}

TEST(TreeItemBinding, ShowInTreeHidesAndRestoresAManager) {
  TMemoryTreeNodes nodes;
  auto root = NewItem<TTestRoot>(nullptr);
  auto maps = NewItem<TTestManager>(root.get());
  auto views = NewItem<TTestManager>(root.get());
  root->Managers = {maps.get(), views.get()};
  root->AddToTree(&nodes, nullptr);
  EXPECT_EQ(nodes.Count(), 3);
  EXPECT_EQ(NodeOf(*maps).ImageIndex, 1);

  views->SetShowInTree(false);
  EXPECT_EQ(views->Node(), nullptr);
  EXPECT_EQ(nodes.Count(), 2);
  views->SetShowInTree(true);
  ASSERT_NE(views->Node(), nullptr);
  EXPECT_EQ(NodeOf(*root).Children.size(), 2u);
  EXPECT_EQ(nodes.UpdateDepth, 0);
}

TEST(TreeItemBinding, BindNodeTakesANewNode) {
  TMemoryTreeNodes nodes;
  auto item = NewItem<TTestItem>(nullptr);
  item->Name = "bound";
  item->AddToTree(&nodes, nullptr);
  TTreeNodeBinding* spare = nodes.AddChild(nullptr, "spare", nullptr);
  item->BindNode(spare);
  EXPECT_EQ(item->Node(), spare);
  EXPECT_EQ(nodes.Count(), 1);
  EXPECT_EQ(spare->Text(), "bound");
  EXPECT_EQ(spare->Data(), item.get());

  // Binding the node it already has only refreshes it.
  item->Name = "again";
  item->BindNode(spare);
  EXPECT_EQ(item->Node(), spare);
  EXPECT_EQ(spare->Text(), "again");
  EXPECT_EQ(nodes.Count(), 1);

  // A node taken from another item leads to the new one only; the other
  // item lets go of it and outlives it safely.
  auto other = NewItem<TTestItem>(nullptr);
  other->BindNode(spare);
  EXPECT_EQ(item->Node(), nullptr);
  EXPECT_EQ(spare->Data(), other.get());
  other.reset();
  EXPECT_EQ(nodes.Count(), 0);
  item.reset();
}

TEST(ItemMenu, NineCommandsWithTheirCaptions) {
  const TItemMenu menu;
  const std::vector<std::string> captions = {"&New ...", "&Browse ...", "&Edit ...",   "&Delete ...", "&Params ...",
                                             "-",        "&Show ...",   "&Import ...", "&Export ..."};
  for (int tag = 0; tag < TItemMenu::Count; ++tag) {
    EXPECT_EQ(menu[tag].Tag, tag);
    EXPECT_EQ(menu[tag].Caption, captions[tag]);
    EXPECT_FALSE(menu[tag].Visible);
  }
  EXPECT_TRUE(menu[ctSeparator].IsSeparator());
}

TEST(ItemMenu, TheItemShowsItsCommandsAndReceivesClicks) {
  auto item = NewItem<TTestItem>(nullptr);
  TItemMenu menu;
  menu[ctParams].Caption = "&Config ...";
  menu.BindItem(item.get());
  EXPECT_EQ(menu[ctParams].Caption, "&Params ...");
  for (int tag = 0; tag < TItemMenu::Count; ++tag) {
    EXPECT_EQ(menu[tag].Visible, tag == ctNew || tag == ctDelete) << tag;
    EXPECT_EQ(menu[tag].Target, tag == ctSeparator ? nullptr : item.get()) << tag;
  }
  menu.Click(ctDelete);
  menu.Click(ctBrowse);  // hidden
  menu.Click(ctSeparator);
  menu.Click(42);
  EXPECT_EQ(item->Calls, std::vector<std::string>{"DoDelete"});

  menu.BindItem(nullptr);
  menu.Click(ctDelete);
  EXPECT_EQ(item->Calls.size(), 1u);
  EXPECT_EQ(menu[ctNew].Target, nullptr);
}

TEST(ItemMenu, MenuClickRunsTheCommandOfTheTag) {
  const std::vector<std::string> expected = {
      "Maintain 0 0", "Maintain 1 1", "Maintain 0 2", "DoDelete", "EditParams", "",
      "DoShow",       "DoImport",     "DoExport",     ""};
  for (int tag = 0; tag < static_cast<int>(expected.size()); ++tag) {
    auto item = NewItem<TTestItem>(nullptr);
    item->MenuClick(tag);
    EXPECT_EQ(item->Calls, expected[tag].empty() ? std::vector<std::string>{} : std::vector{expected[tag]}) << tag;
  }
}

TEST(ItemMenu, DraggingAnItemCarriesIt) {
  auto item = NewItem<TTestItem>(nullptr);
  TObject control;
  const auto drag = item->CreateDragItem(&control);
  EXPECT_EQ(drag->Item, item.get());
  EXPECT_EQ(drag->Control, &control);
}

}  // namespace
