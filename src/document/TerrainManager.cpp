#include "document/TerrainManager.h"

#include <algorithm>
#include <limits>

#include "core/AppLog.h"
#include "core/ByteStream.h"
#include "core/Format.h"
#include "core/Stream.h"
#include "core/StringUtils.h"
#include "core/UserInterface.h"
#include "document/ItemMenu.h"
#include "document/MergeModes.h"
#include "document/TerrainFeatures.h"
#include "document/zirORIDataBase.h"

ZEV_DEFINE_TREE_ITEM(TdgtTerrain, TTVNItem)
ZEV_DEFINE_TREE_ITEM(TdgtTerrains, TTVNItem)
ZEV_DEFINE_TREE_ITEM(TdgtTerrainManager, TdgtGeoSetItem)

namespace {

TTerrainMaintenanceWindow& MaintenanceWindow() {
  static TTerrainMaintenanceWindow window;
  return window;
}

// Every class block holds at least its position and its block's byte count.
constexpr int64_t MinClassEntrySize = 8;

}  // namespace

TTerrainMaintenanceWindow SetTerrainMaintenanceWindow(TTerrainMaintenanceWindow window) {
  std::swap(MaintenanceWindow(), window);
  return window;
}

// --- TdgtTerrain ----------------------------------------------------------------

void TdgtTerrain::CopyValues(const TdgtTerrain& source) {
  FTerrainKind = source.FTerrainKind;
  FClassCode = source.FClassCode;
  FFeatureColor = source.FFeatureColor;
  FBlockValue = source.FBlockValue;
  FVisible = source.FVisible;
  FGroupKind = source.FGroupKind;
  FName = source.FName;
}

void TdgtTerrain::DoChanged() {
  if (auto* group = dynamic_cast<TTVNodeItem*>(GetOwner())) group->SetValid(false);
}

void TdgtTerrain::AssignTo(TTVNodeItem& dest) const {
  TTVNItem::AssignTo(dest);
  auto& terrain = dynamic_cast<TdgtTerrain&>(dest);
  terrain.CopyValues(*this);
  terrain.FPosition = FPosition;
}

void TdgtTerrain::AssignFromSame(const TTVNodeItem& source, int32_t) {
  CopyValues(dynamic_cast<const TdgtTerrain&>(source));
}

void TdgtTerrain::ReadData(TStream& stream) {
  TByteReader reader(stream);
  FGroupKind = reader.ReadInt32("terrain group kind");
  FPosition = reader.ReadInt32("terrain position");
  FTerrainKind = reader.ReadUInt8("terrain kind");
  reader.Skip(1, "terrain block");
  FClassCode = reader.ReadInt16("terrain class code");
  // The colour reference of the writer's memory means nothing here.
  reader.Skip(4, "terrain colour reference");
  FBlockValue = reader.ReadInt32("terrain block value");
  FVisible = reader.ReadInt32("terrain visible flag") != 0;
  FName = reader.ReadLongString("terrain name");
}

void TdgtTerrain::WriteData(TStream& stream) {
  TByteWriter writer(stream);
  writer.WriteInt32(FGroupKind);
  writer.WriteInt32(FPosition);
  writer.WriteUInt8(FTerrainKind);
  writer.WriteUInt8(0);
  writer.WriteInt16(FClassCode);
  // A colour reference is an address in memory: the file gets 0.
  writer.WriteUInt32(0);
  writer.WriteInt32(FBlockValue);
  writer.WriteInt32(FVisible ? -1 : 0);
  writer.WriteLongString(FName);
}

void TdgtTerrain::LookUpColor(const TTerrainFeatures& features) { FFeatureColor = features.ColorForClass(FName); }

void TdgtTerrain::Classify(const TTerrainFeatures& features, int32_t terrainKind) {
  LookUpColor(features);
  FTerrainKind = static_cast<uint8_t>(terrainKind);
  FVisible = true;
}

void TdgtTerrain::SetName(std::string_view name) {
  if (name == FName) return;
  FName = name;
  Changed();
}

void TdgtTerrain::SetFeatureColor(uint32_t color) {
  if (color == FFeatureColor) return;
  FFeatureColor = color;
  Changed();
}

