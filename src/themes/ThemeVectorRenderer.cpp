/*
 * Copies the point records of a vector theme reader (world positions, marked flags and one value
 * per display field) when the renderer is made, then draws marks and labels from that copy.
 * TPointWalk carries per-field state from record to record for the overlap mode and the spacing of
 * labels. The reader is locked again while drawing only for its own drawing and for the selection
 * mark, and neither is drawn once the theme has closed.
 */
#include "themes/ThemeVectorRenderer.h"

#include <QPainter>

#include <cstdlib>

#include "display/HostView.h"
#include "display/LayerBase.h"

namespace {

// Start value for the last drawn values and the last label point, so the first value of each field
// counts as new and its first label is far from everything.
constexpr int32_t NoLastValue = -2147483647;
// Minimum Manhattan distance in pixels between a field's labels; text mode allows closer labels.
constexpr int LabelDistanceTextMode = 20;
constexpr int LabelDistance = 40;

// Labels and marks stand relative to the record's device point: X to the
// right, Y up.
QPoint MarkPoint(const QPoint& p, const QPoint& offset) { return QPoint(p.x() + offset.x(), p.y() - offset.y()); }

// One walk over the records, remembering from record to record what the
// overlap mode and the labels need.
class TPointWalk {
public:
  TPointWalk(TdgtViewPort& viewport, TViewBuffer buffer, const TThemeFieldTable& table, int32_t overlapMode)
      : FViewport(viewport),
        FBuffer(buffer),
        FTable(table),
        FOverlapMode(overlapMode),
        FLastDrawn(table.size(), NoLastValue),
        FLastPixel(table.size(), 0),
        FLastLabel(table.size(), QPoint(NoLastValue, NoLastValue)) {}

