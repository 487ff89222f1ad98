#include "document/GeoNodeItems.h"

#include <limits>

#include "core/AppLog.h"
#include "core/AtomicFile.h"
#include "core/ByteStream.h"
#include "core/Format.h"
#include "core/Stream.h"
#include "core/StringUtils.h"
#include "document/ItemMenu.h"
#include "document/SaveTransaction.h"
#include "document/TreeNodeBinding.h"

std::unique_ptr<TTVNodeItem> TTreeItemClass::CreateItem(TObject*, TStream*) const {
  throw EDPSType("Cannot create an instance of the abstract class " + ClassName());
}

ZEV_DEFINE_TREE_ITEM(TTVNodeItem, TObject)
ZEV_DEFINE_TREE_ITEM(TTVItem, TTVNodeItem)
ZEV_DEFINE_TREE_ITEM(TTVNItem, TTVItem)
ZEV_DEFINE_TREE_ITEM(TTVRootItem, TTVNItem)
ZEV_DEFINE_TREE_ITEM(TdgtGeoSetItem, TTVNItem)

// --- Construction -----------------------------------------------------------

TTVNodeItem::TTVNodeItem(TObject* owner) : FOwner(owner) {}

void TTVNodeItem::Create(TStream* stream) {
  AddRef();
  if (stream) LoadFromStream(stream);
}

TTVNodeItem::~TTVNodeItem() { BeforeDestruction(); }

void TTVNodeItem::BeforeDestruction() {
  UnbindNode();
  ReleaseAll();
}

std::unique_ptr<TTVNodeItem> TTVNodeItem::Clone(TObject* newOwner) const {
  const auto* itemClass = dynamic_cast<const TTreeItemClass*>(&ClassType());
  if (!itemClass) throw EDPSType(ClassName() + " is not described as a tree item class");
  std::unique_ptr<TTVNodeItem> copy = itemClass->CreateItem(newOwner, nullptr);
  copy->Assign(this);
  return copy;
}

// --- State ------------------------------------------------------------------

bool TTVNodeItem::NeedsSave() const { return IsActive() && GetState() != isClean; }
bool TTVNodeItem::GetFlag2() const { return FCells ? FCells->Flag2 : true; }
bool TTVNodeItem::IsDeleted() const { return GetState() == isDeleted; }
bool TTVNodeItem::IsNew() const { return GetState() == isNew; }
bool TTVNodeItem::IsClean() const { return GetState() == isClean; }
std::string TTVNodeItem::GetCaption() const { return "Unknown"; }
bool TTVNodeItem::IsOpen() const { return GetOpenCount() > 0; }
TObject* TTVNodeItem::GetOwner() const { return FOwner; }
bool TTVNodeItem::IsValid() const { return FCells ? FCells->Valid : true; }
TItemState TTVNodeItem::GetState() const { return FCells ? FCells->State : isNew; }
int TTVNodeItem::GetStateIndex() const { return FChecked ? 2 : 1; }
bool TTVNodeItem::GetChecked() const { return FChecked; }
int TTVNodeItem::GetImageIndex() const { return 0; }
bool TTVNodeItem::IsActive() const { return FCells ? FCells->Active : true; }
int32_t TTVNodeItem::GetOpenCount() const { return FCells ? FCells->OpenCount : 0; }
int32_t TTVNodeItem::GetRefCount() const { return FCells ? FCells->RefCount : 0; }

TTVRootItem* TTVNodeItem::GetRoot() {
  // Decided by the class the item's own class derives from; deeper classes
  // override this.
  const TClassDescriptor* parent = ClassType().ClassParent();
  if (parent == &TTVRootItem::StaticClass()) return dynamic_cast<TTVRootItem*>(this);
  if (parent == &TdgtGeoSetItem::StaticClass()) return dynamic_cast<TTVRootItem*>(GetOwner());
  if (parent == &TTVNItem::StaticClass()) {
    auto* owner = dynamic_cast<TTVNodeItem*>(GetOwner());
    return owner ? owner->GetRoot() : nullptr;
  }
  return nullptr;
}

