/*
 * Shows a point theme as a layer and handles picking, selecting and playback on it. Renderers get
 * a copy of the field table, the progress callback and a lease on the reader. Everything else here
 * asks the reader directly through PointReader, which is null unless the theme has the vector data
 * type. FCurrentIndex holds the last record moved to, and FHighlightIndex holds the record whose
 * xor mark is on the buffers. Because Highlight toggles that mark, each selection or move first
 * takes the old mark off before drawing the new one.
 */
#include "themes/LayerThemeVector.h"

#include <QPainter>
#include <QTimer>

#include <algorithm>
#include <cmath>

#include "core/AppLog.h"
#include "display/HostView.h"
#include "display/ViewPortUnit.h"
#include "geometry/Measures.h"

ZEV_DEFINE_CLASS(TdgtLayerThemeVector, TdgtLayerVector, TLayerClass, TLayerClassOf<TdgtLayerThemeVector>)

namespace {

// Pick tolerance in device pixels; SelectNear turns it into world units through the viewport.
constexpr double SelectPixels = 20;
// Half the side, in world units, of the square MoveToRecord zooms to when FollowRecord is off.
constexpr double MoveHalfSide = 2000;
constexpr int PlaybackInterval = 100;

}  // namespace

TdgtLayerThemeVector::TdgtLayerThemeVector(TObject* owner) : TdgtLayerVector(owner), FBinding(owner) {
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
  // Both indices start over at -1, meaning none, with each binding.
  FCurrentIndex = -1;
  FHighlightIndex = -1;
  RebuildFieldTables();
}

void TdgtLayerThemeVector::RebuildFieldTables() {
  FBinding.RebuildTable();
  FillLegends(*this, FBinding.Table());
}

void TdgtLayerThemeVector::SetDisplayFields(const TThemeDisplayFields& fields) {
  if (FBinding.SetDisplayFields(fields)) RebuildFieldTables();
}

void TdgtLayerThemeVector::EditDisplayFields() {
  TThemeObjIO* Reader = FBinding.Reader();
  // It returns quietly only when the reader's settings dialog is shown and answers false; in every
  // other case the message is logged.
  if (Reader && Reader->HasSettingsDialog() && !Reader->ShowSettingsDialog()) return;
  WriteLog("The display field dialog is not available in this version of the library");
}

void TdgtLayerThemeVector::GetFieldInfo(TFieldInfoList& list) const { FillFieldInfo(FBinding.Table(), list); }

// ---- drawing ------------------------------------------------------------------

bool TdgtLayerThemeVector::DeviceRecordPoint(TdgtViewPort& viewport, TThemeVectorObjIO& reader, int32_t index,
                                             QPoint& p) const {
  TPoint2D World;
  // False when the record has no world point or that point is outside the view; P is left
  // untouched then.
  if (!RecordWorldPoint(reader, *this, index, World) || !WorldPointVisible(viewport, World)) return false;
  p = viewport.WorldToDevice(World);
  return true;
}

std::unique_ptr<TLayerRenderer> TdgtLayerThemeVector::DoCreateRenderer() {
  return std::make_unique<TThemeVectorRenderer>(*this, PointReader(), FBinding.ReaderLease(), FieldTable(), OnProgress);
}

void TdgtLayerThemeVector::Highlight(TdgtViewPort& viewport, int32_t index, int32_t mode) {
  TThemeVectorObjIO* Reader = PointReader();
  QPoint P;
  if (!Reader || !DeviceRecordPoint(viewport, *Reader, index, P)) return;
  for (TViewBuffer Buffer : {vbDraw, vbDisplay}) {
    QImage& Image = viewport.Buffer(Buffer);
    if (Image.isNull()) continue;
    QPainter Painter(&Image);
    // NotSourceXorDestination gives ~(src ^ dst), so drawing the same mark twice restores the
    // pixels under it; this is what lets Highlight toggle.
    Painter.setCompositionMode(QPainter::RasterOp_NotSourceXorDestination);
    THostView View(viewport, Painter);
    Reader->DrawRecordMark(&View, View.Surface(), index, {P.x(), P.y()}, mode);
    DrawFieldCrosses(Painter, FieldTable(), P);
  }
}

