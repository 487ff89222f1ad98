#include "themes/LayerThemeVector.h"

#include <QPainter>
#include <QTimer>

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "core/AppLog.h"
#include "display/HostView.h"
#include "display/ViewPortUnit.h"
#include "geometry/Measures.h"

ZEV_DEFINE_CLASS(TdgtLayerThemeVector, TdgtLayerVector, TLayerClass, TLayerClassOf<TdgtLayerThemeVector>)

namespace {

constexpr int32_t NoLastValue = -2147483647;
constexpr int LabelDistanceTextMode = 20;
constexpr int LabelDistance = 40;
constexpr double SelectPixels = 20;
constexpr double MoveHalfSide = 2000;
constexpr int PlaybackInterval = 100;

// Labels and marks stand relative to the record's device point: X to the
// right, Y up.
QPoint MarkPoint(const QPoint& P, const QPoint& Offset) { return QPoint(P.x() + Offset.x(), P.y() - Offset.y()); }

}  // namespace

// What one walk over the records remembers from record to record.
struct TdgtLayerThemeVector::TDrawState {
  TDrawState(size_t Fields, TViewBuffer Buffer, int32_t OverlapMode, bool Progress)
      : Buffer(Buffer),
        OverlapMode(OverlapMode),
        Progress(Progress),
        Values(Fields, NoFieldValue),
        LastDrawn(Fields, NoLastValue),
        LastPixel(Fields, 0),
        LastLabel(Fields, QPoint(NoLastValue, NoLastValue)) {}

  TViewBuffer Buffer;
  int32_t OverlapMode;
  // Whether the walk reports its progress (full draws do).
  bool Progress;
  std::vector<int32_t> Values;
  std::vector<int32_t> LastDrawn;
  std::vector<uint32_t> LastPixel;
  std::vector<QPoint> LastLabel;
  bool HasPrevious = false;
  QPoint Previous;
};

TdgtLayerThemeVector::TdgtLayerThemeVector(TObject* Owner) : TdgtLayerVector(Owner), FBinding(Owner) {
  SetLayerCode(ClassLayerType());
  BindTheme();
}

TdgtLayerThemeVector::~TdgtLayerThemeVector() = default;

TThemeVectorObjIO* TdgtLayerThemeVector::PointReader() const {
  TdgtTheme* Theme = FBinding.Theme();
  if (!Theme || Theme->GetDataType() != ThemeDataVector) return nullptr;
  return static_cast<TThemeVectorObjIO*>(FBinding.Reader());
}

void TdgtLayerThemeVector::BindTheme() {
  FBinding.Bind(*this);
  FCurrentIndex = -1;
  FHighlightIndex = -1;
  RebuildFieldTables();
}

void TdgtLayerThemeVector::RebuildFieldTables() {
  FBinding.RebuildTable();
  FillLegends(*this, FBinding.Table());
}

void TdgtLayerThemeVector::SetDisplayFields(const TThemeDisplayFields& Fields) {
  if (FBinding.SetDisplayFields(Fields)) RebuildFieldTables();
}

void TdgtLayerThemeVector::EditDisplayFields() {
  TThemeObjIO* Reader = FBinding.Reader();
  if (Reader && Reader->HasSettingsDialog() && !Reader->ShowSettingsDialog()) return;
  WriteLog("The display field dialog is not available in this version of the library");
}

void TdgtLayerThemeVector::GetFieldInfo(TFieldInfoList& List) const { FillFieldInfo(FBinding.Table(), List); }

// ---- drawing ------------------------------------------------------------------

bool TdgtLayerThemeVector::DeviceRecordPoint(TdgtViewPort& Viewport, TThemeVectorObjIO& Reader, int32_t Index,
                                             QPoint& P) const {
  TPoint2D World;
  if (!RecordWorldPoint(Reader, *this, Index, World) || !WorldPointVisible(Viewport, World)) return false;
  P = Viewport.WorldToDevice(World);
  return true;
}

