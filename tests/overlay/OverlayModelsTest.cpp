// Network models of a host's model list through the overlay: shown by
// ShowAllLayers, reached by ZoomToModels, gone after CloseModels.
#include <gtest/gtest.h>

#include <QColor>
#include <QImage>
#include <zevAveveve.h>

#include "display/ViewPortUnit.h"
#include "display/gisdesigner.h"
#include "document/zirORIDataBase.h"
#include "overlay/HostBoundary.h"
#include "overlay/LibraryStartup.h"
#include "overlay/geoOverlay.h"
#include "windows/frmOverlayWin.h"

namespace {

constexpr int32_t ListCode = 0x0777;

// One site far from the origin that paints a 9-pixel square in the fill
// colour the layer passes it.
class TOneSite final : public TModelObjIO {
public:
  int32_t GetID() override { return 7; }
  const char* GetName() override { return "Site 7"; }
  void Edit1() override {}
  void Edit2() override {}
  void GetPosition(TPoint2D* point) override { *point = {50000, 80000}; }
  void SetPosition(const TPoint2D*) override {}
  void GetLabelPosition(TPoint2D* point) override { *point = {50000, 80000}; }
  void SetLabelPosition(const TPoint2D*) override {}
  void SetFocus(bool) override {}
  void Draw(TZevViewport view, const TNetworkDrawParams* params, int32_t) override {
    const TPoint2D at{50000, 80000};
    TOverlayPoint p{};
    view->WorldToDevice(&at, &p);
    view->SetPen(0, 0);
    view->SetBrush(params->SiteFillNormalColor, 1);
    const TOverlayPoint square[4] = {{p.X - 4, p.Y - 4}, {p.X + 5, p.Y - 4}, {p.X + 5, p.Y + 5}, {p.X - 4, p.Y + 5}};
    view->Polygon(square, 4);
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
};

class TOneSiteList final : public TModelListObjIO {
public:
  TOneSiteList() { Settings.SiteFillNormalColor = 0x00FF00; }
  bool HasModels() override { return true; }
  void GetSettings(TNetworkDisplaySettings** settings) override { *settings = &Settings; }
  void ReleaseSettings(TNetworkDisplaySettings** settings) override { *settings = nullptr; }
  void EditSettings(TNetworkDisplaySettings**) override {}
  bool Import() override { return false; }
  int32_t GetCount() override { return 1; }
  void GetModel(int32_t, TModelObjIO** model) override { *model = &Site; }
  void GetModelFor(void*, TModelObjIO** model) override { *model = nullptr; }
  void DeleteModel(int32_t) override {}
  void DeleteAll() override {}

  TNetworkDisplaySettings Settings{};
  TOneSite Site;
};

int32_t CreateList(int32_t, void** reader) {
  *reader = static_cast<TModelListObjIO*>(new TOneSiteList);
  return 1;
}

int32_t FreeList(int32_t, void** reader) {
  delete static_cast<TOneSiteList*>(static_cast<TModelListObjIO*>(*reader));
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
  const QPoint site = overlay.Form().MapControl().Viewport().WorldToDevice(50000, 80000);
  const QImage picture = overlay.Form().RenderSnapshot();
  // A single model is shown in a square of 1000 world units round it.
  EXPECT_NEAR(site.x(), picture.width() / 2, 2);
  EXPECT_NEAR(site.y(), picture.height() / 2, 2);
  EXPECT_EQ(QColor(picture.pixel(site)), QColor(Qt::green));

  ASSERT_EQ(overlay.CloseModels(), 1) << LastErrorText();
  EXPECT_EQ(QColor(overlay.Form().RenderSnapshot().pixel(site)), QColor(Qt::white));
}
