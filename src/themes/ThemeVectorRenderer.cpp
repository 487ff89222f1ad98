#include "themes/ThemeVectorRenderer.h"

#include <QPainter>

#include <cstdlib>

#include "display/HostView.h"
#include "display/LayerBase.h"

namespace {

constexpr int32_t NoLastValue = -2147483647;
constexpr int LabelDistanceTextMode = 20;
constexpr int LabelDistance = 40;

// Labels and marks stand relative to the record's device point: X to the
// right, Y up.
QPoint MarkPoint(const QPoint& P, const QPoint& Offset) { return QPoint(P.x() + Offset.x(), P.y() - Offset.y()); }

// One walk over the records, remembering from record to record what the
// overlap mode and the labels need.
class TPointWalk {
public:
  TPointWalk(TdgtViewPort& Viewport, TViewBuffer Buffer, const TThemeFieldTable& Table, int32_t OverlapMode)
      : FViewport(Viewport),
        FBuffer(Buffer),
        FTable(Table),
        FOverlapMode(OverlapMode),
        FLastDrawn(Table.size(), NoLastValue),
        FLastPixel(Table.size(), 0),
        FLastLabel(Table.size(), QPoint(NoLastValue, NoLastValue)) {}

  void DrawRecord(const QPoint& P, const int32_t* Values, bool Marked);

private:
  void DrawField(size_t Field, const QPoint& P, int32_t Value, bool Marked);

  TdgtViewPort& FViewport;
  TViewBuffer FBuffer;
  const TThemeFieldTable& FTable;
  int32_t FOverlapMode;
  std::vector<int32_t> FLastDrawn;
  std::vector<uint32_t> FLastPixel;
  std::vector<QPoint> FLastLabel;
  bool FHasPrevious = false;
  QPoint FPrevious;
};

void TPointWalk::DrawRecord(const QPoint& P, const int32_t* Values, bool Marked) {
  const int32_t Mode = FOverlapMode;
  const bool SamePoint = FHasPrevious && FPrevious == P;
  if (Mode < 0 || Mode > 3 || (Mode == 0 && SamePoint)) return;
  for (size_t f = 0; f < FTable.size(); ++f) {
    const int32_t Value = Values[f], Last = FLastDrawn[f];
    const bool Drawn = !SamePoint || Mode == 0 || (Mode == 1 && Value != Last) || (Mode == 2 && Value > Last) ||
                       (Mode == 3 && Value < Last);
    if (Drawn) DrawField(f, P, Value, Marked);
  }
  FPrevious = P;
  FHasPrevious = true;
}

void TPointWalk::DrawField(size_t Field, const QPoint& P, int32_t Value, bool Marked) {
  const TThemeFieldEntry& Entry = FTable[Field];
  const QPoint Mark = MarkPoint(P, Entry.MarkOffset);
  uint32_t Pixel = 0;
  bool NewValue = false;
  if (!Marked) {
    if (Value == NoFieldValue) return;
    if (Value == FLastDrawn[Field]) {
      Pixel = FLastPixel[Field];
    } else {
      FLastDrawn[Field] = Value;
      Pixel = FLastPixel[Field] = FieldPixel(Entry, Value);
      NewValue = true;
    }
  }
  FViewport.DrawSymbol(Mark, Entry.Display.MarkShape, Entry.Display.MarkSize, FBuffer, PixelColour(Pixel));
  // A label is written for each new value, away from the field's last one.
  if (!NewValue || !Entry.Field || !Entry.Display.ShowText) return;
  const QPoint& LastLabel = FLastLabel[Field];
  const int64_t Distance =
      std::llabs(int64_t(Mark.x()) - LastLabel.x()) + std::llabs(int64_t(Mark.y()) - LastLabel.y());
  if (Distance < (Entry.Display.TextMode ? LabelDistanceTextMode : LabelDistance)) return;
  if (FViewport.TextOutClipped(Mark, Entry.Field->ValueText(Value), FBuffer)) FLastLabel[Field] = Mark;
}

// The device point of a copied record on view.
bool DevicePoint(TdgtViewPort& Viewport, const TThemePointRecords& Records, int32_t Record, QPoint& P) {
  const TPoint2D& World = Records.World[size_t(Record)];
  if (!Records.Positioned[size_t(Record)] || !WorldPointVisible(Viewport, World)) return false;
  P = Viewport.WorldToDevice(World);
  return true;
}

}  // namespace

TThemePointRecords CopyPointRecords(TThemeVectorObjIO& Reader, const TdgtLayerAbstract& Layer,
                                    const TThemeFieldTable& Table, int32_t First, int32_t Last) {
  TThemePointRecords Records;
  Records.First = First;
  Records.Fields = Table.size();
  const size_t Count = Last >= First ? size_t(Last - First) + 1 : 0;
  Records.World.resize(Count);
  Records.Positioned.resize(Count);
  Records.Marked.resize(Count);
  Records.Values.resize(Count * Table.size(), NoFieldValue);
  for (size_t r = 0; r < Count; ++r) {
    if (!RecordWorldPoint(Reader, Layer, First + int32_t(r), Records.World[r])) continue;
    Records.Positioned[r] = 1;
    Records.Marked[r] = Reader.IsCurrentMarked();
    int32_t* Values = Records.Values.data() + r * Table.size();
    for (size_t f = 0; f < Table.size(); ++f) Values[f] = Reader.GetValue(Table[f].FieldIndex);
  }
  return Records;
}

