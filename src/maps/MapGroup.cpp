#include "maps/MapGroup.h"

#include <algorithm>
#include <set>

#include "core/AppLog.h"
#include "core/AtomicFile.h"
#include "core/ByteStream.h"
#include "core/Format.h"
#include "core/RecycleBin.h"
#include "core/Stream.h"
#include "core/StringUtils.h"
#include "core/UserInterface.h"
#include "document/GeoSetManager.h"
#include "document/GeoSetMessages.h"
#include "document/ItemMenu.h"
#include "document/TerrainManager.h"
#include "document/zirORIDataBase.h"
#include "maps/ElementMaps.h"
#include "maps/GeoMap.h"
#include "maps/GridMaps.h"
#include "maps/IndexFile.h"
#include "maps/MapFolder.h"
#include "maps/MapManager.h"

namespace fs = std::filesystem;

ZEV_DEFINE_TREE_ITEM(TdgtMaps, TTVNItem)

namespace {

constexpr const char* FolderIndexName = "index.txt";

fs::path Normal(const fs::path& path) {
  std::error_code ec;
  return fs::absolute(path, ec).lexically_normal();
}

}  // namespace

TdgtMaps::TdgtMaps(TObject* owner) : TTVNItem(owner) {}

TdgtMaps::~TdgtMaps() { BeforeDestruction(); }

std::unique_ptr<TdgtMaps> TdgtMaps::CreateGroup(TObject* owner, int32_t kind) {
  auto group = NewItem<TdgtMaps>(owner);
  group->SetMapKind(kind);
  return group;
}

TdgtMap& TdgtMaps::Map(int index) const {
  if (index < 0 || index >= Count()) throw EListError(Format("List index out of bounds (%d)", {index}));
  return *FMaps[static_cast<size_t>(index)];
}

TdgtMapManager* TdgtMaps::Manager() const { return dynamic_cast<TdgtMapManager*>(GetOwner()); }

fs::path TdgtMaps::Folder() const {
  const fs::path base = Manager() ? Manager()->Folder() : fs::path("gis");
  return base / GetCaption();
}

std::string TdgtMaps::ColumnTitle() const { return FMapKind >= 1 && FMapKind <= 3 ? "Element Size" : "Feature Name"; }

std::string TdgtMaps::GetCaption() const { return TzirORIDataBase::MapKindName(FMapKind); }

// --- Adding and finding -------------------------------------------------------

void TdgtMaps::CheckCollision(const TdgtMap& map) const {
  if (map.MapKind() != FMapKind)
    throw EDPSType(
        Format("A %s map cannot join the %s maps", {TzirORIDataBase::MapKindName(map.MapKind()), GetCaption()}));
  // Two maps of one file name would share one file in the group folder.
  if (FindMap(map.FileName()) >= 0 || FindFileName(map.FileName()) >= 0)
    throw EDPSIdentifierCollision(Format("The %s Identifier '%s' is already exists.", {"File Name", map.FileName()}));
}

int TdgtMaps::Append(std::unique_ptr<TdgtMap> map) {
  FMaps.push_back(std::move(map));
  Changed();
  return Count() - 1;
}

std::unique_ptr<TdgtMap> TdgtMaps::NewMapLike(const TdgtMap& map) {
  std::unique_ptr<TdgtMap> copy = CreateMap(this, nullptr, map.MapKind());
  copy->CopyFields(map);
  return copy;
}

int TdgtMaps::AppendCopy(const TdgtMap& map) { return Append(NewMapLike(map)); }

int TdgtMaps::AddMap(const TdgtMap& map) {
  CheckCollision(map);
  return AppendCopy(map);
}

int TdgtMaps::AddMap(std::unique_ptr<TdgtMap> map) {
  if (!map) return -1;
  if (map->GetOwner() != this) throw EInvalidArgument("A map joins the group that made it");
  CheckCollision(*map);
  return Append(std::move(map));
}

