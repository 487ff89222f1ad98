/*
 * Theme layers that draw a raster or a grid theme cell by cell. A shared base binds the theme,
 * rebuilds the display-field table and legends, and hands out the theme's reader only when its
 * data type matches the layer. Creating a renderer copies the first display field's colours, the
 * field and the transparency, plus the reader's grid geometry, so drawing later reaches the reader
 * only through a lease that may have expired. The raster renderer maps each visible pixel to a
 * cell; the grid renderer either samples a cell per pixel or fills each cell's pixel block, by
 * cell size against scale.
 */
#include "themes/LayerThemeRaster.h"

#include <algorithm>
#include <cmath>

#include "core/AppLog.h"
#include "display/GridRasterizer.h"
#include "display/ViewPortUnit.h"
#include "maps/GridGeometry.h"
#include "themes/ThemeLayerRenderer.h"

ZEV_DEFINE_CLASS(TdgtLayerThemeCells, TdgtLayerPixel, TLayerClass, TLayerClass)
ZEV_DEFINE_CLASS(TdgtLayerThemeRaster, TdgtLayerThemeCells, TLayerClass, TLayerClassOf<TdgtLayerThemeRaster>)
ZEV_DEFINE_CLASS(TdgtLayerThemeSpGrid, TdgtLayerThemeCells, TLayerClass, TLayerClassOf<TdgtLayerThemeSpGrid>)

namespace {

// Compared with the theme's data type; a layer asking for the other type gets no reader.
constexpr int32_t RasterData = 1;
constexpr int32_t GridData = 2;

// The world rectangle a reader gives through four outputs.
template <class TReader>
TRect2D GridRectOf(TReader& reader) {
  TRect2D R{};
  // The reader fills the four edges; the result is passed through ValidateRectangle before use as
  // an extent.
  reader.GetGridRect(&R.Left, &R.Top, &R.Right, &R.Bottom);
  TRect2D Result;
  ValidateRectangle(R, Result);
  return Result;
}

}  // namespace

// ---- shared ---------------------------------------------------------------------

TdgtLayerThemeCells::TdgtLayerThemeCells(TObject* owner) : TdgtLayerPixel(owner), FBinding(owner) {}

void TdgtLayerThemeCells::BindTheme() {
  FBinding.Bind(*this);
  // The table is rebuilt right after binding, so legends follow the newly bound theme.
  RebuildFieldTables();
}

void TdgtLayerThemeCells::RebuildFieldTables() {
  FBinding.RebuildTable();
  FillLegends(*this, FBinding.Table());
}

void TdgtLayerThemeCells::SetDisplayFields(const TThemeDisplayFields& fields) {
  // Only a change reported by the binding costs a rebuild.
  if (FBinding.SetDisplayFields(fields)) RebuildFieldTables();
}

TThemeObjIO* TdgtLayerThemeCells::ReaderOf(int32_t dataType) const {
  TdgtTheme* Theme = FBinding.Theme();
  // This check keeps the static_cast in RasterReader and GridReader applied only to a reader of
  // the matching data type.
  return Theme && Theme->GetDataType() == dataType ? FBinding.Reader() : nullptr;
}

const TThemeFieldEntry* TdgtLayerThemeCells::FirstField() const {
  return FBinding.Table().empty() ? nullptr : &FBinding.Table().front();
}

int32_t TdgtLayerThemeCells::CellField() const {
  const TThemeFieldEntry* First = FirstField();
  if (!First) return 0;
  // A resolved field gives its description's index, else the entry's own FieldIndex; without
  // display fields the field is 0.
  return First->Field ? First->Field->Description().FieldIndex : First->FieldIndex;
}

// ---- raster -----------------------------------------------------------------------

TdgtLayerThemeRaster::TdgtLayerThemeRaster(TObject* owner) : TdgtLayerThemeCells(owner) {
  SetLayerCode(ClassLayerType());
  BindTheme();
}

TThemeRasterObjIO* TdgtLayerThemeRaster::RasterReader() const {
  return static_cast<TThemeRasterObjIO*>(ReaderOf(RasterData));
}

void TdgtLayerThemeRaster::ComputeExtent() {
  if (TThemeRasterObjIO* Reader = RasterReader()) SetExtent(GridRectOf(*Reader));
}

