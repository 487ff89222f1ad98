#include "document/zirORIDataBase.h"

#include <algorithm>

#include "core/Exceptions.h"
#include "core/Format.h"
#include "core/UnitConverter.h"

namespace {

constexpr size_t MaxShortName = 63;
constexpr int32_t MapLayerBase = 0x400;
constexpr int32_t ModelsLayerCode = 0x408;

std::string ShortName(std::string_view name) { return std::string(name.substr(0, MaxShortName)); }

// One list of the registry: entries with a unique integer code.
template <class Entry>
class TCodedList {
public:
  explicit TCodedList(const char* duplicateFormat) : FDuplicateFormat(duplicateFormat) {}

  const Entry* Find(int32_t code) const {
    for (auto it = FItems.rbegin(); it != FItems.rend(); ++it)
      if (it->Code == code) return &*it;
    return nullptr;
  }
  void Add(Entry entry) {
    if (Find(entry.Code)) throw EDPSIdentifierCollision(Format(FDuplicateFormat, {static_cast<uint32_t>(entry.Code)}));
    FItems.push_back(std::move(entry));
  }
  void SortByCode() {
    std::stable_sort(FItems.begin(), FItems.end(), [](const Entry& a, const Entry& b) { return a.Code < b.Code; });
  }
  int Count() const { return static_cast<int>(FItems.size()); }
  const Entry& At(int index) const {
    if (index < 0 || index >= Count()) throw EListError(Format("List index out of bounds (%d)", {index}));
    return FItems[static_cast<size_t>(index)];
  }

private:
  const char* FDuplicateFormat;
  std::vector<Entry> FItems;
};

template <class Class>
struct TClassEntry {
  int32_t Code;
  const Class* Cls;
};
struct TNameEntry {
  int32_t Code;
  std::string Name;
};
struct TModelEntry {
  int32_t Code;
  int32_t Value1;
  int32_t Value2;
};
struct TGroupEntry {
  int32_t DrawOrder;
  std::string Caption;
};

struct TRegistryLists {
  TCodedList<TClassEntry<TLayerClass>> Layers{"Layer Type code %.4x already exist!"};
  std::vector<TGroupEntry> LayerGroups;
  TCodedList<TClassEntry<TMapClass>> Maps{"Map Type code %.4x already exist!"};
  std::vector<TNameEntry> MapKindNames;
  TCodedList<TClassEntry<TOptionClass>> Options{"Option Type code %.4x already exist!"};
  TCodedList<TClassEntry<TClassDescriptor>> GeoItems{"GeoItem Type code %.4x already exist!"};
  TCodedList<TNameEntry> ThemeCategories{"Theme Type code %.4x already exist!"};
  TCodedList<TNameEntry> TerrainKinds{"Terrain Type code %.4x already exist!"};
  TCodedList<TziroriThemeIOItem> ThemeIOs{"ThemeIO Type code %.4x already exist!"};
  TCodedList<TModelEntry> ModelIOs{"Model Type code %.4x already exist!"};
  TCodedList<TziroriModelListDesciption> ModelListIOs{"ModelList Type code %.4x already exist!"};
};

// Created on first use, so registration works whichever unit starts first.
TRegistryLists& Lists() {
  static TRegistryLists lists;
  return lists;
}

}  // namespace

// ---- registration ----------------------------------------------------------

void TzirORIDataBase::RegisterLayer(int32_t code, const TLayerClass& layerClass) {
  auto& lists = Lists();
  const int32_t drawOrder = layerClass.LayerDrawOrder();
  std::string caption = layerClass.LayerTypeName();
  lists.Layers.Add({code, &layerClass});
  auto& groups = lists.LayerGroups;
  if (std::none_of(groups.begin(), groups.end(), [&](const TGroupEntry& g) { return g.DrawOrder == drawOrder; }))
    groups.push_back({drawOrder, std::move(caption)});
}

