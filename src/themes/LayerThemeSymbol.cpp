#include "themes/LayerThemeSymbol.h"

#include <QPainter>

#include "core/AppLog.h"
#include "display/HostView.h"
#include "display/ViewPortUnit.h"

ZEV_DEFINE_CLASS(TdgtLayerThemeSymbol, TdgtLayerVector, TLayerClass, TLayerClassOf<TdgtLayerThemeSymbol>)

namespace {
constexpr int32_t SymbolRecords = 3;
}  // namespace

TdgtLayerThemeSymbol::TdgtLayerThemeSymbol(TObject* Owner) : TdgtLayerVector(Owner), FBinding(Owner) {
  SetLayerCode(ClassLayerType());
  BindTheme();
}

TThemeSymbolObjIO* TdgtLayerThemeSymbol::SymbolReader() const {
  TdgtTheme* Theme = FBinding.Theme();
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

void TdgtLayerThemeSymbol::SetDisplayFields(const TThemeDisplayFields& Fields) {
  if (FBinding.SetDisplayFields(Fields)) RebuildFieldTables();
}

void TdgtLayerThemeSymbol::ComputeExtent() { SetExtent(RecordsExtent(*this, Theme(), SymbolReader())); }

void TdgtLayerThemeSymbol::DoDraw(TdgtViewPort& Viewport) {
  TThemeSymbolObjIO* Reader = SymbolReader();
  if (!Reader) return;
  bool PerDraw = false;
  try {
    PerDraw = Reader->GetAccessMode() == 1;
    if (PerDraw) Reader->Load("");
    DrawRecords(Viewport, *Reader, PerDraw);
  } catch (...) {
    ReportThemeDrawFailure("Drawing a symbol theme layer");
  }
  if (PerDraw) try {
      Reader->Close();
    } catch (...) {
      ReportThemeDrawFailure("Closing a symbol theme reader");
    }
}

void TdgtLayerThemeSymbol::DrawRecords(TdgtViewPort& Viewport, TThemeSymbolObjIO& Reader, bool PerDraw) {
  const int32_t Selected = Reader.GetSelectedIndex();
  const int32_t Count = Reader.GetRecordCount();
  QPainter Painter(&Viewport.DrawBuffer());
  THostView View(Viewport, Painter);
  bool HasPrevious = false, SelectedVisible = false;
  QPoint Previous, SelectedPoint;
  for (int32_t i = 0; i < Count; ++i) {
    TPoint2D World;
    if (!RecordWorldPoint(Reader, *this, i, World) || !WorldPointVisible(Viewport, World)) continue;
    const QPoint P = Viewport.WorldToDevice(World);
    if (i == Selected) {
      SelectedVisible = true;
      SelectedPoint = P;
    }
    if (HasPrevious && P == Previous) continue;
    Reader.DrawRecord(&View, View.Surface(), i, {P.x(), P.y()}, 1);
    Previous = P;
    HasPrevious = true;
  }
  if (!SelectedVisible || PerDraw) return;
  Painter.setCompositionMode(QPainter::RasterOp_NotSourceXorDestination);
  Reader.DrawRecordMark(&View, View.Surface(), Selected, {SelectedPoint.x(), SelectedPoint.y()}, 1);
}