void TTVNodeItem::SetFlag1(bool value) {
  if (FCells) FCells->Flag1 = value;
}

void TTVNodeItem::SetFlag2(bool value) {
  if (FCells) FCells->Flag2 = value;
}

void TTVNodeItem::SetState(TItemState state) {
  if (!FCells) return;
  switch (FCells->State) {
    case isNew:
      if (state == isClean) FCells->State = state;
      break;
    case isDeleted:
      break;
    default:
      FCells->State = state;
  }
}

void TTVNodeItem::StoreState(TItemState state) {
  if (FCells) FCells->State = state;
}

void TTVNodeItem::SetValid(bool value) {
  if (FCells) FCells->Valid = value;
}

void TTVNodeItem::SetActive(bool value) {
  if (FCells) FCells->Active = value;
}

void TTVNodeItem::Validate() {
  if (IsValid()) return;
  DoValidate();
  SetValid(true);
}

void TTVNodeItem::Changed() {
  if (IsUpdating()) return;
  SetValid(false);
  SetState(isModified);
  DoChanged();
  SetActive(true);
  if (TTVRootItem* root = GetRoot(); root && root->IsActive()) root->StateChanged();
}

void TTVNodeItem::EndUpdate() {
  // An unbalanced EndUpdate must not leave the count below zero, where it
  // would silence the next bracket's Changed.
  if (FUpdateCount > 0) --FUpdateCount;
  Changed();
}

void TTVNodeItem::Delete() {
  // Set directly: a new item can be deleted too.
  StoreState(isDeleted);
  UnbindNode();
  if (auto* owner = dynamic_cast<TTVNodeItem*>(GetOwner())) owner->Changed();
  SetActive(false);
}

void TTVNodeItem::Commit() {
  if (IsDeleted()) return;
  SetState(isClean);
  SetActive(true);
}

void TTVNodeItem::Notify(int32_t value) { DoNotify(value); }
void TTVNodeItem::Notify2(int32_t value) { DoNotify2(value); }

void TTVNodeItem::Reload() {
  Reset();
  DoReset();
  SetFlag2(true);
  Changed();
}

// --- Shared cells and counts ----------------------------------------------

void TTVNodeItem::AllocState() { FCells = std::make_shared<TStateCells>(); }
void TTVNodeItem::FreeState() { FCells.reset(); }
void TTVNodeItem::DetachState() { FCells.reset(); }

void TTVNodeItem::ResetState() {
  if (!FCells) return;
  FCells->State = isNew;
  FCells->Flag1 = false;
  FCells->Flag2 = true;
  FCells->Valid = false;
  FCells->Active = false;
}

void TTVNodeItem::SetRefCount(int32_t count) {
  const int32_t current = GetRefCount();
  if (count < 0 || count == current) return;
  if (current == 0) {
    DetachState();
    AllocState();
    Unbind();
    ResetState();
  }
  FCells->RefCount = count;
  if (count == 0) {
    Unbind();
    ResetState();
    FreeState();
    DetachState();
  }
}

void TTVNodeItem::SetOpenCount(int32_t count) {
  if (!FCells || count < 0 || count == FCells->OpenCount) return;
  if (FCells->OpenCount == 0) DoOpen();
  FCells->OpenCount = count;
  if (count == 0) DoClose();
}

void TTVNodeItem::AddRef() {
  SetRefCount(GetRefCount() + 1);
  ++FOwnRefCount;
}

void TTVNodeItem::Release() {
  // Only this instance's own references are given back: the shared count of
  // the other copies is not this instance's to lower.
  if (FOwnRefCount <= 0) return;
  --FOwnRefCount;
  if (FOwnRefCount == 0) CloseAll();
  SetRefCount(GetRefCount() - 1);
  if (FOwnRefCount == 0) DetachState();
}

