#pragma once
// Tree items: the common life of every document object (the geo set, its
// managers, groups and their maps, themes, models, terrains, views and data
// sets). Copies of an item share one state (reference and open counts, the
// new/modified/clean/deleted state and a few flags); items persist as blocks
// (a 32-bit byte count, then a record that begins with the class name); they
// show in a tree view through TTreeNodeBinding and offer the commands of the
// item menu.
//
// Items are made in two steps, because the second one runs overridden
// operations that a C++ constructor cannot reach: NewItem<T>(owner, stream),
// or the class descriptor's CreateItem/CreateForOwner, builds the object and
// then gives it its state (and reads it from the stream when one is given).
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>

#include "core/ClassDescriptor.h"
#include "core/Exceptions.h"

class TStream;
class TItemMenu;
class TTreeNodeBinding;
class TTreeNodesBinding;
class TTVNodeItem;
class TTVRootItem;
class TSaveTransaction;
class TdgtGeoSetItem;

// A stored block that names another class than the item reading it.
ZEV_DECLARE_EXCEPTION(EInvalidCast, EDPSClassTypeMismatch);

// The shared state of an item.
enum TItemState : uint8_t { isClean = 0, isModified = 1, isNew = 2, isDeleted = 3 };

// Class-level facts of tree items: they are created fully, through the class.
class TTreeItemClass : public TClassDescriptor {
public:
  using TClassDescriptor::TClassDescriptor;
  // A new item of this class owned by `owner`, read from `stream` when one
  // is given. Raises for an abstract class.
  virtual std::unique_ptr<TTVNodeItem> CreateItem(TObject* owner, TStream* stream) const;
};

template <class T>
std::unique_ptr<T> NewItem(TObject* owner, TStream* stream = nullptr);

template <class T>
class TTreeItemClassOf final : public TClassOf<T, TTreeItemClass> {
public:
  using TClassOf<T, TTreeItemClass>::TClassOf;
  std::unique_ptr<TObject> CreateForOwner(TObject* owner) const override { return CreateItem(owner, nullptr); }
  std::unique_ptr<TTVNodeItem> CreateItem(TObject* owner, TStream* stream) const override {
    if constexpr (!std::is_abstract_v<T> && std::is_constructible_v<T, TObject*>)
      return NewItem<T>(owner, stream);
    else
      return TTreeItemClass::CreateItem(owner, stream);
  }
};

// In a tree item's source file, in place of ZEV_DEFINE_PLAIN_CLASS.
#define ZEV_DEFINE_TREE_ITEM(Name, Parent) ZEV_DEFINE_CLASS(Name, Parent, TTreeItemClass, TTreeItemClassOf<Name>)

// What the organizer hands to a drop target when an item is dragged out.
class TDragDropItem {
public:
  TDragDropItem(TTVNodeItem* item, TObject* control) : Item(item), Control(control) {}
  TTVNodeItem* const Item;
  TObject* const Control;  // the control the drag started from
};

class TTVNodeItem : public TObject {
  ZEV_CLASS(TTreeItemClass)
  template <class T>
  friend std::unique_ptr<T> NewItem(TObject* owner, TStream* stream);

public:
  explicit TTVNodeItem(TObject* owner);
  ~TTVNodeItem() override;
  TTVNodeItem(const TTVNodeItem&) = delete;
  TTVNodeItem& operator=(const TTVNodeItem&) = delete;

