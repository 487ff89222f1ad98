#pragma once
// Terrains: the named classes of classified maps, the land-use classes whose
// codes a clutter grid holds (terrain kind 0) and the feature classes of
// vector maps (kind 1). The terrain manager of a geo set holds one group per
// registered terrain kind; each group holds its classes, each with a code, a
// name and a display colour taken from the terrain features.
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "document/GeoNodeItems.h"

class TTerrainFeatures;

class TdgtTerrain : public TTVNItem {
  ZEV_CLASS(TTreeItemClass)
public:
  using TTVNItem::TTVNItem;

  std::string GetCaption() const override { return FName; }
  bool IsActive() const override { return true; }
  // The group sorts its classes again.
  void DoChanged() override;
  void AssignTo(TTVNodeItem& dest) const override;
  // Copies the class's values, not its state.
  void AssignFromSame(const TTVNodeItem& source, int32_t mode) override;
  // Record: the group's terrain kind, the position, the 16-byte block (kind
  // byte, a zero byte, the class code, a colour reference stored as 0, a
  // 32-bit value, the visible flag -1 or 0), the name.
  void ReadData(TStream& stream) override;
  void WriteData(TStream& stream) override;

  // Takes the colour of its name's feature, the terrain kind, and shows.
  void Classify(const TTerrainFeatures& features, int32_t terrainKind);
  // Takes the colour of its name's feature again: a stored class keeps no
  // colour.
  void LookUpColor(const TTerrainFeatures& features);

  const std::string& Name() const { return FName; }
  void SetName(std::string_view name);
  uint32_t FeatureColor() const { return FFeatureColor; }
  void SetFeatureColor(uint32_t color);
  int16_t ClassCode() const { return FClassCode; }
  void SetClassCode(int16_t code) { FClassCode = code; }
  bool Visible() const { return FVisible; }
  void SetVisible(bool visible) { FVisible = visible; }
  uint8_t TerrainKind() const { return FTerrainKind; }
  int32_t GroupKind() const { return FGroupKind; }
  void SetGroupKind(int32_t kind) { FGroupKind = kind; }
  // Where the class stood among the written classes when its group was last
  // written or read.
  int32_t Position() const { return FPosition; }
  void SetPosition(int32_t position) { FPosition = position; }

private:
  void CopyValues(const TdgtTerrain& source);

  uint8_t FTerrainKind = 0;
  int16_t FClassCode = 0;
  uint32_t FFeatureColor = 0;
  int32_t FBlockValue = 0;  // kept as read
  bool FVisible = true;
  int32_t FGroupKind = 0;
  int32_t FPosition = 0;
  std::string FName;
};

class TdgtTerrains : public TTVNItem {
  ZEV_CLASS(TTreeItemClass)
public:
  using TTVNItem::TTVNItem;
  ~TdgtTerrains() override;
  // A group of `kind`, owned by `owner`.
  static std::unique_ptr<TdgtTerrains> CreateForKind(TObject* owner, int32_t kind);

  // The kind's name in the registry ("Clutter", "Vector"), or empty.
  std::string GetCaption() const override;
  bool NeedsSave() const override;
  bool RefreshChildren() override;
  // Drops deleted classes and commits the others.
  void Commit() override;
  // Sorts the classes by code.
  void DoValidate() override;
  // Record: the terrain kind, the number of classes that are not deleted,
  // then per class its position (0, 1, ...) and its block.
  void ReadData(TStream& stream) override;
  void WriteData(TStream& stream) override;

  int32_t TerrainKind() const { return FTerrainKind; }
  int Count() const { return static_cast<int>(FClasses.size()); }
  TdgtTerrain& Classes(int index) const;
  // A new class owned by this group, not yet in it.
  std::unique_ptr<TdgtTerrain> NewClass();
  // Adds a copy of `cls` (sharing its state); when `cls` is a deleted class
  // of this group it comes back instead, as a new class. A name that a class
  // of the group has (deleted ones aside) raises EDPSIdentifierCollision.
  // Answers the class's index.
  int AddClass(const TdgtTerrain& cls);
  // Adds `cls`, which must be owned by this group (NewClass), on the same
  // terms.
  int AddClass(std::unique_ptr<TdgtTerrain> cls);
  // The first class of that name, ignoring case; -1 if none.
  int FindClass(std::string_view name, bool includeDeleted = false) const;
  // Removes every class.
  void Clear();
  // Reads a class list: one class a line, its code (the text before the
  // first tab, blank or comma) and its name (the rest, trimmed). Names not
  // in the group are added when `append` is set; classes already in it take
  // the line's values when `update` is set. A missing file reads nothing; a
  // code that is not a whole number raises.
  void LoadClassFile(const std::filesystem::path& fileName, bool append, bool update);

private:
  void CheckNameFree(const TdgtTerrain& cls) const;
  int Place(std::unique_ptr<TdgtTerrain> cls);
  void TakeClassLine(TdgtTerrain& scratch, std::string_view line, bool append, bool update);

  int32_t FTerrainKind = 0;
  std::vector<std::unique_ptr<TdgtTerrain>> FClasses;
};

class TdgtTerrainManager : public TdgtGeoSetItem {
  ZEV_CLASS(TTreeItemClass)
public:
  // Makes one group per registered terrain kind, in registry order.
  explicit TdgtTerrainManager(TObject* owner);
  ~TdgtTerrainManager() override;

  static constexpr int32_t Code = 1;
  int32_t GeoItemCode() const override { return Code; }
  // "Geo Terrains" unless the manager has a caption of its own.
  std::string GetCaption() const override;
  bool NeedsSave() const override;
  bool RefreshChildren() override;
  void Commit() override;
  // Empties every group.
  void DoReset() override;
  // Record: the manager's, the group count, then each group's block.
  // Writing commits first.
  void ReadFromStream(TStream& stream) override;
  void WriteToStream(TStream& stream) override;
  void BindMenu(TItemMenu& menu) override;
  void EditParams() override { Maintain(false, 2); }
  // Opens the terrain maintenance window.
  void Maintain(bool readOnly, int32_t mode) override;
  // Merges the classes of this manager into `target`'s groups of the same
  // kinds, matched by name.
  void MergeInto(TdgtGeoSetItem& target, int32_t mode) const override;

  int GroupCount() const { return static_cast<int>(FGroups.size()); }
  TdgtTerrains& Groups(int index) const;
  TdgtTerrains* GroupOfKind(int32_t kind) const;
  // LoadClassFile of the group of `kind`; false on any error, which is
  // logged.
  bool ImportClassFile(int32_t kind, const std::filesystem::path& fileName, bool append, bool update);

private:
  std::vector<std::unique_ptr<TdgtTerrains>> FGroups;
};

// The terrain maintenance window, installed by the windows module; it edits
// the manager's classes, or only shows them when asked to.
using TTerrainMaintenanceWindow = std::function<void(TdgtTerrainManager& manager, bool readOnly)>;
// Installs `window` and returns the previous one; empty uninstalls.
TTerrainMaintenanceWindow SetTerrainMaintenanceWindow(TTerrainMaintenanceWindow window);