namespace {

// What both cell renderers copy of their layer: the first display field's
// colours and field, and the transparency.
struct TCellStyle {
  TThemeFieldProfiles Profiles;
  int32_t Field = 0;
  bool UseAlpha = false;
  uint8_t Alpha = 255;
};

TCellStyle StyleOf(const TdgtLayerAbstract& layer, const TThemeFieldEntry* first, int32_t field) {
  TCellStyle Style;
  if (first) Style.Profiles = first->Profiles;
  Style.Field = field;
  Style.UseAlpha = layer.UseAlpha();
  Style.Alpha = layer.Alpha();
  return Style;
}

// A renderer of cells of a reader of type TReader; nothing without a reader
// or a first display field.
template <class TReader>
class TCellRenderer : public TThemeLayerRenderer {
public:
  TCellRenderer(const TdgtLayerAbstract& layer, std::weak_ptr<TThemeObjIO> lease, const TCellStyle* style)
      : TThemeLayerRenderer(layer.Caption(), std::move(lease)), FHasStyle(style) {
    // The style is copied, so the caller's local it points to may die once construction returns.
    if (style) FStyle = *style;
  }

protected:
  void DoRender(TdgtViewPort& viewport) final {
    // Locking the lease keeps the reader alive for the whole draw; an expired lease, a failed copy
    // or a picture not 24 bits deep draws nothing, since pixels are written as three bytes.
    const std::shared_ptr<TThemeObjIO> Host = LockReader();
    QImage& Target = viewport.DrawBuffer();
    if (!FCopied || !Host || Target.isNull() || Target.depth() != 24) return;
    try {
      DrawCells(viewport, static_cast<TReader&>(*Host), Target);
    } catch (...) {
      ReportThemeDrawFailure("Drawing a theme layer");
    }
  }
  virtual void DrawCells(TdgtViewPort& viewport, TReader& reader, QImage& target) const = 0;
  // Runs Copy on the reader while the renderer is made.
  template <class TCopy>
  void CopyFrom(TReader* reader, const TCopy& copy) {
    // Without a reader or a first display field FCopied stays false; a throwing copy is kept as a
    // failure and also leaves it false.
    if (!reader || !FHasStyle) return;
    try {
      copy(*reader);
      FCopied = true;
    } catch (...) {
      KeepFailure("Drawing a theme layer");
    }
  }

  TCellStyle FStyle;

private:
  bool FHasStyle;
  bool FCopied = false;
};

class TThemeRasterRenderer final : public TCellRenderer<TThemeRasterObjIO> {
public:
  TThemeRasterRenderer(const TdgtLayerAbstract& layer, TThemeRasterObjIO* reader, std::weak_ptr<TThemeObjIO> lease,
                       const TCellStyle* style)
      : TCellRenderer(layer, std::move(lease), style) {
    CopyFrom(reader, [this](TThemeRasterObjIO& from) {
      // The grid parameter and the second number of the cell size mean
      // nothing to this renderer.
      from.GetGridParameter();
      double Extra = 0;
      from.GetCellSize(&FCellSize, &Extra);
      FGrid = GridRectOf(from);
      from.GetGridSize(&FColumns, &FRows);
    });
  }

protected:
  void DrawCells(TdgtViewPort& viewport, TThemeRasterObjIO& reader, QImage& target) const override;

private:
  double FCellSize = 0;
  TRect2D FGrid{};
  int32_t FColumns = 0, FRows = 0;
};

void TThemeRasterRenderer::DrawCells(TdgtViewPort& viewport, TThemeRasterObjIO& reader, QImage& target) const {
  if (!(FCellSize > 0) || FColumns <= 0 || FRows <= 0) return;
  const QRect Pixels = VisiblePixels(viewport, target);
  if (Pixels.isEmpty()) return;
  // Width and Height reach the far visible edge, so the per-pixel cell tables can be indexed by
  // absolute pixel position.
  const int Width = Pixels.right() + 1, Height = Pixels.bottom() + 1;
  const TRect2D Picture = PictureWorldRect(viewport, target);
  const std::vector<int32_t> PixelColumns =
      CellsUnderPixels(Picture.Left - FGrid.Left, (Picture.Right - Picture.Left) / Width, Width, FCellSize, FColumns);
  const std::vector<int32_t> PixelRows =
      CellsUnderPixels(FGrid.Top - Picture.Top, (Picture.Top - Picture.Bottom) / Height, Height, FCellSize, FRows);
  for (int Y = Pixels.top(); Y < Height; ++Y) {
    const int32_t Row = PixelRows[size_t(Y)];
    if (Row < 0) continue;
    uchar* Line = target.scanLine(Y);
    for (int X = Pixels.left(); X < Width; ++X) {
      const int32_t Column = PixelColumns[size_t(X)];
      if (Column < 0) continue;
      // A cell that cannot be sought is handed to CellPixel as NoCellValue, which decides whether
      // anything is painted.
      const int32_t Value = reader.SeekCell(Column, Row) ? reader.GetCellValue(FStyle.Field) : NoCellValue;
      uint32_t Pixel = 0;
      if (CellPixel(FStyle.Profiles, Value, Pixel))
        PutPixel(Line + X * 3, PixelColour(Pixel), FStyle.Alpha, FStyle.UseAlpha);
    }
  }
}

}  // namespace

