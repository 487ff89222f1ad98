/*
 * Keeps one theme legend per theme type code and an event legend of named pictures. Each theme
 * legend holds pointers to the layers of its type and rebuilds its entries from their field
 * information. The manager routes each layer by its theme type code to the legend that IndexOfType
 * finds. It creates that legend on the first add and drops it when a rebuild leaves it without
 * entries. Every change to the legend list holds a TUpdating guard, so IsUpdating reads true for
 * the whole change.
 */
#include "display/LegendsManager.h"

#include <algorithm>
#include <charconv>

#include "display/LayerBase.h"
#include "document/zirORIDataBase.h"

namespace {

// The field index after the "=" of an item name; -1 when there is none.
int32_t FieldIndexOf(const std::string& itemName) {
  const size_t Separator = itemName.find('=');
  if (Separator == std::string::npos) return -1;
  const char* First = itemName.data() + Separator + 1;
  const char* Last = itemName.data() + itemName.size();
  int32_t Index = -1;
  const auto [End, Error] = std::from_chars(First, Last, Index);
  // The whole rest must parse as an integer: "Depth=12" gives 12, while "Depth=", "Depth=1a" or an
  // out-of-range number give -1.
  if (Error != std::errc() || End != Last || First == Last) return -1;
  return Index;
}

}  // namespace

// ---- TThemeLegend -------------------------------------------------------------

bool TThemeLegend::Shown() const {
  // std::all_of is true on an empty list, so a legend without layers is shown whenever its own
  // flag is set.
  return FVisible && std::all_of(FLayers.begin(), FLayers.end(), [](const auto* l) { return l->Visible(); });
}

bool TThemeLegend::HasLayer(const TdgtLayerAbstract& layer) const {
  return std::find(FLayers.begin(), FLayers.end(), &layer) != FLayers.end();
}

void TThemeLegend::AddLayer(TdgtLayerAbstract& layer) {
  if (!HasLayer(layer)) FLayers.push_back(&layer);
}

bool TThemeLegend::RemoveLayer(const TdgtLayerAbstract& layer) {
  const auto Found = std::find(FLayers.begin(), FLayers.end(), &layer);
  if (Found == FLayers.end()) return false;
  FLayers.erase(Found);
  return true;
}

void TThemeLegend::MoveLayer(const TdgtLayerAbstract& layer, int newIndex) {
  const auto Found = std::find(FLayers.begin(), FLayers.end(), &layer);
  if (Found == FLayers.end()) return;
  TdgtLayerAbstract* Moved = *Found;
  FLayers.erase(Found);
  // The clamp runs after the erase, so it bounds against the list without the moved layer: in a
  // list of three, index 9 puts the layer last, at 2.
  const int Index = std::clamp(newIndex, 0, static_cast<int>(FLayers.size()));
  FLayers.insert(FLayers.begin() + Index, Moved);
}

void TThemeLegend::RebuildEntries() {
  // Entries are rebuilt from scratch in layer order, which is why the manager rebuilds right after
  // moving a layer.
  FEntries.clear();
  for (const TdgtLayerAbstract* Layer : FLayers) {
    TFieldInfoList Fields;
    Layer->GetFieldInfo(Fields);
    for (const TFieldInfo& Field : Fields) MergeField(Field);
  }
}

// A field already listed only counts the layer: the layer's other fields
// still come in, so the legend lists every field a layer draws.
void TThemeLegend::MergeField(const TFieldInfo& field) {
  const int32_t Index = FieldIndexOf(field.Name);
  // Fields without an integer index after "=", or with a negative one, are left out of the legend.
  if (Index < 0) return;
  for (TEntryLegend& Entry : FEntries)
    if (Entry.FieldIndex == Index) {
      ++Entry.LayerCount;
      return;
    }
  TEntryLegend Entry;
  // The name is the part before "=", e.g. "Depth" from "Depth=3". The unit is the second line and
  // the entry keeps the third line onward, so the first line never reaches the entry.
  Entry.Name = field.Name.substr(0, field.Name.find('='));
  Entry.FieldIndex = Index;
  if (field.Lines.size() > 1) Entry.Unit = field.Lines[1].Text;
  if (field.Lines.size() > 2) Entry.Lines.assign(field.Lines.begin() + 2, field.Lines.end());
  FEntries.push_back(std::move(Entry));
}