  // State. Without state cells the readers answer new, flags set, counts 0.
  virtual bool NeedsSave() const;
  virtual bool GetFlag2() const;
  virtual bool IsDeleted() const;
  virtual bool IsNew() const;
  virtual bool IsClean() const;
  virtual std::string GetCaption() const;
  virtual std::string GetNodeText() const;
  virtual bool IsOpen() const;
  // The document root above this item, or null.
  virtual TTVRootItem* GetRoot();
  virtual TObject* GetOwner() const;
  virtual bool IsValid() const;
  virtual TItemState GetState() const;
  virtual int GetStateIndex() const;
  virtual TTreeNodesBinding* GetTreeNodes() const;
  virtual bool GetChecked() const;
  virtual void SetFlag1(bool value);
  virtual void SetFlag2(bool value);
  virtual void SetNodeText(std::string_view text);
  // A new item leaves "new" only for clean; deleted and invalid are final.
  virtual void SetState(TItemState state);
  virtual void SetValid(bool value);
  virtual void BindNode(TTreeNodeBinding* node);
  virtual void SetActive(bool value);
  virtual void SetChecked(bool value);
  virtual int GetImageIndex() const;
  [[noreturn]] virtual void AssignError(const TObject* source) const;
  virtual bool IsActive() const;
  virtual int32_t GetOpenCount() const;
  virtual int32_t GetRefCount() const;
  virtual void SetOpenCount(int32_t count);
  virtual void SetRefCount(int32_t count);
  // Deletes the bound node's children; answers whether a node is bound.
  // Containers then add their children that are not deleted.
  virtual bool RefreshChildren();
  // Dest shares this item's state; overrides then copy their own fields.
  virtual void AssignTo(TTVNodeItem& dest) const;
  virtual void Unbind();
  virtual void ResetState();
  virtual void DetachState();
  virtual void AllocState();
  virtual void FreeState();
  // The record: the class name in long form, then the fields of each class
  // level. Reading raises EInvalidCast for another class's block.
  virtual void ReadFromStream(TStream& stream);
  virtual void WriteToStream(TStream& stream);
  virtual void DoNotify(int32_t /*value*/) {}
  virtual void DoNotify2(int32_t /*value*/) {}
  virtual void ReadData(TStream& /*stream*/) {}
  virtual void WriteData(TStream& /*stream*/) {}
  virtual void DoChanged() {}
  virtual void DoReset() {}
  // Rebuilds derived data.
  virtual void DoValidate() {}
  // Load and drop contents when the first copy opens and the last closes.
  virtual void DoOpen();
  virtual void DoClose() {}
  virtual void AddRef();
  virtual void Release();
  virtual void ReleaseAll();
  virtual void DeleteChildNodes();
  virtual void AssignFromSame(const TTVNodeItem& /*source*/, int32_t /*mode*/) {}
  // Runs the item menu command with this tag (TItemCommandTag).
  virtual void MenuClick(int32_t tag);
  // The block: a 32-bit byte count and the record. Null streams are ignored.
  virtual void LoadFromStream(TStream* stream);
  virtual void SaveToStream(TStream* stream);
  // Shares the state of `source`, which must be of this item's class or a
  // class derived from it; assigning an item to itself changes nothing.
  virtual void Assign(const TObject* source);
  // Copies the contents of `source` (of this class or a derived one) without
  // sharing its state: AssignFromSame, always in mode 0.
  virtual void AssignWith(const TObject* source, int32_t mode);
  // Fresh state cells: the item becomes new.
  virtual void Reset();
  virtual void UnbindNode();
  // The item was edited: it turns modified (unless new, deleted or invalid)
  // and active, and the active root hears of it. Inside an update bracket
  // nothing happens until the outermost EndUpdate.
  virtual void Changed();
  virtual void Reload();
  virtual bool LoadFromFile(const std::filesystem::path& fileName);
  // False, and no file, for a blank name.
  virtual bool SaveToFile(const std::filesystem::path& fileName);
  virtual void Notify(int32_t value);
  virtual void Notify2(int32_t value);
  virtual void Validate();
  virtual void RefreshNode();
  virtual void Open();
  virtual void Close();
  virtual void CloseAll();
  virtual void Delete();
  virtual void Commit();
  // Gives every command but the separator to this item; overrides then show
  // the commands they support.
  virtual void BindMenu(TItemMenu& menu);
  // Menu commands.
  virtual void EditParams() {}
  virtual void Maintain(bool /*readOnly*/, int32_t /*mode*/) {}
  virtual void DoDelete() {}
  virtual void DoShow() {}
  virtual void DoImport() {}
  virtual void DoExport() {}
  virtual std::unique_ptr<TDragDropItem> CreateDragItem(TObject* control);

  // Binds a node under `parentNode` (or at the top of `nodes`) unless one is
  // bound already, then refreshes it; answers the node.
  TTreeNodeBinding* AddToTree(TTreeNodesBinding* nodes, TTreeNodeBinding* parentNode);
  TTreeNodeBinding* Node() const { return FNode; }
  // Called by the tree when `node` goes away.
  void NodeDestroyed(const TTreeNodeBinding* node);
  void BeginUpdate() { ++FUpdateCount; }
  void EndUpdate();
  bool IsUpdating() const { return FUpdateCount > 0; }
  // A new item of this item's class, owned by `newOwner`, sharing this
  // item's state.
  std::unique_ptr<TTVNodeItem> Clone(TObject* newOwner) const;

protected:
  // Classes that override a hook which destruction runs (UnbindNode,
  // DeleteChildNodes, Unbind, DoClose, ResetState, FreeState, DetachState)
  // call this first in their destructor, while their overrides still apply.
  void BeforeDestruction();

  // The second construction step: state cells, then the stored block.
  // Classes whose constructors take more than the owner call it from their
  // own factory.
  void Create(TStream* stream);

private:
  void StoreState(TItemState state);

