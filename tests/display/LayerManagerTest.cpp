/*
 * Tests the layer manager of a map view, built from test layer classes registered under their
 * codes and draw orders before any fixture exists. Map layers come through AddMapLayer, which
 * opens the map, gives the layer the view's viewport and, when coordinate systems cannot be
 * related, asks through the scripted user interface whose recorded calls the tests inspect. Theme
 * and vector test layers are added directly with the extents they are given, while a test layer
 * owned by a map takes the map's extent. Every test layer appends its caption to the shared
 * DrawLog when drawn, which is how draw order is checked.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <vector>

#include "display/LayerBase.h"
#include "display/MapView.h"
#include "display/ViewPortUnit.h"
#include "document/zirORIDataBase.h"
#include "maps/GridMaps.h"
#include "projection/CoordSysLibrary.h"
#include "projection/Projection.h"
#include "support/RaisedMessage.h"
#include "support/ScriptedUserInterface.h"

namespace {

// Shared by every instantiation of TTestLayer; the fixture constructor clears it so each test sees
// only its own draws.
std::vector<std::string> DrawLog;

// A layer that shows its owner's extent and logs its draws and messages.
template <int32_t Code, int32_t Order>
class TTestLayer : public TdgtLayerPixel {
  ZEV_CLASS(TLayerClass)
public:
  explicit TTestLayer(TObject* owner) : TdgtLayerPixel(owner) {}
  static int32_t ClassLayerType() { return Code; }
  static int32_t ClassLayerDrawOrder() { return Order; }
  static std::string ClassLayerTypeName();

  // Only a layer owned by a TdgtMap takes that map's extent; layers made with a null owner keep
  // whatever SetExtent gave them.
  void ComputeExtent() override {
    if (auto* Map = dynamic_cast<TdgtMap*>(Owner())) SetExtent(Map->Extent());
  }
  // The caption, not the class, is logged, so DrawsGroupsInDrawOrderAndLayersInAddedOrder can tell
  // two layers of one group apart.
  void DoDraw(TdgtViewPort&) override { DrawLog.push_back(Caption()); }
  void DoMessage(int32_t a, int32_t, int32_t, int32_t) override { Messages.push_back(a); }
  std::vector<int32_t> Messages;
};

using THeightTestLayer = TTestLayer<0x401, 0>;
using TVectorTestLayer = TTestLayer<0x407, 235>;
using TThemeTestLayer = TTestLayer<0x482, 237>;
// Two classes of one draw order under codes no kind uses.
using TFirstOfPair = TTestLayer<0x7201, 120>;
using TSecondOfPair = TTestLayer<0x7202, 120>;

// Each instantiation needs its own explicit specialization because ClassLayerTypeName is only
// declared in the template.
template <>
std::string THeightTestLayer::ClassLayerTypeName() {
  return "Height";
}
template <>
std::string TVectorTestLayer::ClassLayerTypeName() {
  return "Vector";
}
template <>
std::string TThemeTestLayer::ClassLayerTypeName() {
  return "Theme Vector";
}
template <>
std::string TFirstOfPair::ClassLayerTypeName() {
  return "First of pair";
}
template <>
std::string TSecondOfPair::ClassLayerTypeName() {
  return "Second of pair";
}

// The leading template<> makes each class definition an explicit specialization for one
// instantiation of TTestLayer.
#define TEST_LAYER_CLASS(T) \
  template <>               \
  ZEV_DEFINE_CLASS(T, TdgtLayerPixel, TLayerClass, TLayerClassOf<T>)
TEST_LAYER_CLASS(THeightTestLayer)
TEST_LAYER_CLASS(TVectorTestLayer)
TEST_LAYER_CLASS(TThemeTestLayer)
TEST_LAYER_CLASS(TFirstOfPair)
TEST_LAYER_CLASS(TSecondOfPair)

template <class T>
void RegisterOnce() {
  // Skips a code that already has a class, so running the suite setup again leaves the registry
  // unchanged.
  if (!TzirORIDataBase::LayerClassByCode(T::ClassLayerType()))
    TzirORIDataBase::RegisterLayer(T::ClassLayerType(), T::StaticClass());
}

// Maps outlive the managers that show them.
using TMaps = std::vector<std::unique_ptr<TdgtHeightMap>>;

// The returned reference stays valid as more maps are added, because the vector holds unique_ptrs
// and only the pointers move when it grows.
TdgtHeightMap& HeightMap(TMaps& maps, const std::string& caption, const TRect2D& extent) {
  auto& Map = maps.emplace_back(std::make_unique<TdgtHeightMap>(nullptr));  // Gauss-Krueger on WGS 84
  Map->AllocState();
  Map->SetCaption(caption);
  Map->SetExtent(extent);
  return *Map;
}

class LayerManagerTest : public ::testing::Test {
protected:
  // Runs once before any fixture is built, so every manager the tests make sees all five classes;
  // the pair shares order 120, giving four distinct orders (0, 120, 235, 237), which is why
  // GroupCount must be at least 4.
  static void SetUpTestSuite() {
    RegisterOnce<THeightTestLayer>();
    RegisterOnce<TVectorTestLayer>();
    RegisterOnce<TThemeTestLayer>();
    RegisterOnce<TFirstOfPair>();
    RegisterOnce<TSecondOfPair>();
  }
  // Counts the manager's change notifications; UpdateGuardHoldsChangesAndBroadcastsUntilClosed
  // resets this count before it starts.
  LayerManagerTest() {
    DrawLog.clear();
    Manager.SetOnChange([this](TdgtVTNode&, intptr_t) { ++Changes; });
  }
  // The layer has no owner, so it keeps the extent given here; the manager takes ownership and
  // hands back a reference.
  TdgtLayerAbstract& AddThemeLayer(const std::string& caption, const TRect2D& extent) {
    auto Layer = std::make_unique<TThemeTestLayer>(nullptr);
    Layer->SetCaption(caption);
    Layer->SetExtent(extent);
    Layer->SetVisible(true);
    return Manager.AddLayer(std::move(Layer));
  }

  // Members are destroyed in reverse order, so Shown and its manager go before Maps, keeping every
  // map alive while its layer exists.
  TScriptedUserInterfaceGuard UI;
  TMaps Maps;
  // The view decides on coordinate systems as maps come.
  TMapView Shown;
  // Both are references into Shown and are bound after it by declaration order.
  TdgtViewPort& View = Shown.Viewport();
  TdgtLayerManagerNode& Manager = Shown.LayerManager();
  int Changes = 0;
};

TEST_F(LayerManagerTest, GroupsFollowDrawOrderOneGroupPerOrder) {
  ASSERT_GE(Manager.GroupCount(), 4);
  // Groups are sorted by Tag, which holds the draw order, strictly increasing.
  for (int I = 1; I < Manager.GroupCount(); ++I) EXPECT_LT(Manager.Group(I - 1).Tag, Manager.Group(I).Tag);
  TdgtLayerGroupNode& Pair = Manager.FindGroup(120);
  // Two classes share order 120; the group carries the first of pair's caption and code.
  EXPECT_EQ(Pair.Caption(), "First of pair");
  EXPECT_EQ(Pair.LayerCode(), 0x7201);
  EXPECT_EQ(Manager.GroupOf(0x401)->Caption(), "Height");
  EXPECT_EQ(Manager.GroupOf(0x401)->Tag, 0);
  EXPECT_EQ(RaisedMessage([&] { Manager.FindGroup(77); }), "Layer Group doesn't exist");
  // A layer of another draw order is refused with this message and the group stays empty.
  EXPECT_EQ(RaisedMessage([&] { Pair.AddLayer(std::make_unique<TVectorTestLayer>(nullptr)); }),
            "The Layer has different draw order \"235\"");
  EXPECT_EQ(Pair.LayerCount(), 0);
}

TEST_F(LayerManagerTest, FirstMapSetsTheSystemAndViewWithoutQuestion) {
  auto* Map = &HeightMap(Maps, "Hills", TRect2D{1000, 2000, 3000, 0});
  ASSERT_TRUE(Manager.AddMapLayer(*Map));
  // The first map sets the view's system without asking, and the view is zoomed to contain its
  // whole extent.
  EXPECT_TRUE(UI->Calls().empty());
  EXPECT_EQ(View.Projection().CoordSys().Params.ProjectionNumber, Map->CoordBlock().Params.ProjectionNumber);
  TdgtLayerAbstract* Layer = Manager.FindLayer(0, "Hills");
  ASSERT_NE(Layer, nullptr);
  EXPECT_TRUE(Layer->Visible());
  EXPECT_EQ(Layer->Viewport(), &View);
  EXPECT_TRUE(Map->IsOpen());
  // Rectangles read {Left, Top, Right, Bottom}: {1000, 2000, 3000, 0} spans x 1000..3000 and y
  // 0..2000, with 1e-6 allowed at each edge.
  const TRect2D& V = View.ViewRect();
  EXPECT_LE(V.Left, 1000 + 1e-6);
  EXPECT_GE(V.Right, 3000 - 1e-6);
  EXPECT_LE(V.Bottom, 1e-6);
  EXPECT_GE(V.Top, 2000 - 1e-6);
}

TEST_F(LayerManagerTest, AMapIsShownOnce) {
  auto* Map = &HeightMap(Maps, "Hills", TRect2D{0, 10, 10, 0});
  ASSERT_TRUE(Manager.AddMapLayer(*Map));
  // A second add of the same map, or of another map with the same caption, still returns true but
  // adds no layer.
  ASSERT_TRUE(Manager.AddMapLayer(*Map));
  EXPECT_EQ(Manager.GroupOf(0x401)->LayerCount(), 1);
  auto* SameCaption = &HeightMap(Maps, "Hills", TRect2D{0, 10, 10, 0});
  ASSERT_TRUE(Manager.AddMapLayer(*SameCaption));
  EXPECT_EQ(Manager.GroupOf(0x401)->LayerCount(), 1);
}

TEST_F(LayerManagerTest, RemovingAMapFreesItsLayerAndClosesIt) {
  auto* Map = &HeightMap(Maps, "Hills", TRect2D{0, 10, 10, 0});
  auto* Other = &HeightMap(Maps, "Valley", TRect2D{0, 10, 10, 0});
  ASSERT_TRUE(Manager.AddMapLayer(*Map));
  ASSERT_TRUE(Manager.AddMapLayer(*Other));
  std::vector<std::string> Events;
  Manager.OnLayerRemoving = [&](TdgtLayerManagerNode&, TdgtLayerAbstract& l) { Events.push_back("-" + l.Caption()); };
  Manager.OnLayerRemoved = [&](TdgtLayerManagerNode&, TdgtLayerAbstract& l) { Events.push_back("x" + l.Caption()); };
  Manager.RemoveMapLayer(*Map);
  // Removing fires OnLayerRemoving then OnLayerRemoved with the layer's caption, and closes that
  // map only.
  EXPECT_EQ(Events, (std::vector<std::string>{"-Hills", "xHills"}));
  EXPECT_EQ(Manager.FindLayerByCaption("Hills"), nullptr);
  EXPECT_NE(Manager.FindLayerByCaption("Valley"), nullptr);
  EXPECT_FALSE(Map->IsOpen());
  EXPECT_TRUE(Other->IsOpen());
  Manager.RemoveMapLayer(*Map);  // not shown: nothing happens
  EXPECT_EQ(Events.size(), 2u);
}

// Maps of earth systems are drawn together, each through its
// transformation into the view's system: nothing to ask.
TEST_F(LayerManagerTest, MapsOfOtherEarthSystemsShowWithoutQuestion) {
  auto* First = &HeightMap(Maps, "First", TRect2D{0, 10, 10, 0});
  ASSERT_TRUE(Manager.AddMapLayer(*First));
  const TCoordParams Shown = View.Projection().CoordSys().Params;
  auto* OtherMeridian = &HeightMap(Maps, "Other meridian", TRect2D{0, 10, 10, 0});
  TCoordParams Params = OtherMeridian->CoordBlock().Params;
  // Both new maps differ from the first in their parameters, yet join without a question, each
  // transformed into the view's unchanged system.
  Params.CentralMeridian = 0.05;
  OtherMeridian->SetCoordParams(Params);
  auto* Mercator = &HeightMap(Maps, "Mercator", TRect2D{0, 10, 10, 0});
  Params = Mercator->CoordBlock().Params;
  Params.ProjectionNumber = 5;
  Mercator->SetCoordParams(Params);
  EXPECT_TRUE(Manager.AddMapLayer(*OtherMeridian));
  EXPECT_TRUE(Manager.AddMapLayer(*Mercator));
  EXPECT_TRUE(UI->Calls().empty());
  for (const char* Caption : {"First", "Other meridian", "Mercator"})
    EXPECT_NE(Manager.FindLayerByCaption(Caption), nullptr) << Caption;
  EXPECT_EQ(View.Projection().CoordSys().Params, Shown) << "the view keeps its system";
}

// A plane cannot be related to an earth system: yes starts over in the
// plane's system, no leaves the map out.
TEST_F(LayerManagerTest, APlaneBesideEarthMapsAsksFirst) {
  const char* CloseMaps =
      "The new map has different projection,\r\nSelect \"Yes\" to display new map, this will close existing map "
      "layers\r\nSelect \"No\" for no action";
  for (const bool Yes : {true, false}) {
    SCOPED_TRACE(Yes);
    // Each pass builds its own script, maps and view so one answer cannot carry into the next;
    // OwnMaps comes before OwnShown for the same destruction order as the fixture.
    TScriptedUserInterfaceGuard Script;
    TMaps OwnMaps;
    TMapView OwnShown;
    TdgtLayerManagerNode& Own = OwnShown.LayerManager();
    const TdgtViewPort& OwnView = OwnShown.Viewport();
    auto* First = &HeightMap(OwnMaps, "First", TRect2D{0, 10, 10, 0});
    ASSERT_TRUE(Own.AddMapLayer(*First));
    auto* Plane = &HeightMap(OwnMaps, "Plane", TRect2D{0, 10, 10, 0});
    TCoordSys PlaneSystem;
    FillNoneEarthCoord(PlaneSystem);
    Plane->SetCoordParams(PlaneSystem.Params);
    Script->Answer(Yes);
    // Yes removes the earth map's layer, closes that map and switches the view to the plane's
    // system; No returns false and changes nothing.
    EXPECT_EQ(Own.AddMapLayer(*Plane), Yes);
    ASSERT_EQ(Script->Calls().size(), 1u);
    EXPECT_EQ(Script->Calls()[0].Text, CloseMaps);
    EXPECT_EQ(Own.FindLayerByCaption("First") != nullptr, !Yes);
    EXPECT_EQ(Own.FindLayerByCaption("Plane") != nullptr, Yes);
    EXPECT_EQ(First->IsOpen(), !Yes);
    EXPECT_EQ(OwnView.Projection().CoordSys().Params == PlaneSystem.Params, Yes);
  }
}

TEST_F(LayerManagerTest, WithOnlyThemesShownANewSystemConvertsTheView) {
  TCoordSys LongLat;
  FillDefaultCoordParam(LongLat.Params);
  LongLat.Params.CoordType = ctLongLat;
  // The view starts in long/lat, zoomed to one degree square, with only a theme shown.
  View.Projection().SetCoordSys(LongLat);
  View.ZoomToRect(TRect2D{0, 1, 1, 0});
  AddThemeLayer("Drive test", TRect2D{0, 1, 1, 0});
  auto* Map = &HeightMap(Maps, "Hills", TRect2D{500000, 110000, 600000, 0});
  ASSERT_TRUE(Manager.AddMapLayer(*Map));
  EXPECT_TRUE(UI->Calls().empty());
  EXPECT_EQ(View.Projection().CoordType(), ctProjected);
  // One degree near the equator is about 111.3 km east and 110.6 km north;
  // the central meridian lies at the false easting.
  const TRect2D& V = View.ViewRect();
  // The view must cover both the map and the converted degree, so Right reaches at least 611000
  // and Top at least 110000, while the width under 250000 keeps the fit from growing far past
  // them.
  EXPECT_LE(V.Left, 500000 + 1);
  EXPECT_GE(V.Right, 611000);
  EXPECT_LE(V.Bottom, 1);
  EXPECT_GE(V.Top, 110000);
  EXPECT_LT(V.Right - V.Left, 250000);
  EXPECT_NE(Manager.FindLayerByCaption("Drive test"), nullptr);
}

TEST_F(LayerManagerTest, ExtentsUniteValidLayerExtentsPerKind) {
  auto* A = &HeightMap(Maps, "A", TRect2D{0, 10, 10, 0});
  auto* B = &HeightMap(Maps, "B", TRect2D{-5, 20, 5, 15});
  ASSERT_TRUE(Manager.AddMapLayer(*A));
  ASSERT_TRUE(Manager.AddMapLayer(*B));
  AddThemeLayer("Theme", TRect2D{100, 200, 300, 150});
  // A layer with an empty extent adds nothing to the themes extent; with no model layers,
  // ModelsExtent is empty.
  AddThemeLayer("No data", EmptyRect2D);
  const TRect2D Maps = Manager.MapsExtent();
  // Unites A {0, 10, 10, 0} and B {-5, 20, 5, 15}: Left -5 from B, Top 20 from B, Right 10 from A,
  // Bottom 0 from A.
  EXPECT_EQ(Maps.Left, -5);
  EXPECT_EQ(Maps.Top, 20);
  EXPECT_EQ(Maps.Right, 10);
  EXPECT_EQ(Maps.Bottom, 0);
  const TRect2D Themes = Manager.ThemesExtent();
  EXPECT_EQ(Themes.Left, 100);
  EXPECT_EQ(Themes.Top, 200);
  EXPECT_EQ(Themes.Right, 300);
  EXPECT_EQ(Themes.Bottom, 150);
  EXPECT_TRUE(IsSameRectangle(Manager.ModelsExtent(), EmptyRect2D, 0));
}

TEST_F(LayerManagerTest, GroupCheckStateFollowsItsLayers) {
  auto* A = &HeightMap(Maps, "A", TRect2D{0, 10, 10, 0});
  auto* B = &HeightMap(Maps, "B", TRect2D{0, 10, 10, 0});
  ASSERT_TRUE(Manager.AddMapLayer(*A));
  ASSERT_TRUE(Manager.AddMapLayer(*B));
  TdgtLayerGroupNode& Group = *Manager.GroupOf(0x401);
  EXPECT_EQ(Group.CheckState(), ncsChecked);
  // The group shows checked while all its layers are visible, mixed while only some are, and
  // unchecked when none are.
  Group.Layer(0).SetChecked(false);  // a check-box click hides the layer
  EXPECT_FALSE(Group.Layer(0).Visible());
  EXPECT_EQ(Group.CheckState(), ncsMixed);
  Group.SetLayerVisible("B", false);
  EXPECT_EQ(Group.CheckState(), ncsUnchecked);
  EXPECT_EQ(RaisedMessage([&] { Group.SetLayerVisible("C", true); }), "Cannot find Layer C");
}

TEST_F(LayerManagerTest, UpdateGuardHoldsChangesAndBroadcastsUntilClosed) {
  auto* A = &HeightMap(Maps, "A", TRect2D{0, 10, 10, 0});
  ASSERT_TRUE(Manager.AddMapLayer(*A));
  auto& Layer = static_cast<THeightTestLayer&>(*Manager.FindLayerByCaption("A"));
  Changes = 0;
  try {
    // The guard holds notifications while it is open; the throw closes it by unwinding, after
    // which the two visibility changes arrive as a single notification and the broadcast made
    // under the guard never reaches the layer.
    TNodeUpdateGuard Guard(Manager);
    Layer.SetVisible(false);
    Manager.Broadcast(5, 0, 0, 0);
    Layer.SetVisible(true);
    EXPECT_EQ(Changes, 0);
    throw std::runtime_error("interrupted");
  } catch (const std::runtime_error&) {
  }
  EXPECT_EQ(Manager.UpdateCount(), 0);
  EXPECT_EQ(Changes, 1);
  EXPECT_TRUE(Layer.Messages.empty());
  Manager.Broadcast(5, 0, 0, 0);
  EXPECT_EQ(Layer.Messages, std::vector<int32_t>{5});
}

TEST_F(LayerManagerTest, DrawsGroupsInDrawOrderAndLayersInAddedOrder) {
  AddThemeLayer("cells", TRect2D{0, 1, 1, 0});
  auto Vector = std::make_unique<TVectorTestLayer>(nullptr);
  Vector->SetCaption("roads");
  Vector->SetVisible(true);
  Manager.AddLayer(std::move(Vector));
  // Maps of the system on display join without a question.
  View.Projection().SetCoordSys(TCoordSys{HeightMap(Maps, "", EmptyRect2D).CoordBlock().Params});
  auto* A = &HeightMap(Maps, "A", TRect2D{0, 10, 10, 0});
  auto* B = &HeightMap(Maps, "B", TRect2D{0, 10, 10, 0});
  ASSERT_TRUE(Manager.AddMapLayer(*A));
  ASSERT_TRUE(Manager.AddMapLayer(*B));
  int Before = 0, After = 0;
  Manager.OnBeforeDraw = [&](TdgtLayerManagerNode&, intptr_t argument) { Before += static_cast<int>(argument); };
  Manager.OnAfterDraw = [&](TdgtLayerManagerNode&) { ++After; };
  // The height group (order 0) draws A and B in added order, then the vector group (235), then the
  // theme group (237); the argument 3 reaches OnBeforeDraw, and OnAfterDraw runs once.
  Manager.DrawLayers(View, 3);
  EXPECT_EQ(DrawLog, (std::vector<std::string>{"A", "B", "roads", "cells"}));
  EXPECT_EQ(Before, 3);
  EXPECT_EQ(After, 1);
}

}  // namespace
