#pragma once
// What document items need from a tree view: a collection of nodes, each with
// a text, an item as data, image indexes and children. The organizer's tree
// widget implements it; the items never see a widget.
//
// Contract for implementations: whenever a node goes away (deleted on its own,
// with its parent, or with the whole tree), the tree calls NodeDestroyed on
// the node's item, so that no item keeps a node that no longer exists.
#include <string>
#include <string_view>

class TTVNodeItem;
class TTreeNodesBinding;

class TTreeNodeBinding {
public:
  virtual TTreeNodesBinding& Nodes() = 0;
  virtual std::string Text() const = 0;
  virtual void SetText(std::string_view text) = 0;
  virtual TTVNodeItem* Data() const = 0;
  virtual void SetData(TTVNodeItem* item) = 0;
  virtual void SetImageIndex(int index) = 0;
  virtual void SetSelectedIndex(int index) = 0;
  // The check image: 1 unchecked, 2 checked.
  virtual void SetStateIndex(int index) = 0;
  virtual void Collapse(bool recurse) = 0;
  virtual void Expand(bool recurse) = 0;
  virtual void DeleteChildren() = 0;
  // Removes the node with its subtree; the node is gone afterwards.
  virtual void Delete() = 0;

protected:
  ~TTreeNodeBinding() = default;
};

class TTreeNodesBinding {
public:
  // A new last child of `parent`, or a new last top-level node when parent is
  // null.
  virtual TTreeNodeBinding* AddChild(TTreeNodeBinding* parent, std::string_view text, TTVNodeItem* data) = 0;
  // Brackets a batch of changes that the view shows at once.
  virtual void BeginUpdate() = 0;
  virtual void EndUpdate() = 0;

protected:
  ~TTreeNodesBinding() = default;
};