void TdgtLayerThemeVector::ComputeExtent() { SetExtent(RecordsExtent(*this, Theme(), PointReader())); }

// ---- finding and selecting ------------------------------------------------------

int32_t TdgtLayerThemeVector::FindNearestRecord(TdgtViewPort& /*Viewport*/, const TPoint2D& world,
                                                double& radius) const {
  TThemeVectorObjIO* Reader = PointReader();
  if (!Reader || Reader->GetAccessMode() == 1) return -1;
  // A negative radius, or a NaN one (the comparison fails for NaN), means any distance.
  if (!(radius >= 0)) radius = 2147483647.0;
  int32_t Found = -1;
  const int32_t Count = Reader->GetRecordCount();
  for (int32_t i = 0; i < Count; ++i) {
    TPoint2D P;
    if (!RecordWorldPoint(*Reader, *this, i, P)) continue;
    // A cheap per-axis test comes before the real distance: a record outside the square of side 2
    // x Radius cannot be closer.
    if (std::fabs(P.X - world.X) > radius || std::fabs(P.Y - world.Y) > radius) continue;
    const double Distance = CalcDistance3(P, world);
    // Only a strictly closer record wins, so on a tie the lower index is kept. Radius shrinks as
    // matches are found, e.g. from 10 to 6 to 4 for records at those distances.
    if (Distance < radius) {
      radius = Distance;
      Found = i;
    }
  }
  return Found;
}

void TdgtLayerThemeVector::SelectNear(TdgtViewPort& viewport, const TPoint2D& world) {
  TThemeVectorObjIO* Reader = PointReader();
  if (!Reader || Reader->GetAccessMode() == 1) return;
  // Fields are tried in table order, each with a fresh 20-pixel radius; the first field that finds
  // a record decides.
  for (const TThemeFieldEntry& Entry : FieldTable()) {
    // The field's marks stand off the records by its offset in pixels.
    const TPoint2D Shifted{world.X - viewport.WorldOf(Entry.MarkOffset.x()),
                           world.Y - viewport.WorldOf(Entry.MarkOffset.y())};
    double Radius = viewport.WorldOf(SelectPixels);
    const int32_t Found = FindNearestRecord(viewport, Shifted, Radius);
    // With no callback, SelectRecordAt marks the record where it is and never moves the view.
    if (Found >= 0) return SelectRecordAt(viewport, Found, nullptr, false);
  }
}

void TdgtLayerThemeVector::SelectRecordAt(TdgtViewPort& viewport, int32_t index, const TRecordCallback& callback,
                                          bool addToSelection) {
  TThemeVectorObjIO* Reader = PointReader();
  // Negative indices and the record already selected are ignored, so a repeat click does not
  // toggle its xor mark off.
  if (!Reader || index < 0 || index == Reader->GetSelectedIndex()) return;
  if (FHighlightIndex >= 0) Highlight(viewport, FHighlightIndex, 0);
  FHighlightIndex = -1;
  if (addToSelection)
    Reader->AddToSelection(index);
  else
    Reader->SelectRecord(index);
  TPoint2D World;
  // Without a world point the record is selected but gets no mark.
  if (!RecordWorldPoint(*Reader, *this, index, World)) return;
  // A visible record, or any record when there is no callback, is marked here. Otherwise the
  // callback receives its world point.
  if (WorldPointVisible(viewport, World) || !callback) {
    Highlight(viewport, index, 1);
    FHighlightIndex = index;
    try {
      // A failing refresh is logged and not passed on, because the selection has already been
      // made.
      if (viewport.OnInvalidate) viewport.OnInvalidate();
    } catch (...) {
      LogThemeFailure("Refreshing the view after a selection");
    }
  } else {
    callback(World);
  }
}