// --- TdgtTerrains ---------------------------------------------------------------

TdgtTerrains::~TdgtTerrains() {
  // The node goes first, while the classes it shows are still there.
  BeforeDestruction();
}

std::unique_ptr<TdgtTerrains> TdgtTerrains::CreateForKind(TObject* owner, int32_t kind) {
  auto group = NewItem<TdgtTerrains>(owner);
  group->FTerrainKind = kind;
  return group;
}

std::string TdgtTerrains::GetCaption() const { return TzirORIDataBase::TerrainKindName(FTerrainKind); }

bool TdgtTerrains::NeedsSave() const {
  return TTVNItem::NeedsSave() ||
         std::any_of(FClasses.begin(), FClasses.end(), [](const auto& cls) { return cls->NeedsSave(); });
}

bool TdgtTerrains::RefreshChildren() {
  if (!TTVNItem::RefreshChildren()) return false;
  for (const auto& cls : FClasses)
    if (!cls->IsDeleted()) cls->AddToTree(nullptr, Node());
  return true;
}

void TdgtTerrains::Commit() {
  std::erase_if(FClasses, [](const auto& cls) { return cls->IsDeleted(); });
  for (const auto& cls : FClasses) cls->Commit();
  TTVNItem::Commit();
}

void TdgtTerrains::DoValidate() {
  std::stable_sort(FClasses.begin(), FClasses.end(),
                   [](const auto& a, const auto& b) { return a->ClassCode() < b->ClassCode(); });
}

void TdgtTerrains::ReadData(TStream& stream) {
  TByteReader reader(stream);
  Clear();
  FTerrainKind = reader.ReadInt32("terrain kind");
  const int32_t count = reader.ReadInt32("terrain class count");
  reader.CheckCount(count, MinClassEntrySize, "terrain classes");
  for (int32_t i = 0; i < count; ++i) {
    const int32_t position = reader.ReadInt32("terrain position");
    auto cls = NewItem<TdgtTerrain>(this, &stream);
    cls->SetPosition(position);
    cls->LookUpColor(TerrainFeatures());
    FClasses.push_back(std::move(cls));
  }
}

void TdgtTerrains::WriteData(TStream& stream) {
  TByteWriter writer(stream);
  writer.WriteInt32(FTerrainKind);
  const auto live = std::count_if(FClasses.begin(), FClasses.end(), [](const auto& cls) { return !cls->IsDeleted(); });
  writer.WriteInt32(static_cast<int32_t>(live));
  int32_t position = 0;
  for (const auto& cls : FClasses) {
    if (cls->IsDeleted()) continue;
    cls->SetPosition(position);
    writer.WriteInt32(position++);
    cls->SaveToStream(&stream);
  }
}

TdgtTerrain& TdgtTerrains::Classes(int index) const {
  if (index < 0 || index >= Count()) throw EListError(Format("List index out of bounds (%d)", {index}));
  return *FClasses[static_cast<size_t>(index)];
}

std::unique_ptr<TdgtTerrain> TdgtTerrains::NewClass() { return NewItem<TdgtTerrain>(this); }

void TdgtTerrains::CheckNameFree(const TdgtTerrain& cls) const {
  if (FindClass(cls.Name()) >= 0)
    throw EDPSIdentifierCollision(Format("The %s Identifier '%s' is already exists.", {"Terrain ", cls.Name()}));
}

int TdgtTerrains::Place(std::unique_ptr<TdgtTerrain> cls) {
  cls->SetGroupKind(FTerrainKind);
  FClasses.push_back(std::move(cls));
  Changed();
  return Count() - 1;
}

int TdgtTerrains::AddClass(const TdgtTerrain& cls) {
  CheckNameFree(cls);
  const auto held = std::find_if(FClasses.begin(), FClasses.end(), [&](const auto& c) { return c.get() == &cls; });
  if (held != FClasses.end()) {
    // A deleted class of this group: deleted is final for its state, so it
    // comes back with a fresh one.
    (*held)->Reset();
    (*held)->SetGroupKind(FTerrainKind);
    Changed();
    return static_cast<int>(held - FClasses.begin());
  }
  auto copy = NewClass();
  copy->Assign(&cls);
  return Place(std::move(copy));
}

