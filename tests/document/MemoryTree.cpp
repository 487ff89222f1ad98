#include "document/MemoryTree.h"

#include <algorithm>
#include <stdexcept>

#include "document/GeoNodeItems.h"

TMemoryTreeNode::TMemoryTreeNode(TMemoryTreeNodes& nodes, TMemoryTreeNode* parent, std::string text, TTVNodeItem* data)
    : Parent(parent), FNodes(nodes), FText(std::move(text)), FData(data) {}

TMemoryTreeNode::~TMemoryTreeNode() {
  DeleteChildren();
  if (FData) FData->NodeDestroyed(this);
}

TTreeNodesBinding& TMemoryTreeNode::Nodes() { return FNodes; }

void TMemoryTreeNode::Collapse(bool) {
  if (FailCollapse) throw std::runtime_error("collapse failed");
  Expanded = false;
}

void TMemoryTreeNode::DeleteChildren() {
  if (FailDeleteChildren) throw std::runtime_error("delete children failed");
  auto children = std::move(Children);
  children.clear();
}

void TMemoryTreeNode::Delete() { FNodes.Remove(this); }

TMemoryTreeNodes::~TMemoryTreeNodes() {
  auto nodes = std::move(TopLevel);
  nodes.clear();
}

TTreeNodeBinding* TMemoryTreeNodes::AddChild(TTreeNodeBinding* parent, std::string_view text, TTVNodeItem* data) {
  auto* parentNode = static_cast<TMemoryTreeNode*>(parent);
  auto& list = parentNode ? parentNode->Children : TopLevel;
  list.push_back(std::make_unique<TMemoryTreeNode>(*this, parentNode, std::string(text), data));
  return list.back().get();
}

void TMemoryTreeNodes::Remove(TMemoryTreeNode* node) {
  auto& list = node->Parent ? node->Parent->Children : TopLevel;
  auto it = std::find_if(list.begin(), list.end(), [node](const auto& p) { return p.get() == node; });
  if (it == list.end()) return;
  std::unique_ptr<TMemoryTreeNode> taken = std::move(*it);
  list.erase(it);
}

namespace {
int CountBelow(const std::vector<std::unique_ptr<TMemoryTreeNode>>& list) {
  int count = 0;
  for (const auto& node : list) count += 1 + CountBelow(node->Children);
  return count;
}
}  // namespace

int TMemoryTreeNodes::Count() const { return CountBelow(TopLevel); }
