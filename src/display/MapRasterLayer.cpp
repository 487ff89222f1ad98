#include "display/MapRasterLayer.h"

#include <QImage>

#include <cmath>

#include "display/GridRasterizer.h"
#include "display/ViewPortUnit.h"
#include "document/zirORIDataBase.h"
#include "maps/GridGeometry.h"
#include "maps/RasterMap.h"

ZEV_DEFINE_CLASS(TdgtRasterLyr, TdgtLayerPixel, TLayerClass, TLayerClassOf<TdgtRasterLyr>)

namespace {

// A colour value (red in the low byte) from Qt's 0xAARRGGBB.
uint32_t ColourOf(QRgb Pixel) {
  return uint32_t(qRed(Pixel)) | uint32_t(qGreen(Pixel)) << 8 | uint32_t(qBlue(Pixel)) << 16;
}

// The picture's pixel (X, Y): 8-bit pictures through their palette, 32-bit
// ones from their rows, anything else through Qt.
QRgb PixelOf(const QImage& Image, const QList<QRgb>& Palette, int X, int Y) {
  switch (Image.format()) {
    case QImage::Format_Indexed8: {
      const uchar Index = Image.constScanLine(Y)[X];
      return Index < Palette.size() ? Palette[Index] : 0;
    }
    case QImage::Format_RGB32:
    case QImage::Format_ARGB32:
      return reinterpret_cast<const QRgb*>(Image.constScanLine(Y))[X];
    default:
      return Image.pixel(X, Y);
  }
}

}  // namespace

TdgtRasterLyr::TdgtRasterLyr(TObject* Owner) : TdgtLayerPixel(Owner) {
  SetLayerCode(ClassLayerType());
  if (const auto* Map = dynamic_cast<const TdgtRasterMap*>(Owner)) {
    FMapExtent = Map->Extent();
    FContents = Map->ContentsCell();
    FPlacement = TMapPlacement(Map->CoordBlock().Params);
  }
}

void TdgtRasterLyr::ComputeExtent() { SetExtent(FPlacement.ExtentIn(FMapExtent, Viewport())); }

void TdgtRasterLyr::DoDraw(TdgtViewPort& Viewport) {
  struct TPictureAnswer : TMapAnswer {
    void Picture(const QImage& Found) override { Image = &Found; }
    const QImage* Image = nullptr;
  } Answer;
  if (FContents && FContents->Contents) FContents->Contents->Query({FMapExtent, 0}, Answer);
  QImage& Target = Viewport.DrawBuffer();
  if (!Answer.Image || Answer.Image->isNull() || Target.isNull() || Target.depth() != 24) return;
  const QImage& Image = *Answer.Image;
  const TRect2D& Place = FMapExtent;
  const double ImageWidth = Place.Right - Place.Left, ImageHeight = Place.Top - Place.Bottom;
  if (!(ImageWidth > 0 && ImageHeight > 0)) return;
  const QList<QRgb> Palette = Image.colorTable();
  if (const TCoordTransform* Transform = FPlacement.Into(Viewport)) {
    const double PixelWidth = ImageWidth / Image.width(), PixelHeight = ImageHeight / Image.height();
    ForEachPlacedPixel(Viewport, *Transform, Target, [&](uchar* Line, int X, double MapX, double MapY) {
      const double Column = std::floor((MapX - Place.Left) / PixelWidth),
                   Row = std::floor((Place.Top - MapY) / PixelHeight);
      if (!(Column >= 0 && Row >= 0 && Column < Image.width() && Row < Image.height())) return;
      PutPixel(Line + X * 3, ColourOf(PixelOf(Image, Palette, int(Column), int(Row))), Alpha(), UseAlpha());
    });
    return;
  }
  // The picture's pixels are the cells of a grid over the map's extent.
  const QRect Pixels = VisiblePixels(Viewport, Target);
  if (Pixels.isEmpty()) return;
  const int Width = Pixels.right() + 1, Height = Pixels.bottom() + 1;
  const TRect2D Picture = PictureWorldRect(Viewport, Target);
  const std::vector<int32_t> Columns =
      CellsUnderPixels(Picture.Left - Place.Left, (Picture.Right - Picture.Left) / Width, Width,
                       ImageWidth / Image.width(), Image.width());
  const std::vector<int32_t> Rows = CellsUnderPixels(Place.Top - Picture.Top, (Picture.Top - Picture.Bottom) / Height,
                                                     Height, ImageHeight / Image.height(), Image.height());
  for (size_t Y = 0; Y < Rows.size(); ++Y) {
    if (Rows[Y] < 0) continue;
    uchar* Line = Target.scanLine(int(Y));
    for (size_t X = 0; X < Columns.size(); ++X)
      if (Columns[X] >= 0)
        PutPixel(Line + X * 3, ColourOf(PixelOf(Image, Palette, Columns[X], Rows[Y])), Alpha(), UseAlpha());
  }
}

void RegisterRasterLayerKind() { RegisterLayerIfFree<TdgtRasterLyr>(); }