void TdgtLayerThemeVector::DoDraw(TdgtViewPort& Viewport) {
  TThemeVectorObjIO* Reader = PointReader();
  if (!Reader) return;
  bool PerDraw = false;
  try {
    PerDraw = Reader->GetAccessMode() == 1;
    if (PerDraw) Reader->Load("");
    if (OnProgress) OnProgress(*this, 0);
    const int32_t Selected = Reader->GetSelectedIndex();
    int32_t OverlapMode = 0;
    Reader->GetOverlapMode(&OverlapMode);
    const int32_t Count = Reader->GetRecordCount();
    TDrawState State(FieldTable().size(), vbDraw, OverlapMode, true);
    DrawRecords(Viewport, *Reader, 0, Count - 1, State);
    QPoint SelectedPoint;
    if (!PerDraw && Selected >= 0 && Selected < Count &&
        DeviceRecordPoint(Viewport, *Reader, Selected, SelectedPoint)) {
      QPainter Painter(&Viewport.DrawBuffer());
      THostView View(Viewport, Painter);
      Reader->DrawRecordMark(&View, View.Surface(), Selected, {SelectedPoint.x(), SelectedPoint.y()}, 1);
      DrawCrosses(Painter, SelectedPoint);
    }
    if (OnProgress) OnProgress(*this, 100);
  } catch (...) {
    ReportThemeDrawFailure("Drawing a theme layer");
  }
  if (PerDraw) try {
      Reader->Close();
    } catch (...) {
      ReportThemeDrawFailure("Closing a theme reader");
    }
}

void TdgtLayerThemeVector::DrawRecords(TdgtViewPort& Viewport, TThemeVectorObjIO& Reader, int32_t First, int32_t Last,
                                       TDrawState& State) {
  const size_t Fields = FieldTable().size();
  for (int32_t i = First; i <= Last; ++i) {
    QPoint P;
    if (DeviceRecordPoint(Viewport, Reader, i, P)) {
      const bool Marked = Reader.IsCurrentMarked();
      for (size_t f = 0; f < Fields; ++f) State.Values[f] = Reader.GetValue(FieldTable()[f].FieldIndex);
      const bool SamePoint = State.HasPrevious && State.Previous == P;
      DrawRecord(Viewport, P, SamePoint, Marked, State);
      if (Reader.HasOwnDrawing()) {
        QPainter Painter(&Viewport.Buffer(State.Buffer));
        THostView View(Viewport, Painter);
        Reader.DrawCurrent(View.Surface(), {P.x(), P.y()});
      }
    }
    if (State.Progress && OnProgress && (i & 255) == 255 && Last > 0) OnProgress(*this, int(int64_t(i) * 100 / Last));
  }
}

void TdgtLayerThemeVector::DrawRecord(TdgtViewPort& Viewport, const QPoint& P, bool SamePoint, bool Marked,
                                      TDrawState& State) {
  const int32_t Mode = State.OverlapMode;
  if (Mode < 0 || Mode > 3 || (Mode == 0 && SamePoint)) return;
  for (size_t f = 0; f < FieldTable().size(); ++f) {
    const int32_t Value = State.Values[f], Last = State.LastDrawn[f];
    const bool Drawn = !SamePoint || Mode == 0 || (Mode == 1 && Value != Last) || (Mode == 2 && Value > Last) ||
                       (Mode == 3 && Value < Last);
    if (Drawn) DrawField(Viewport, f, P, Value, Marked, State);
  }
  State.Previous = P;
  State.HasPrevious = true;
}

void TdgtLayerThemeVector::DrawField(TdgtViewPort& Viewport, size_t Field, const QPoint& P, int32_t Value, bool Marked,
                                     TDrawState& State) {
  const TThemeFieldEntry& Entry = FieldTable()[Field];
  const QPoint Mark = MarkPoint(P, Entry.MarkOffset);
  uint32_t Pixel = 0;
  bool NewValue = false;
  if (!Marked) {
    if (Value == NoFieldValue) return;
    if (Value == State.LastDrawn[Field]) {
      Pixel = State.LastPixel[Field];
    } else {
      State.LastDrawn[Field] = Value;
      Pixel = State.LastPixel[Field] = FieldPixel(Entry, Value);
      NewValue = true;
    }
  }
  Viewport.DrawSymbol(Mark, Entry.Display.MarkShape, Entry.Display.MarkSize, State.Buffer, PixelColour(Pixel));
  // A label is written for each new value, away from the field's last one.
  if (!NewValue || !Entry.Field || !Entry.Display.ShowText) return;
  const QPoint& LastLabel = State.LastLabel[Field];
  const int64_t Distance =
      std::llabs(int64_t(Mark.x()) - LastLabel.x()) + std::llabs(int64_t(Mark.y()) - LastLabel.y());
  if (Distance < (Entry.Display.TextMode ? LabelDistanceTextMode : LabelDistance)) return;
  if (Viewport.TextOutClipped(Mark, Entry.Field->ValueText(Value), State.Buffer)) State.LastLabel[Field] = Mark;
}

