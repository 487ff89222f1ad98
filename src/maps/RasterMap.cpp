#include "maps/RasterMap.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "core/AppLog.h"
#include "core/ByteStream.h"
#include "maps/RasterImageFile.h"
#include "projection/Projection.h"

namespace fs = std::filesystem;

ZEV_DEFINE_MAP_ITEM(TdgtRasterMap, TdgtMap)

void TRasterImageContents::Query(const TMapQuery& /*query*/, TMapAnswer& answer) const { answer.Picture(Image); }

namespace {

bool IsGeographic(const TControlPointRec& point) {
  return point.Easting >= -180 && point.Easting <= 180 && point.Northing >= -90 && point.Northing <= 90;
}

// The pixel distance between two control points along one axis: one more
// than the difference when they differ, at most the picture's size.
double PixelSpan(int32_t a, int32_t b, int32_t size) {
  int64_t span = std::llabs(static_cast<int64_t>(a) - b);
  if (span != 0) ++span;
  return static_cast<double>(std::min<int64_t>(span, std::max(size, 0)));
}

}  // namespace

TdgtRasterMap::TdgtRasterMap(TObject* owner) : TdgtMap(owner) { SetMapKind(ClassMapKind()); }

const QImage* TdgtRasterMap::Image() const {
  const auto* contents = dynamic_cast<const TRasterImageContents*>(Contents());
  return contents ? &contents->Image : nullptr;
}

void TdgtRasterMap::SetControlPoints(const std::vector<TControlPointRec>& points) {
  if (points == FControlPoints) return;
  FControlPoints = points;
  Changed();
}

bool TdgtRasterMap::ComputePlacement(const TProjection* projection, TPlacement& placement) const {
  if (FControlPoints.empty()) return false;
  std::vector<TPoint2D> earth;
  earth.reserve(FControlPoints.size());
  const bool geographic = std::all_of(FControlPoints.begin(), FControlPoints.end(), IsGeographic);
  if (geographic && !projection) return false;
  for (const TControlPointRec& point : FControlPoints) {
    const TPoint2D given{point.Easting, point.Northing};
    earth.push_back(geographic ? projection->Forward(given) : given);
  }
  double sx = 0, sy = 0, se = 0, sn = 0;
  for (size_t i = 1; i < FControlPoints.size(); ++i) {
    sx += PixelSpan(FControlPoints[i].ImageX, FControlPoints[i - 1].ImageX, FImageWidth);
    sy += PixelSpan(FControlPoints[i].ImageY, FControlPoints[i - 1].ImageY, FImageHeight);
    se += std::fabs(earth[i].X - earth[i - 1].X);
    sn += std::fabs(earth[i].Y - earth[i - 1].Y);
  }
  if (!(sx > 0 && sy > 0)) return false;
  placement.PixelSizeX = se / sx;
  placement.PixelSizeY = sn / sy;
  // The first control point anchors the picture, cut to whole world units.
  const double left = std::trunc(earth[0].X - placement.PixelSizeX * FControlPoints[0].ImageX);
  const double top = std::trunc(placement.PixelSizeY * FControlPoints[0].ImageY + earth[0].Y);
  placement.Extent = {left, top, left + placement.PixelSizeX * FImageWidth, top - placement.PixelSizeY * FImageHeight};
  return true;
}

void TdgtRasterMap::Georeference(const TProjection* projection) {
  TPlacement placement{};
  if (!ComputePlacement(projection, placement)) return;
  if (placement.PixelSizeX != FPixelSizeX) {
    FPixelSizeX = placement.PixelSizeX;
    Changed();
  }
  if (placement.PixelSizeY != FPixelSizeY) {
    FPixelSizeY = placement.PixelSizeY;
    Changed();
  }
  SetExtent(placement.Extent);
}

void TdgtRasterMap::ReadImageSize() {
  std::error_code ec;
  const fs::path file = FileToOpen();
  if (file.empty() || !fs::exists(file, ec)) return;
  int32_t width = 0, height = 0;
  if (ReadRasterImageSize(file, width, height)) {
    FImageWidth = width;
    FImageHeight = height;
  }
}

void TdgtRasterMap::RefreshImageInfo(const TProjection* projection) {
  const int32_t width = FImageWidth, height = FImageHeight;
  ReadImageSize();
  if (width != FImageWidth || height != FImageHeight) Changed();
  Georeference(projection);
}

void TdgtRasterMap::ReadData(TStream& stream) {
  TdgtMap::ReadData(stream);
  TByteReader reader(stream);
  FImageWidth = reader.ReadInt32("image width");
  FImageHeight = reader.ReadInt32("image height");
  reader.ReadInto(FReserved, "raster map reserved bytes");
  FPixelSizeX = reader.ReadDouble("pixel width");
  FPixelSizeY = reader.ReadDouble("pixel height");
  ReadList(reader, FControlPoints);
  // The picture may have changed since the record was written; the values
  // derived from it are part of reading, not a change of the map.
  ReadImageSize();
  TPlacement placement{};
  if (ComputePlacement(nullptr, placement)) {
    FPixelSizeX = placement.PixelSizeX;
    FPixelSizeY = placement.PixelSizeY;
    MutableCoordBlock().Extent = placement.Extent;
  }
}

void TdgtRasterMap::WriteData(TStream& stream) {
  TdgtMap::WriteData(stream);
  TByteWriter writer(stream);
  writer.WriteInt32(FImageWidth);
  writer.WriteInt32(FImageHeight);
  writer.WriteBytes(FReserved);
  writer.WriteDouble(FPixelSizeX);
  writer.WriteDouble(FPixelSizeY);
  WriteList(writer, FControlPoints);
}

void TdgtRasterMap::CopyFields(const TdgtMap& source) {
  TdgtMap::CopyFields(source);
  const auto& map = dynamic_cast<const TdgtRasterMap&>(source);
  FImageWidth = map.FImageWidth;
  FImageHeight = map.FImageHeight;
  FReserved = map.FReserved;
  FPixelSizeX = map.FPixelSizeX;
  FPixelSizeY = map.FPixelSizeY;
  FControlPoints = map.FControlPoints;
}

void TdgtRasterMap::LoadContents(TMapContentsCell& cell) {
  std::error_code ec;
  const fs::path file = FileToOpen();
  if (file.empty() || !fs::exists(file, ec)) return;
  TRasterImageLoad load = LoadRasterImage(file);
  if (load.Image.isNull()) {
    WriteLog("The picture of the raster map " + FileName() + " was not loaded: " + load.Error);
    return;
  }
  cell.Contents = std::make_unique<TRasterImageContents>(std::move(load.Image), Extent());
}
