// Network models of a host's model list through the overlay: shown by
// ShowAllLayers, reached by ZoomToModels, gone after CloseModels.
#include <gtest/gtest.h>

#include <zevAveveve.h>
#include <QColor>
#include <QImage>

#include <vector>

#include "display/ViewPortUnit.h"
#include "display/MapView.h"
#include "document/zirORIDataBase.h"
#include "overlay/HostBoundary.h"
#include "overlay/LibraryStartup.h"
#include "overlay/ModelsZoom.h"
#include "overlay/geoOverlay.h"

namespace {

constexpr int32_t ListCode = 0x0777;
constexpr int32_t EdgeListCode = 0x0778;
constexpr uint8_t AntennaPixels = 30;

// A site at a fixed point that draws itself with `Paint`, and does nothing
// else.
class TTestSite final : public TModelObjIO {
public:
  using TPaint = void (*)(TZevViewport view, const TNetworkDrawParams& params, TOverlayPoint at, int direction);
  TTestSite(int32_t id, TPoint2D at, TPaint paint, int direction = 0)
      : FId(id), FAt(at), FPaint(paint), FDirection(direction) {}
  int32_t GetID() override { return FId; }
  const char* GetName() override { return "Site"; }
  void Edit1() override {}
  void Edit2() override {}
  void GetPosition(TPoint2D* point) override { *point = FAt; }
  void SetPosition(const TPoint2D*) override {}
  void GetLabelPosition(TPoint2D* point) override { *point = FAt; }
  void SetLabelPosition(const TPoint2D*) override {}
  void SetFocus(bool) override {}
  void Draw(TZevViewport view, const TNetworkDrawParams* params, int32_t) override {
    TOverlayPoint p{};
    view->WorldToDevice(&FAt, &p);
    FPaint(view, *params, p, FDirection);
  }
  void BeginEdit(TZevViewport) override {}
  void BeginEditOnDoubleClick(TZevViewport) override {}
  void DragTo(TZevViewport, int32_t, int32_t) override {}
  int32_t GetEditKind() override { return 1; }
  void BeginEditPart(TZevViewport, int32_t) override {}
  void BeginEditPartOnDoubleClick(TZevViewport, int32_t) override {}
  void DragPartTo(TZevViewport, int32_t, int32_t, int32_t) override {}
  int32_t HitPart(TZevViewport, const TPoint2D*) override { return -1; }
  void DrawNodeImage(TZevViewport, int32_t, int32_t, int32_t) override {}

private:
  int32_t FId;
  TPoint2D FAt;
  TPaint FPaint;
  int FDirection;
};

// A 9-pixel square in the site fill colour.
void PaintSquare(TZevViewport view, const TNetworkDrawParams& params, TOverlayPoint p, int) {
  view->SetPen(0, 0);
  view->SetBrush(params.SiteFillNormalColor, 1);
  const TOverlayPoint square[4] = {{p.X - 4, p.Y - 4}, {p.X + 5, p.Y - 4}, {p.X + 5, p.Y + 5}, {p.X - 4, p.Y + 5}};
  view->Polygon(square, 4);
}

// An antenna mark of AntennaSize pixels, to the left or to the right, in the
// cell fill colour.
void PaintMark(TZevViewport view, const TNetworkDrawParams& params, TOverlayPoint p, int direction) {
  view->SetPen(params.CellFillNormalColor, 1);
  const TOverlayPoint mark[2] = {p, {p.X + direction * (params.AntennaSize - 1), p.Y}};
  view->Polyline(mark, 2);
}

class TTestSiteList final : public TModelListObjIO {
public:
  bool HasModels() override { return true; }
  void GetSettings(TNetworkDisplaySettings** settings) override { *settings = &Settings; }
  void ReleaseSettings(TNetworkDisplaySettings** settings) override { *settings = nullptr; }
  void EditSettings(TNetworkDisplaySettings**) override {}
  bool Import() override { return false; }
  int32_t GetCount() override { return static_cast<int32_t>(Sites.size()); }
  void GetModel(int32_t index, TModelObjIO** model) override { *model = &Sites[static_cast<size_t>(index)]; }
  void GetModelFor(void*, TModelObjIO** model) override { *model = nullptr; }
  void DeleteModel(int32_t) override {}
  void DeleteAll() override {}

