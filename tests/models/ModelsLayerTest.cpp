/*
 * Checks the layer that draws a model group through a view. The tests cover how the registry makes
 * one layer per list, how the extent is formed, and how a press picks and edits a model. They also
 * cover how display settings become host draw parameters, what drawing leaves in the view's
 * buffer, how the layer manager sorts models onto its layers, how a deleted model leaves its
 * layer, and what a renderer keeps. Show builds a fresh manager and layer and clears the host call
 * log last, so each check sees only the calls made by its own mouse or draw steps.
 */
#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <memory>
#include <vector>

#include "ModelFixture.h"
#include "display/LayerNodeUnit.h"
#include "display/ViewPortUnit.h"
#include "document/GeoSetManager.h"
#include "models/ModelGroup.h"
#include "models/ModelsLayer.h"

namespace {

using TCalls = std::vector<THostModelCall>;

// A 400 x 300 view of world (0, 300) - (400, 0) at one unit per pixel: world
// (x, y) is pixel (x, 300 - y).
class ModelsLayer : public ModelTest {
protected:
  ModelsLayer() {
    // Maps the 400 x 300 pixel buffer onto world x from 0 to 400 and y from 300 down to 0, the
    // mapping every pixel expectation relies on.
    View.ZoomToRect(Rectangle2(0, 300, 400, 0));
    // Untouched pixels are expected to read 255, 255, 255 after this clear.
    View.ClearDrawBuffer();
  }

  // The models layer of `code` showing every model of its group.
  TdgtModelsLyr& Show(int32_t code) {
    Manager = NewManager();
    auto object = TzirORIDataBase::CreateModelsLayer(code);
    // The registry hands back a general layer object, so it is cast to the models layer; Layer
    // owns it from here.
    Layer.reset(dynamic_cast<TdgtModelsLyr*>(object.release()));
    Layer->SetViewport(&View);
    TdgtModels& group = *Manager->FindGroup(code);
    // Every model of the group is added, so ModelCount equals the group's count.
    for (int i = 0; i < group.Count(); ++i) Layer->AddModel(group.Model(i));
    Layer->SetVisible(true);
    // Whatever host calls setup made are dropped, so later expectations list only the steps under
    // test.
    HostModelLog().Calls.clear();
    return *Layer;
  }

  std::array<int, 3> Pixel(int x, int y) {
    // Each row holds three bytes per pixel, returned in stored order: blue, green, red.
    const uchar* p = View.DrawBuffer().constScanLine(y) + x * 3;
    return {p[0], p[1], p[2]};
  }

