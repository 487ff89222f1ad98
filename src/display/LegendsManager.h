#pragma once
// What the map control's legend lists: one theme legend per theme type, made
// of the fields that the theme layers of that type draw, and an events
// section of named pictures. Layers are referenced, never owned: the layer
// manager removes a layer here before it frees it.
#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "display/LayerFieldInfo.h"

class TdgtLayerAbstract;

// One field of a theme legend: its profiles' texts and colours.
struct TEntryLegend {
  std::string Name;
  std::vector<TFieldInfoLine> Lines;
  int32_t FieldIndex = -1;
  // How many layers share the entry beyond the first.
  int32_t LayerCount = 0;
  std::string Unit;
};

class TThemeLegend {
public:
  explicit TThemeLegend(int32_t TypeCode) : FTypeCode(TypeCode) {}

  int32_t TypeCode() const { return FTypeCode; }
  const std::string& Caption() const { return FCaption; }
  void SetCaption(std::string Caption) { FCaption = std::move(Caption); }
  bool Visible() const { return FVisible; }
  void SetVisible(bool Value) { FVisible = Value; }
  // Visible, and every layer in it visible.
  bool Shown() const;

  const std::vector<TdgtLayerAbstract*>& Layers() const { return FLayers; }
  bool HasLayer(const TdgtLayerAbstract& Layer) const;
  // A layer already held is not added again.
  void AddLayer(TdgtLayerAbstract& Layer);
  // False when the layer was not held.
  bool RemoveLayer(const TdgtLayerAbstract& Layer);
  // Moves a held layer to NewIndex (kept within the list).
  void MoveLayer(const TdgtLayerAbstract& Layer, int NewIndex);

  const std::vector<TEntryLegend>& Entries() const { return FEntries; }
  // Merges the field information of the layers in order. A field index that
  // an earlier layer already brought counts that layer in and adds nothing.
  void RebuildEntries();

private:
  void MergeField(const TFieldInfo& Field);

  int32_t FTypeCode;
  std::string FCaption = "Unknown";
  bool FVisible = true;
  std::vector<TdgtLayerAbstract*> FLayers;
  std::vector<TEntryLegend> FEntries;
};

// Named pictures under the theme legends: a label and a picture file each.
class TEventLegend {
public:
  TEventLegend();

  // Adds Name with its picture unless Name is present; answers its position.
  int AddEvent(const std::string& Name, const std::string& PictureFile);
  void Clear() { FItems.clear(); }
  int Count() const { return static_cast<int>(FItems.size()); }
  const std::string& Names(int Index) const { return FItems.at(Index).first; }
  const std::string& Values(int Index) const { return FItems.at(Index).second; }
  const std::string& Caption() const { return FCaption; }
  bool Visible() const { return FVisible; }
  void SetVisible(bool Value) { FVisible = Value; }

private:
  std::string FCaption = "Events";
  bool FVisible = false;
  std::vector<std::pair<std::string, std::string>> FItems;
};

class TLegendsManager {
public:
  // The theme legend that now holds the layer; none for a layer without a
  // theme type. A new theme legend is captioned with the name registered
  // for its type code.
  TThemeLegend* AddLayer(TdgtLayerAbstract& Layer);
  // A theme legend left without entries goes.
  void RemoveLayer(TdgtLayerAbstract& Layer);
  // Rebuilds the entries of the layer's theme legend.
  void RefreshLayer(const TdgtLayerAbstract& Layer);
  void MoveLayer(const TdgtLayerAbstract& Layer, int NewIndex);
  // The theme legend of the layer's type, or none.
  TThemeLegend* LegendOf(const TdgtLayerAbstract& Layer) const;

  void Clear();
  void ClearEvents() { FEvents.Clear(); }
  int Count() const { return static_cast<int>(FLegends.size()); }
  TThemeLegend& Legends(int Index) const { return *FLegends.at(Index); }
  const std::string& Captions(int Index) const { return Legends(Index).Caption(); }
  // -1 when no theme legend has the type.
  int IndexOfType(int32_t TypeCode) const;
  // True while the manager changes its theme legends.
  bool IsUpdating() const { return FUpdating > 0; }
  bool EventsVisible() const { return FEvents.Visible(); }
  TEventLegend& Events() { return FEvents; }
  const TEventLegend& Events() const { return FEvents; }

private:
  class TUpdating;

  std::vector<std::unique_ptr<TThemeLegend>> FLegends;
  TEventLegend FEvents;
  int FUpdating = 0;
};