void DrawFieldCrosses(QPainter& Painter, const TThemeFieldTable& Table, const QPoint& P) {
  Painter.setPen(QPen(Qt::black, 1));
  for (size_t f = 0; f < Table.size(); ++f) {
    const QPoint C = MarkPoint(P, Table[f].MarkOffset);
    const int Half = f == 0 ? 10 : 6;
    // The vertical stroke leaves out the centre, so that an exclusive-or
    // pen inverts every pixel of the cross once.
    Painter.drawLine(C.x() - Half, C.y(), C.x() + Half, C.y());
    Painter.drawLine(C.x(), C.y() - Half, C.x(), C.y() - 1);
    Painter.drawLine(C.x(), C.y() + 1, C.x(), C.y() + Half);
  }
}

void DrawPointRecords(TdgtViewPort& Viewport, TViewBuffer Buffer, const TThemeFieldTable& Table,
                      const TThemePointRecords& Records, int32_t OverlapMode, TThemeVectorObjIO* OwnDrawing,
                      const TThemeProgress& Progress) {
  TPointWalk Walk(Viewport, Buffer, Table, OverlapMode);
  const int32_t Last = Records.Last();
  for (int32_t r = 0; r < Records.Count(); ++r) {
    QPoint P;
    if (DevicePoint(Viewport, Records, r, P)) {
      Walk.DrawRecord(P, Records.ValuesOf(r), Records.Marked[size_t(r)]);
      if (OwnDrawing) {
        QPainter Painter(&Viewport.Buffer(Buffer));
        THostView View(Viewport, Painter);
        OwnDrawing->Seek(Records.First + r);
        OwnDrawing->DrawCurrent(View.Surface(), {P.x(), P.y()});
      }
    }
    const int32_t i = Records.First + r;
    if (Progress && (i & 255) == 255 && Last > 0) Progress(int(int64_t(i) * 100 / Last));
  }
}

// ---- TThemeVectorRenderer ------------------------------------------------------

TThemeVectorRenderer::TThemeVectorRenderer(const TdgtLayerAbstract& Layer, TThemeVectorObjIO* Reader,
                                           std::weak_ptr<TThemeObjIO> Lease, const TThemeFieldTable& Table,
                                           TThemeProgress Progress)
    : TThemeLayerRenderer(Layer.Caption(), std::move(Lease)), FTable(Table), FProgress(std::move(Progress)) {
  if (Reader) Copy(Layer, *Reader);
}

void TThemeVectorRenderer::Copy(const TdgtLayerAbstract& Layer, TThemeVectorObjIO& Reader) {
  ReadThemeRecords(
      &Reader,
      [&](bool PerDraw) {
        FPerDraw = PerDraw;
        FSelected = Reader.GetSelectedIndex();
        Reader.GetOverlapMode(&FOverlapMode);
        FOwnDrawing = Reader.HasOwnDrawing();
        FRecords = CopyPointRecords(Reader, Layer, FTable.Table(), 0, Reader.GetRecordCount() - 1);
        FCopied = true;
      },
      [this](const char* What) { KeepFailure(What); });
}

void TThemeVectorRenderer::DoRender(TdgtViewPort& Viewport) {
  if (!FCopied) return;
  // The reader is needed only for what it draws itself, which it can only
  // while its theme is open.
  const std::shared_ptr<TThemeObjIO> Host = LockReader();
  auto* Reader = static_cast<TThemeVectorObjIO*>(Host.get());
  ReadThemeRecords(
      FOwnDrawing ? Reader : nullptr, [&](bool) { DrawCopy(Viewport, Reader); },
      [](const char* What) { ReportThemeDrawFailure(What); });
}

void TThemeVectorRenderer::DrawCopy(TdgtViewPort& Viewport, TThemeVectorObjIO* Reader) {
  if (FProgress) FProgress(0);
  DrawPointRecords(Viewport, vbDraw, FTable.Table(), FRecords, FOverlapMode, FOwnDrawing ? Reader : nullptr, FProgress);
  if (!FPerDraw && FSelected >= 0 && FSelected < FRecords.Count()) MarkSelected(Viewport, Reader);
  if (FProgress) FProgress(100);
}

void TThemeVectorRenderer::MarkSelected(TdgtViewPort& Viewport, TThemeVectorObjIO* Reader) {
  QPoint P;
  if (!DevicePoint(Viewport, FRecords, FSelected, P)) return;
  QPainter Painter(&Viewport.DrawBuffer());
  THostView View(Viewport, Painter);
  if (Reader) Reader->DrawRecordMark(&View, View.Surface(), FSelected, {P.x(), P.y()}, 1);
  DrawFieldCrosses(Painter, FTable.Table(), P);
}