void TdgtLayerThemeVector::MoveToRecord(TdgtViewPort& viewport, int32_t index) {
  TThemeVectorObjIO* Reader = PointReader();
  if (!Reader) return;
  int32_t OverlapMode = 0;
  Reader->GetOverlapMode(&OverlapMode);
  // The records passed over since the last move are drawn onto the shown buffer: a move from 4 to
  // 9 draws records 5 to 8, and the first move, from -1, draws records 0 up to index - 1.
  const TThemePointRecords Passed = CopyPointRecords(*Reader, *this, FieldTable(), FCurrentIndex + 1, index - 1);
  DrawPointRecords(viewport, vbDisplay, FieldTable(), Passed, OverlapMode, Reader->HasOwnDrawing() ? Reader : nullptr,
                   nullptr);
  Reader->SetSelectedIndex(index);
  FCurrentIndex = index;
  TPoint2D World;
  if (!RecordWorldPoint(*Reader, *this, index, World)) return;
  if (WorldPointVisible(viewport, World)) {
    if (FHighlightIndex >= 0) Highlight(viewport, FHighlightIndex, 0);
    Highlight(viewport, index, 1);
    FHighlightIndex = index;
    if (viewport.OnInvalidate) viewport.OnInvalidate();
    return;
  }
  // The view moves to the record; the redraw marks it.
  if (FollowRecord)
    viewport.CenterOn(World);
  else
    viewport.ZoomToRect(
        Rectangle2(World.X - MoveHalfSide, World.Y + MoveHalfSide, World.X + MoveHalfSide, World.Y - MoveHalfSide));
  // FHighlightIndex is taken from the reader with no mark drawn, so the next selection or move
  // toggles that record's mark first.
  FHighlightIndex = Reader->GetSelectedIndex();
}

void TdgtLayerThemeVector::SelectInRegion(const QRegion& region) {
  TThemeVectorObjIO* Reader = PointReader();
  TdgtViewPort* Viewport = this->Viewport();
  if (!Reader || !Viewport || region.isEmpty()) return;
  TRect2D Box, Layer;
  ValidateRectangle(Viewport->DeviceRectToWorld(region.boundingRect()), Box);
  ValidateRectangle(Extent(), Layer);
  // Nothing is selected unless the region's world box crosses a valid layer extent.
  if (!ValidRectangle(Extent()) || !IsRectCross1(Box, Layer)) return;
  {
    // The view is lent only for the length of the call.
    QPainter Painter(&Viewport->DrawBuffer());
    // The painter ends with this block, before Highlight opens its own painter on the same draw
    // buffer.
    THostView View(*Viewport, Painter);
    Reader->BeginSelect(1, View.Surface(), &View);
  }
  try {
    const int32_t Count = Reader->GetRecordCount();
    for (int32_t i = 0; i < Count; ++i) {
      QPoint P;
      if (!DeviceRecordPoint(*Viewport, *Reader, i, P) || !region.contains(P)) continue;
      Reader->SelectCurrent(0, 1);
      Highlight(*Viewport, i, 1);
    }
  } catch (...) {
    // EndSelect is also called on the throwing path, and then the exception goes on.
    Reader->EndSelect(1);
    throw;
  }
  Reader->EndSelect(1);
}

// ---- playback ---------------------------------------------------------------------

void TdgtLayerThemeVector::StartPlayback() {
  TThemeVectorObjIO* Reader = PointReader();
  if (!Reader) return;
  // The count at start is the baseline; the first tick that finds the same count stops the timer.
  FPlaybackCount = Reader->GetRecordCount();
  // A new timer replaces any earlier one. The connection uses the timer as its context, so it goes
  // away with the timer.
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
    // Going from 10 to 13 records selects 10, 11 and 12; going from 10 down to 3 selects 0 to 2.
    // Then the view moves to the last record.
    for (int32_t i = FirstNew; i < Count; ++i) Reader->SelectRecord(i);
    FPlaybackCount = Count;
    if (Viewport() && Count > 0) MoveToRecord(*Viewport(), Count - 1);
  } catch (...) {
    // Any failure ends playback; the timer is kept but stopped, so Playing turns false.
    FTimer->stop();
    LogThemeFailure("Playing a theme back");
  }
}

bool TdgtLayerThemeVector::Playing() const { return FTimer && FTimer->isActive(); }