void TTVNodeItem::ReleaseAll() {
  while (FOwnRefCount > 0) Release();
}

void TTVNodeItem::Open() {
  SetOpenCount(GetOpenCount() + 1);
  ++FOwnOpenCount;
}

void TTVNodeItem::Close() {
  if (FOwnOpenCount <= 0) return;
  SetOpenCount(GetOpenCount() - 1);
  --FOwnOpenCount;
}

void TTVNodeItem::CloseAll() {
  SetOpenCount(GetOpenCount() - FOwnOpenCount);
  FOwnOpenCount = 0;
}

void TTVNodeItem::DoOpen() { DoClose(); }

void TTVNodeItem::Reset() {
  try {
    ReleaseAll();
    AddRef();
  } catch (const std::exception&) {
    DoReset();
  }
}

// --- Assignment ---------------------------------------------------------------

void TTVNodeItem::AssignError(const TObject* source) const {
  throw EConvertError(
      Format("Cannot assign a %s to a %s", {source ? source->ClassName() : std::string(), ClassName()}));
}

void TTVNodeItem::AssignTo(TTVNodeItem& dest) const {
  dest.FCells = FCells;
  dest.FOwnRefCount = 0;
  dest.FOwnOpenCount = 0;
}

void TTVNodeItem::Assign(const TObject* source) {
  // Releasing first would free the very state that is to be copied.
  if (source == this) return;
  const auto* item = dynamic_cast<const TTVNodeItem*>(source);
  // Checked before anything is released, so that a refused source leaves
  // this item as it was.
  if (!item || !item->InheritsFrom(ClassType())) AssignError(source);
  ReleaseAll();
  item->AssignTo(*this);
  AddRef();
}

void TTVNodeItem::AssignWith(const TObject* source, int32_t /*mode*/) {
  const auto* item = dynamic_cast<const TTVNodeItem*>(source);
  if (!item || !item->InheritsFrom(ClassType())) AssignError(source);
  AssignFromSame(*item, 0);
}

// --- Persistence --------------------------------------------------------------

void TTVNodeItem::ReadFromStream(TStream& stream) {
  TByteReader reader(stream);
  const std::string stored = reader.ReadLongString("class name");
  if (!ClassType().ClassNameIs(Trim(stored))) throw EInvalidCast("SInvalidCast");
  ReadData(stream);
}

void TTVNodeItem::WriteToStream(TStream& stream) {
  TByteWriter(stream).WriteLongString(ClassName());
  WriteData(stream);
}

void TTVNodeItem::LoadFromStream(TStream* stream) {
  if (!stream) return;
  Reset();
  TByteReader reader(*stream);
  const uint32_t size = reader.ReadUInt32("item block size");
  // The whole block is taken first, so the stream stands after it whatever
  // the record holds.
  TMemoryStream block(reader.ReadBytes(size, "item block"));
  try {
    ReadFromStream(block);
  } catch (const EInvalidCast&) {
    // A block of another class is skipped, so that one foreign block does not
    // stop a whole document from opening; the item keeps its defaults.
    WriteLog(Format("A stored block of another class was skipped; the %s keeps its defaults", {ClassName()}));
  }
  StoreState(isClean);
  Validate();
  SetActive(true);
}

void TTVNodeItem::SaveToStream(TStream* stream) {
  Validate();
  if (!stream || IsDeleted()) return;
  TMemoryStream block;
  WriteToStream(block);
  if (block.Size() > std::numeric_limits<uint32_t>::max())
    throw EDPSOutOfRange(Format("The record of the %s is too large to be saved", {ClassName()}));
  TByteWriter writer(*stream);
  writer.WriteUInt32(static_cast<uint32_t>(block.Size()));
  writer.WriteBytes(block.Bytes());
  SetActive(true);
  StoreState(isClean);
}

