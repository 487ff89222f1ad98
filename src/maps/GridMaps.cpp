#include "maps/GridMaps.h"

#include "core/AppLog.h"
#include "core/ByteStream.h"
#include "core/StringUtils.h"
#include "maps/GridGeometry.h"

namespace fs = std::filesystem;

ZEV_DEFINE_CLASS(TdgtGridMap, TdgtMap, TMapItemClass, TMapItemClass)
ZEV_DEFINE_MAP_ITEM(TdgtHeightMap, TdgtGridMap)
ZEV_DEFINE_MAP_ITEM(TdgtClutterMap, TdgtGridMap)
ZEV_DEFINE_MAP_ITEM(TdgtBuildingMap, TdgtGridMap)

void TGridContents::Query(const TMapQuery& /*query*/, TMapAnswer& answer) const { answer.Cells(Grid); }

// --- TdgtGridMap ------------------------------------------------------------

TGridGeometry TdgtGridMap::Geometry() const {
  return {Extent().Left, Extent().Top, FGeometryCellSize, FColumnCount, FRowCount};
}

void TdgtGridMap::SetCellSize(std::string_view description, int32_t wholeCellSize) {
  FCellSize = wholeCellSize;
  FGeometryCellSize = GridGeometryCellSize(description, wholeCellSize);
}

const TGrid* TdgtGridMap::Grid() const {
  const auto* contents = dynamic_cast<const TGridContents*>(Contents());
  return contents ? contents->Grid.get() : nullptr;
}

void TdgtGridMap::SetDescription(std::string_view description) {
  if (description == Description()) return;
  int32_t cellSize = 0;
  SetCellSize(description, TryTextToInt(description, cellSize) ? cellSize : 0);
  TdgtMap::SetDescription(description);
}

void TdgtGridMap::AfterIndexLine() {
  const int32_t cellSize = GridCellSizeOf(Description());
  const TGridSize size = GridSizeOf(Extent(), GridGeometryCellSize(Description(), cellSize));
  SetCellSize(Description(), cellSize);
  FColumnCount = size.ColumnCount;
  FRowCount = size.RowCount;
}

void TdgtGridMap::CopyFields(const TdgtMap& source) {
  TdgtMap::CopyFields(source);
  const auto& grid = dynamic_cast<const TdgtGridMap&>(source);
  FColumnCount = grid.FColumnCount;
  FRowCount = grid.FRowCount;
  FCellSize = grid.FCellSize;
  FGeometryCellSize = grid.FGeometryCellSize;
}

void TdgtGridMap::LoadContents(TMapContentsCell& cell) {
  const bool isNew = IsNew() || HasPendingSource();
  const fs::path file = FileToOpen();
  if (isNew && file.empty()) return;
  if (isNew) AfterIndexLine();
  std::error_code ec;
  if (!fs::exists(file, ec)) return;
  TGridLoad load = LoadGridFile(file, FColumnCount, FRowCount);
  if (!load.Warning.empty()) WriteLog(load.Warning);
  cell.Contents = std::make_unique<TGridContents>(std::move(load.Grid), Extent());
}

void TdgtGridMap::ReadData(TStream& stream) {
  TdgtMap::ReadData(stream);
  TByteReader reader(stream);
  const int32_t columns = reader.ReadInt32("column count");
  const int32_t rows = reader.ReadInt32("row count");
  const int32_t cellSize = reader.ReadInt32("cell size");
  CheckGridSize(columns, rows);
  FColumnCount = columns;
  FRowCount = rows;
  SetCellSize(Description(), cellSize);
}

void TdgtGridMap::WriteData(TStream& stream) {
  TdgtMap::WriteData(stream);
  TByteWriter writer(stream);
  writer.WriteInt32(FColumnCount);
  writer.WriteInt32(FRowCount);
  writer.WriteInt32(FCellSize);
}

// --- TdgtHeightMap ----------------------------------------------------------

TdgtHeightMap::TdgtHeightMap(TObject* owner) : TdgtGridMap(owner) { SetMapKind(ClassMapKind()); }