  TdgtViewPort View;
  std::unique_ptr<TdgtModelManager> Manager;
  std::unique_ptr<TdgtModelsLyr> Layer;
};

TEST_F(ModelsLayer, TheRegistryMakesOnePerModelListCaptionedByItsName) {
  Show(ListB);
  EXPECT_EQ(Layer->ModelListCode(), ListB);
  EXPECT_EQ(Layer->Caption(), "South sites");
  EXPECT_EQ(Layer->LayerType(), 0x408);
  EXPECT_EQ(Layer->LayerDrawOrder(), 240);
  EXPECT_EQ(Layer->LayerTypeName(), "Models");
  ASSERT_EQ(Layer->ModelCount(), 1);
  EXPECT_EQ(Layer->ModelNode(0).Caption(), "Site 7");
  EXPECT_EQ(Layer->ModelNode(0).Hint(), "7");
  EXPECT_EQ(Layer->Group(), Manager->FindGroup(ListB));
}

TEST_F(ModelsLayer, ExtentUnitesPositionsAndSurroundsALoneModel) {
  struct TCase {
    std::vector<THostModelSeed> Seeds;
    TRect2D Extent;
  };
  // A lone model gets a square 1000 units wide centred on it, so (100, 100) gives -400 to 600. Two
  // models give their bounding rectangle, with Top the larger y. A model at -9999, -9999 is left
  // out, so the other model gets its square alone.
  const TCase cases[] = {
      {{{1, 100, 100}}, {-400, 600, 600, -400}},
      {{{1, 100, 100}, {2, 300, 50}}, {100, 100, 300, 50}},
      {{{1, -9999, -9999}, {2, 100, 100}}, {-400, 600, 600, -400}},
  };
  for (const TCase& c : cases) {
    HostModelSeeds()[ListC] = c.Seeds;
    const TRect2D extent = Show(ListC).Extent();
    EXPECT_TRUE(IsSameRectangle(extent, c.Extent, 1e-9))
        << extent.Left << " " << extent.Top << " " << extent.Right << " " << extent.Bottom;
  }
  // The last case's lone square is 1000 wide.
  EXPECT_DOUBLE_EQ(Layer->Extent().Right - Layer->Extent().Left, 1000);

  HostModelSeeds()[ListC] = {{1, -9999, -9999}};
  // With its only model at -9999, -9999, the layer has no valid extent.
  EXPECT_FALSE(ValidRectangle(Show(ListC).Extent()));

  // A reset (the view took another system) places the models again.
  Layer->ModelNode(0).Model().SetPosition(TPoint2D{0, 0});
  Layer->Reset();
  // Moved to (0, 0), the lone model's square now runs from -500 to 500.
  EXPECT_TRUE(IsSameRectangle(Layer->Extent(), TRect2D{-500, 500, 500, -500}, 1e-9));
}

TEST_F(ModelsLayer, ThePressFocusesTheLastModelWithinEightPixels) {
  // Pixels (200, 100) and (205, 96); the press at (199, 101) is nearer the
  // first, within 8 pixels of both.
  HostModelSeeds()[ListC] = {{10, 200, 200}, {11, 205, 204}};
  Show(ListC);
  Layer->MouseDown(MouseLeftButton, 0, 199, 101);
  ASSERT_NE(Layer->Focused(), nullptr);
  // Both models are in reach, and the later one, identity 11, is taken although 10 is nearer.
  EXPECT_EQ(Layer->Focused()->GetID(), 11);

  // Only the first is near; then nothing is.
  Layer->MouseDown(MouseLeftButton, 0, 193, 103);
  EXPECT_EQ(Layer->Focused()->GetID(), 10);
  Layer->MouseDown(MouseLeftButton, 0, 20, 20);
  EXPECT_EQ(Layer->Focused(), nullptr);
  // A new focus is set before the old one is cleared, and BeginEdit follows only a press that
  // found a model; the empty press just clears focus on 10.
  EXPECT_EQ(HostModelLog().Calls, (TCalls{{"SetFocus", 11, {1}},
                                          {"BeginEdit", 11, {}},
                                          {"SetFocus", 10, {1}},
                                          {"SetFocus", 11, {0}},
                                          {"BeginEdit", 10, {}},
                                          {"SetFocus", 10, {0}}}));
}

TEST_F(ModelsLayer, EditKindsChooseWhatAPressBeginsAndADragMoves) {
  struct TCase {
    int32_t Kind, Part, Button, Shift;
    TCalls Calls;
  };
  const int Double = ShiftDoubleClick;
  // Each case sets the host's edit kind and the part under the mouse. Kind 1 begins a whole-model
  // edit and drags it to the mouse point. Kind 2 edits and drags the given part. Kind 3 begins
  // both edits but drags nothing. A double click picks the OnDoubleClick begin.
  const TCase cases[] = {
      {1, 0, MouseLeftButton, 0, {{"BeginEdit", 5, {}}, {"DragTo", 5, {210, 90}}}},
      {1, 0, MouseLeftButton, Double, {{"BeginEditOnDoubleClick", 5, {}}, {"DragTo", 5, {210, 90}}}},
      {2, 3, MouseLeftButton, 0, {{"BeginEditPart", 5, {3}}, {"DragPartTo", 5, {210, 90, 3}}}},
      {2, 3, MouseLeftButton, Double, {{"BeginEditPartOnDoubleClick", 5, {3}}, {"DragPartTo", 5, {210, 90, 3}}}},
      {3, 2, MouseLeftButton, 0, {{"BeginEdit", 5, {}}, {"BeginEditPart", 5, {2}}}},
      // No part under the mouse, or another button: focus only.
      {1, -1, MouseLeftButton, 0, {}},
      {1, 0, 2, 0, {}},
  };
  for (const TCase& c : cases) {
    SetHostEditKind(c.Kind, c.Part);
    HostModelSeeds()[ListC] = {{5, 200, 200}};
    Show(ListC);
    // World (200, 200) is pixel (200, 100), so every press lands on the model; then the mouse
    // drags to (210, 90) and releases.
    Layer->MouseDown(c.Button, c.Shift, 200, 100);
    Layer->MouseMove(0, 210, 90);
    Layer->MouseUp(c.Button, 0, 210, 90);
    Layer->MouseMove(0, 220, 80);  // released: no drag
    // Every case first focuses the model, whatever the kind.
    TCalls expected{{"SetFocus", 5, {1}}};
    expected.insert(expected.end(), c.Calls.begin(), c.Calls.end());
    EXPECT_EQ(HostModelLog().Calls, expected) << "kind " << c.Kind << " part " << c.Part << " button " << c.Button;
  }
}

TEST_F(ModelsLayer, DrawParametersTakeEachSettingInTheirOwnPlace) {
  TNetworkDisplaySettings& s = HostSettings();
  s.AntennaSize = 21;
  s.CellMode = 2;
  s.ControlPointSize = 6;
  s.ControlPointNormalColor = 0x0A0A0A;
  s.SiteFrameNormalColor = 0x010101;
  s.SiteFrameFocusColor = 0x020202;
  s.SiteFillFocusColor = 0x030303;
  s.SiteFillNormalColor = 0x040404;
  std::strcpy(s.SiteFont.Name, "Site font");
  s.SiteFont.Size = 9;
  s.SiteShowID = 1;
  s.SiteShowName = 0;
  s.SiteFlag3 = 7;
  s.CellFrameFocusColor = 0x050505;
  s.CellFrameNormalColor = 0x060606;
  s.CellFillFocusColor = 0x070707;
  s.CellFillNormalColor = 0x080808;
  std::strcpy(s.CellFont.Name, "Cell font");
  s.CellShowName = 1;
  s.CellShowID = 0;
  s.CellFlag3 = 9;

  // Each setting holds a distinct value, so a setting copied into the wrong field shows up as a
  // mismatch below.
  const TNetworkDrawParams p = DrawParamsOf(s);
  EXPECT_EQ(uint16_t{p.AntennaSize}, 21);
  EXPECT_EQ(uint16_t{p.CellMode}, 2);
  EXPECT_STREQ(p.SiteFont.Name, "Site font");
  EXPECT_EQ(p.SiteFont.Size, 9);
  EXPECT_EQ((std::array<int, 3>{p.SiteShowName, p.SiteShowID, p.SiteFlag3}), (std::array<int, 3>{0, 1, 7}));
  EXPECT_EQ((std::array<uint32_t, 4>{p.SiteFrameNormalColor, p.SiteFillFocusColor, p.SiteFrameFocusColor,
                                     p.SiteFillNormalColor}),
            (std::array<uint32_t, 4>{0x010101, 0x030303, 0x020202, 0x040404}));
  EXPECT_STREQ(p.CellFont.Name, "Cell font");
  EXPECT_EQ((std::array<int, 3>{p.CellShowName, p.CellShowID, p.CellFlag3}), (std::array<int, 3>{1, 0, 9}));
  EXPECT_EQ((std::array<uint32_t, 4>{p.CellFrameNormalColor, p.CellFillNormalColor, p.CellFrameFocusColor,
                                     p.CellFillFocusColor}),
            (std::array<uint32_t, 4>{0x060606, 0x080808, 0x050505, 0x070707}));
  // The control-point settings are not passed on.
  EXPECT_EQ((std::array<uint8_t, 8>{}), std::to_array(p.Unused));
}

TEST_F(ModelsLayer, ModelsDrawAtTheirDevicePointThroughTheView) {
  HostSettings().AntennaSize = 5;
  HostSettings().SiteFillNormalColor = 0x0000FF;  // red
  HostModelSeeds()[ListC] = {{1, 100, 200}, {2, 300, 50}};
  Show(ListC);
  // The second model is unchecked and is left out of drawing.
  Layer->ModelNode(1).SetChecked(false);
  Layer->Draw(View);

  const TNetworkDrawParams& drawn = HostModelLog().LastParams;
  EXPECT_EQ(uint16_t{drawn.AntennaSize}, 8);
  EXPECT_EQ(uint32_t{drawn.SiteFillNormalColor}, 0x0000FFu);
  // Only model 1 reaches the host's Draw.
  EXPECT_EQ(HostModelLog().Calls, (TCalls{{"Draw", 1, {0}}}));
  EXPECT_EQ(Pixel(100, 100), (std::array<int, 3>{0, 0, 255}));  // blue, green, red as stored
  // Seven pixels right of the point is still background.
  EXPECT_EQ(Pixel(107, 100), (std::array<int, 3>{255, 255, 255}));
  // World (300, 50) is pixel (300, 250), which the unchecked model left blank.
  EXPECT_EQ(Pixel(300, 250), (std::array<int, 3>{255, 255, 255}));

  // A region around the shown model's point finds it; the hidden one is not tested.
  EXPECT_EQ(Layer->ModelsInRegion(QRegion(90, 90, 20, 20)).size(), 1u);
  EXPECT_TRUE(Layer->ModelsInRegion(QRegion(290, 240, 20, 20)).empty());
}

TEST_F(ModelsLayer, TheLayerManagerShowsAndRemovesModelsByList) {
  Manager = NewManager();
  TdgtLayerManagerNode layers;
  layers.SetViewport(&View);
  // The layer manager already holds one models layer per registered list, each hidden until it
  // gets a model.
  auto* north = dynamic_cast<TdgtModelsLyr*>(layers.FindModelsLayer(ListA));
  auto* south = dynamic_cast<TdgtModelsLyr*>(layers.FindModelsLayer(ListB));
  ASSERT_TRUE(north && south);
  EXPECT_EQ(north->Caption(), "North sites");
  EXPECT_FALSE(north->Visible());
  EXPECT_TRUE(layers.IsEmpty());
  EXPECT_FALSE(ValidRectangle(layers.ModelsExtent()));

  TdgtModels& group = *Manager->FindGroup(ListA);
  EXPECT_TRUE(layers.AddModel(group.Model(0)));
  // Adding the same model twice still returns true but keeps a single copy.
  EXPECT_TRUE(layers.AddModel(group.Model(0)));
  EXPECT_EQ(north->ModelCount(), 1);
  EXPECT_EQ(south->ModelCount(), 0);
  // The first model makes the layer visible and hands it the manager's viewport.
  EXPECT_TRUE(north->Visible());
  EXPECT_EQ(north->Viewport(), &View);
  EXPECT_FALSE(layers.IsEmpty());
  // The lone model at (200, 200) gets its 1000-unit square, -300 to 700.
  EXPECT_TRUE(IsSameRectangle(layers.ModelsExtent(), TRect2D{-300, 700, 700, -300}, 1e-9));
  layers.RemoveModel(group.Model(0));
  EXPECT_EQ(north->ModelCount(), 0);
  EXPECT_TRUE(layers.IsEmpty());

  // Each group's models go to the layer of its list, and the layer takes the group's settings.
  Manager->ShowModels(layers);
  EXPECT_EQ(north->ModelCount(), 3);
  EXPECT_EQ(south->ModelCount(), 1);
  EXPECT_EQ(north->Settings(), group.Settings());
  // North spans its three models; south's lone model gets its square.
  EXPECT_TRUE(IsSameRectangle(layers.ModelsExtent(), TRect2D{-450, 550, 550, -450}, 1e-9));
  // Removing a list's layer empties it and unbinds its group, and leaves the other layers alone.
  layers.RemoveModelsLayer(ListA);
  EXPECT_EQ(north->ModelCount(), 0);
  EXPECT_EQ(north->Group(), nullptr);
  EXPECT_EQ(south->ModelCount(), 1);
  layers.RemoveAllLayers();
  EXPECT_TRUE(layers.IsEmpty());
}

}  // namespace