std::unique_ptr<TLayerRenderer> TdgtLayerThemeRaster::DoCreateRenderer() {
  const TCellStyle Style = StyleOf(*this, FirstField(), CellField());
  return std::make_unique<TThemeRasterRenderer>(*this, RasterReader(), ReaderLease(), FirstField() ? &Style : nullptr);
}

// ---- grid -------------------------------------------------------------------------

namespace {

// Paints cells of a grid reader into a 24-bit picture, blending as the grid
// layer does, and reuses the colour of the previous value.
class TCellPainter {
public:
  TCellPainter(TThemeGridObjIO& reader, const TThemeFieldProfiles& profiles, int32_t field, bool blend, uint8_t alpha,
               QImage& target)
      : FReader(reader), FProfiles(profiles), FField(field), FBlend(blend), FAlpha(alpha), FTarget(target) {}

  // The pixel value of a cell; false when it is not painted.
  bool CellPixelOf(int32_t column, int32_t row, uint32_t& pixel) {
    if (!FReader.SeekCell(column, row)) return false;
    const int32_t Value = FReader.GetCellValue(FField);
    if (Value == NoCellValue) return false;
    // The colour is looked up only when the value differs from the previous one, so runs of equal
    // values reuse FLastPixel.
    if (!FHasLast || Value != FLastValue) {
      CellPixel(FProfiles, Value, FLastPixel);
      FLastValue = Value;
      FHasLast = true;
    }
    pixel = FLastPixel;
    return true;
  }