void TdgtLayerThemeVector::DrawCrosses(QPainter& Painter, const QPoint& P) const {
  Painter.setPen(QPen(Qt::black, 1));
  for (size_t f = 0; f < FieldTable().size(); ++f) {
    const QPoint C = MarkPoint(P, FieldTable()[f].MarkOffset);
    const int Half = f == 0 ? 10 : 6;
    // The vertical stroke leaves out the centre, so that an exclusive-or
    // pen inverts every pixel of the cross once.
    Painter.drawLine(C.x() - Half, C.y(), C.x() + Half, C.y());
    Painter.drawLine(C.x(), C.y() - Half, C.x(), C.y() - 1);
    Painter.drawLine(C.x(), C.y() + 1, C.x(), C.y() + Half);
  }
}

void TdgtLayerThemeVector::Highlight(TdgtViewPort& Viewport, int32_t Index, int32_t Mode) {
  TThemeVectorObjIO* Reader = PointReader();
  QPoint P;
  if (!Reader || !DeviceRecordPoint(Viewport, *Reader, Index, P)) return;
  for (TViewBuffer Buffer : {vbDraw, vbDisplay}) {
    QImage& Image = Viewport.Buffer(Buffer);
    if (Image.isNull()) continue;
    QPainter Painter(&Image);
    Painter.setCompositionMode(QPainter::RasterOp_NotSourceXorDestination);
    THostView View(Viewport, Painter);
    Reader->DrawRecordMark(&View, View.Surface(), Index, {P.x(), P.y()}, Mode);
    DrawCrosses(Painter, P);
  }
}

void TdgtLayerThemeVector::ComputeExtent() { SetExtent(RecordsExtent(*this, Theme(), PointReader())); }

// ---- finding and selecting ------------------------------------------------------

int32_t TdgtLayerThemeVector::FindNearestRecord(TdgtViewPort& /*Viewport*/, const TPoint2D& World,
                                                double& Radius) const {
  TThemeVectorObjIO* Reader = PointReader();
  if (!Reader || Reader->GetAccessMode() == 1) return -1;
  if (!(Radius >= 0)) Radius = 2147483647.0;
  int32_t Found = -1;
  const int32_t Count = Reader->GetRecordCount();
  for (int32_t i = 0; i < Count; ++i) {
    TPoint2D P;
    if (!RecordWorldPoint(*Reader, *this, i, P)) continue;
    if (std::fabs(P.X - World.X) > Radius || std::fabs(P.Y - World.Y) > Radius) continue;
    const double Distance = CalcDistance3(P, World);
    if (Distance < Radius) {
      Radius = Distance;
      Found = i;
    }
  }
  return Found;
}

void TdgtLayerThemeVector::SelectNear(TdgtViewPort& Viewport, const TPoint2D& World) {
  TThemeVectorObjIO* Reader = PointReader();
  if (!Reader || Reader->GetAccessMode() == 1) return;
  for (const TThemeFieldEntry& Entry : FieldTable()) {
    // The field's marks stand off the records by its offset in pixels.
    const TPoint2D Shifted{World.X - Viewport.WorldOf(Entry.MarkOffset.x()),
                           World.Y - Viewport.WorldOf(Entry.MarkOffset.y())};
    double Radius = Viewport.WorldOf(SelectPixels);
    const int32_t Found = FindNearestRecord(Viewport, Shifted, Radius);
    if (Found >= 0) return SelectRecordAt(Viewport, Found, nullptr, false);
  }
}

void TdgtLayerThemeVector::SelectRecordAt(TdgtViewPort& Viewport, int32_t Index, const TRecordCallback& Callback,
                                          bool AddToSelection) {
  TThemeVectorObjIO* Reader = PointReader();
  if (!Reader || Index < 0 || Index == Reader->GetSelectedIndex()) return;
  if (FHighlightIndex >= 0) Highlight(Viewport, FHighlightIndex, 0);
  FHighlightIndex = -1;
  if (AddToSelection)
    Reader->AddToSelection(Index);
  else
    Reader->SelectRecord(Index);
  TPoint2D World;
  if (!RecordWorldPoint(*Reader, *this, Index, World)) return;
  if (WorldPointVisible(Viewport, World) || !Callback) {
    Highlight(Viewport, Index, 1);
    FHighlightIndex = Index;
    try {
      if (Viewport.OnInvalidate) Viewport.OnInvalidate();
    } catch (...) {
      LogThemeFailure("Refreshing the view after a selection");
    }
  } else {
    Callback(World);
  }
}