namespace {

// A map control as it takes models off its layers when the geo set says
// they go.
class TModelsControl final : public TGeoSetMapControl {
public:
  // Holds a reference to the layers, so they must outlive the control.
  explicit TModelsControl(TdgtLayerManagerNode& layers) : FLayers(layers) {}
  void GeoSetClosing(TdgtGeoSet&) override {}
  void GeoSetRedraw(TdgtGeoSet&, uint32_t) override {}
  void ThemeFieldsChanged(TdgtGeoSet&) override {}
  void ThemeRecord(TdgtGeoSet&, uint32_t, const TThemeRecordMessage&) override {}
  // Counts each removal the geo set reports and takes that item off the layers while it still
  // exists.
  void GeoSetItemRemoved(TdgtGeoSet&, TTVNodeItem& item) override {
    ++Told;
    FLayers.RemoveModel(item);
  }
  void ApplyCoordSys(TdgtGeoSet&, const TCoordSys&) override {}
  int Told = 0;

private:
  TdgtLayerManagerNode& FLayers;
};

TEST_F(ModelsLayer, ADeletedModelLeavesItsLayerBeforeItGoes) {
  auto geoSet = NewItem<TdgtGeoSet>(nullptr);
  // The geo set owns a model manager, looked up by the manager's code.
  auto& manager = dynamic_cast<TdgtModelManager&>(*geoSet->ManagerByCode(TdgtModelManager::Code));
  TdgtLayerManagerNode layers;
  layers.SetViewport(&View);
  TModelsControl control(layers);
  // Once attached, the control hears about items the geo set removes.
  geoSet->AttachMapControl(control);
  manager.ShowModels(layers);
  auto& north = dynamic_cast<TdgtModelsLyr&>(*layers.FindModelsLayer(ListA));
  TdgtModels& group = *manager.FindGroup(ListA);
  ASSERT_EQ(north.ModelCount(), 3);

  // Deleting with notice reports the item once, and the control takes it off the north layer.
  group.DeleteModel(1, true, true);
  EXPECT_EQ(control.Told, 1);
  EXPECT_EQ(north.ModelCount(), 2);
  layers.DrawLayers(View);  // draws only models that are still there

  // While the group is updating the controls are not told: whoever updates
  // empties the layers.
  layers.RemoveModelsLayer(ListA);
  group.BeginUpdate();
  group.DeleteModel(0, false, true);
  group.EndUpdate();
  // The deletion inside the update brought no notice.
  EXPECT_EQ(control.Told, 1);
  // The control is destroyed before the geo set, so it is detached first.
  geoSet->DetachMapControl(control);
}

// The renderer holds what the host drew when it was made: the model moved,
// the settings changed, the layer, group and host models freed, or another
// view, change nothing of where and how the model is drawn.
TEST_F(ModelsLayer, ARendererDrawsTheModelsAsTheyWereWhenItWasMade) {
  HostSettings().SiteFillNormalColor = 0x0000FF;  // red
  HostModelSeeds()[ListC] = {{1, 100, 200}, {2, 300, 50}};
  Show(ListC);
  Layer->ModelNode(1).SetChecked(false);
  // Made while the layer is visible, the renderer takes the models and settings as they are now.
  std::unique_ptr<TLayerRenderer> Renderer = Layer->CreateRenderer();
  ASSERT_TRUE(Renderer);
  Layer->SetVisible(false);
  // A hidden layer gives no renderer.
  EXPECT_EQ(Layer->CreateRenderer(), nullptr);

  Layer->ModelNode(0).Model().SetPosition({200, 200});
  Layer->Group()->Settings()->SiteFillNormalColor = 0x00FF00;
  Layer.reset();
  Manager.reset();
  // Rendering runs after the layer and manager are gone, from what the renderer took.
  Renderer->Render(View);
  // Model 1 still shows red at its old pixel, not at its new position.
  EXPECT_EQ(Pixel(100, 100), (std::array<int, 3>{0, 0, 255}));
  // The new position (200, 200) is pixel (200, 100), and it stays blank.
  EXPECT_EQ(Pixel(200, 100), (std::array<int, 3>{255, 255, 255}));
  EXPECT_EQ(Pixel(300, 250), (std::array<int, 3>{255, 255, 255}));

  // A view 100 world units further left shows the model 100 pixels right.
  TdgtViewPort Other;
  Other.ZoomToRect(Rectangle2(-100, 300, 300, 0));
  Other.ClearDrawBuffer();
  Renderer->Render(Other);
  // In this view the world x runs from -100 to 300, so world x 100 is pixel 200; the row stays
  // 100.
  const uchar* P = Other.DrawBuffer().constScanLine(100) + 200 * 3;
  EXPECT_EQ((std::array<int, 3>{P[0], P[1], P[2]}), (std::array<int, 3>{0, 0, 255}));
}

}  // namespace