  void Paint(int x, int y, uint32_t pixel) {
    uchar* P = FTarget.scanLine(y) + x * 3;
    const uchar New[3] = {uchar(pixel), uchar(pixel >> 8), uchar(pixel >> 16)};
    // The lowest byte of the value goes to the first byte of the pixel. Blending shifts by 8: with
    // FAlpha 255 an old byte of 200 and a new 0 give 199; with FAlpha 0 a new 255 gives 254.
    for (int i = 0; i < 3; ++i) P[i] = FBlend ? uchar((P[i] * FAlpha + New[i] * (255 - FAlpha)) >> 8) : New[i];
  }

private:
  TThemeGridObjIO& FReader;
  const TThemeFieldProfiles& FProfiles;
  int32_t FField;
  bool FBlend;
  uint8_t FAlpha;
  QImage& FTarget;
  bool FHasLast = false;
  int32_t FLastValue = 0;
  uint32_t FLastPixel = 0;
};

class TThemeGridRenderer final : public TCellRenderer<TThemeGridObjIO> {
public:
  TThemeGridRenderer(const TdgtLayerAbstract& layer, TThemeGridObjIO* reader, std::weak_ptr<TThemeObjIO> lease,
                     const TCellStyle* style)
      : TCellRenderer(layer, std::move(lease), style), FExtent(layer.Extent()) {
    CopyFrom(reader, [this](TThemeGridObjIO& from) { FCellSize = from.GetCellSize(); });
  }

protected:
  void DrawCells(TdgtViewPort& viewport, TThemeGridObjIO& reader, QImage& target) const override;

private:
  // Ahead of the packed rectangle, which then stays aligned.
  double FCellSize = 0;
  TRect2D FExtent;
};

void TThemeGridRenderer::DrawCells(TdgtViewPort& viewport, TThemeGridObjIO& reader, QImage& target) const {
  TRect2D View, Grid, Shown;
  ValidateRectangle(viewport.ViewRect(), View);
  ValidateRectangle(FExtent, Grid);
  // Nothing is drawn for an invalid extent or one that does not meet the view; Shown is their
  // common part.
  if (!ValidRectangle(FExtent) || !RectangleAnd1(View, Grid, Shown)) return;
  const double CellSize = FCellSize;
  if (!(CellSize > 0)) return;
  // Counts are rounded: a grid 1000 wide with cells of 30 has 33 columns.
  const int32_t Columns = int32_t(std::lround((Grid.Right - Grid.Left) / CellSize));
  const int32_t Rows = int32_t(std::lround((Grid.Top - Grid.Bottom) / CellSize));
  const double UnitsPerPixel = viewport.Scale();
  TCellPainter Cells(reader, FStyle.Profiles, FStyle.Field, FStyle.UseAlpha, FStyle.Alpha, target);
  const QPoint Origin = viewport.WorldToDevice(Shown.Left, Shown.Top);
  const QPoint End = viewport.WorldToDevice(Shown.Right, Shown.Bottom);
  const int Right = std::min(End.x(), target.width()), Bottom = std::min(End.y(), target.height());
  uint32_t Pixel = 0;
  if (CellSize <= UnitsPerPixel) {
    // Every pixel of the visible part samples its cell.
    for (int Y = Origin.y(), j = 0; Y < Bottom; ++Y, ++j) {
      // Rows grow downward from the grid top: with Grid.Top - Shown.Top of 100, 50 units per pixel
      // and cells of 30, pixel rows 0 and 1 read rows 3 and 5. Past the last row the loop stops;
      // rows above the picture are skipped but still advance j.
      const int32_t Row = int32_t((Grid.Top - Shown.Top + j * UnitsPerPixel) / CellSize);
      if (Row >= Rows) break;
      if (Y < 0) continue;
      for (int X = Origin.x(), i = 0; X < Right; ++X, ++i) {
        const int32_t Column = int32_t((Shown.Left - Grid.Left + i * UnitsPerPixel) / CellSize);
        // Past the last column the rest of the line is skipped; pixels left of the picture are
        // passed over.
        if (Column >= Columns) break;
        if (X >= 0 && Cells.CellPixelOf(Column, Row, Pixel)) Cells.Paint(X, Y, Pixel);
      }
    }
    return;
  }
  // Cells wider than a pixel: each visible cell fills the pixels between
  // its edges.
  const int32_t FirstColumn = std::max(0, int32_t(std::floor((Shown.Left - Grid.Left) / CellSize)));
  const int32_t LastColumn = std::min(Columns - 1, int32_t(std::ceil((Shown.Right - Grid.Left) / CellSize)) - 1);
  const int32_t FirstRow = std::max(0, int32_t(std::floor((Grid.Top - Shown.Top) / CellSize)));
  const int32_t LastRow = std::min(Rows - 1, int32_t(std::ceil((Grid.Top - Shown.Bottom) / CellSize)) - 1);
  for (int32_t Row = FirstRow; Row <= LastRow; ++Row) {
    // Each cell's pixel edges come from its world edges, clipped to the visible part and to the
    // picture.
    const int Top = std::max({Origin.y(), 0, viewport.WorldToDevice(Grid.Left, Grid.Top - Row * CellSize).y()});
    const int Below = std::min(Bottom, viewport.WorldToDevice(Grid.Left, Grid.Top - (Row + 1) * CellSize).y());
    for (int32_t Column = FirstColumn; Column <= LastColumn; ++Column) {
      const int Left = std::max({Origin.x(), 0, viewport.WorldToDevice(Grid.Left + Column * CellSize, 0).x()});
      const int After = std::min(Right, viewport.WorldToDevice(Grid.Left + (Column + 1) * CellSize, 0).x());
      // A cell whose clipped span is empty, or that has no colour to paint, is skipped.
      if (Left >= After || Top >= Below || !Cells.CellPixelOf(Column, Row, Pixel)) continue;
      for (int Y = Top; Y < Below; ++Y)
        for (int X = Left; X < After; ++X) Cells.Paint(X, Y, Pixel);
    }
  }
}

}  // namespace

TdgtLayerThemeSpGrid::TdgtLayerThemeSpGrid(TObject* owner) : TdgtLayerThemeCells(owner) {
  SetLayerCode(ClassLayerType());
  BindTheme();
}

// Null unless the bound theme is a grid theme.
TThemeGridObjIO* TdgtLayerThemeSpGrid::GridReader() const { return static_cast<TThemeGridObjIO*>(ReaderOf(GridData)); }

void TdgtLayerThemeSpGrid::ComputeExtent() {
  if (TThemeGridObjIO* Reader = GridReader()) SetExtent(GridRectOf(*Reader));
}

std::unique_ptr<TLayerRenderer> TdgtLayerThemeSpGrid::DoCreateRenderer() {
  const TCellStyle Style = StyleOf(*this, FirstField(), CellField());
  // The style is always built but passed only with a first display field; otherwise the renderer
  // draws nothing.
  return std::make_unique<TThemeGridRenderer>(*this, GridReader(), ReaderLease(), FirstField() ? &Style : nullptr);
}