bool TTVNodeItem::LoadFromFile(const std::filesystem::path& fileName) {
  std::error_code error;
  if (!std::filesystem::is_regular_file(fileName, error))
    throw EDPSFileNotExists(Format("The %s file \n\r'%s' is not exists.", {ClassName(), fileName.string()}));
  TFileStream file(fileName, TFileMode::OpenRead);
  LoadFromStream(&file);
  return true;
}

bool TTVNodeItem::SaveToFile(const std::filesystem::path& fileName) {
  if (IsBlank(fileName.string())) return false;
  // The record replaces the old file only once complete: a record that fails
  // to write leaves the old file as it was, and the item as unsaved as it was.
  const TItemState state = GetState();
  const bool active = IsActive();
  try {
    TMemoryStream contents;
    SaveToStream(&contents);
    ReplaceFile(fileName, std::string_view(reinterpret_cast<const char*>(contents.Bytes().data()),
                                           static_cast<size_t>(contents.Size())));
  } catch (...) {
    StoreState(state);
    SetActive(active);
    throw;
  }
  return true;
}

std::filesystem::path WritePathFor(const TTVRootItem* root, const std::filesystem::path& target) {
  TSaveTransaction* save = root ? root->SaveUnderWay() : nullptr;
  return save ? save->WritePath(target) : target;
}

// --- Tree binding -------------------------------------------------------------

std::string TTVNodeItem::GetNodeText() const { return FNode ? FNode->Text() : std::string(); }

TTreeNodesBinding* TTVNodeItem::GetTreeNodes() const { return FNode ? &FNode->Nodes() : nullptr; }

void TTVNodeItem::SetNodeText(std::string_view text) {
  if (FNode) FNode->SetText(text);
}

void TTVNodeItem::SetChecked(bool value) {
  FChecked = value;
  if (FNode) FNode->SetStateIndex(GetStateIndex());
}

void TTVNodeItem::NodeDestroyed(const TTreeNodeBinding* node) {
  if (node && node == FNode) FNode = nullptr;
}

void TTVNodeItem::BindNode(TTreeNodeBinding* node) {
  // Unbinding the node already bound would delete it, and a node leads to
  // one item only: an item it is taken from lets go of it.
  if (node != FNode) {
    UnbindNode();
    if (TTVNodeItem* previous = node ? node->Data() : nullptr; previous && previous != this)
      previous->NodeDestroyed(node);
    FNode = node;
  }
  AddToTree(nullptr, nullptr);
}

TTreeNodeBinding* TTVNodeItem::AddToTree(TTreeNodesBinding* nodes, TTreeNodeBinding* parentNode) {
  if (!FNode) {
    if (TTreeNodesBinding* target = nodes ? nodes : parentNode ? &parentNode->Nodes() : nullptr)
      FNode = target->AddChild(parentNode, GetCaption(), this);
  }
  RefreshNode();
  return FNode;
}

void TTVNodeItem::RefreshNode() {
  if (!FNode) return;
  TTreeNodesBinding& nodes = FNode->Nodes();
  nodes.BeginUpdate();
  try {
    FNode->DeleteChildren();
    FNode->SetData(this);
    FNode->SetText(GetCaption());
    FNode->SetImageIndex(GetImageIndex());
    FNode->SetSelectedIndex(GetImageIndex());
    FNode->SetStateIndex(GetStateIndex());
    RefreshChildren();
  } catch (...) {
    nodes.EndUpdate();
    throw;
  }
  nodes.EndUpdate();
}

bool TTVNodeItem::RefreshChildren() {
  if (!FNode) return false;
  FNode->DeleteChildren();
  return true;
}

void TTVNodeItem::DeleteChildNodes() {
  if (!FNode) return;
  try {
    FNode->DeleteChildren();
  } catch (const std::exception& error) {
    WriteLog("Deleting the child nodes of a " + ClassName() + ": " + error.what());
  }
}

void TTVNodeItem::Unbind() { UnbindNode(); }