  TNetworkDisplaySettings Settings{};
  std::vector<TTestSite> Sites;
};

// One site far from the origin, a green square.
int32_t CreateList(int32_t, void** reader) {
  auto* list = new TTestSiteList;
  list->Settings.SiteFillNormalColor = 0x00FF00;
  list->Sites.emplace_back(7, TPoint2D{50000, 80000}, PaintSquare);
  *reader = static_cast<TModelListObjIO*>(list);
  return 1;
}

// Two sites 4 km apart on a line, their red marks pointing away from each
// other.
int32_t CreateEdgeList(int32_t, void** reader) {
  auto* list = new TTestSiteList;
  list->Settings.AntennaSize = AntennaPixels;
  list->Settings.CellFillNormalColor = 0x0000FF;
  list->Sites.emplace_back(1, TPoint2D{10000, 20000}, PaintMark, -1);
  list->Sites.emplace_back(2, TPoint2D{14000, 20000}, PaintMark, +1);
  *reader = static_cast<TModelListObjIO*>(list);
  return 1;
}

int32_t FreeList(int32_t, void** reader) {
  delete static_cast<TTestSiteList*>(static_cast<TModelListObjIO*>(*reader));
  *reader = nullptr;
  return 1;
}

}  // namespace

TEST(OverlayModels, ModelsAreShownZoomedToAndClosed) {
  StartLibrary();
  TzirORIDataBase::AddModelsIO(ListCode, "One site", CreateList, FreeList);
  TgeoOverlay overlay;
  ASSERT_EQ(overlay.ShowAllLayers(), 1) << LastErrorText();
  ASSERT_EQ(overlay.ZoomToModels(), 1) << LastErrorText();
  const QPoint site = overlay.View().Viewport().WorldToDevice(50000, 80000);
  const QImage picture = overlay.RenderSnapshot();
  // A single model is shown in a square of 1000 world units round it.
  EXPECT_NEAR(site.x(), picture.width() / 2, 2);
  EXPECT_NEAR(site.y(), picture.height() / 2, 2);
  EXPECT_EQ(QColor(picture.pixel(site)), QColor(Qt::green));

  ASSERT_EQ(overlay.CloseModels(), 1) << LastErrorText();
  EXPECT_EQ(QColor(overlay.RenderSnapshot().pixel(site)), QColor(Qt::white));
}

// The sites at the edges of the models' extent are drawn whole: the zoom
// leaves the antenna mark's length on every side.
TEST(OverlayModels, ZoomToModelsLeavesRoomForTheSymbols) {
  StartLibrary();
  TzirORIDataBase::AddModelsIO(EdgeListCode, "Edge sites", CreateEdgeList, FreeList);
  TgeoOverlay overlay;
  ASSERT_EQ(overlay.ClearTitle(), 1);
  ASSERT_EQ(overlay.ShowAllLayers(), 1) << LastErrorText();
  ASSERT_EQ(overlay.ZoomToModels(), 1) << LastErrorText();
  const TdgtViewPort& view = overlay.View().Viewport();
  const QPoint west = view.WorldToDevice(10000, 20000), east = view.WorldToDevice(14000, 20000);
  const QImage picture = overlay.RenderSnapshot();
  const QColor Red(Qt::red);
  // The frame covers the picture's outer 3 pixels; the marks end inside it.
  EXPECT_GE(west.x() - (AntennaPixels - 1), 3);
  EXPECT_LT(east.x() + (AntennaPixels - 1), picture.width() - 3);
  EXPECT_EQ(QColor(picture.pixel(west.x() - (AntennaPixels - 1), west.y())), Red);
  EXPECT_EQ(QColor(picture.pixel(east.x() + (AntennaPixels - 1), east.y())), Red);
  // No more room than the marks and the frame need on the tighter side.
  EXPECT_LE(west.x() - (AntennaPixels - 1), 3 + 2);
}

TEST(OverlayModels, PaddingKeepsTheFittedScale) {
  // 1000 × 100 world units into 200 × 100 pixels, 20 pixels each side: the
  // width rules, 160 pixels for 1000 units.
  const TRect2D padded = PaddedByPixels(TRect2D{0, 100, 1000, 0}, 20, 200, 100);
  const double scale = 1000.0 / 160;
  EXPECT_DOUBLE_EQ(padded.Left, -20 * scale);
  EXPECT_DOUBLE_EQ(padded.Right, 1000 + 20 * scale);
  EXPECT_DOUBLE_EQ(padded.Top, 100 + 20 * scale);
  EXPECT_DOUBLE_EQ(padded.Bottom, -20 * scale);
  // A view too small for the margin, and an empty extent, stay as they were.
  const TRect2D small = PaddedByPixels(TRect2D{0, 100, 1000, 0}, 60, 100, 100);
  EXPECT_EQ(small.Left, 0);
  EXPECT_EQ(small.Right, 1000);
  EXPECT_FALSE(ValidRectangle(PaddedByPixels(EmptyRect2D, 20, 200, 100)));
}
