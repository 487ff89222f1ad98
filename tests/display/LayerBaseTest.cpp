/*
 * Tests the layer base classes through two small subclasses: a pixel layer that counts its loads,
 * draws, resets and last message and can be told to draw again or throw, and a vector layer that
 * counts change notifications. Each test drives the base through its public calls (Draw,
 * HandleMessage, SetViewport, SetExtent, the data/world conversions, MouseMove) and reads back
 * only these counters and the base's own answers. A layer starts hidden, so every test that
 * expects drawing first calls SetVisible(true).
 */
#include <gtest/gtest.h>

#include <stdexcept>

#include "display/LayerBase.h"
#include "display/ViewPortUnit.h"
#include "projection/CoordSysLibrary.h"
#include "projection/Projection.h"
#include "support/RaisedMessage.h"

namespace {

// Counts what the base asks of a layer.
class TCountingLayer : public TdgtLayerPixel {
  ZEV_CLASS(TLayerClass)
public:
  TCountingLayer() : TdgtLayerPixel(nullptr) {}
  // The base answers LayerType and LayerDrawOrder from these static values;
  // ClassAnswersAndUnsupportedWrite expects exactly 0x7101 and 101.
  static int32_t ClassLayerType() { return 0x7101; }
  static int32_t ClassLayerDrawOrder() { return 101; }
  static std::string ClassLayerTypeName() { return "Counting"; }

  // The base calls Load on the first visible Draw; the first test expects one call after that draw
  // and none while the layer is hidden.
  void Load() override {
    ++Loads;
    SetLoaded(true);
  }
  void DoDraw(TdgtViewPort& viewport) override {
    ++Draws;
    // DrawAgain calls Draw from inside DoDraw; the base's guard must turn that inner call into a
    // no-op, so Draws stays at 1.
    if (DrawAgain) Draw(viewport);
    // The throw comes after the count so the test can check that unwinding out of Draw still
    // clears the Drawing flag.
    if (FailDraw) throw std::runtime_error("draw failed");
  }
  void DoMessage(int32_t a, int32_t, int32_t, int32_t) override { LastMessage = a; }
  void DoReset() override { ++Resets; }

  int Loads = 0, Draws = 0, Resets = 0;
  int32_t LastMessage = 0;
  bool DrawAgain = false, FailDraw = false;
};

ZEV_DEFINE_CLASS(TCountingLayer, TdgtLayerPixel, TLayerClass, TLayerClassOf<TCountingLayer>)

TEST(LayerBaseTest, HiddenLayerNeitherDrawsNorLoads) {
  TdgtViewPort View;
  TCountingLayer Layer;
  // A new layer is hidden: Draw, HandleMessage and the implied Load all do nothing until
  // SetVisible(true).
  Layer.Draw(View);
  Layer.HandleMessage(7, 0, 0, 0);
  EXPECT_EQ(Layer.Loads, 0);
  EXPECT_EQ(Layer.Draws, 0);
  EXPECT_EQ(Layer.LastMessage, 0);

  Layer.SetVisible(true);
  Layer.Draw(View);
  Layer.HandleMessage(7, 0, 0, 0);
  EXPECT_EQ(Layer.Loads, 1);
  EXPECT_EQ(Layer.Draws, 1);
  EXPECT_EQ(Layer.LastMessage, 7);
}

TEST(LayerBaseTest, DrawIsNotReenteredAndTheGuardClearsOnFailure) {
  TdgtViewPort View;
  TCountingLayer Layer;
  Layer.SetVisible(true);
  Layer.DrawAgain = true;
  Layer.Draw(View);
  EXPECT_EQ(Layer.Draws, 1);
  EXPECT_FALSE(Layer.Drawing());

  Layer.FailDraw = true;
  EXPECT_THROW(Layer.Draw(View), std::runtime_error);
  EXPECT_FALSE(Layer.Drawing());
}

TEST(LayerBaseTest, OnDrawReplacesDoDraw) {
  TdgtViewPort View;
  TCountingLayer Layer;
  Layer.SetVisible(true);
  int Handled = 0;
  // Drawing() is already true inside the handler, so the guard is set before OnDraw runs; DoDraw
  // is skipped entirely, leaving Draws at 0.
  Layer.OnDraw = [&](TdgtViewPort& v, TdgtLayerAbstract& l) {
    EXPECT_EQ(&v, &View);
    EXPECT_TRUE(l.Drawing());
    ++Handled;
  };
  Layer.Draw(View);
  EXPECT_EQ(Handled, 1);
  EXPECT_EQ(Layer.Draws, 0);
}

TEST(LayerBaseTest, ChangingTheViewportResetsOnce) {
  TdgtViewPort View;
  TCountingLayer Layer;
  Layer.SetViewport(&View);
  // The same pointer twice gives one reset; only a change of viewport, including to null, resets
  // again.
  Layer.SetViewport(&View);
  EXPECT_EQ(Layer.Resets, 1);
  Layer.SetViewport(nullptr);
  EXPECT_EQ(Layer.Resets, 2);
}

TEST(LayerBaseTest, SetExtentKeepsRectanglesWithinATenth) {
  const struct {
    double Shift;
    bool Same;
  } Cases[] = {{0.05, true}, {0.0, true}, {0.5, false}};
  for (const auto& C : Cases) {
    TCountingLayer Layer;
    Layer.SetExtent(TRect2D{0, 10, 10, 0});
    const TRect2D Moved{C.Shift, 10 + C.Shift, 10 + C.Shift, C.Shift};
    EXPECT_EQ(Layer.SetExtent(Moved), C.Same) << C.Shift;
    const double Expected = C.Same ? 0.0 : C.Shift;
    EXPECT_EQ(Layer.Extent().Left, Expected) << C.Shift;
    EXPECT_EQ(Layer.DisplayExtent().Left, Expected) << C.Shift;
  }
}

TEST(LayerBaseTest, DataToWorldWithoutViewportOrSystemLeavesThePoint) {
  TCountingLayer Layer;
  Layer.SetDataUnit(13);  // kilometres, ignored here
  TPoint2D Out{-1, -1};
  Layer.DataToWorld(TPoint2D{2, 3}, Out);
  EXPECT_EQ(Out.X, 2);
  EXPECT_EQ(Out.Y, 3);
  Layer.WorldToData(TPoint2D{4, 5}, Out);
  EXPECT_EQ(Out.X, 4);

  // A viewport whose projection has no system set leaves points as unscaled as having no viewport
  // at all.
  TdgtViewPort View;  // no system set
  Layer.SetViewport(&View);
  Layer.DataToWorld(TPoint2D{2, 3}, Out);
  EXPECT_EQ(Out.X, 2);
  EXPECT_EQ(Out.Y, 3);
}

TEST(LayerBaseTest, DataUnitScalesThroughAViewportSystem) {
  TdgtViewPort View;
  TCoordSys System;
  // A non-earth system passes points through, so only the data unit's scale shows in the results.
  System.Params.CoordType = ctNonEarth;  // passes points through
  View.Projection().SetCoordSys(System);
  ASSERT_TRUE(View.Projection().IsSet());
  TCountingLayer Layer;
  Layer.SetViewport(&View);
  const struct {
    uint8_t Unit;
    double MetresPerUnit;  // published unit definitions
  } Cases[] = {{0, 1}, {13, 1000}, {8, 0.3048}, {17, 1609.344}};
  for (const auto& C : Cases) {
    Layer.SetDataUnit(C.Unit);
    TPoint2D World{}, Back{};
    Layer.DataToWorld(TPoint2D{2, -3}, World);
    EXPECT_DOUBLE_EQ(World.X, 2 * C.MetresPerUnit);
    EXPECT_DOUBLE_EQ(World.Y, -3 * C.MetresPerUnit);
    Layer.WorldToData(World, Back);
    EXPECT_DOUBLE_EQ(Back.X, 2);
    EXPECT_DOUBLE_EQ(Back.Y, -3);
  }
}

TEST(LayerBaseTest, ClassAnswersAndUnsupportedWrite) {
  TCountingLayer Layer;
  EXPECT_EQ(Layer.LayerType(), 0x7101);
  EXPECT_EQ(Layer.LayerDrawOrder(), 101);
  // KindName comes from the base, not from ClassLayerTypeName, and the base's WriteToFile raises
  // this message.
  EXPECT_EQ(Layer.KindName(), "Layer");
  EXPECT_EQ(RaisedMessage([&] { Layer.WriteToFile(); }), "writetofile unimplmention");
}

TEST(LayerBaseTest, MouseMoveReportsThePoint) {
  TCountingLayer Layer;
  TPoint2D Seen{};
  Layer.OnMouseMovePoint = [&](TdgtLayerAbstract&, const TPoint2D& p) { Seen = p; };
  Layer.MouseMove(0, 12, 34);
  EXPECT_EQ(Seen.X, 12);
  EXPECT_EQ(Seen.Y, 34);
}

}  // namespace