  void DrawRecord(const QPoint& p, const int32_t* values, bool marked);

private:
  void DrawField(size_t field, const QPoint& p, int32_t value, bool marked);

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

void TPointWalk::DrawRecord(const QPoint& p, const int32_t* values, bool marked) {
  const int32_t Mode = FOverlapMode;
  const bool SamePoint = FHasPrevious && FPrevious == p;
  // Overlap modes outside 0 to 3 draw nothing. Mode 0 skips a record on the same device point as
  // the one before it entirely.
  if (Mode < 0 || Mode > 3 || (Mode == 0 && SamePoint)) return;
  for (size_t f = 0; f < FTable.size(); ++f) {
    const int32_t Value = values[f], Last = FLastDrawn[f];
    // A new point always draws. On the same point, mode 1 draws a value that differs from the
    // field's last drawn value, mode 2 a larger one and mode 3 a smaller one. For example, in mode
    // 2 with last value 5, the value 7 draws.
    const bool Drawn = !SamePoint || Mode == 0 || (Mode == 1 && Value != Last) || (Mode == 2 && Value > Last) ||
                       (Mode == 3 && Value < Last);
    if (Drawn) DrawField(f, p, Value, marked);
  }
  FPrevious = p;
  FHasPrevious = true;
}

void TPointWalk::DrawField(size_t field, const QPoint& p, int32_t value, bool marked) {
  const TThemeFieldEntry& Entry = FTable[field];
  const QPoint Mark = MarkPoint(p, Entry.MarkOffset);
  uint32_t Pixel = 0;
  bool NewValue = false;
  // Marked records draw with pixel 0 whatever their value, and leave the cache and the labels
  // untouched.
  if (!marked) {
    if (value == NoFieldValue) return;
    // A repeated value reuses the cached pixel instead of searching the profiles again.
    if (value == FLastDrawn[field]) {
      Pixel = FLastPixel[field];
    } else {
      FLastDrawn[field] = value;
      Pixel = FLastPixel[field] = FieldPixel(Entry, value);
      NewValue = true;
    }
  }
  FViewport.DrawSymbol(Mark, Entry.Display.MarkShape, Entry.Display.MarkSize, FBuffer, PixelColour(Pixel));
  // A label is written for each new value, away from the field's last one.
  if (!NewValue || !Entry.Field || !Entry.Display.ShowText) return;
  const QPoint& LastLabel = FLastLabel[field];
  // 64-bit arithmetic keeps the distance from the NoLastValue start point from overflowing.
  const int64_t Distance =
      std::llabs(int64_t(Mark.x()) - LastLabel.x()) + std::llabs(int64_t(Mark.y()) - LastLabel.y());
  // With the last label at (100,100) and a mark at (120,110) the distance is 30, so the label is
  // written only in text mode.
  if (Distance < (Entry.Display.TextMode ? LabelDistanceTextMode : LabelDistance)) return;
  // The last label point moves only when TextOutClipped reports that it wrote the text.
  if (FViewport.TextOutClipped(Mark, Entry.Field->ValueText(value), FBuffer)) FLastLabel[field] = Mark;
}

// The device point of a copied record on view.
bool DevicePoint(TdgtViewPort& viewport, const TThemePointRecords& records, int32_t record, QPoint& p) {
  const TPoint2D& World = records.World[size_t(record)];
  // Records without position and records outside the view rectangle get no device point.
  if (!records.Positioned[size_t(record)] || !WorldPointVisible(viewport, World)) return false;
  p = viewport.WorldToDevice(World);
  return true;
}

}  // namespace

TThemePointRecords CopyPointRecords(TThemeVectorObjIO& reader, const TdgtLayerAbstract& layer,
                                    const TThemeFieldTable& table, int32_t first, int32_t last) {
  TThemePointRecords Records;
  Records.First = first;
  Records.Fields = table.size();
  // An inclusive range: first 0 and last 9 give 10 records; last below first gives none.
  const size_t Count = last >= first ? size_t(last - first) + 1 : 0;
  Records.World.resize(Count);
  Records.Positioned.resize(Count);
  Records.Marked.resize(Count);
  // Values are stored row by row at r * fields + f; unpositioned records keep NoFieldValue.
  Records.Values.resize(Count * table.size(), NoFieldValue);
  for (size_t r = 0; r < Count; ++r) {
    // An unpositioned record keeps Positioned 0, and its values are never read.
    if (!RecordWorldPoint(reader, layer, first + int32_t(r), Records.World[r])) continue;
    Records.Positioned[r] = 1;
    Records.Marked[r] = reader.IsCurrentMarked();
    int32_t* Values = Records.Values.data() + r * table.size();
    for (size_t f = 0; f < table.size(); ++f) Values[f] = reader.GetValue(table[f].FieldIndex);
  }
  return Records;
}

void DrawFieldCrosses(QPainter& painter, const TThemeFieldTable& table, const QPoint& p) {
  painter.setPen(QPen(Qt::black, 1));
  for (size_t f = 0; f < table.size(); ++f) {
    const QPoint C = MarkPoint(p, table[f].MarkOffset);
    // The first field's cross is larger (half-length 10) than the others (6).
    const int Half = f == 0 ? 10 : 6;
    // The vertical stroke leaves out the centre, so that an exclusive-or
    // pen inverts every pixel of the cross once.
    painter.drawLine(C.x() - Half, C.y(), C.x() + Half, C.y());
    painter.drawLine(C.x(), C.y() - Half, C.x(), C.y() - 1);
    painter.drawLine(C.x(), C.y() + 1, C.x(), C.y() + Half);
  }
}

void DrawPointRecords(TdgtViewPort& viewport, TViewBuffer buffer, const TThemeFieldTable& table,
                      const TThemePointRecords& records, int32_t overlapMode, TThemeVectorObjIO* ownDrawing,
                      const TThemeProgress& progress) {
  TPointWalk Walk(viewport, buffer, table, overlapMode);
  // Progress is reported every 256 records against the last index; at i = 255 with Last = 1023 it
  // reports 24. Last > 0 avoids dividing by zero.
  const int32_t Last = records.Last();
  for (int32_t r = 0; r < records.Count(); ++r) {
    QPoint P;
    if (DevicePoint(viewport, records, r, P)) {
      Walk.DrawRecord(P, records.ValuesOf(r), records.Marked[size_t(r)]);
      if (ownDrawing) {
        // A painter is opened per record only for readers that draw their records themselves.
        QPainter Painter(&viewport.Buffer(buffer));
        THostView View(viewport, Painter);
        ownDrawing->Seek(records.First + r);
        ownDrawing->DrawCurrent(View.Surface(), {P.x(), P.y()});
      }
    }
    const int32_t i = records.First + r;
    if (progress && (i & 255) == 255 && Last > 0) progress(int(int64_t(i) * 100 / Last));
  }
}

// ---- TThemeVectorRenderer ------------------------------------------------------

TThemeVectorRenderer::TThemeVectorRenderer(const TdgtLayerAbstract& layer, TThemeVectorObjIO* reader,
                                           std::weak_ptr<TThemeObjIO> lease, const TThemeFieldTable& table,
                                           TThemeProgress progress)
    : TThemeLayerRenderer(layer.Caption(), std::move(lease)), FTable(table), FProgress(std::move(progress)) {
  // Without a reader nothing is copied, FCopied stays false and DoRender draws nothing.
  if (reader) Copy(layer, *reader);
}

void TThemeVectorRenderer::Copy(const TdgtLayerAbstract& layer, TThemeVectorObjIO& reader) {
  // The copy runs inside ReadThemeRecords, so a reader in access mode 1 is loaded and closed
  // around it. A failure leaves FCopied false and is kept for every render.
  ReadThemeRecords(
      &reader,
      [&](bool perDraw) {
        FPerDraw = perDraw;
        FSelected = reader.GetSelectedIndex();
        reader.GetOverlapMode(&FOverlapMode);
        FOwnDrawing = reader.HasOwnDrawing();
        // Records from 0 to count - 1; a count of 0 gives an empty copy.
        FRecords = CopyPointRecords(reader, layer, FTable.Table(), 0, reader.GetRecordCount() - 1);
        FCopied = true;
      },
      [this](const char* what) { KeepFailure(what); });
}

void TThemeVectorRenderer::DoRender(TdgtViewPort& viewport) {
  if (!FCopied) return;
  // The reader is needed only for what it draws itself, which it can only
  // while its theme is open.
  const std::shared_ptr<TThemeObjIO> Host = LockReader();
  // Host keeps the reader alive for the whole drawing; it is null once the theme has closed, and
  // the copy is still drawn.
  auto* Reader = static_cast<TThemeVectorObjIO*>(Host.get());
  ReadThemeRecords(
      FOwnDrawing ? Reader : nullptr, [&](bool) { DrawCopy(viewport, Reader); },
      [](const char* what) { ReportThemeDrawFailure(what); });
}

void TThemeVectorRenderer::DrawCopy(TdgtViewPort& viewport, TThemeVectorObjIO* reader) {
  if (FProgress) FProgress(0);
  DrawPointRecords(viewport, vbDraw, FTable.Table(), FRecords, FOverlapMode, FOwnDrawing ? reader : nullptr, FProgress);
  // The selection mark is drawn only for readers that are not per-draw and for an index inside the
  // copy.
  if (!FPerDraw && FSelected >= 0 && FSelected < FRecords.Count()) MarkSelected(viewport, reader);
  if (FProgress) FProgress(100);
}

void TThemeVectorRenderer::MarkSelected(TdgtViewPort& viewport, TThemeVectorObjIO* reader) {
  QPoint P;
  if (!DevicePoint(viewport, FRecords, FSelected, P)) return;
  QPainter Painter(&viewport.DrawBuffer());
  THostView View(viewport, Painter);
  // Without a reader only the field crosses mark the selected record.
  if (reader) reader->DrawRecordMark(&View, View.Surface(), FSelected, {P.x(), P.y()}, 1);
  DrawFieldCrosses(Painter, FTable.Table(), P);
}