void TTVNodeItem::UnbindNode() {
  TTreeNodeBinding* node = FNode;
  if (!node) return;
  try {
    node->Collapse(true);
    WriteLog("     " + node->Text());
    DeleteChildNodes();
    FNode = nullptr;
    node->Delete();
  } catch (const std::exception&) {
    WriteLog("Error");
    // The node stays in the tree, so it must no longer lead to this item.
    try {
      node->SetData(nullptr);
    } catch (const std::exception&) {
    }
  }
  FNode = nullptr;
}

// --- Menu ---------------------------------------------------------------------

void TTVNodeItem::BindMenu(TItemMenu& menu) {
  for (int32_t tag = 0; tag < TItemMenu::Count; ++tag)
    if (!menu[tag].IsSeparator()) menu[tag].Target = this;
}

void TTVNodeItem::MenuClick(int32_t tag) {
  switch (tag) {
    case ctNew:
      Maintain(false, 0);
      break;
    case ctBrowse:
      Maintain(true, 1);
      break;
    case ctEdit:
      Maintain(false, 2);
      break;
    case ctDelete:
      DoDelete();
      break;
    case ctParams:
      EditParams();
      break;
    case ctShow:
      DoShow();
      break;
    case ctImport:
      DoImport();
      break;
    case ctExport:
      DoExport();
      break;
    default:
      break;
  }
}

std::unique_ptr<TDragDropItem> TTVNodeItem::CreateDragItem(TObject* control) {
  return std::make_unique<TDragDropItem>(this, control);
}

// --- TTVNItem -----------------------------------------------------------------

bool TTVNItem::GetChecked() const {
  // An owner that is not an item (the root's window) has no check mark.
  const auto* owner = dynamic_cast<const TTVItem*>(GetOwner());
  return TTVNodeItem::GetChecked() && (!owner || owner->GetChecked());
}

// --- TdgtGeoSetItem -------------------------------------------------------------

std::string TdgtGeoSetItem::GetCaption() const { return FCaption.empty() ? "Unknown" : FCaption; }

bool TdgtGeoSetItem::GetChecked() const { return TTVNodeItem::GetChecked(); }

void TdgtGeoSetItem::ReadFromStream(TStream& stream) {
  TTVNItem::ReadFromStream(stream);
  TByteReader reader(stream);
  FShowInTree = reader.ReadUInt8("ShowInTree") != 0;
  FCaption = reader.ReadShortString("caption");
}

void TdgtGeoSetItem::WriteToStream(TStream& stream) {
  TTVNItem::WriteToStream(stream);
  TByteWriter writer(stream);
  writer.WriteUInt8(FShowInTree ? 1 : 0);
  writer.WriteShortString(FCaption);
}

TTVRootItem* TdgtGeoSetItem::GetRootItem() const { return dynamic_cast<TTVRootItem*>(GetOwner()); }

int32_t TdgtGeoSetItem::GeoItemCode() const { throw EDPSOutOfRange("TdgtGeoSetItem"); }

void TdgtGeoSetItem::MergeInto(TdgtGeoSetItem& target, int32_t mode) const {
  if (mode != mmRemove) target.Assign(this);
}

void TdgtGeoSetItem::MergeFrom(const TObject* source, int32_t mode) {
  // Merging an item into itself would first reload it, losing its contents.
  if (source == this) return;
  const auto* manager = dynamic_cast<const TdgtGeoSetItem*>(source);
  if (!manager || !manager->InheritsFrom(ClassType())) AssignError(source);
  if (mode == mmReplace) Reload();
  manager->MergeInto(*this, mode);
}

void TdgtGeoSetItem::SetShowInTree(bool flag) {
  if (flag == FShowInTree) return;
  FShowInTree = flag;
  if (!flag)
    UnbindNode();
  else if (TTVRootItem* root = GetRootItem())
    root->RefreshNode();
}

void TdgtGeoSetItem::SetCaption(std::string_view caption) {
  if (caption == FCaption) return;
  FCaption = caption;
  Changed();
}