void TzirORIDataBase::RegisterMap(int32_t kind, const TMapClass& mapClass) {
  auto& lists = Lists();
  const int32_t classKind = mapClass.MapKind();
  std::string kindName = mapClass.MapKindName();
  lists.Maps.Add({kind, &mapClass});
  auto& names = lists.MapKindNames;
  if (std::none_of(names.begin(), names.end(), [&](const TNameEntry& n) { return n.Code == classKind; })) {
    names.push_back({classKind, std::move(kindName)});
    std::stable_sort(names.begin(), names.end(),
                     [](const TNameEntry& a, const TNameEntry& b) { return a.Code < b.Code; });
  }
}

void TzirORIDataBase::RegisterOption(int32_t code, const TOptionClass& optionClass) {
  Lists().Options.Add({code, &optionClass});
}

void TzirORIDataBase::RegisterGeoItem(int32_t code, const TClassDescriptor& managerClass) {
  Lists().GeoItems.Add({code, &managerClass});
  Lists().GeoItems.SortByCode();
}

void TzirORIDataBase::RegisterTerrainKind(int32_t code, std::string_view name) {
  Lists().TerrainKinds.Add({code, ShortName(name)});
}

void TzirORIDataBase::AddThemeCategory(int32_t code, std::string_view name) {
  Lists().ThemeCategories.Add({code, ShortName(name)});
}

void TzirORIDataBase::AddThemeIO(int32_t code, int32_t dataType, std::string_view name, TZevCreateIOFunc createIO,
                                 TZevFreeIOFunc freeIO) {
  Lists().ThemeIOs.Add({code, dataType, std::string(name), createIO, freeIO});
}

void TzirORIDataBase::AddModelIO(int32_t code, int32_t value1, int32_t value2) {
  Lists().ModelIOs.Add({code, value1, value2});
}

void TzirORIDataBase::AddModelsIO(int32_t code, std::string_view name, TZevCreateIOFunc createIO,
                                  TZevFreeIOFunc freeIO) {
  Lists().ModelListIOs.Add({code, std::string(name), createIO, freeIO});
}

// ---- layers ----------------------------------------------------------------

int TzirORIDataBase::LayerCount() { return Lists().Layers.Count(); }
int32_t TzirORIDataBase::LayerCode(int index) { return Lists().Layers.At(index).Code; }

const TLayerClass* TzirORIDataBase::LayerClassByCode(int32_t code) {
  const auto* entry = Lists().Layers.Find(code);
  return entry ? entry->Cls : nullptr;
}

int TzirORIDataBase::LayerGroupCount() { return static_cast<int>(Lists().LayerGroups.size()); }

namespace {
const TGroupEntry& LayerGroup(int index) {
  const auto& groups = Lists().LayerGroups;
  if (index < 0 || static_cast<size_t>(index) >= groups.size())
    throw EListError(Format("List index out of bounds (%d)", {index}));
  return groups[static_cast<size_t>(index)];
}
}  // namespace

const std::string& TzirORIDataBase::LayerGroupCaption(int index) { return LayerGroup(index).Caption; }
int32_t TzirORIDataBase::LayerGroupDrawOrder(int index) { return LayerGroup(index).DrawOrder; }

// ---- maps ------------------------------------------------------------------

int TzirORIDataBase::MapCount() { return Lists().Maps.Count(); }
const TMapClass& TzirORIDataBase::MapClass(int index) { return *Lists().Maps.At(index).Cls; }
int32_t TzirORIDataBase::MapKind(int index) { return Lists().Maps.At(index).Code; }

const TMapClass* TzirORIDataBase::MapClassByKind(int32_t kind) {
  const auto* entry = Lists().Maps.Find(kind);
  return entry ? entry->Cls : nullptr;
}

std::string TzirORIDataBase::MapKindName(int32_t kind) {
  try {
    if (const TMapClass* cls = MapClassByKind(kind)) return cls->MapKindName();
  } catch (const std::exception&) {
  }
  return "Unknown";
}

std::string TzirORIDataBase::MapKindExtension(int32_t kind) {
  static const char* const extensions[] = {".KGF", ".HTS", ".CLU", ".BLD", ".BVC", ".BMP", ".LBL", ".VEC"};
  if (kind >= 0 && kind < static_cast<int32_t>(std::size(extensions))) return extensions[kind];
  return ".dat";
}