TdgtMap& TdgtMaps::PutMap(std::unique_ptr<TdgtMap> map) {
  if (!map || map->GetOwner() != this) throw EInvalidArgument("A map joins the group that made it");
  int found = FindMap(map->SourceFile().string());
  if (found < 0) found = FindFileName(map->FileName());
  if (found >= 0) {
    TdgtMap& old = Map(found);
    if (TTVRootItem* root = GetRoot()) root->NotifyMapControls(gmItemRemoved, &old, 0);
    // A pending map has no file in the group folder to recycle.
    if (old.HasPendingSource())
      FMaps.erase(FMaps.begin() + found);
    else
      old.Delete();
  }
  TdgtMap& added = Map(AddMap(std::move(map)));
  RefreshNode();
  return added;
}

int TdgtMaps::FindMap(std::string_view name, bool includeDeleted) const {
  for (int i = 0; i < Count(); ++i) {
    const TdgtMap& map = *FMaps[static_cast<size_t>(i)];
    if ((includeDeleted || !map.IsDeleted()) && SameText(map.SourceFile().string(), name)) return i;
  }
  return -1;
}

int TdgtMaps::FindFileName(std::string_view fileName) const {
  for (int i = 0; i < Count(); ++i) {
    const TdgtMap& map = *FMaps[static_cast<size_t>(i)];
    if (!map.IsDeleted() && SameText(map.FileName(), fileName)) return i;
  }
  return -1;
}

// --- Removing -------------------------------------------------------------------

void TdgtMaps::DeleteAllMaps() {
  BeginUpdate();
  for (const auto& map : FMaps)
    if (!map->IsDeleted()) map->Delete();
  EndUpdate();
}

// The map controls drop the layers of these maps first.
void TdgtMaps::RemoveAllMaps() {
  if (FMaps.empty()) return;
  if (TTVRootItem* root = GetRoot()) root->NotifyMapControls(gmItemRemoved, this, 0);
  FMaps.clear();
  Changed();
  RefreshNode();
}

// --- Commit ---------------------------------------------------------------------

void TdgtMaps::CommitMap(TdgtMap& map) {
  try {
    map.Commit();
  } catch (const std::exception& e) {
    WriteLog("Commit " + GetCaption() + " " + map.FileName() + " failed: " + e.what());
    if (!AskConfirm(Format("%s\r\nRemove the map %s from the geo set?", {std::string(e.what()), map.FileName()})))
      throw;
    // A map whose commit failed still has its source outside: deleting it
    // drops no file of the group folder.
    map.Delete();
    map.Commit();
  }
}

void TdgtMaps::DropDeletedMaps() {
  std::erase_if(FMaps, [](const std::unique_ptr<TdgtMap>& map) { return map->IsDeleted(); });
}

void TdgtMaps::Commit() {
  const fs::path folder = Folder();
  std::error_code ec;
  fs::create_directories(folder, ec);
  if (ec) throw EInOutError(Format("Cannot create the map folder %s: %s", {folder.string(), ec.message()}));
  const bool hadMaps = !FMaps.empty();
  for (const auto& map : FMaps)
    if (map->IsDeleted()) CommitMap(*map);
  for (const auto& map : FMaps)
    if (!map->IsDeleted()) CommitMap(*map);
  DropDeletedMaps();
  if (hadMaps) WriteFolderIndex();
  TTVNItem::Commit();
}

void TdgtMaps::WriteFolderIndex() const {
  const fs::path folder = Folder();
  fs::path file = TFolderNames().ResolveFile(folder, FolderIndexName);
  if (file.empty()) file = folder / FolderIndexName;
  std::string text;
  for (const auto& map : FMaps) {
    if (map->IsDeleted()) continue;
    const std::string line = map->IndexLine();
    std::string problem;
    TIndexLine parsed;
    // A name with blanks would not read back as one token.
    if (ParseIndexLine(line, FMapKind == TdgtBuildvecMap::ClassMapKind(), parsed, problem) !=
            TIndexLineStatus::Parsed ||
        parsed.FileName != map->FileName()) {
      WriteLog(Format("%s: the map %s is left out, its name cannot stand in an index line",
                      {file.string(), map->FileName()}));
      continue;
    }
    text += line + "\r\n";
  }
  ReplaceFile(WritePathFor(DocumentRoot(), file), text);
}