void TdgtHeightMap::ReadData(TStream& stream) {
  TdgtGridMap::ReadData(stream);
  TByteReader reader(stream);
  reader.ReadInto(FReserved, "height map reserved bytes");
  DrawMode = reader.ReadUInt8("draw mode");
  ColorStep = reader.ReadUInt8("colour step");
  StepBeginColor = reader.ReadUInt32("step begin colour");
  StepWaterColor = reader.ReadUInt32("step water colour");
  AlphaBeginColor = reader.ReadUInt32("alpha begin colour");
  AlphaWaterColor = reader.ReadUInt32("alpha water colour");
  reader.ReadInto(ReliefShade, "relief shading parameters");
  ReadList(reader, HeightColors);
  ReadList(reader, ContourColors);
}

void TdgtHeightMap::WriteData(TStream& stream) {
  TdgtGridMap::WriteData(stream);
  TByteWriter writer(stream);
  writer.WriteBytes(FReserved);
  writer.WriteUInt8(DrawMode);
  writer.WriteUInt8(ColorStep);
  writer.WriteUInt32(StepBeginColor);
  writer.WriteUInt32(StepWaterColor);
  writer.WriteUInt32(AlphaBeginColor);
  writer.WriteUInt32(AlphaWaterColor);
  writer.WriteBytes(ReliefShade);
  WriteList(writer, HeightColors);
  WriteList(writer, ContourColors);
}

void TdgtHeightMap::CopyFields(const TdgtMap& source) {
  TdgtGridMap::CopyFields(source);
  const auto& map = dynamic_cast<const TdgtHeightMap&>(source);
  FReserved = map.FReserved;
  DrawMode = map.DrawMode;
  ColorStep = map.ColorStep;
  StepBeginColor = map.StepBeginColor;
  StepWaterColor = map.StepWaterColor;
  AlphaBeginColor = map.AlphaBeginColor;
  AlphaWaterColor = map.AlphaWaterColor;
  ReliefShade = map.ReliefShade;
  HeightColors = map.HeightColors;
  ContourColors = map.ContourColors;
}

// --- TdgtClutterMap ---------------------------------------------------------

TdgtClutterMap::TdgtClutterMap(TObject* owner) : TdgtGridMap(owner) { SetMapKind(ClassMapKind()); }

void TdgtClutterMap::AfterIndexLine() {
  TdgtGridMap::AfterIndexLine();
  SetCaption(FileNameWithoutExt(FileName()));
}

void TdgtClutterMap::ReadData(TStream& stream) {
  TdgtGridMap::ReadData(stream);
  TByteReader reader(stream);
  reader.ReadInto(FReserved, "clutter map reserved bytes");
}

void TdgtClutterMap::WriteData(TStream& stream) {
  TdgtGridMap::WriteData(stream);
  TByteWriter writer(stream);
  writer.WriteBytes(FReserved);
}

void TdgtClutterMap::CopyFields(const TdgtMap& source) {
  TdgtGridMap::CopyFields(source);
  FReserved = dynamic_cast<const TdgtClutterMap&>(source).FReserved;
}

// --- TdgtBuildingMap --------------------------------------------------------

TdgtBuildingMap::TdgtBuildingMap(TObject* owner) : TdgtGridMap(owner) { SetMapKind(ClassMapKind()); }

void TdgtBuildingMap::ReadData(TStream& stream) {
  TdgtGridMap::ReadData(stream);
  TByteReader reader(stream);
  FReservedValue = reader.ReadInt32("building map value");
  FReservedFlag = reader.ReadUInt8("building map flag");
  ReadList(reader, BuildColors);
}

void TdgtBuildingMap::WriteData(TStream& stream) {
  TdgtGridMap::WriteData(stream);
  TByteWriter writer(stream);
  writer.WriteInt32(FReservedValue);
  writer.WriteUInt8(FReservedFlag);
  WriteList(writer, BuildColors);
}

void TdgtBuildingMap::CopyFields(const TdgtMap& source) {
  TdgtGridMap::CopyFields(source);
  const auto& map = dynamic_cast<const TdgtBuildingMap&>(source);
  FReservedValue = map.FReservedValue;
  FReservedFlag = map.FReservedFlag;
  BuildColors = map.BuildColors;
}
