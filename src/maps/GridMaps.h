#pragma once
// The grid map kinds: height, clutter and building maps, regular grids of
// 16-bit values whose geometry (extent and cell size) comes from the index
// line and is kept in the map record. The record holds the cell size as a
// whole number; a cell size below one map unit lives on in the description,
// and the geometry takes it from there (GridGeometryCellSize).
#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "maps/GeoMap.h"
#include "maps/GridFile.h"
#include "maps/MapDisplayRecords.h"

// The contents of an open grid map: its grid, and the extent the map placed
// it on.
class TGridContents : public TMapContents {
public:
  explicit TGridContents(std::shared_ptr<const TGrid> grid, const TRect2D& extent = EmptyRect2D)
      : Grid(std::move(grid)), FExtent(extent) {}
  const std::shared_ptr<const TGrid> Grid;

  TRect2D Extent() const override { return FExtent; }
  // The grid, whatever the rectangle: the drawing reads only the cells on view.
  void Query(const TMapQuery& query, TMapAnswer& answer) const override;

private:
  TRect2D FExtent;
};

class TdgtGridMap : public TdgtMap {
  ZEV_CLASS(TMapItemClass)
public:
  using TdgtMap::TdgtMap;

  int32_t ColumnCount() const { return FColumnCount; }
  int32_t RowCount() const { return FRowCount; }
  // The cell size the geometry uses; the record's whole number unless the
  // description gives a size below one unit.
  double CellSize() const { return FGeometryCellSize; }
  TGridGeometry Geometry() const;
  // The loaded grid while the map is open, else null.
  const TGrid* Grid() const;

  // Also takes the cell size from the text read as a whole number, or as it
  // reads when that is below one unit.
  void SetDescription(std::string_view description) override;
  // Cell size from the description; column and row counts from the extent.
  void AfterIndexLine() override;
  // Every grid record goes on with the three counts, checked when read.
  void ReadData(TStream& stream) override;
  void WriteData(TStream& stream) override;

protected:
  void CopyFields(const TdgtMap& source) override;
  void LoadContents(TMapContentsCell& cell) override;

private:
  int32_t FColumnCount = 0;
  int32_t FRowCount = 0;
  // The record's cell size, and the one the geometry uses.
  int32_t FCellSize = 0;
  double FGeometryCellSize = 0;

  void SetCellSize(std::string_view description, int32_t wholeCellSize);
};

class TdgtHeightMap : public TdgtGridMap {
  ZEV_CLASS(TMapItemClass)
public:
  explicit TdgtHeightMap(TObject* owner);
  static int32_t ClassMapKind() { return 1; }
  static std::string ClassMapKindName() { return "height"; }

  enum TDrawMode : uint8_t { dmNormal = 0, dmStep = 1, dmAlpha = 2, dmShading = 3, dmContour = 4 };

  uint8_t DrawMode = dmNormal;
  // "Step" mode: a colour step, the begin colour and the water colour.
  uint8_t ColorStep = 8;
  uint32_t StepBeginColor = 0x008000;
  uint32_t StepWaterColor = 0xFF0000;
  // "Alpha" mode: the begin colour and the water colour.
  uint32_t AlphaBeginColor = 0x008000;
  uint32_t AlphaWaterColor = 0xFF0000;
  TReliefShadeRec ReliefShade = DefaultReliefShade();
  std::vector<THeightColorRec> HeightColors = DefaultHeightColors();
  std::vector<TContourColorRec> ContourColors = DefaultContourColors();

  void ReadData(TStream& stream) override;
  void WriteData(TStream& stream) override;

protected:
  void CopyFields(const TdgtMap& source) override;

private:
  std::array<uint8_t, 4> FReserved{};
};

class TdgtClutterMap : public TdgtGridMap {
  ZEV_CLASS(TMapItemClass)
public:
  explicit TdgtClutterMap(TObject* owner);
  static int32_t ClassMapKind() { return 2; }
  static std::string ClassMapKindName() { return "clutter"; }

  // Also takes the file name without extension as caption.
  void AfterIndexLine() override;
  void ReadData(TStream& stream) override;
  void WriteData(TStream& stream) override;

protected:
  void CopyFields(const TdgtMap& source) override;

private:
  std::array<uint8_t, 4> FReserved{};
};

class TdgtBuildingMap : public TdgtGridMap {
  ZEV_CLASS(TMapItemClass)
public:
  explicit TdgtBuildingMap(TObject* owner);
  static int32_t ClassMapKind() { return 3; }
  static std::string ClassMapKindName() { return "building"; }

  std::vector<TBuildColorRec> BuildColors = DefaultBuildColors();

  void ReadData(TStream& stream) override;
  void WriteData(TStream& stream) override;

protected:
  void CopyFields(const TdgtMap& source) override;

private:
  int32_t FReservedValue = 0;
  uint8_t FReservedFlag = 0;
};
