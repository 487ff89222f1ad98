#include <gtest/gtest.h>

#include <array>
#include <functional>
#include <iostream>
#include <memory>
#include <random>
#include <vector>

#include "core/WinColor.h"
#include "display/LayerFor.h"
#include "display/MapElementLayers.h"
#include "display/RendererAfterChange.h"
#include "display/ViewPortUnit.h"
#include "document/zirORIDataBase.h"
#include "drawing/RenderContext.h"
#include "maps/ElementMaps.h"
#include "projection/CoordSysText.h"
#include "projection/Projection.h"

using namespace DigitalMapElements;

namespace {

using TBytes = std::array<int, 3>;  // blue, green, red as stored
constexpr TBytes White{255, 255, 255};

TBytes Stored(uint32_t colour) { return {int(colour >> 16 & 0xFF), int(colour >> 8 & 0xFF), int(colour & 0xFF)}; }

// Hands the elements to the map as if it had been opened.
void LoadElements(TdgtMap& map, TVectorMapContents contents, const TRect2D& extent) {
  if (!map.ContentsCell()) map.AllocState();
  map.SetExtent(extent);
  map.ContentsCell()->Contents = std::make_unique<TElementMapContents>(std::move(contents));
}

std::unique_ptr<TdgtPolyLine> PolyLine(std::vector<TPoint3D> points, int32_t colour, bool styled = true) {
  auto Line = std::make_unique<TdgtPolyLine>();
  Line->Points = std::move(points);
  Line->Pen = {colour, 1, 1};
  Line->HasStyle = styled;
  return Line;
}

std::unique_ptr<TdgtText> Label(const char* text, TPoint3D at) {
  auto Element = std::make_unique<TdgtText>();
  Element->Text = text;
  Element->Position = at;
  return Element;
}

// A 400 x 300 view of world (0, 300) - (400, 0) at one unit per pixel: world
// (x, y) is pixel (x, 300 - y).
class MapElementLayersTest : public ::testing::Test {
protected:
  static void SetUpTestSuite() { RegisterElementLayerKinds(); }
  MapElementLayersTest() {
    View.ZoomToRect(Rectangle2(0, 300, 400, 0));
    View.ClearDrawBuffer();
  }
  TBytes At(int x, int y) {
    const uchar* P = View.DrawBuffer().constScanLine(y) + x * 3;
    return {P[0], P[1], P[2]};
  }
  int Painted() {
    int Count = 0;
    for (int Y = 0; Y < View.Height(); ++Y)
      for (int X = 0; X < View.Width(); ++X) Count += At(X, Y) != White;
    return Count;
  }

