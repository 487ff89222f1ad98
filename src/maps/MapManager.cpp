#include "maps/MapManager.h"

#include <algorithm>

#include "core/AppLog.h"
#include "core/ByteStream.h"
#include "core/Format.h"
#include "core/StringUtils.h"
#include "document/MergeModes.h"
#include "document/zirORIDataBase.h"
#include "maps/GeoMap.h"
#include "maps/MapFolder.h"

namespace fs = std::filesystem;

ZEV_DEFINE_TREE_ITEM(TdgtMapManager, TdgtGeoSetItem)

namespace {

constexpr const char* ManagerFolderName = "gis";

void CreateFolder(const fs::path& folder) {
  std::error_code ec;
  fs::create_directories(folder, ec);
  if (ec) throw EInOutError(Format("Cannot create the map folder %s: %s", {folder.string(), ec.message()}));
}

}  // namespace

TdgtMapManager::TdgtMapManager(TObject* owner) : TdgtGeoSetItem(owner) {
  for (int i = 0; i < TzirORIDataBase::MapCount(); ++i)
    FGroups.push_back(TdgtMaps::CreateGroup(this, TzirORIDataBase::MapKind(i)));
}

TdgtMapManager::~TdgtMapManager() { BeforeDestruction(); }

TdgtMaps& TdgtMapManager::Group(int index) const {
  if (index < 0 || index >= GroupCount()) throw EListError(Format("List index out of bounds (%d)", {index}));
  return *FGroups[static_cast<size_t>(index)];
}

TdgtMaps* TdgtMapManager::GroupOfKind(int32_t kind) const {
  for (const auto& group : FGroups)
    if (group->MapKind() == kind) return group.get();
  return nullptr;
}

fs::path TdgtMapManager::Folder() const {
  const TTVRootItem* root = GetRootItem();
  return (root ? root->GetBaseFolder() : fs::path()) / ManagerFolderName;
}

std::string TdgtMapManager::GetCaption() const { return Caption().empty() ? "Geo Maps" : Caption(); }

// --- Map folders ----------------------------------------------------------------

TdgtMapManager::TFolderLoad TdgtMapManager::LoadKindFolders(const fs::path& folder, const std::string& namePrefix) {
  struct TKindFolder {
    TdgtMaps* Group;
    fs::path IndexFile;
    fs::path ProjectionFile;
  };
  std::vector<TKindFolder> found;
  for (const auto& group : FGroups) {
    const fs::path kindFolder = FirstFolderBeginningWith(folder, namePrefix + group->GetCaption());
    if (kindFolder.empty()) continue;
    const fs::path indexFile = FirstFileBeginningWith(kindFolder, "index");
    if (indexFile.empty()) {
      WriteLog("The map folder " + kindFolder.string() + " holds no index file");
      continue;
    }
    found.push_back({group.get(), indexFile, FirstFileBeginningWith(kindFolder, "projection")});
  }
  // A refused projection file refuses the prefix before any group changes.
  for (const TKindFolder& kind : found) ReadProjectionFile(kind.ProjectionFile, kind.Group->GetCaption());
  TFolderLoad load;
  load.Folders = static_cast<int>(found.size());
  for (const TKindFolder& kind : found) {
    int held = 0;
    load.Added += kind.Group->LoadIndexFile(kind.IndexFile, kind.ProjectionFile, true, false, &held);
    load.HeldAlready += held;
  }
  // A clutter or vector folder's class list names and colours its codes:
  // without it a clutter map has nothing to draw. A load that added no map
  // fails and changes nothing, class lists included.
  if (load.Added > 0)
    for (const TKindFolder& kind : found) kind.Group->ImportTerrainClasses(kind.IndexFile);
  return load;
}

int TdgtMapManager::LoadMapFolder(std::string_view prefix) {
  const fs::path path = PathOfText(prefix);
  TFolderLoad load = LoadKindFolders(path.parent_path(), path.filename().string());
  std::error_code ec;
  if (load.Folders == 0 && !path.filename().empty() && fs::is_directory(path, ec)) load = LoadKindFolders(path, "");
  if (load.Folders == 0)
    throw EDPSFileNotExists(Format("No map folder with an index file was found for the prefix \"%s\"", {prefix}));
  if (load.Added > 0) return load.Folders;
  if (load.HeldAlready > 0)
    throw EDPSIdentifierCollision(
        Format("The map folders for the prefix \"%s\" added no map: every map they name is already loaded", {prefix}));
  // Index files whose lines were all skipped loaded nothing to show.
  throw EDPSFileNotExists(
      Format("The index files of the map folders for the prefix \"%s\" name no map file that exists", {prefix}));
}

void TdgtMapManager::RemoveAllMaps() {
  for (const auto& group : FGroups) group->RemoveAllMaps();
}

void TdgtMapManager::DeleteAllMaps() {
  for (const auto& group : FGroups) group->DeleteAllMaps();
}

// --- Persistence and commit -----------------------------------------------------------