// ---- options, geo items, categories, terrains ------------------------------

int TzirORIDataBase::OptionCount() { return Lists().Options.Count(); }
const TOptionClass& TzirORIDataBase::OptionClass(int index) { return *Lists().Options.At(index).Cls; }
int TzirORIDataBase::GeoItemCount() { return Lists().GeoItems.Count(); }
const TClassDescriptor& TzirORIDataBase::GeoItemClass(int index) { return *Lists().GeoItems.At(index).Cls; }
int32_t TzirORIDataBase::GeoItemCode(int index) { return Lists().GeoItems.At(index).Code; }

int TzirORIDataBase::ThemeCategoryCount() { return Lists().ThemeCategories.Count(); }
int32_t TzirORIDataBase::ThemeCategoryCode(int index) { return Lists().ThemeCategories.At(index).Code; }
const std::string& TzirORIDataBase::ThemeCategoryName(int index) { return Lists().ThemeCategories.At(index).Name; }

int TzirORIDataBase::TerrainKindCount() { return Lists().TerrainKinds.Count(); }
int32_t TzirORIDataBase::TerrainKindCode(int index) { return Lists().TerrainKinds.At(index).Code; }
std::string TzirORIDataBase::TerrainKindName(int32_t code) {
  const auto* entry = Lists().TerrainKinds.Find(code);
  return entry ? entry->Name : std::string();
}

// ---- host readers ----------------------------------------------------------

int TzirORIDataBase::ThemeIOCount() { return Lists().ThemeIOs.Count(); }
int32_t TzirORIDataBase::ThemeIOCode(int index) { return Lists().ThemeIOs.At(index).Code; }
const std::string& TzirORIDataBase::ThemeIOName(int index) { return Lists().ThemeIOs.At(index).Name; }

std::string TzirORIDataBase::ThemeIONameByCode(int32_t code) {
  const auto* entry = Lists().ThemeIOs.Find(code);
  return entry ? entry->Name : std::string();
}
int32_t TzirORIDataBase::ThemeIODataType(int32_t code) {
  const auto* entry = Lists().ThemeIOs.Find(code);
  return entry ? entry->DataType : -1;
}
TZevCreateIOFunc TzirORIDataBase::ThemeIOCreateFunc(int32_t code) {
  const auto* entry = Lists().ThemeIOs.Find(code);
  return entry ? entry->CreateIO : nullptr;
}
TZevFreeIOFunc TzirORIDataBase::ThemeIOFreeFunc(int32_t code) {
  const auto* entry = Lists().ThemeIOs.Find(code);
  return entry ? entry->FreeIO : nullptr;
}

int32_t TzirORIDataBase::ModelIOValue1(int32_t code) {
  const auto* entry = Lists().ModelIOs.Find(code);
  return entry ? entry->Value1 : 0;
}
int32_t TzirORIDataBase::ModelIOValue2(int32_t code) {
  const auto* entry = Lists().ModelIOs.Find(code);
  return entry ? entry->Value2 : 0;
}

int TzirORIDataBase::ModelsIOCount() { return Lists().ModelListIOs.Count(); }
int32_t TzirORIDataBase::ModelsIOCode(int index) { return Lists().ModelListIOs.At(index).Code; }
const std::string& TzirORIDataBase::ModelsIONameAt(int index) { return Lists().ModelListIOs.At(index).Name; }

std::string TzirORIDataBase::ModelsIOName(int32_t code) {
  const auto* entry = Lists().ModelListIOs.Find(code);
  return entry ? entry->Name : std::string("Unknown");
}
TZevCreateIOFunc TzirORIDataBase::ModelsIOCreateFunc(int32_t code) {
  const auto* entry = Lists().ModelListIOs.Find(code);
  return entry ? entry->CreateIO : nullptr;
}
TZevFreeIOFunc TzirORIDataBase::ModelsIOFreeFunc(int32_t code) {
  const auto* entry = Lists().ModelListIOs.Find(code);
  return entry ? entry->FreeIO : nullptr;
}

