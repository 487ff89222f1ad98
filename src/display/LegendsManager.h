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
  explicit TThemeLegend(int32_t typeCode) : FTypeCode(typeCode) {}

  int32_t TypeCode() const { return FTypeCode; }
  const std::string& Caption() const { return FCaption; }
  void SetCaption(std::string caption) { FCaption = std::move(caption); }
  bool Visible() const { return FVisible; }
  void SetVisible(bool value) { FVisible = value; }
  // Visible, and every layer in it visible.
  bool Shown() const;

  const std::vector<TdgtLayerAbstract*>& Layers() const { return FLayers; }
  bool HasLayer(const TdgtLayerAbstract& layer) const;
  // A layer already held is not added again.
  void AddLayer(TdgtLayerAbstract& layer);
  // False when the layer was not held.
  bool RemoveLayer(const TdgtLayerAbstract& layer);
  // Moves a held layer to NewIndex (kept within the list).
  void MoveLayer(const TdgtLayerAbstract& layer, int newIndex);

  const std::vector<TEntryLegend>& Entries() const { return FEntries; }
  // Merges the field information of the layers in order. A field index that
  // an earlier layer already brought counts that layer in and adds nothing.
  void RebuildEntries();

private:
  void MergeField(const TFieldInfo& field);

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
  int AddEvent(const std::string& name, const std::string& pictureFile);
  void Clear() { FItems.clear(); }
  int Count() const { return static_cast<int>(FItems.size()); }
  const std::string& Names(int index) const { return FItems.at(index).first; }
  const std::string& Values(int index) const { return FItems.at(index).second; }
  const std::string& Caption() const { return FCaption; }
  bool Visible() const { return FVisible; }
  void SetVisible(bool value) { FVisible = value; }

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
  TThemeLegend* AddLayer(TdgtLayerAbstract& layer);
  // A theme legend left without entries goes.
  void RemoveLayer(TdgtLayerAbstract& layer);
  // Rebuilds the entries of the layer's theme legend.
  void RefreshLayer(const TdgtLayerAbstract& layer);
  void MoveLayer(const TdgtLayerAbstract& layer, int newIndex);
  // The theme legend of the layer's type, or none.
  TThemeLegend* LegendOf(const TdgtLayerAbstract& layer) const;

  void Clear();
  void ClearEvents() { FEvents.Clear(); }
  int Count() const { return static_cast<int>(FLegends.size()); }
  TThemeLegend& Legends(int index) const { return *FLegends.at(index); }
  const std::string& Captions(int index) const { return Legends(index).Caption(); }
  // -1 when no theme legend has the type.
  int IndexOfType(int32_t typeCode) const;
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