const TTVRootItem* TdgtMaps::DocumentRoot() const { return Manager() ? Manager()->GetRootItem() : nullptr; }

void TdgtMaps::DropFiles(const std::vector<fs::path>& files) {
  FDroppedFiles.insert(FDroppedFiles.end(), files.begin(), files.end());
}

std::set<fs::path> TdgtMaps::FilesInUse() const {
  std::set<fs::path> files;
  for (const auto& map : FMaps) {
    if (map->IsDeleted()) continue;
    const fs::path main = map->FullFileName();
    files.insert(Normal(main));
    for (const TFileCopy& companion : map->CompanionFiles(main)) files.insert(Normal(companion.To));
  }
  return files;
}

void TdgtMaps::RemoveDroppedFiles() {
  if (FDroppedFiles.empty()) return;
  const fs::path folder = Normal(Folder());
  EmptyTrashFolder(folder);
  const std::set<fs::path> inUse = FilesInUse();
  for (const fs::path& file : FDroppedFiles) {
    std::error_code ec;
    const fs::path normal = Normal(file);
    // Files of another folder belong to the document that was saved there.
    if (normal.parent_path() != folder || inUse.count(normal) || !fs::exists(file, ec)) continue;
    if (!RecycleFile(file)) WriteLog("The file " + file.string() + " could not be moved to the recycle bin");
  }
  FDroppedFiles.clear();
}

void TdgtMaps::CopyFilesTo(const fs::path& folder) const {
  std::error_code ec;
  fs::create_directories(folder, ec);
  if (ec) throw EInOutError(Format("Cannot create the map folder %s: %s", {folder.string(), ec.message()}));
  for (const auto& map : FMaps)
    if (!map->IsDeleted() && !map->HasPendingSource() && !map->FileName().empty())
      map->CopyFileTo(WritePathFor(DocumentRoot(), folder / map->FileName()));
}

// --- Tree item -------------------------------------------------------------------

bool TdgtMaps::NeedsSave() const {
  return TTVNItem::NeedsSave() ||
         std::any_of(FMaps.begin(), FMaps.end(), [](const auto& map) { return map->NeedsSave(); });
}

void TdgtMaps::DoValidate() {
  const bool byCellSize = FMapKind >= 1 && FMapKind <= 3;
  const auto cellSize = [](const TdgtMap& map) {
    const auto* grid = dynamic_cast<const TdgtGridMap*>(&map);
    return grid ? grid->CellSize() : 0;
  };
  std::stable_sort(FMaps.begin(), FMaps.end(), [&](const auto& a, const auto& b) {
    if (byCellSize && cellSize(*a) != cellSize(*b)) return cellSize(*a) < cellSize(*b);
    return a->GetCaption() < b->GetCaption();
  });
}

