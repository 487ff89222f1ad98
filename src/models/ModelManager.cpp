/*
 * Owns one TdgtModels per registered model-list code, made at construction in registry order.
 * Commit, NeedsSave and RefreshChildren are passed to every group. ShowModels links each group to
 * its layer in a layer manager. Streams carry the group count and then each group's block, and the
 * blocks are read only when the count matches.
 */
#include "models/ModelManager.h"

#include <algorithm>

#include "core/AppLog.h"
#include "core/ByteStream.h"
#include "core/Format.h"
#include "display/LayerNodeUnit.h"
#include "document/zirORIDataBase.h"
#include "models/ModelsLayer.h"

namespace fs = std::filesystem;

ZEV_DEFINE_TREE_ITEM(TdgtModelManager, TdgtGeoSetItem)

void RegisterModelManager() {
  TzirORIDataBase::RegisterGeoItem(TdgtModelManager::Code, TdgtModelManager::StaticClass());
  RegisterLayerIfFree<TdgtModelsLyr>();
}

TdgtModelManager::TdgtModelManager(TObject* owner) : TdgtGeoSetItem(owner) {
  // CreateGroup raises for a code whose reader cannot be made, and that raise leaves this
  // constructor.
  for (int i = 0; i < TzirORIDataBase::ModelsIOCount(); ++i)
    FGroups.push_back(TdgtModels::CreateGroup(this, TzirORIDataBase::ModelsIOCode(i)));
}

TdgtModelManager::~TdgtModelManager() { BeforeDestruction(); }

TdgtModels& TdgtModelManager::Group(int index) const {
  if (index < 0 || index >= GroupCount()) throw EListError(Format("List index out of bounds (%d)", {index}));
  return *FGroups[static_cast<size_t>(index)];
}

TdgtModels* TdgtModelManager::FindGroup(int32_t code) const {
  for (const auto& group : FGroups)
    if (group->Code() == code) return group.get();
  return nullptr;
}

fs::path TdgtModelManager::Folder() const {
  const TTVRootItem* root = GetRootItem();
  // Without a root item the result is the relative path "Models".
  return (root ? root->GetBaseFolder() : fs::path()) / "Models";
}

// An empty caption shows as "Geo Models".
std::string TdgtModelManager::GetCaption() const { return Caption().empty() ? "Geo Models" : Caption(); }

void TdgtModelManager::ShowModels(TdgtLayerManagerNode& layers) const {
  // The guard brackets every layer change in one update of the layer manager.
  TNodeUpdateGuard bracket(layers);
  for (const auto& group : FGroups) {
    auto* layer = dynamic_cast<TdgtModelsLyr*>(&layers.ModelsLayerOf(group->Code()));
    // Layers that are not models layers are skipped.
    if (!layer) continue;
    // The group is set before models are added, so the layer takes this group's display settings
    // instead of one from its first model.
    layer->SetGroup(group.get());
    for (int i = 0; i < group->Count(); ++i)
      if (!group->Model(i).IsDeleted()) layers.AddModel(group->Model(i));
  }
}

void TdgtModelManager::RemoveAllModels() {
  for (const auto& group : FGroups) group->RemoveModels();
}

bool TdgtModelManager::NeedsSave() const {
  return TdgtGeoSetItem::NeedsSave() ||
         std::any_of(FGroups.begin(), FGroups.end(), [](const auto& group) { return group->NeedsSave(); });
}

void TdgtModelManager::Commit() {
  // Groups commit before the manager's own state.
  for (const auto& group : FGroups) group->Commit();
  TdgtGeoSetItem::Commit();
}

bool TdgtModelManager::RefreshChildren() {
  if (!TdgtGeoSetItem::RefreshChildren()) return false;
  for (const auto& group : FGroups) group->AddToTree(nullptr, Node());
  return true;
}

void TdgtModelManager::PrepareFolders() {
  std::error_code error;
  // An existing folder is no error. A failure raises EInOutError naming the folder and the
  // system's message.
  fs::create_directories(Folder(), error);
  if (error) throw EInOutError(Format("Cannot create the models folder %s: %s", {Folder().string(), error.message()}));
}

// --- Persistence ------------------------------------------------------------------

void TdgtModelManager::ReadFromStream(TStream& stream) {
  TdgtGeoSetItem::ReadFromStream(stream);
  const int32_t count = TByteReader(stream).ReadInt32("model group count");
  // Groups are stored in registry order; another count means other readers,
  // and the fresh groups stay. The block's rest is skipped by the caller.
  if (count != GroupCount()) {
    WriteLog(Format("The stored %d model groups do not match the %d registered model lists and were skipped",
                    {count, GroupCount()}));
    return;
  }
  // Groups read in the same order WriteToStream wrote them.
  for (const auto& group : FGroups) group->LoadFromStream(&stream);
}

void TdgtModelManager::WriteToStream(TStream& stream) {
  TdgtGeoSetItem::WriteToStream(stream);
  TByteWriter(stream).WriteInt32(GroupCount());
  for (const auto& group : FGroups) group->SaveToStream(&stream);
}