  struct TStateCells {
    int32_t RefCount = 0;
    int32_t OpenCount = 0;
    TItemState State = isNew;
    bool Flag1 = false;
    bool Flag2 = true;
    bool Valid = true;
    bool Active = false;
  };

  int32_t FUpdateCount = 0;
  TObject* FOwner;
  TTreeNodeBinding* FNode = nullptr;
  int32_t FOwnOpenCount = 0;
  int32_t FOwnRefCount = 0;
  // Shared by every copy; its RefCount says how many AddRefs hold it.
  std::shared_ptr<TStateCells> FCells;
  bool FChecked = true;
};

template <class T>
std::unique_ptr<T> NewItem(TObject* owner, TStream* stream) {
  static_assert(std::is_base_of_v<TTVNodeItem, T>);
  auto item = std::make_unique<T>(owner);
  static_cast<TTVNodeItem&>(*item).Create(stream);
  return item;
}

class TTVItem : public TTVNodeItem {
  ZEV_CLASS(TTreeItemClass)
public:
  using TTVNodeItem::TTVNodeItem;
};

// An item whose check mark also depends on its owner's.
class TTVNItem : public TTVItem {
  ZEV_CLASS(TTreeItemClass)
public:
  using TTVItem::TTVItem;
  bool GetChecked() const override;
};

// The root of a document; the geo set implements it.
class TTVRootItem : public TTVNItem {
  ZEV_CLASS(TTreeItemClass)
public:
  using TTVNItem::TTVNItem;
  // The folder of the document file; data folders are made below it.
  virtual std::filesystem::path GetBaseFolder() const = 0;
  virtual void Relocate(const std::filesystem::path& folder) = 0;
  // Tells every manager (DoBroadcastChange), then the map controls.
  virtual void BroadcastChange(int32_t value) = 0;
  // Window messages of the document, sent with the root as sender.
  virtual void NotifyMapControls(uint32_t message, TObject* item, int32_t value) = 0;
  virtual void NotifyOwner(uint32_t message, TObject* item, int32_t value) = 0;
  // The document's state changed (Changed of any of its items).
  virtual void StateChanged() = 0;
  virtual bool ContainsMap(const TTVNodeItem& map) const = 0;
  // The save under way, through which items write their files; null
  // outside a save.
  virtual TSaveTransaction* SaveUnderWay() const { return nullptr; }
};

// Where an item of `root`'s document writes a file meant for `target`: into
// the save under way (TSaveTransaction::WritePath), else in place.
std::filesystem::path WritePathFor(const TTVRootItem* root, const std::filesystem::path& target);

// Merge modes between documents.
enum TMergeMode : int32_t { mmReplace = 0, mmAddMissing = 1, mmUpdateExisting = 2, mmAddAndUpdate = 3, mmRemove = 4 };

// Base of the document's managers, one per geo item kind.
class TdgtGeoSetItem : public TTVNItem {
  ZEV_CLASS(TTreeItemClass)
public:
  using TTVNItem::TTVNItem;
  std::string GetCaption() const override;
  bool GetChecked() const override;
  int GetImageIndex() const override { return 1; }
  void ReadFromStream(TStream& stream) override;
  void WriteToStream(TStream& stream) override;

  TTVRootItem* GetRootItem() const;
  // The manager's geo item code; the base has none and raises.
  virtual int32_t GeoItemCode() const;
  // Brings this manager's contents into `target` (TMergeMode).
  virtual void MergeInto(TdgtGeoSetItem& target, int32_t mode) const;
  virtual void MergeFrom(const TObject* source, int32_t mode);
  // A change broadcast by the root.
  virtual void DoBroadcastChange(int32_t /*value*/) {}
  // Creates the manager's data folders below the document's.
  virtual void PrepareFolders() {}
  // Saving is atomic: while the record is written, a commit only adds files
  // to the data folders. The files of items that the commit dropped are
  // removed here, once the new document file has replaced the old one, so a
  // failed save leaves the old document and all its files loadable.
  virtual void RemoveDroppedFiles() {}
  // Save As into another folder: copies the manager's committed files into
  // the same data folders below `baseFolder`, before the record is written
  // there. Raises when a file cannot be copied.
  virtual void CopyFilesTo(const std::filesystem::path& /*baseFolder*/) const {}

  bool ShowInTree() const { return FShowInTree; }
  void SetShowInTree(bool flag);
  const std::string& Caption() const { return FCaption; }
  void SetCaption(std::string_view caption);

private:
  bool FShowInTree = true;
  std::string FCaption;
};