void TdgtLayerThemeVector::MoveToRecord(TdgtViewPort& Viewport, int32_t Index) {
  TThemeVectorObjIO* Reader = PointReader();
  if (!Reader) return;
  int32_t OverlapMode = 0;
  Reader->GetOverlapMode(&OverlapMode);
  TDrawState State(FieldTable().size(), vbDisplay, OverlapMode, false);
  DrawRecords(Viewport, *Reader, FCurrentIndex + 1, Index - 1, State);
  Reader->SetSelectedIndex(Index);
  FCurrentIndex = Index;
  TPoint2D World;
  if (!RecordWorldPoint(*Reader, *this, Index, World)) return;
  if (WorldPointVisible(Viewport, World)) {
    if (FHighlightIndex >= 0) Highlight(Viewport, FHighlightIndex, 0);
    Highlight(Viewport, Index, 1);
    FHighlightIndex = Index;
    if (Viewport.OnInvalidate) Viewport.OnInvalidate();
    return;
  }
  // The view moves to the record; the redraw marks it.
  if (FollowRecord)
    Viewport.CenterOn(World);
  else
    Viewport.ZoomToRect(
        Rectangle2(World.X - MoveHalfSide, World.Y + MoveHalfSide, World.X + MoveHalfSide, World.Y - MoveHalfSide));
  FHighlightIndex = Reader->GetSelectedIndex();
}

void TdgtLayerThemeVector::SelectInRegion(const QRegion& Region) {
  TThemeVectorObjIO* Reader = PointReader();
  TdgtViewPort* Viewport = this->Viewport();
  if (!Reader || !Viewport || Region.isEmpty()) return;
  TRect2D Box, Layer;
  ValidateRectangle(Viewport->DeviceRectToWorld(Region.boundingRect()), Box);
  ValidateRectangle(Extent(), Layer);
  if (!ValidRectangle(Extent()) || !IsRectCross1(Box, Layer)) return;
  {
    // The view is lent only for the length of the call.
    QPainter Painter(&Viewport->DrawBuffer());
    THostView View(*Viewport, Painter);
    Reader->BeginSelect(1, View.Surface(), &View);
  }
  try {
    const int32_t Count = Reader->GetRecordCount();
    for (int32_t i = 0; i < Count; ++i) {
      QPoint P;
      if (!DeviceRecordPoint(*Viewport, *Reader, i, P) || !Region.contains(P)) continue;
      Reader->SelectCurrent(0, 1);
      Highlight(*Viewport, i, 1);
    }
  } catch (...) {
    Reader->EndSelect(1);
    throw;
  }
  Reader->EndSelect(1);
}

// ---- playback ---------------------------------------------------------------------

void TdgtLayerThemeVector::StartPlayback() {
  TThemeVectorObjIO* Reader = PointReader();
  if (!Reader) return;
  FPlaybackCount = Reader->GetRecordCount();
  FTimer = std::make_unique<QTimer>();
  FTimer->setInterval(PlaybackInterval);
  QObject::connect(FTimer.get(), &QTimer::timeout, FTimer.get(), [this] { PlaybackTick(); });
  FTimer->start();
}

void TdgtLayerThemeVector::PlaybackTick() {
  TThemeVectorObjIO* Reader = PointReader();
  if (!Reader || !Playing()) return;
  try {
    Reader->PlaybackStep();
    const int32_t Count = Reader->GetRecordCount();
    if (Count == FPlaybackCount) {
      // Stopped, not freed: this may run inside the timer's own signal.
      FTimer->stop();
      return;
    }
    // A count below the last one is a playback that started over.
    const int32_t FirstNew = Count > FPlaybackCount ? std::max(FPlaybackCount, 0) : 0;
    for (int32_t i = FirstNew; i < Count; ++i) Reader->SelectRecord(i);
    FPlaybackCount = Count;
    if (Viewport() && Count > 0) MoveToRecord(*Viewport(), Count - 1);
  } catch (...) {
    FTimer->stop();
    LogThemeFailure("Playing a theme back");
  }
}

bool TdgtLayerThemeVector::Playing() const { return FTimer && FTimer->isActive(); }