void TdgtMaps::ReadData(TStream& stream) {
  FMaps.clear();
  TByteReader reader(stream);
  const int32_t count = reader.ReadInt32("map count");
  if (count < 0) throw EReadError(Format("Invalid map count (%d)", {count}));
  // Each map takes at least its kind and its block's size.
  reader.CheckCount(count, 8, "maps");
  for (int32_t i = 0; i < count; ++i) {
    const int32_t kind = reader.ReadInt32("map kind");
    if (!dynamic_cast<const TMapItemClass*>(TzirORIDataBase::MapClassByKind(kind))) {
      reader.Skip(reader.ReadUInt32("map block size"), "map block");
      WriteLog(Format("A stored map of the unknown kind %d was skipped", {kind}));
      continue;
    }
    std::unique_ptr<TdgtMap> map;
    try {
      map = CreateMap(this, &stream, kind);
    } catch (const Exception& e) {
      // The block was taken whole, so the next map reads on after it.
      ShowError(Format("A stored %s map was dropped: %s", {TzirORIDataBase::MapKindName(kind), e.Message()}));
      continue;
    }
    if (kind != FMapKind) {
      WriteLog(
          Format("A stored %s map in the %s maps was skipped", {TzirORIDataBase::MapKindName(kind), GetCaption()}));
      continue;
    }
    if (FindFileName(map->FileName()) >= 0) {
      WriteLog(Format("A second stored %s map of the file name %s was skipped", {GetCaption(), map->FileName()}));
      continue;
    }
    std::error_code ec;
    if (!fs::exists(map->FileToOpen(), ec)) {
      ShowError(Format("File %s Not Exists!", {map->FileToOpen().string()}));
      continue;
    }
    FMaps.push_back(std::move(map));
  }
}

void TdgtMaps::WriteData(TStream& stream) {
  TByteWriter writer(stream);
  const auto live = std::count_if(FMaps.begin(), FMaps.end(), [](const auto& map) { return !map->IsDeleted(); });
  writer.WriteInt32(static_cast<int32_t>(live));
  // A deleted map writes nothing, not even its kind.
  for (const auto& map : FMaps) {
    if (map->IsDeleted()) continue;
    writer.WriteInt32(map->MapKind());
    map->SaveToStream(&stream);
  }
}

bool TdgtMaps::RefreshChildren() {
  if (!TTVNItem::RefreshChildren()) return false;
  for (const auto& map : FMaps)
    if (!map->IsDeleted()) map->AddToTree(nullptr, Node());
  return true;
}

void TdgtMaps::BindMenu(TItemMenu& menu) {
  TTVNItem::BindMenu(menu);
  menu.Show({ctNew, ctImport});
  if (std::any_of(FMaps.begin(), FMaps.end(), [](const auto& map) { return !map->IsDeleted(); })) menu.Show({ctDelete});
}

void TdgtMaps::DoDelete() {
  if (TTVRootItem* root = GetRoot()) root->NotifyMapControls(gmItemRemoved, this, 0);
  DeleteAllMaps();
}

void TdgtMaps::DoImport() {
  // The index file is picked; its projection file is the first file beside
  // it whose name begins with "projection", as in a map folder.
  std::string indexFile = "Index.Txt";
  if (!PickOpenFile(indexFile, "Index File(*.Txt)|*.Txt|All Files(*.*)|*.*", ".Txt",
                    Format("%s Map Import Setting...", {GetCaption()})))
    return;
  const fs::path index = PathOfText(indexFile);
  ImportTerrainClasses(index);
  try {
    LoadIndexFile(index, FirstFileBeginningWith(index.parent_path(), "projection"), true, false);
  } catch (const Exception& e) {
    WriteLog("Import of " + indexFile + " failed: " + e.Message());
  }
}

void TdgtMaps::ImportTerrainClasses(const fs::path& indexFile) {
  // Clutter and vector folders may carry the class list of their terrain
  // kind in a file "menu" with the index file's extension.
  const int32_t terrainKind = FMapKind == 2 ? 0 : FMapKind == 7 ? 1 : -1;
  if (terrainKind < 0) return;
  const fs::path menu = TFolderNames().ResolveFile(indexFile.parent_path(), "menu" + indexFile.extension().string());
  auto* geoSet = dynamic_cast<TdgtGeoSet*>(GetRoot());
  auto* terrains =
      geoSet ? dynamic_cast<TdgtTerrainManager*>(geoSet->ManagerByCode(TdgtTerrainManager::Code)) : nullptr;
  if (!menu.empty() && terrains) terrains->ImportClassFile(terrainKind, menu, true, false);
}
