/*
 * Draws a symbol theme's point records. The layer binds to its theme and gives each renderer the
 * reader and a weak lease on it. The renderer copies the selected index and each record's world
 * point when it is made. At render time it locks the lease and lets the reader draw each visible
 * record, and it xor-marks the selected record unless the reader loads per draw. Copying and
 * drawing both run through ReadThemeRecords with the failure texts below.
 */
#include "themes/LayerThemeSymbol.h"

#include <QPainter>

#include <algorithm>

#include "core/AppLog.h"
#include "display/HostView.h"
#include "display/ViewPortUnit.h"
#include "themes/ThemeLayerRenderer.h"

ZEV_DEFINE_CLASS(TdgtLayerThemeSymbol, TdgtLayerVector, TLayerClass, TLayerClassOf<TdgtLayerThemeSymbol>)

namespace {

// The data type a theme must have for SymbolReader to hand out its reader.
constexpr int32_t SymbolRecords = 3;
const TThemeFailureTexts SymbolFailures{"Drawing a symbol theme layer", "Closing a symbol theme reader"};

// The positions are copied when the renderer is made; the symbols are the
// reader's own drawing. A reader that loads only for a draw is loaded for
// the copy and again for the drawing.
class TThemeSymbolRenderer final : public TThemeLayerRenderer {
public:
  TThemeSymbolRenderer(const TdgtLayerAbstract& layer, TThemeSymbolObjIO* reader, std::weak_ptr<TThemeObjIO> lease)
      : TThemeLayerRenderer(layer.Caption(), std::move(lease)) {
    // Without a reader nothing is copied and FCopied stays false, so every render of this renderer
    // draws nothing.
    if (!reader) return;
    ReadThemeRecords(
        reader,
        [&](bool perDraw) {
          FPerDraw = perDraw;
          Copy(layer, *reader);
        },
        [this](const char* what) { KeepFailure(what); }, SymbolFailures);
  }

protected:
  void DoRender(TdgtViewPort& viewport) override {
    // The locked pointer keeps the reader alive for the whole render; once the theme has closed,
    // the lease yields null and nothing is drawn.
    const std::shared_ptr<TThemeObjIO> Host = LockReader();
    auto* Reader = static_cast<TThemeSymbolObjIO*>(Host.get());
    if (!Reader || !FCopied) return;
    ReadThemeRecords(
        Reader, [&](bool) { DrawRecords(viewport, *Reader); }, [](const char* what) { ReportThemeDrawFailure(what); },
        SymbolFailures);
  }

private:
  void Copy(const TdgtLayerAbstract& layer, TThemeSymbolObjIO& reader);
  void DrawRecords(TdgtViewPort& viewport, TThemeSymbolObjIO& reader) const;

  bool FPerDraw = false;
  bool FCopied = false;
  int32_t FSelected = -1;
  // World points by record index; Positioned says which hold one.
  std::vector<TPoint2D> FWorld;
  std::vector<uint8_t> FPositioned;
};

void TThemeSymbolRenderer::Copy(const TdgtLayerAbstract& layer, TThemeSymbolObjIO& reader) {
  FSelected = reader.GetSelectedIndex();
  const int32_t Count = reader.GetRecordCount();
  // A negative record count gives empty tables. FCopied is set only after every point is read, so
  // a throw partway through leaves the renderer drawing nothing.
  FWorld.assign(size_t(std::max(Count, 0)), TPoint2D{});
  FPositioned.assign(FWorld.size(), 0);
  for (int32_t i = 0; i < Count; ++i) FPositioned[size_t(i)] = RecordWorldPoint(reader, layer, i, FWorld[size_t(i)]);
  FCopied = true;
}

void TThemeSymbolRenderer::DrawRecords(TdgtViewPort& viewport, TThemeSymbolObjIO& reader) const {
  QPainter Painter(&viewport.DrawBuffer());
  THostView View(viewport, Painter);
  bool HasPrevious = false, SelectedVisible = false;
  QPoint Previous, SelectedPoint;
  for (size_t i = 0; i < FWorld.size(); ++i) {
    if (!FPositioned[i] || !WorldPointVisible(viewport, FWorld[i])) continue;
    const QPoint P = viewport.WorldToDevice(FWorld[i]);
    // The selected record is noted before the duplicate test, so it still gets its mark when its
    // own symbol is skipped.
    if (int32_t(i) == FSelected) {
      SelectedVisible = true;
      SelectedPoint = P;
    }
    // A record is skipped only when it falls on the same device point as the last one drawn:
    // points A, A, B, A draw records 0, 2 and 3.
    if (HasPrevious && P == Previous) continue;
    reader.DrawRecord(&View, View.Surface(), int32_t(i), {P.x(), P.y()}, 1);
    Previous = P;
    HasPrevious = true;
  }
  if (!SelectedVisible || FPerDraw) return;
  // NotSourceXorDestination gives ~(src ^ dst), so drawing the same mark twice restores the pixels
  // under it.
  Painter.setCompositionMode(QPainter::RasterOp_NotSourceXorDestination);
  reader.DrawRecordMark(&View, View.Surface(), FSelected, {SelectedPoint.x(), SelectedPoint.y()}, 1);
}

}  // namespace

TdgtLayerThemeSymbol::TdgtLayerThemeSymbol(TObject* owner) : TdgtLayerVector(owner), FBinding(owner) {
  SetLayerCode(ClassLayerType());
  BindTheme();
}

TThemeSymbolObjIO* TdgtLayerThemeSymbol::SymbolReader() const {
  TdgtTheme* Theme = FBinding.Theme();
  // Null for a missing theme or any other data type, so the extent and the renderer both get null
  // then.
  if (!Theme || Theme->GetDataType() != SymbolRecords) return nullptr;
  return static_cast<TThemeSymbolObjIO*>(FBinding.Reader());
}

void TdgtLayerThemeSymbol::BindTheme() {
  FBinding.Bind(*this);
  RebuildFieldTables();
}

void TdgtLayerThemeSymbol::RebuildFieldTables() {
  FBinding.RebuildTable();
  FillLegends(*this, FBinding.Table());
}

void TdgtLayerThemeSymbol::SetDisplayFields(const TThemeDisplayFields& fields) {
  if (FBinding.SetDisplayFields(fields)) RebuildFieldTables();
}

void TdgtLayerThemeSymbol::ComputeExtent() { SetExtent(RecordsExtent(*this, Theme(), SymbolReader())); }

std::unique_ptr<TLayerRenderer> TdgtLayerThemeSymbol::DoCreateRenderer() {
  // The renderer reaches the reader at render time only through the lease.
  return std::make_unique<TThemeSymbolRenderer>(*this, SymbolReader(), FBinding.ReaderLease());
}