bool TdgtMapManager::NeedsSave() const {
  return TdgtGeoSetItem::NeedsSave() ||
         std::any_of(FGroups.begin(), FGroups.end(), [](const auto& group) { return group->NeedsSave(); });
}

void TdgtMapManager::ReadFromStream(TStream& stream) {
  TdgtGeoSetItem::ReadFromStream(stream);
  TByteReader reader(stream);
  const int32_t count = reader.ReadInt32("map group count");
  if (count < 0) throw EReadError(Format("Invalid map group count (%d)", {count}));
  reader.CheckCount(count, 4, "map groups");
  for (const auto& group : FGroups) group->RemoveAllMaps();
  for (int32_t i = 0; i < count; ++i) {
    if (i < GroupCount())
      FGroups[static_cast<size_t>(i)]->LoadFromStream(&stream);
    else
      reader.Skip(reader.ReadUInt32("map group block size"), "map group block");
  }
}

void TdgtMapManager::WriteToStream(TStream& stream) {
  Commit();
  TdgtGeoSetItem::WriteToStream(stream);
  TByteWriter(stream).WriteInt32(GroupCount());
  for (const auto& group : FGroups) group->SaveToStream(&stream);
}

void TdgtMapManager::Commit() {
  for (const auto& group : FGroups) group->Commit();
  TdgtGeoSetItem::Commit();
}

void TdgtMapManager::PrepareFolders() {
  CreateFolder(Folder());
  for (const auto& group : FGroups) CreateFolder(group->Folder());
}

void TdgtMapManager::RemoveDroppedFiles() {
  for (const auto& group : FGroups) group->RemoveDroppedFiles();
}

void TdgtMapManager::CopyFilesTo(const fs::path& baseFolder) const {
  for (const auto& group : FGroups) group->CopyFilesTo(baseFolder / ManagerFolderName / group->GetCaption());
}

bool TdgtMapManager::RefreshChildren() {
  if (!TdgtGeoSetItem::RefreshChildren()) return false;
  for (const auto& group : FGroups) group->AddToTree(nullptr, Node());
  return true;
}

// --- Merging ----------------------------------------------------------------------

namespace {

void MergeMap(const TdgtMap& map, TdgtMaps& target, int32_t mode) {
  const int found = target.FindFileName(map.FileName());
  TdgtMap* present = found >= 0 ? &target.Map(found) : nullptr;
  switch (MergeStep(mode, present != nullptr)) {
    case TMergeStep::Add:
      // The copy brings the source's file when the target commits.
      target.Map(target.AddMap(map)).SetSourceFromMap(map);
      break;
    case TMergeStep::Update:
      present->AssignMap(&map);
      present->SetSourceFromMap(map);
      break;
    case TMergeStep::Remove:
      present->Delete();
      break;
    case TMergeStep::Skip:
      break;
  }
}

}  // namespace

void TdgtMapManager::MergeInto(TdgtGeoSetItem& target, int32_t mode) const {
  auto* manager = dynamic_cast<TdgtMapManager*>(&target);
  if (!manager) AssignError(&target);
  for (const auto& group : FGroups) {
    TdgtMaps* targetGroup = manager->GroupOfKind(group->MapKind());
    if (!targetGroup) continue;
    for (int i = 0; i < group->Count(); ++i) {
      const TdgtMap& map = group->Map(i);
      if (!map.IsDeleted())
        MergeItem(group->GetCaption() + " " + map.FileName(), [&] { MergeMap(map, *targetGroup, mode); });
    }
  }
}

void TdgtMapManager::MergeFrom(const TObject* source, int32_t mode) {
  if (source == this) return;
  const auto* manager = dynamic_cast<const TdgtMapManager*>(source);
  if (!manager) AssignError(source);
  if (mode == mmReplace) DeleteAllMaps();
  manager->MergeInto(*this, mode);
}

// --- The geo set's catalog ------------------------------------------------------------

bool TdgtMapManager::HoldsMap(const TTVNodeItem& item) const {
  const auto* map = dynamic_cast<const TdgtMap*>(&item);
  const TdgtMaps* group = map ? GroupOfKind(map->MapKind()) : nullptr;
  if (!group) return false;
  for (int i = 0; i < group->Count(); ++i)
    if (&group->Map(i) == map) return !map->IsDeleted();
  return false;
}

TTVNodeItem* TdgtMapManager::FindMapByFile(const fs::path& fileName) const {
  const auto key = [](const fs::path& file) {
    std::error_code ec;
    return fs::absolute(file, ec).replace_extension().lexically_normal().string();
  };
  const std::string wanted = key(fileName);
  for (const auto& group : FGroups)
    for (int i = 0; i < group->Count(); ++i) {
      TdgtMap& map = group->Map(i);
      if (map.IsDeleted() || map.FileName().empty()) continue;
      // A newly imported map still has its file where the importer wrote it.
      if (SameText(key(map.FullFileName()), wanted) || SameText(key(map.FileToOpen()), wanted)) return &map;
    }
  return nullptr;
}

void TdgtMapManager::RemoveMap(TTVNodeItem& item) {
  if (HoldsMap(item)) item.Delete();
}