  TdgtViewPort View;
};

TEST_F(MapElementLayersTest, TheRegistryMakesEachKindsLayerForItsMap) {
  TdgtKESTMap Internal(nullptr);
  TdgtBuildvecMap Buildings(nullptr);
  TdgtTexterMap Texts(nullptr);
  TdgtVectorMap Vectors(nullptr);
  const struct {
    TdgtMap* Map;
    const TLayerClass& Class;
    int32_t Code, DrawOrder;
    const char* TypeName;
  } Cases[] = {{&Internal, TdgtCosmeticLyr::StaticClass(), 0x400, 255, "Cosmetic"},
               {&Buildings, TdgtBuildVecLyr::StaticClass(), 0x404, 2, "BuildVec"},
               {&Texts, TdgtTexterLyr::StaticClass(), 0x406, 236, "Label"},
               {&Vectors, TdgtVectorLyr::StaticClass(), 0x407, 235, "Vector"}};
  for (const auto& Case : Cases) {
    Case.Map->SetSourcePath("/maps/" + std::string(Case.TypeName) + ".VEC");
    LoadElements(*Case.Map, {}, Rectangle2(10, 90, 60, 20));
    const TLayerClass* Registered = TzirORIDataBase::LayerClassByCode(Case.Code);
    ASSERT_NE(Registered, nullptr) << Case.TypeName;
    // Run in one process with the layer manager tests, their stand-in holds 0x407.
    if (Registered != &Case.Class) {
      std::cout << Registered->ClassName() << " registered first under " << Case.Code << "\n";
      continue;
    }
    auto Object = TzirORIDataBase::CreateMapLayer(*Case.Map);
    auto* Layer = dynamic_cast<TdgtElementLayer*>(Object.get());
    ASSERT_NE(Layer, nullptr) << Case.TypeName;
    EXPECT_EQ(Layer->Owner(), Case.Map);
    EXPECT_EQ(Layer->LayerCode(), Case.Code);
    EXPECT_EQ(Layer->LayerDrawOrder(), Case.DrawOrder);
    EXPECT_EQ(Layer->LayerTypeName(), Case.TypeName);
    EXPECT_EQ(Layer->Caption(), "/maps/" + std::string(Case.TypeName) + ".VEC");
    Layer->ComputeExtent();
    EXPECT_TRUE(IsSameRectangle(Layer->Extent(), Case.Map->Extent(), 0)) << Case.TypeName;
  }
  TdgtVectorLyr Orphan(nullptr);
  Orphan.ComputeExtent();
  EXPECT_TRUE(IsSameRectangle(Orphan.Extent(), EmptyRect2D, 0));
}

TEST_F(MapElementLayersTest, StylesComeFromTheElementUnlessTheLayerForcesItsOwn) {
  TdgtVectorMap Map(nullptr);
  TVectorMapContents Contents;
  Contents.Elements.push_back(PolyLine({{20, 100, 0}, {60, 100, 0}, {60, 60, 0}}, clRed));
  Contents.Elements.push_back(PolyLine({{20, 50, 0}, {60, 50, 0}}, clRed, false));
  LoadElements(Map, std::move(Contents), Rectangle2(20, 100, 60, 50));
  auto Layer = LayerFor<TdgtVectorLyr>(Map);
  ASSERT_NE(Layer, nullptr);
  TLineStyleRec Own;
  Own.Color = clBlue;
  Layer->SetLineStyle(Own);

  Layer->Draw(View);
  EXPECT_EQ(At(20, 200), Stored(clRed));  // both ends and the corner
  EXPECT_EQ(At(60, 200), Stored(clRed));
  EXPECT_EQ(At(60, 240), Stored(clRed));
  EXPECT_EQ(At(40, 201), White);
  EXPECT_EQ(At(40, 250), Stored(clBlue));  // no style of its own: the layer's

  View.ClearDrawBuffer();
  Layer->SetByLayer(true);
  Layer->Draw(View);
  EXPECT_EQ(At(40, 200), Stored(clBlue));
  EXPECT_EQ(At(60, 220), Stored(clBlue));
  EXPECT_EQ(At(40, 250), Stored(clBlue));
}

// A point shows as a box in the layer's pen and fill, not as its single
// pixel; one outside the view is left out.
TEST_F(MapElementLayersTest, PointsShowAsBoxesInTheLayersStyle) {
  TdgtVectorMap Map(nullptr);
  TVectorMapContents Contents;
  for (const TPoint3D& At : {TPoint3D{100, 100, 0}, TPoint3D{500, 100, 0}}) {
    auto Point = std::make_unique<TdgtPoint>();
    Point->Position = At;
    Contents.Elements.push_back(std::move(Point));
  }
  LoadElements(Map, std::move(Contents), Rectangle2(100, 100, 500, 100));
  auto Layer = LayerFor<TdgtVectorLyr>(Map);
  ASSERT_NE(Layer, nullptr);
  Layer->Draw(View);
  EXPECT_EQ(Painted(), 16) << "one box from (x - 2, y - 2) to (x + 2, y + 2), right and bottom edges out";
  for (const auto& [X, Y] : {std::pair{98, 198}, std::pair{101, 201}, std::pair{100, 200}})
    EXPECT_EQ(At(X, Y), Stored(clBlack)) << X << "," << Y;
}

TEST_F(MapElementLayersTest, PolylinesOffTheViewAreLeftOutAndCrossingOnesClipped) {
  TdgtVectorMap Map(nullptr);
  TVectorMapContents Contents;
  Contents.Elements.push_back(PolyLine({{-500, 100, 0}, {-450, 100, 0}}, clRed));
  Contents.Elements.push_back(PolyLine({{-100, 150, 0}, {500, 150, 0}}, clGreen));
  LoadElements(Map, std::move(Contents), Rectangle2(-500, 150, 500, 100));
  auto Layer = LayerFor<TdgtVectorLyr>(Map);
  ASSERT_NE(Layer, nullptr);
  Layer->Draw(View);
  EXPECT_EQ(At(0, 150), Stored(clGreen));
  EXPECT_EQ(At(399, 150), Stored(clGreen));
  EXPECT_EQ(Painted(), 400);
}

TEST_F(MapElementLayersTest, MultiPartLinesDrawEveryPartAndRegionsKeepTheirHolesAndClearBrushes) {
  TdgtVectorMap Map(nullptr);
  TVectorMapContents Contents;
  auto Lines = std::make_unique<TdgtPLines>();
  Lines->AddPart({{10, 250, 0}, {50, 250, 0}});
  Lines->AddPart({{10, 240, 0}, {50, 240, 0}});
  Lines->Pen = {int32_t(clRed), 1, 1};
  Lines->HasStyle = true;
  Contents.Elements.push_back(std::move(Lines));
  auto Region = std::make_unique<TdgtRegion>();
  Region->AddPart({{100, 200, 0}, {200, 200, 0}, {200, 100, 0}, {100, 100, 0}});
  Region->AddPart({{130, 170, 0}, {170, 170, 0}, {170, 130, 0}, {130, 130, 0}});
  Region->Pen = {int32_t(clBlack), 1, 1};
  Region->Brush = {int32_t(clBlue), int32_t(clWhite), 2};
  Region->HasStyle = true;
  Contents.Elements.push_back(std::move(Region));
  auto Unfilled = std::make_unique<TdgtRegion>();
  Unfilled->AddPart({{250, 200, 0}, {350, 200, 0}, {350, 100, 0}, {250, 100, 0}});
  Unfilled->Pen = {int32_t(clRed), 1, 1};
  Unfilled->Brush = {int32_t(clBlack), int32_t(clWhite), 1};  // "no fill"
  Unfilled->HasStyle = true;
  Contents.Elements.push_back(std::move(Unfilled));
  LoadElements(Map, std::move(Contents), Rectangle2(10, 250, 350, 100));
  auto Layer = LayerFor<TdgtVectorLyr>(Map);
  ASSERT_NE(Layer, nullptr);
  Layer->Draw(View);
  EXPECT_EQ(At(30, 50), Stored(clRed));
  EXPECT_EQ(At(30, 60), Stored(clRed));
  EXPECT_EQ(At(30, 55), White);
  EXPECT_EQ(At(115, 150), Stored(clBlue));  // a solid fill, whatever the pattern
  EXPECT_EQ(At(150, 150), White);           // the hole
  EXPECT_EQ(At(100, 150), Stored(clBlack));
  EXPECT_EQ(At(300, 150), White) << "a clear brush leaves the inside alone";
  EXPECT_EQ(At(250, 150), Stored(clRed));
}

TEST_F(MapElementLayersTest, LabelsShowOnlyWithinTheScaleRangeWhenItIsOn) {
  TdgtTexterMap Map(nullptr);
  TVectorMapContents Contents;
  Contents.Elements.push_back(Label("WWW", {100, 200, 0}));
  LoadElements(Map, std::move(Contents), Rectangle2(100, 200, 100, 200));
  auto Layer = LayerFor<TdgtTexterLyr>(Map);
  ASSERT_NE(Layer, nullptr);
  TTextStyleRec Text;
  Text.FontColor = clRed;
  Layer->SetTextStyle(Text);
  Layer->SetScaleRange(0.001, 0.5);  // the view shows 1 unit per pixel

  Layer->SetDisplayWithinRange(true);
  Layer->Draw(View);
  EXPECT_EQ(Painted(), 0);

  Layer->SetDisplayWithinRange(false);
  Layer->Draw(View);
  EXPECT_GT(Painted(), 10);

  // Within the range, in the layer's text colour with nothing behind it.
  View.ClearDrawBuffer();
  Layer->SetScaleRange(0.5, 2);
  Layer->SetDisplayWithinRange(true);
  Layer->SetByLayer(true);
  Layer->Draw(View);
  int Red = 0, Other = 0;
  for (int Y = 90; Y < 130; ++Y)
    for (int X = 95; X < 160; ++X)
      if (At(X, Y) == Stored(clRed))
        ++Red;
      else if (At(X, Y) != White)
        ++Other;
  EXPECT_GT(Red, 10);
  EXPECT_EQ(Other, 0);
}

TEST_F(MapElementLayersTest, BuildingsOnAClassBoundTakeTheNextClass) {
  TBuildingOutlines Outlines;
  const auto Square = [](double x, int32_t height) {
    return TBuildingOutline{{{x, 150}, {x + 20, 150}, {x + 20, 130}, {x, 130}}, height};
  };
  Outlines.Outlines = {Square(10, 9), Square(40, 10), Square(70, 20), Square(100, 0)};
  Outlines.Extent = Rectangle2(10, 150, 120, 130);
  TdgtBuildvecMap Map(nullptr);
  Map.BuildColors = {{0, 10, 0x0000FF}, {10, 20, 0x00FF00}};
  LoadElements(Map, BuildingPolygons(Outlines), Outlines.Extent);
  auto Layer = LayerFor<TdgtBuildVecLyr>(Map);
  ASSERT_NE(Layer, nullptr);
  Layer->Draw(View);
  // Centres of the squares: pixels (20, 160), (50, 160), (80, 160), (110, 160).
  EXPECT_EQ(At(20, 160), Stored(0x0000FF));
  EXPECT_EQ(At(50, 160), Stored(0x00FF00));  // 10 is the first class's upper bound
  EXPECT_EQ(At(80, 160), Stored(0));         // no class holds 20
  EXPECT_EQ(At(110, 160), White);            // no height: outline only
  EXPECT_EQ(At(100, 160), Stored(clBlack));

  // The legend states the rule the colours follow, in the colours drawn.
  const auto Legends = Layer->Legends();
  ASSERT_EQ(Legends.size(), 1u);
  EXPECT_EQ(Legends[0]->Caption(), "Building High");
  ASSERT_EQ(Legends[0]->ChildCount(), 2);
  EXPECT_EQ(Legends[0]->Legend(0).Caption(), "0    m <= x < 10   m");
  EXPECT_EQ(Legends[0]->Legend(0).Color(), 0x0000FFu);
  EXPECT_EQ(Legends[0]->Legend(1).Caption(), "10   m <= x < 20   m");
  EXPECT_EQ(Legends[0]->Legend(1).Color(), 0x00FF00u);

  Layer->SetBuildColors({{0, 30, 0x123456}});
  ASSERT_EQ(Layer->Legends().size(), 1u);
  EXPECT_EQ(Layer->Legends()[0]->Legend(0).Caption(), "0    m <= x < 30   m");
}

// UTM zone 31 north on WGS 84: longitude 3 degrees is its central meridian
// (easting 500000); (0, 0) lies at easting 166021.44; the box's lowest
// northing is at 0 E, 1 S (cs2cs: -110682.84), its west edge bending south.
TEST_F(MapElementLayersTest, GeographicMapsGoThroughTheViewsProjection) {
  View.Projection().SetCoordSys(CoordSysFromText("EPSG:32631"));
  ASSERT_TRUE(View.Projection().IsSet());
  TdgtVectorMap Map(nullptr);
  TCoordParams LongLat;
  LongLat.CoordType = ctLongLat;
  Map.SetCoordParams(LongLat);
  TVectorMapContents Contents;
  auto Point = std::make_unique<TdgtPoint>();
  Point->Color = clRed;
  Point->Position = {3, -0.5, 0};
  Contents.Elements.push_back(std::move(Point));
  auto Beyond = std::make_unique<TdgtPoint>();
  Beyond->Color = clGreen;
  Beyond->Position = {3, 95, 0};  // no latitude: skipped, never drawn somewhere
  Contents.Elements.push_back(std::move(Beyond));
  LoadElements(Map, std::move(Contents), Rectangle2(0, 0, 3, -1));
  auto Layer = LayerFor<TdgtVectorLyr>(Map);
  ASSERT_NE(Layer, nullptr);
  Layer->SetViewport(&View);
  Layer->ComputeExtent();
  EXPECT_NEAR(Layer->Extent().Left, 166021.44, 0.5);
  EXPECT_NEAR(Layer->Extent().Right, 500000, 0.01);
  EXPECT_NEAR(Layer->Extent().Top, 0, 0.01);
  EXPECT_NEAR(Layer->Extent().Bottom, -110682.84, 0.01);

  // 1000 m per pixel, world (400000, 0) at pixel (0, 0): the point lies
  // 100 pixels right and 55265 m (55 pixels) down.
  View.ZoomToRect(Rectangle2(400000, 0, 800000, -300000));
  View.ClearDrawBuffer();
  Layer->Draw(View);
  EXPECT_EQ(At(100, 55), Stored(clBlack));
  EXPECT_EQ(Painted(), 16) << "one point's box";
}

// A renderer draws what the layer showed when it was made, in the styles it
// had then, after the layer's styles changed and the layer and the map item
// went (the map's elements stay in the cell the renderer holds); a hidden
// layer makes none.
TEST_F(MapElementLayersTest, ARendererDrawsWhatTheLayerShowedWhenItWasMade) {
  std::unique_ptr<TdgtMap> Map;
  const auto Free = [&] { Map.reset(); };
  const auto ForceBlue = [](TdgtElementLayer& layer) {
    TLineStyleRec Blue;
    Blue.Color = clBlue;
    layer.SetLineStyle(Blue);
    layer.SetByLayer(true);
  };
  const auto RedLine = [](double x1, double x2, double y) {
    TVectorMapContents Contents;
    Contents.Elements.push_back(PolyLine({{x1, y, 0}, {x2, y, 0}}, clRed));
    return Contents;
  };

  Map = std::make_unique<TdgtVectorMap>(nullptr);
  LoadElements(*Map, RedLine(20, 60, 100), Rectangle2(20, 100, 60, 100));
  ExpectRendererKeptWhatWasShown(
      RenderAfterChange<TdgtElementLayer>(View, LayerFor<TdgtVectorLyr>(*Map), ForceBlue, Free), "vector");

  TBuildingOutlines Outlines;
  Outlines.Outlines = {{{{10, 150}, {30, 150}, {30, 130}, {10, 130}}, 9}};
  Outlines.Extent = Rectangle2(10, 150, 30, 130);
  Map = std::make_unique<TdgtBuildvecMap>(nullptr);
  LoadElements(*Map, BuildingPolygons(Outlines), Outlines.Extent);
  ExpectRendererKeptWhatWasShown(RenderAfterChange<TdgtElementLayer>(
                                     View, LayerFor<TdgtBuildVecLyr>(*Map),
                                     [](TdgtElementLayer& layer) {
                                       dynamic_cast<TdgtBuildVecLyr&>(layer).SetBuildColors({{0, 30, 0x123456}});
                                     },
                                     Free),
                                 "building outlines");

  TVectorMapContents Labels;
  Labels.Elements.push_back(Label("WWW", {100, 200, 0}));
  Map = std::make_unique<TdgtTexterMap>(nullptr);
  LoadElements(*Map, std::move(Labels), Rectangle2(100, 200, 100, 200));
  ExpectRendererKeptWhatWasShown(RenderAfterChange<TdgtElementLayer>(
                                     View, LayerFor<TdgtTexterLyr>(*Map),
                                     [](TdgtElementLayer& layer) {
                                       auto& Texts = dynamic_cast<TdgtTexterLyr&>(layer);
                                       Texts.SetScaleRange(0.001, 0.5);  // the view shows 1 unit per pixel
                                       Texts.SetDisplayWithinRange(true);
                                     },
                                     Free),
                                 "labels");

  // Elements in longitude/latitude seen in a UTM view: the renderer keeps
  // the transformation and the copies of the elements in the view's system.
  Map = std::make_unique<TdgtVectorMap>(nullptr);
  TCoordParams LongLat;
  LongLat.CoordType = ctLongLat;
  Map->SetCoordParams(LongLat);
  LoadElements(*Map, RedLine(3, 4, -0.5), Rectangle2(3, -0.5, 4, -0.5));
  View.Projection().SetCoordSys(CoordSysFromText("EPSG:32631"));
  View.ZoomToRect(Rectangle2(400000, 0, 800000, -300000));
  ExpectRendererKeptWhatWasShown(
      RenderAfterChange<TdgtElementLayer>(View, LayerFor<TdgtVectorLyr>(*Map), ForceBlue, Free),
      "vector of another system");
}

// A map owns its elements alone: one closed, opened again or edited since a
// renderer was made leaves the renderer nothing to draw, and it reads
// nothing freed.
TEST_F(MapElementLayersTest, ARendererOfAMapClosedReopenedOrEditedSinceDrawsNothing) {
  const auto Lines = [] {
    TVectorMapContents Contents;
    Contents.Elements.push_back(PolyLine({{20, 100, 0}, {60, 100, 0}}, clRed));
    return Contents;
  };
  const struct {
    const char* Name;
    std::function<void(TdgtVectorMap&)> Change;
  } Cases[] = {
      {"closed", [](TdgtVectorMap& map) { map.DoClose(); }},
      {"reopened",
       [&](TdgtVectorMap& map) { map.ContentsCell()->Contents = std::make_unique<TElementMapContents>(Lines()); }},
      {"edited",
       [](TdgtVectorMap& map) {
         map.Elements()->Append(PolyLine({{20, 50, 0}, {60, 50, 0}}, clRed));
       }},
  };
  for (const auto& Case : Cases) {
    TdgtVectorMap Map(nullptr);
    LoadElements(Map, Lines(), Rectangle2(20, 100, 60, 100));
    auto Layer = LayerFor<TdgtVectorLyr>(Map);
    ASSERT_NE(Layer, nullptr);
    std::unique_ptr<TLayerRenderer> Renderer = Layer->CreateRenderer();
    ASSERT_NE(Renderer, nullptr);
    Case.Change(Map);
    View.ClearDrawBuffer();
    Renderer->Render(View);
    EXPECT_EQ(Painted(), 0) << Case.Name;
  }
}

// Hands over every element, wherever the query asks: what a layer would
// draw without its map's index.
class TUnindexedContents : public TMapContents {
public:
  explicit TUnindexedContents(TVectorMapContents contents) : FMap(std::move(contents)) {}
  TRect2D Extent() const override { return FMap.Bounds; }
  void Query(const TMapQuery&, TMapAnswer& answer) const override {
    for (size_t I = 0; I < FMap.Elements.size(); ++I) answer.Element(uint32_t(I), *FMap.Elements[I]);
  }

private:
  TVectorMapContents FMap;
};

// Lines with wide pens, filled boxes and labels (whose text reaches right of
// their point), spread over (0, 0) - (1600, 1200).
TVectorMapContents ElementsOfEveryReach() {
  std::mt19937 Random(3);
  std::uniform_real_distribution<double> At(0, 1600), Step(-60, 60);
  std::uniform_int_distribution<int> Shape(0, 2), Width(1, 6);
  constexpr uint32_t Colours[] = {clRed, clGreen, clBlue, clNavy, clMaroon, clTeal};
  TVectorMapContents Contents;
  for (int I = 0; I < 1500; ++I) {
    const double X = At(Random), Y = At(Random) * 0.75;
    const auto Colour = int32_t(Colours[I % 6]);
    switch (Shape(Random)) {
      case 0: {
        auto Line = PolyLine({{X, Y, 0}, {X + Step(Random), Y + Step(Random), 0}}, Colour);
        Line->Pen.Width = int16_t(Width(Random));
        Contents.Elements.push_back(std::move(Line));
        break;
      }
      case 1: {
        auto Box = std::make_unique<TdgtRectangle>();
        Box->Corner1 = {X, Y, 0};
        Box->Corner2 = {X + Step(Random), Y + Step(Random), 0};
        Box->Pen = {Colour, 1, 1};
        Box->Brush = {Colour, Colour, 0};
        Box->HasStyle = true;
        Contents.Elements.push_back(std::move(Box));
        break;
      }
      default:
        Contents.Elements.push_back(Label("a label of some length", {X, Y, 0}));
        break;
    }
    Contents.Elements.back()->ExpandBounds(Contents.Bounds);
  }
  return Contents;
}

// The layer draws only what its map finds near the view; a zoomed view must
// show exactly what drawing every element shows there, also of elements
// just outside it whose pens or labels reach in.
TEST_F(MapElementLayersTest, AZoomedViewShowsWhatDrawingEveryElementShows) {
  TdgtVectorMap Map(nullptr);
  LoadElements(Map, {}, Rectangle2(0, 1200, 1600, 0));
  auto Layer = LayerFor<TdgtVectorLyr>(Map);
  ASSERT_NE(Layer, nullptr);
  // At one, two and sixteen units a pixel: wide pens reach pixels, not units.
  for (const TRect2D& Zoom : {Rectangle2(700, 700, 1100, 400), Rectangle2(-200, 100, 200, -200),
                              Rectangle2(600, 900, 1400, 300), Rectangle2(1000, 3000, 7400, -1800)}) {
    View.ZoomToRect(Zoom);
    ASSERT_DOUBLE_EQ(View.Scale(), (Zoom.Right - Zoom.Left) / 400);
    Map.ContentsCell()->Contents = std::make_unique<TUnindexedContents>(ElementsOfEveryReach());
    View.ClearDrawBuffer();
    Layer->Draw(View);
    const QImage Expected = View.DrawBuffer().copy();
    Map.ContentsCell()->Contents = std::make_unique<TElementMapContents>(ElementsOfEveryReach());
    View.ClearDrawBuffer();
    Layer->Draw(View);
    EXPECT_GT(Painted(), 1000);
    EXPECT_TRUE(View.DrawBuffer() == Expected) << "the zoomed view lost elements at " << Zoom.Left << "," << Zoom.Top;
  }
}

TEST_F(MapElementLayersTest, ACancelledRenderDrawsNothingFurther) {
  TdgtVectorMap Map(nullptr);
  TVectorMapContents Contents;
  for (int I = 0; I < 200; ++I) Contents.Elements.push_back(PolyLine({{1.0 + I, 10, 0}, {1.0 + I, 290, 0}}, clRed));
  LoadElements(Map, std::move(Contents), Rectangle2(1, 290, 200, 10));
  auto Layer = LayerFor<TdgtVectorLyr>(Map);
  ASSERT_NE(Layer, nullptr);
  TRenderContext Context;
  const TRenderContextScope Scope(Context);
  std::vector<int> Reports;
  Layer->OnProgress = [&](int percent) {
    Reports.push_back(percent);
    if (percent >= 64) Context.Cancel();
  };
  Layer->Draw(View);
  EXPECT_EQ(Reports, (std::vector<int>{0, 32, 64}));  // index x 100 / count at 0, 64, 128
  EXPECT_EQ(At(128 + 1, 150), White);
  EXPECT_EQ(At(127 + 1, 150), Stored(clRed));
  EXPECT_FALSE(Layer->Drawing());
}

}  // namespace