int TdgtTerrains::AddClass(std::unique_ptr<TdgtTerrain> cls) {
  if (!cls || cls->GetOwner() != this) throw EInvalidArgument("A terrain class must be made by the group it joins");
  CheckNameFree(*cls);
  return Place(std::move(cls));
}

int TdgtTerrains::FindClass(std::string_view name, bool includeDeleted) const {
  for (int i = 0; i < Count(); ++i) {
    const TdgtTerrain& cls = *FClasses[static_cast<size_t>(i)];
    if ((includeDeleted || !cls.IsDeleted()) && SameText(cls.Name(), name)) return i;
  }
  return -1;
}

void TdgtTerrains::Clear() { FClasses.clear(); }

namespace {

std::vector<uint8_t> ReadClassFile(const std::filesystem::path& fileName, const std::string& kindName) {
  for (;;) {
    try {
      TFileStream file(fileName, TFileMode::OpenRead);
      return TByteReader(file).ReadBytes(file.Size(), "class list");
    } catch (const std::exception&) {
      const std::string message = Format("Open %s file %s fail.", {kindName, fileName.string()});
      if (AskAbortRetry(message)) throw EDPSFile(message);
    }
  }
}

}  // namespace

void TdgtTerrains::TakeClassLine(TdgtTerrain& scratch, std::string_view line, bool append, bool update) {
  // Names are stored as text that ends at a zero byte.
  const std::string text = Trim(CutAtZero(line));
  if (text.empty()) return;
  const size_t cut = text.find_first_of("\t ,");
  const std::string token = text.substr(0, cut);
  int32_t code = 0;
  if (!TryTextToInt(token, code)) throw EConvertError(Format("'%s' is not a valid integer value", {token}));
  if (code < std::numeric_limits<int16_t>::min() || code > std::numeric_limits<int16_t>::max())
    throw EConvertError(Format("The class code %d is out of range", {code}));

  scratch.Reset();
  scratch.SetName(cut == std::string::npos ? std::string() : Trim(std::string_view(text).substr(cut + 1)));
  scratch.SetClassCode(static_cast<int16_t>(code));
  scratch.Classify(TerrainFeatures(), FTerrainKind);
  const int index = FindClass(scratch.Name());
  if (index < 0) {
    if (append) AddClass(scratch);
  } else if (update) {
    TdgtTerrain& present = Classes(index);
    present.AssignFromSame(scratch, 0);
    present.SetGroupKind(FTerrainKind);
    present.Changed();
  }
}

void TdgtTerrains::LoadClassFile(const std::filesystem::path& fileName, bool append, bool update) {
  std::error_code error;
  if (!std::filesystem::is_regular_file(fileName, error)) return;
  const std::vector<uint8_t> bytes = ReadClassFile(fileName, GetCaption());
  auto scratch = NewClass();
  try {
    for (const std::string& line :
         SplitLines(std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size())))
      TakeClassLine(*scratch, line, append, update);
  } catch (...) {
    Validate();
    RefreshNode();
    throw;
  }
  Validate();
  RefreshNode();
}

// --- TdgtTerrainManager ---------------------------------------------------------

TdgtTerrainManager::TdgtTerrainManager(TObject* owner) : TdgtGeoSetItem(owner) {
  for (int i = 0; i < TzirORIDataBase::TerrainKindCount(); ++i)
    FGroups.push_back(TdgtTerrains::CreateForKind(this, TzirORIDataBase::TerrainKindCode(i)));
}

TdgtTerrainManager::~TdgtTerrainManager() { BeforeDestruction(); }

std::string TdgtTerrainManager::GetCaption() const { return Caption().empty() ? "Geo Terrains" : Caption(); }

bool TdgtTerrainManager::NeedsSave() const {
  return TdgtGeoSetItem::NeedsSave() ||
         std::any_of(FGroups.begin(), FGroups.end(), [](const auto& group) { return group->NeedsSave(); });
}

