#include "display/LegendsManager.h"

#include <algorithm>
#include <charconv>

#include "display/LayerBase.h"
#include "document/zirORIDataBase.h"

namespace {

// The field index after the "=" of an item name; -1 when there is none.
int32_t FieldIndexOf(const std::string& ItemName) {
  const size_t Separator = ItemName.find('=');
  if (Separator == std::string::npos) return -1;
  const char* First = ItemName.data() + Separator + 1;
  const char* Last = ItemName.data() + ItemName.size();
  int32_t Index = -1;
  const auto [End, Error] = std::from_chars(First, Last, Index);
  if (Error != std::errc() || End != Last || First == Last) return -1;
  return Index;
}

}  // namespace

// ---- TThemeLegend -------------------------------------------------------------

bool TThemeLegend::Shown() const {
  return FVisible && std::all_of(FLayers.begin(), FLayers.end(), [](const auto* L) { return L->Visible(); });
}

bool TThemeLegend::HasLayer(const TdgtLayerAbstract& Layer) const {
  return std::find(FLayers.begin(), FLayers.end(), &Layer) != FLayers.end();
}

void TThemeLegend::AddLayer(TdgtLayerAbstract& Layer) {
  if (!HasLayer(Layer)) FLayers.push_back(&Layer);
}

bool TThemeLegend::RemoveLayer(const TdgtLayerAbstract& Layer) {
  const auto Found = std::find(FLayers.begin(), FLayers.end(), &Layer);
  if (Found == FLayers.end()) return false;
  FLayers.erase(Found);
  return true;
}

void TThemeLegend::MoveLayer(const TdgtLayerAbstract& Layer, int NewIndex) {
  const auto Found = std::find(FLayers.begin(), FLayers.end(), &Layer);
  if (Found == FLayers.end()) return;
  TdgtLayerAbstract* Moved = *Found;
  FLayers.erase(Found);
  const int Index = std::clamp(NewIndex, 0, static_cast<int>(FLayers.size()));
  FLayers.insert(FLayers.begin() + Index, Moved);
}

void TThemeLegend::RebuildEntries() {
  FEntries.clear();
  for (const TdgtLayerAbstract* Layer : FLayers) {
    TFieldInfoList Fields;
    Layer->GetFieldInfo(Fields);
    for (const TFieldInfo& Field : Fields) MergeField(Field);
  }
}

// A field already listed only counts the layer: the layer's other fields
// still come in, so the legend lists every field a layer draws.
void TThemeLegend::MergeField(const TFieldInfo& Field) {
  const int32_t Index = FieldIndexOf(Field.Name);
  if (Index < 0) return;
  for (TEntryLegend& Entry : FEntries)
    if (Entry.FieldIndex == Index) {
      ++Entry.LayerCount;
      return;
    }
  TEntryLegend Entry;
  Entry.Name = Field.Name.substr(0, Field.Name.find('='));
  Entry.FieldIndex = Index;
  if (Field.Lines.size() > 1) Entry.Unit = Field.Lines[1].Text;
  if (Field.Lines.size() > 2) Entry.Lines.assign(Field.Lines.begin() + 2, Field.Lines.end());
  FEntries.push_back(std::move(Entry));
}

// ---- TEventLegend -------------------------------------------------------------

TEventLegend::TEventLegend() { AddEvent("Test", ""); }

int TEventLegend::AddEvent(const std::string& Name, const std::string& PictureFile) {
  for (int I = 0; I < Count(); ++I)
    if (FItems[I].first == Name) return I;
  FItems.emplace_back(Name, PictureFile);
  return Count() - 1;
}

// ---- TLegendsManager ----------------------------------------------------------

// Holds the updating flag for one change, also when it raises.
class TLegendsManager::TUpdating {
public:
  explicit TUpdating(TLegendsManager& Manager) : FManager(Manager) { ++FManager.FUpdating; }
  ~TUpdating() { --FManager.FUpdating; }
  TUpdating(const TUpdating&) = delete;
  TUpdating& operator=(const TUpdating&) = delete;

private:
  TLegendsManager& FManager;
};

TThemeLegend* TLegendsManager::AddLayer(TdgtLayerAbstract& Layer) {
  const int32_t TypeCode = Layer.ThemeTypeCode();
  if (TypeCode == NoThemeType) return nullptr;
  TUpdating Updating(*this);
  TThemeLegend* Legend = LegendOf(Layer);
  if (!Legend) {
    auto Created = std::make_unique<TThemeLegend>(TypeCode);
    const std::string Name = TzirORIDataBase::ThemeIONameByCode(TypeCode);
    if (!Name.empty()) Created->SetCaption(Name);
    Legend = FLegends.emplace_back(std::move(Created)).get();
  }
  Legend->AddLayer(Layer);
  Legend->RebuildEntries();
  return Legend;
}

void TLegendsManager::RemoveLayer(TdgtLayerAbstract& Layer) {
  TThemeLegend* Legend = LegendOf(Layer);
  if (!Legend || !Legend->HasLayer(Layer)) return;
  TUpdating Updating(*this);
  Legend->RemoveLayer(Layer);
  Legend->RebuildEntries();
  if (Legend->Entries().empty()) FLegends.erase(FLegends.begin() + IndexOfType(Legend->TypeCode()));
}

void TLegendsManager::RefreshLayer(const TdgtLayerAbstract& Layer) {
  if (TThemeLegend* Legend = LegendOf(Layer)) {
    TUpdating Updating(*this);
    Legend->RebuildEntries();
  }
}

void TLegendsManager::MoveLayer(const TdgtLayerAbstract& Layer, int NewIndex) {
  if (TThemeLegend* Legend = LegendOf(Layer)) {
    TUpdating Updating(*this);
    Legend->MoveLayer(Layer, NewIndex);
    Legend->RebuildEntries();
  }
}

TThemeLegend* TLegendsManager::LegendOf(const TdgtLayerAbstract& Layer) const {
  const int32_t TypeCode = Layer.ThemeTypeCode();
  if (TypeCode == NoThemeType) return nullptr;
  const int Index = IndexOfType(TypeCode);
  return Index < 0 ? nullptr : FLegends[Index].get();
}

void TLegendsManager::Clear() {
  TUpdating Updating(*this);
  FLegends.clear();
}

int TLegendsManager::IndexOfType(int32_t TypeCode) const {
  for (int I = 0; I < Count(); ++I)
    if (FLegends[I]->TypeCode() == TypeCode) return I;
  return -1;
}
