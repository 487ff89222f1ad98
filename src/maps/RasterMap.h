#pragma once
// Raster maps: a picture file placed in the map plane by its pixel size and
// its world rectangle, both computed from control points (pairs of a pixel
// and the earth coordinate it shows).
#include <QImage>
#include <array>
#include <cstdint>
#include <vector>

#include "maps/GeoMap.h"
#include "maps/MapDisplayRecords.h"

class TProjection;

// The picture of an open raster map, and the world rectangle it covers.
class TRasterImageContents : public TMapContents {
public:
  explicit TRasterImageContents(QImage image, const TRect2D& extent = EmptyRect2D)
      : Image(std::move(image)), FExtent(extent) {}
  const QImage Image;

  TRect2D Extent() const override { return FExtent; }
  // The whole picture, whatever the rectangle.
  void Query(const TMapQuery& query, TMapAnswer& answer) const override;

private:
  TRect2D FExtent;
};

class TdgtRasterMap : public TdgtMap {
  ZEV_CLASS(TMapItemClass)
public:
  explicit TdgtRasterMap(TObject* owner);
  static int32_t ClassMapKind() { return 5; }
  static std::string ClassMapKindName() { return "raster"; }

  int32_t ImageWidth() const { return FImageWidth; }
  int32_t ImageHeight() const { return FImageHeight; }
  double PixelSizeX() const { return FPixelSizeX; }
  double PixelSizeY() const { return FPixelSizeY; }
  const std::vector<TControlPointRec>& ControlPoints() const { return FControlPoints; }
  // The loaded picture while the map is open, else null.
  const QImage* Image() const;

  void SetControlPoints(const std::vector<TControlPointRec>& points);
  // Pixel size and world rectangle from the control points. Earth points
  // that all lie within longitude -180..180 and latitude -90..90 are
  // converted by `projection` first; without one such points leave the
  // placement as it is. Without a spread in pixels in both directions the
  // placement stays too.
  void Georeference(const TProjection* projection);
  // The picture's size from its file (when it exists), then Georeference.
  void RefreshImageInfo(const TProjection* projection);

  void ReadData(TStream& stream) override;
  void WriteData(TStream& stream) override;

protected:
  void CopyFields(const TdgtMap& source) override;
  void LoadContents(TMapContentsCell& cell) override;

private:
  struct TPlacement {
    double PixelSizeX;
    double PixelSizeY;
    TRect2D Extent;
  };
  bool ComputePlacement(const TProjection* projection, TPlacement& placement) const;
  void ReadImageSize();

  int32_t FImageWidth = 0;
  int32_t FImageHeight = 0;
  std::array<uint8_t, 12> FReserved{};
  double FPixelSizeX = 0;
  double FPixelSizeY = 0;
  std::vector<TControlPointRec> FControlPoints;
};