// ---- TEventLegend -------------------------------------------------------------

TEventLegend::TEventLegend() { AddEvent("Test", ""); }

int TEventLegend::AddEvent(const std::string& name, const std::string& pictureFile) {
  // Lookup is linear and by name only: adding a name again keeps the first picture file and
  // answers its old position.
  for (int I = 0; I < Count(); ++I)
    if (FItems[I].first == name) return I;
  FItems.emplace_back(name, pictureFile);
  return Count() - 1;
}

// ---- TLegendsManager ----------------------------------------------------------

// Holds the updating flag for one change, also when it raises.
class TLegendsManager::TUpdating {
public:
  // A counter rather than a flag, so nested guards keep IsUpdating true until the outermost one is
  // destroyed, even when an exception unwinds it.
  explicit TUpdating(TLegendsManager& manager) : FManager(manager) { ++FManager.FUpdating; }
  ~TUpdating() { --FManager.FUpdating; }
  TUpdating(const TUpdating&) = delete;
  TUpdating& operator=(const TUpdating&) = delete;

private:
  TLegendsManager& FManager;
};

TThemeLegend* TLegendsManager::AddLayer(TdgtLayerAbstract& layer) {
  const int32_t TypeCode = layer.ThemeTypeCode();
  // A layer without a theme type is never listed, and no update guard is taken for it.
  if (TypeCode == NoThemeType) return nullptr;
  TUpdating Updating(*this);
  TThemeLegend* Legend = LegendOf(layer);
  if (!Legend) {
    auto Created = std::make_unique<TThemeLegend>(TypeCode);
    // An empty registered name leaves the default caption.
    const std::string Name = TzirORIDataBase::ThemeIONameByCode(TypeCode);
    if (!Name.empty()) Created->SetCaption(Name);
    Legend = FLegends.emplace_back(std::move(Created)).get();
  }
  Legend->AddLayer(layer);
  Legend->RebuildEntries();
  return Legend;
}

void TLegendsManager::RemoveLayer(TdgtLayerAbstract& layer) {
  TThemeLegend* Legend = LegendOf(layer);
  // The HasLayer check stops a layer of the same type that this legend does not hold from causing
  // a rebuild or a removal.
  if (!Legend || !Legend->HasLayer(layer)) return;
  TUpdating Updating(*this);
  Legend->RemoveLayer(layer);
  Legend->RebuildEntries();
  // The legend is found again by type code to erase it; the erase destroys it and its layer
  // pointers. A legend whose remaining layers bring no indexed field goes too.
  if (Legend->Entries().empty()) FLegends.erase(FLegends.begin() + IndexOfType(Legend->TypeCode()));
}

void TLegendsManager::RefreshLayer(const TdgtLayerAbstract& layer) {
  if (TThemeLegend* Legend = LegendOf(layer)) {
    TUpdating Updating(*this);
    Legend->RebuildEntries();
  }
}

void TLegendsManager::MoveLayer(const TdgtLayerAbstract& layer, int newIndex) {
  if (TThemeLegend* Legend = LegendOf(layer)) {
    TUpdating Updating(*this);
    Legend->MoveLayer(layer, newIndex);
    Legend->RebuildEntries();
  }
}

TThemeLegend* TLegendsManager::LegendOf(const TdgtLayerAbstract& layer) const {
  const int32_t TypeCode = layer.ThemeTypeCode();
  if (TypeCode == NoThemeType) return nullptr;
  const int Index = IndexOfType(TypeCode);
  return Index < 0 ? nullptr : FLegends[Index].get();
}

void TLegendsManager::Clear() {
  TUpdating Updating(*this);
  FLegends.clear();
}

// Linear search over the legends; the type codes are unique because AddLayer creates a legend only
// when none has the type.
int TLegendsManager::IndexOfType(int32_t typeCode) const {
  for (int I = 0; I < Count(); ++I)
    if (FLegends[I]->TypeCode() == typeCode) return I;
  return -1;
}