namespace {

class TVectorLayer : public TdgtLayerVector {
public:
  TVectorLayer() : TdgtLayerVector(nullptr) {
    // Counts every change notification the layer sends, so the style test can check that only real
    // changes notify.
    SetOnChange([this](TdgtVTNode&, intptr_t) { ++Changes; });
  }
  int Changes = 0;
};

TEST(LayerVectorTest, StylesStartAtTheirDefaultsAndReportOnlyChanges) {
  TVectorLayer Layer;
  EXPECT_EQ(Layer.LineStyle().PenSize, 1);
  EXPECT_EQ(Layer.FillStyle().BackColor, clWhite);
  EXPECT_EQ(FontNameText(Layer.TextStyle().FontName), "Tahoma");
  EXPECT_EQ(Layer.SymbolStyle().SymbolChar, 0x61u);
  // Setting a style equal to the current one sends nothing; the changed text style set twice
  // notifies once.
  Layer.SetLineStyle(Layer.LineStyle());
  EXPECT_EQ(Layer.Changes, 0);
  TTextStyleRec Text = Layer.TextStyle();
  Text.FontSize = 12;
  Layer.SetTextStyle(Text);
  Layer.SetTextStyle(Text);
  EXPECT_EQ(Layer.Changes, 1);
  EXPECT_EQ(Layer.TextStyle().FontSize, 12);
  // The vector layer's WriteToFile returns 0, unlike the pixel base, which raises.
  EXPECT_EQ(Layer.WriteToFile(), 0);
}

TEST(LayerVectorTest, DrawsObjectsInListOrderThroughTheHandler) {
  TdgtViewPort View;
  TVectorLayer Layer;
  Layer.SetVisible(true);
  Layer.Objects.push_back(std::make_unique<TdgtVTNode>());
  Layer.Objects.push_back(std::make_unique<TdgtVTNode>());
  // Without OnDrawObject, drawing a layer that has objects raises; with it, each object is handed
  // over in list order.
  EXPECT_EQ(RaisedMessage([&] { Layer.Draw(View); }), "Drawing graphic entities by themselves is not available yet");
  std::vector<TObject*> Drawn;
  Layer.OnDrawObject = [&](TdgtViewPort&, TObject& object) { Drawn.push_back(&object); };
  Layer.Draw(View);
  EXPECT_EQ(Drawn, (std::vector<TObject*>{Layer.Objects[0].get(), Layer.Objects[1].get()}));
}

}  // namespace