bool TdgtTerrainManager::RefreshChildren() {
  if (!TdgtGeoSetItem::RefreshChildren()) return false;
  for (const auto& group : FGroups)
    if (!group->IsDeleted()) group->AddToTree(nullptr, Node());
  return true;
}

void TdgtTerrainManager::Commit() {
  for (const auto& group : FGroups) group->Commit();
  TdgtGeoSetItem::Commit();
}

void TdgtTerrainManager::DoReset() {
  for (const auto& group : FGroups) group->Clear();
}

void TdgtTerrainManager::ReadFromStream(TStream& stream) {
  TdgtGeoSetItem::ReadFromStream(stream);
  TByteReader reader(stream);
  DoReset();
  const int32_t count = reader.ReadInt32("terrain group count");
  reader.CheckCount(count, 4, "terrain groups");
  for (int32_t i = 0; i < count; ++i) {
    if (i < GroupCount()) {
      FGroups[static_cast<size_t>(i)]->LoadFromStream(&stream);
    } else {
      // A kind that is not registered in this process: read past it.
      WriteLog(Format("A stored terrain group beyond the %d registered kinds was skipped", {GroupCount()}));
      NewItem<TdgtTerrains>(this, &stream);
    }
  }
}

void TdgtTerrainManager::WriteToStream(TStream& stream) {
  Commit();
  TdgtGeoSetItem::WriteToStream(stream);
  TByteWriter(stream).WriteInt32(GroupCount());
  for (const auto& group : FGroups) group->SaveToStream(&stream);
}

void TdgtTerrainManager::BindMenu(TItemMenu& menu) {
  TdgtGeoSetItem::BindMenu(menu);
  menu.Show({ctParams});
}

void TdgtTerrainManager::Maintain(bool readOnly, int32_t) {
  const TTerrainMaintenanceWindow& window = MaintenanceWindow();
  if (!window) throw Exception("The terrain maintenance window is not available in this version of the library");
  window(*this, readOnly);
}

void TdgtTerrainManager::MergeInto(TdgtGeoSetItem& target, int32_t mode) const {
  auto* other = dynamic_cast<TdgtTerrainManager*>(&target);
  if (!other) target.AssignError(this);
  for (const auto& group : FGroups) {
    TdgtTerrains* into = other->GroupOfKind(group->TerrainKind());
    if (!into) continue;
    for (int i = 0; i < group->Count(); ++i) {
      const TdgtTerrain& cls = group->Classes(i);
      if (cls.IsDeleted()) continue;
      MergeItem(cls.Name(), [&] {
        const int present = into->FindClass(cls.Name());
        switch (MergeStep(mode, present >= 0)) {
          case TMergeStep::Add: {
            // A copy of the values with a state of its own: new in the target.
            auto copy = into->NewClass();
            copy->AssignFromSame(cls, 0);
            into->AddClass(std::move(copy));
            break;
          }
          case TMergeStep::Update: {
            TdgtTerrain& existing = into->Classes(present);
            existing.AssignFromSame(cls, 0);
            existing.SetGroupKind(into->TerrainKind());
            existing.Changed();
            break;
          }
          case TMergeStep::Remove:
            into->Classes(present).Delete();
            break;
          case TMergeStep::Skip:
            break;
        }
      });
    }
  }
}

TdgtTerrains& TdgtTerrainManager::Groups(int index) const {
  if (index < 0 || index >= GroupCount()) throw EListError(Format("List index out of bounds (%d)", {index}));
  return *FGroups[static_cast<size_t>(index)];
}

TdgtTerrains* TdgtTerrainManager::GroupOfKind(int32_t kind) const {
  for (const auto& group : FGroups)
    if (group->TerrainKind() == kind) return group.get();
  return nullptr;
}

bool TdgtTerrainManager::ImportClassFile(int32_t kind, const std::filesystem::path& fileName, bool append,
                                         bool update) {
  try {
    TdgtTerrains* group = GroupOfKind(kind);
    if (!group) throw EDPSOutOfRange(Format("There is no terrain group of kind %d", {kind}));
    group->LoadClassFile(fileName, append, update);
    return true;
  } catch (const std::exception& e) {
    WriteLog(Format("Class list %s not imported: %s", {fileName.string(), e.what()}));
    return false;
  }
}