void TzirORIDataBase::ListDistanceUnits(std::vector<std::string>& strings) {
  strings.clear();
  TDistanceConverter& units = Instance().DistanceConverter();
  for (int i = 1; i <= units.UnitCount(); ++i) strings.push_back(units.UnitName(i));
}

// ---- layers for document objects -------------------------------------------

namespace {

const TLayerClass& MapLayerClass(int32_t kind) {
  const TLayerClass* cls = TzirORIDataBase::LayerClassByCode(kind | MapLayerBase);
  if (!cls) throw Exception("UnSupport Map Type");
  return *cls;
}

int32_t KindOfMap(const TObject& map) {
  const auto* mapClass = dynamic_cast<const TMapClass*>(&map.ClassType());
  if (!mapClass) throw Exception("UnSupport Map Type");
  return mapClass->MapKind();
}

const TLayerClass& ThemeLayerClass(int32_t themeKind) {
  const int32_t code = TzirORIDataBase::ThemeLayerCode(themeKind);
  const TLayerClass* cls = code < 0 ? nullptr : TzirORIDataBase::LayerClassByCode(code);
  if (!cls) throw Exception("UnSupport Theme Type");
  return *cls;
}

}  // namespace

std::unique_ptr<TObject> TzirORIDataBase::CreateMapLayer(const TObject& map) {
  return MapLayerClass(KindOfMap(map)).CreateForOwner(const_cast<TObject*>(&map));
}

int32_t TzirORIDataBase::MapLayerDrawOrder(int32_t kind) { return MapLayerClass(kind).LayerDrawOrder(); }
int32_t TzirORIDataBase::MapLayerDrawOrder(const TObject& map) { return MapLayerDrawOrder(KindOfMap(map)); }

int32_t TzirORIDataBase::ThemeLayerCode(int32_t themeKind) {
  switch (themeKind) {
    case 0:
      return 0x482;  // vector
    case 1:
      return 0x481;  // raster
    case 2:
      return 0x483;  // grid
    case 3:
      return 0x484;  // symbol
    default:
      return -1;
  }
}

std::unique_ptr<TObject> TzirORIDataBase::CreateThemeLayer(TObject& theme, int32_t themeKind) {
  return ThemeLayerClass(themeKind).CreateForOwner(&theme);
}

int32_t TzirORIDataBase::ThemeLayerDrawOrder(int32_t themeKind) {
  if (ThemeLayerCode(themeKind) < 0) return -1;
  return ThemeLayerClass(themeKind).LayerDrawOrder();
}

std::unique_ptr<TObject> TzirORIDataBase::CreateModelsLayer(int32_t code) {
  const TLayerClass* cls = LayerClassByCode(ModelsLayerCode);
  if (!cls) throw Exception("UnSupport Model Type");
  std::unique_ptr<TObject> layer = cls->CreateForOwner(nullptr);
  if (auto* binding = dynamic_cast<TModelListBinding*>(layer.get())) binding->BindModelList(code, ModelsIOName(code));
  return layer;
}

// ---- the instance and the built-in names -----------------------------------

TzirORIDataBase::TzirORIDataBase() : FDistance(std::make_unique<TDistanceConverter>()) {}
TzirORIDataBase::~TzirORIDataBase() = default;

TzirORIDataBase& TzirORIDataBase::Instance() {
  static TzirORIDataBase instance;
  return instance;
}

void RegisterBuiltInCategoriesAndTerrains() {
  TzirORIDataBase::AddThemeCategory(1, "GSM");
  TzirORIDataBase::AddThemeCategory(2, "CDMA");
  TzirORIDataBase::AddThemeCategory(3, "UMTS");
  TzirORIDataBase::AddThemeCategory(6, "Tuning");
  TzirORIDataBase::RegisterTerrainKind(0, "Clutter");
  TzirORIDataBase::RegisterTerrainKind(1, "Vector");
}
