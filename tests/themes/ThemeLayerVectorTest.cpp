/*
 * Exercises the vector theme layer over the fixture's host points. The tests cover colours from
 * range and single-value profiles, overlap modes, marks, extent and nearest-record search. They
 * also cover selection with inverted highlights, moving to a record, region selection, field info,
 * legends, labels, progress and renderers. Each test fills HostPoints, opens a points theme with
 * one or two display fields and draws through the view, where world (x, y) is pixel (x, 300 - y).
 */
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "ThemeLayerFixture.h"
#include "drawing/RenderContext.h"
#include "themes/LayerThemeVector.h"

namespace {

void ExpectRect(const TRect2D& actual, const TRect2D& expected) {
  // Prints the actual rectangle on failure, since IsSameRectangle only gives a bool.
  EXPECT_TRUE(IsSameRectangle(actual, expected, 0))
      << actual.Left << " " << actual.Top << " " << actual.Right << " " << actual.Bottom;
}

class ThemeLayerVector : public ThemeLayerTest {
protected:
  // A layer over HostPoints showing Fields.
  std::unique_ptr<TdgtLayerThemeVector> Layer(const TThemeDisplayFields& fields) {
    return LayerOf<TdgtLayerThemeVector>(OpenTheme(PointsCode, fields));
  }
  // One record at world (X, Y) with field values.
  static void Record(double x, double y, std::vector<int32_t> values, bool marked = false) {
    HostPoints().Records.push_back({x, y, std::move(values), marked});
  }
};

const TThemeDisplayField Level = DisplayField(PointsCode, 0);
// The single-value field, PointsCode | 1, at position 1.
const TThemeDisplayField Band = DisplayField(PointsCode | 1, 1);

TEST_F(ThemeLayerVector, DrawsEachRecordInTheColourOfItsValue) {
  struct TCase {
    int32_t Value;
    uint32_t Colour;
  };
  // Ranges are searched from the last: a shared bound belongs to the later
  // range; the top of the last range and values outside all of them overflow.
  const std::vector<TCase> Cases = {{5, Red},           {10, Green},        {25, Blue},
                                    {30, OverflowGrey}, {31, OverflowGrey}, {-5, OverflowGrey}};
  // Records stand 30 units apart on world y 100, which is pixel row 200, so their squares of side
  // 5 never touch.
  for (size_t i = 0; i < Cases.size(); ++i) Record(20 + 30.0 * i, 100, {Cases[i].Value});
  Record(20 + 30.0 * Cases.size(), 100, {-9999});
  auto L = Layer({Level});
  L->Draw(View);
  for (size_t i = 0; i < Cases.size(); ++i) {
    const int X = 20 + 30 * int(i);
    EXPECT_EQ(Pixel(X, 200), Stored(Cases[i].Colour)) << "value " << Cases[i].Value;
    // Size 2 gives a square of side 2 x 2 + 1 = 5, so X + 2 is its edge and X + 3 lies outside it.
    EXPECT_EQ(Pixel(X + 2, 202), Stored(Cases[i].Colour)) << "a square of side 5";
    EXPECT_EQ(Pixel(X + 3, 200), WhiteBytes);
  }
  EXPECT_EQ(Pixel(20 + 30 * int(Cases.size()), 200), WhiteBytes) << "a field without value draws nothing";
}

// A reader that fails while its layer draws costs the layer, not the
// render, and the render's warnings say why.
TEST_F(ThemeLayerVector, AReaderThatFailsWhileDrawingLeavesAWarningInTheRender) {
  Record(20, 100, {5});
  auto L = Layer({Level});
  // The loss is set after the layer is made, so it strikes during drawing.
  HostPoints().RecordsLost = true;
  TRenderContext Render;
  {
    const TRenderContextScope Scope(Render);
    // Draw must not throw; the failure goes to the render context that the scope installs.
    EXPECT_NO_THROW(L->Draw(View));
  }
  EXPECT_EQ(Render.Errors(), std::vector<std::string>{"Drawing a theme layer: the host lost its records"});
}

TEST_F(ThemeLayerVector, SingleValuesAreMatchedUpToTheLastProfile) {
  // Marks of the second field stand 10 pixels right of the first field's.
  const TThemeDisplayField Shifted = DisplayField(PointsCode | 1, 1, 2, 10, 0);
  Record(50, 100, {5, 7});
  Record(100, 100, {5, 5});
  Record(150, 100, {5, 6});
  auto L = Layer({Level, Shifted});
  L->Draw(View);
  // In record 0, 7 is the last single value and matches; record 1's 5 is yellow; record 2's 6
  // matches nothing and overflows.
  EXPECT_EQ(Pixel(60, 200), Stored(Aqua)) << "the last single value keeps its own colour";
  EXPECT_EQ(Pixel(110, 200), Stored(Yellow));
  EXPECT_EQ(Pixel(160, 200), Stored(OverflowGrey));
  EXPECT_EQ(Pixel(50, 200), Stored(Red));
}

TEST_F(ThemeLayerVector, AFieldWithoutThemeFieldIsDrawnInAGreyOfItsValue) {
  // Position 9 holds no theme field: the pixel value is 0xC0C0C0 + 128 x
  // value, blue in its low byte.
  const TThemeDisplayField Missing = DisplayField(PointsCode, 9);
  Record(50, 100, {10});
  Record(100, 100, {1000});
  auto L = Layer({Missing});
  L->Draw(View);
  // Adding 1280 (0x500) to 10 gives 0xC0C5C0; adding 128000 (0x1F400) to 1000 carries into the
  // high byte and gives 0xC2B4C0. Blue is the low byte, so the bytes read C0, B4, C2.
  EXPECT_EQ(Pixel(50, 200), (TBytes{0xC0, 0xC5, 0xC0}));
  EXPECT_EQ(Pixel(100, 200), (TBytes{0xC0, 0xB4, 0xC2}));
  TFieldInfoList Info;
  L->GetFieldInfo(Info);
  // A position with no theme field yields neither field info nor a legend.
  EXPECT_TRUE(Info.empty());
  EXPECT_TRUE(L->Legends().empty());
}

TEST_F(ThemeLayerVector, RecordsOnThePreviousPixelFollowTheOverlapMode) {
  struct TCase {
    int32_t Mode;
    int32_t First, Second;
    uint32_t Colour;  // what the shared pixel shows; 0 for nothing
  };
  // Mode 0 keeps the first record and mode 1 draws the second over it. Mode 2 shows the larger
  // value and mode 3 the smaller, whichever comes first; mode 7 draws nothing.
  const std::vector<TCase> Cases = {
      {0, 5, 15, Red},   {1, 5, 15, Green}, {1, 5, 5, Red},  {2, 5, 15, Green},
      {2, 15, 5, Green}, {3, 15, 5, Red},   {3, 5, 15, Red}, {7, 5, 15, 0},
  };
  for (const TCase& C : Cases) {
    HostPoints() = {};
    HostPoints().OverlapMode = C.Mode;
    Record(50, 100, {C.First});
    Record(50.2, 100.2, {C.Second});  // the same pixel
    Record(80, 100, {C.Second});      // another pixel is always drawn
    View.ClearDrawBuffer();
    // Each case opens a new theme, named after its index in the table.
    auto L = LayerOf<TdgtLayerThemeVector>(OpenTheme(PointsCode, {Level}, "mode" + std::to_string(&C - Cases.data())));
    L->Draw(View);
    const TBytes Expected = C.Colour ? Stored(C.Colour) : WhiteBytes;
    EXPECT_EQ(Pixel(50, 200), Expected) << "mode " << C.Mode << ": " << C.First << " then " << C.Second;
    // The third record shows the second value's colour on its own pixel, except in mode 7.
    EXPECT_EQ(Pixel(80, 200), C.Mode == 7 ? WhiteBytes : Stored(C.Second == 5 ? Red : Green));
  }
}

TEST_F(ThemeLayerVector, AMarkedRecordIsBlackAndRecordsWithoutPositionAreSkipped) {
  Record(50, 100, {25}, true);
  Record(-9999, -9999, {5});
  Record(100, 150, {5});
  auto L = Layer({Level});
  L->Draw(View);
  // The marked record is black even though its value, 25, would be blue.
  EXPECT_EQ(Pixel(50, 200), (TBytes{0, 0, 0}));
  L->ComputeExtent();
  // The extent leaves out the record at (-9999, -9999): its top is 150 and its bottom 100.
  ExpectRect(L->Extent(), Rectangle2(50, 150, 100, 100));

  // A view around (-9999, -9999) shows nothing of that record.
  View.ZoomToRect(Rectangle2(-10199, -9849, -9799, -10149));
  View.ClearDrawBuffer();
  L->Draw(View);
  EXPECT_EQ(Pixel(200, 150), WhiteBytes);
}

TEST_F(ThemeLayerVector, TheExtentIsTheThemesBoundsWhenItHasAny) {
  HostPoints().Bounds = Rectangle2(-5, 40, 60, -20);
  Record(100, 150, {5});
  auto L = Layer({Level});
  L->ComputeExtent();
  // The theme's bounds take the place of the extent of the record at (100, 150).
  ExpectRect(L->Extent(), Rectangle2(-5, 40, 60, -20));
}

TEST_F(ThemeLayerVector, TheNearestRecordKeepsTheEarlierOfTwoAtTheSameDistance) {
  Record(110, 100, {5});
  Record(90, 100, {5});
  Record(100, 105, {5});
  Record(100, 93, {5});
  auto L = Layer({Level});
  double Radius = -1;
  // Even with radius -1, record 2 is found at 5 units and the radius comes back as 5.
  EXPECT_EQ(L->FindNearestRecord(View, {100, 100}, Radius), 2);
  EXPECT_DOUBLE_EQ(Radius, 5);
  Radius = 8;
  EXPECT_EQ(L->FindNearestRecord(View, {100, 96}, Radius), 3) << "3 units off against 9";
  Radius = 9;
  EXPECT_EQ(L->FindNearestRecord(View, {100, 100}, Radius), 2);
  Radius = 4;
  // No record lies within 4 units, so the result is -1 and the radius is left as given.
  EXPECT_EQ(L->FindNearestRecord(View, {100, 100}, Radius), -1);
  EXPECT_EQ(Radius, 4);
  HostPoints().Records = {{110, 100, {5}}, {90, 100, {5}}};
  Radius = 20;
  // Both records are 10 units away, and the earlier index wins.
  EXPECT_EQ(L->FindNearestRecord(View, {100, 100}, Radius), 0) << "a tie keeps the earlier record";
}

TEST_F(ThemeLayerVector, SelectingHighlightsByExclusiveOrAndMovesTheHighlight) {
  Record(100, 100, {5});
  Record(200, 100, {15});
  auto L = Layer({Level});
  L->Draw(View);
  View.Flip();
  // A copy of the drawn image, for comparison after the highlight is removed.
  const QImage Before = View.DrawBuffer().copy();

  L->SelectNear(View, {205, 110});  // 11 world units = 11 pixels away
  EXPECT_EQ(HostPoints().Selections, std::vector<int32_t>{1});
  EXPECT_EQ(L->HighlightIndex(), 1);
  // The new selection is also marked through the reader.
  EXPECT_EQ(HostPoints().RecordMarks.back(), std::make_pair(1, 1));
  // The cross of the first field reaches 10 pixels each way, inverted.
  EXPECT_EQ(Pixel(210, 200), (TBytes{0, 0, 0}));
  EXPECT_EQ(Pixel(200, 190), (TBytes{0, 0, 0}));
  EXPECT_EQ(Pixel(211, 200), WhiteBytes);
  EXPECT_EQ(PixelAt(View.DisplayBuffer(), 210, 200), (TBytes{0, 0, 0})) << "the screen too";

  L->SelectNear(View, {200, 100});
  EXPECT_EQ(HostPoints().Selections.size(), 1u) << "the selected record again changes nothing";

  // (130, 130) is about 42 pixels from record 0 and about 76 from record 1.
  L->SelectNear(View, {130, 130});
  EXPECT_EQ(HostPoints().Selections.size(), 1u) << "nothing within 20 pixels";

  L->SelectNear(View, {100, 100});
  EXPECT_EQ(HostPoints().Selections.back(), 0);
  // Inverting the old cross a second time restores the pixels under it, which the comparison with
  // Before checks over a 100 by 100 patch.
  EXPECT_EQ(Pixel(210, 200), WhiteBytes) << "the first highlight is removed";
  EXPECT_EQ(View.DrawBuffer().copy(QRect(150, 150, 100, 100)), Before.copy(QRect(150, 150, 100, 100)));
  EXPECT_EQ(Pixel(110, 200), (TBytes{0, 0, 0}));
}

TEST_F(ThemeLayerVector, ARecordOutsideTheViewGoesToTheCallbackWithoutHighlight) {
  Record(100, 100, {5});
  Record(1000, 100, {5});
  auto L = Layer({Level});
  L->Draw(View);
  const QImage Before = View.DrawBuffer().copy();
  std::vector<TPoint2D> Called;
  const auto Callback = [&](const TPoint2D& world) { Called.push_back(world); };
  // Record 1 at x 1000 lies beyond the view's right edge at 400.
  L->SelectRecordAt(View, 1, Callback, true);
  ASSERT_EQ(Called.size(), 1u);
  EXPECT_EQ(Called[0].X, 1000);
  EXPECT_EQ(HostPoints().AddedSelections, std::vector<int32_t>{1});
  // Nothing is drawn for a record that the view cannot show.
  EXPECT_EQ(View.DrawBuffer(), Before);

  L->SelectRecordAt(View, 0, Callback, true);
  EXPECT_EQ(Called.size(), 1u) << "a record in view is highlighted instead";
  EXPECT_NE(View.DrawBuffer(), Before);
  L->SelectRecordAt(View, -1, Callback, true);
  EXPECT_EQ(HostPoints().AddedSelections.size(), 2u);
}

TEST_F(ThemeLayerVector, TheSelectedRecordIsMarkedAfterDrawingUnlessReadOnlyWhileDrawing) {
  Record(100, 100, {5});
  Record(200, 100, {5});
  HostPoints().Selected = 1;
  auto L = Layer({Level, DisplayField(PointsCode | 1, 1, 2, 20, 0)});
  L->Draw(View);
  // Record 1 is selected, so it is marked once after drawing.
  EXPECT_EQ(HostPoints().RecordMarks, (std::vector<std::pair<int32_t, int32_t>>{{1, 1}}));
  EXPECT_EQ(Pixel(190, 200), (TBytes{0, 0, 0})) << "cross of half-size 10 on the first field";
  // The second field's mark sits 20 units to the right, at x 220, and its cross of half-size 6
  // reaches x 214.
  EXPECT_EQ(Pixel(214, 200), (TBytes{0, 0, 0})) << "half-size 6 on the others, at their offset";

  HostPoints() = {};
  HostPoints().Records = {{100, 100, {5}}};
  HostPoints().Selected = 0;
  // With access mode 1, the reader is loaded and closed once during Draw and no mark is set;
  // afterwards the nearest search finds nothing.
  HostPoints().AccessMode = 1;
  L->Draw(View);
  EXPECT_TRUE(HostPoints().RecordMarks.empty());
  EXPECT_EQ(HostPoints().Loads, 1);
  EXPECT_EQ(HostPoints().Closes, 1);
  double Radius = -1;
  EXPECT_EQ(L->FindNearestRecord(View, {100, 100}, Radius), -1);
}

TEST_F(ThemeLayerVector, MovingToARecordDrawsTheOnesPassedAndFollowsIt) {
  // Records 0 to 3 stand at x 100, 120, 140 and 160; record 4 lies far outside the view.
  for (int i = 0; i < 4; ++i) Record(100 + 20 * i, 100, {5});
  Record(5000, 5000, {5});
  auto L = Layer({Level});
  View.Flip();
  L->MoveToRecord(View, 3);
  EXPECT_EQ(HostPoints().Selected, 3);
  EXPECT_EQ(L->CurrentIndex(), 3);
  EXPECT_EQ(L->HighlightIndex(), 3);
  for (int i = 0; i < 3; ++i) EXPECT_EQ(PixelAt(View.DisplayBuffer(), 100 + 20 * i, 200), Stored(Red)) << i;
  // Pixel 170 is the end of record 3's cross, 10 pixels right of x 160.
  EXPECT_EQ(PixelAt(View.DisplayBuffer(), 170, 200), (TBytes{0, 0, 0})) << "record 3 is highlighted";

  L->MoveToRecord(View, 4);
  // A square of +-2000 around the record, fitted into the view.
  const TRect2D& Moved = View.ViewRect();
  EXPECT_DOUBLE_EQ((Moved.Left + Moved.Right) / 2, 5000);
  // The square is 4000 units tall, so the 300-pixel-high view spans y 3000 to 7000.
  EXPECT_NEAR(Moved.Top, 7000, 1e-6);
  EXPECT_NEAR(Moved.Bottom, 3000, 1e-6);
  EXPECT_EQ(L->HighlightIndex(), 4);
}

TEST_F(ThemeLayerVector, ARegionSelectsTheRecordsInside) {
  Record(100, 100, {5});
  Record(150, 100, {5});
  Record(300, 100, {5});
  auto L = Layer({Level});
  L->ComputeExtent();
  // Pixels x 90 to 159 and y 190 to 209 cover world x 90 to 160 and y 110 to 91, which hold
  // records 0 and 1 but not record 2 at x 300.
  L->SelectInRegion(QRegion(90, 190, 70, 20));
  EXPECT_EQ(HostPoints().RegionSelections, (std::vector<int32_t>{0, 1}));
  EXPECT_EQ(HostPoints().SelectBrackets, 0);
  // Pixels (0, 0) to (19, 19) cover world y 300 down to 281, above every record.
  L->SelectInRegion(QRegion(0, 0, 20, 20));
  EXPECT_EQ(HostPoints().RegionSelections.size(), 2u) << "a region off the extent";
}

TEST_F(ThemeLayerVector, FieldInfoAndLegendsFollowTheDisplayFields) {
  auto L = Layer({Level, Band});
  TFieldInfoList Info;
  L->GetFieldInfo(Info);
  ASSERT_EQ(Info.size(), 2u);
  EXPECT_EQ(Info[0].Name, "Level=0");
  std::vector<std::string> Texts;
  for (const TFieldInfoLine& Line : Info[0].Lines) Texts.push_back(Line.Text);
  // The unit, stored as " dBm ", appears trimmed. Each range line joins the profile's From and
  // Value, and the last line gives the overflow at and above 30.
  EXPECT_EQ(Texts, (std::vector<std::string>{"1", "dBm", "0  -  10", "10  -  20", "20  -  30", " >=  30"}));
  EXPECT_EQ(Info[0].Lines[2].Color, Red);
  EXPECT_EQ(Info[0].Lines.back().Color, OverflowGrey);
  EXPECT_EQ(Info[1].Name, "Band=1");
  EXPECT_EQ(Info[1].Lines.size(), 4u) << "single values have no overflow line";
  EXPECT_EQ(Info[1].Lines[0].Text, "0");

  ASSERT_EQ(L->Legends().size(), 2u);
  EXPECT_EQ(L->Legends()[0]->Caption(), "Level");
  EXPECT_EQ(L->Legends()[0]->ChildCount(), 4);
  EXPECT_EQ(L->Legends()[1]->Tag, 1);

  L->SetDisplayFields({Band});
  EXPECT_EQ(L->Legends().size(), 1u);
  L->SetDisplayFields({});
  EXPECT_EQ(L->DisplayFields().size(), 1u) << "an empty list is ignored";
  EXPECT_EQ(L->ThemeTypeCode(), PointsCode);
  EXPECT_EQ(L->LayerTypeName(), "Theme Vector");
}

TEST_F(ThemeLayerVector, EditingFieldsWithoutReaderSettingsChangesNothing) {
  auto L = Layer({Level});
  L->EditDisplayFields();
  EXPECT_EQ(L->DisplayFields(), (TThemeDisplayFields{Level}));
}

}  // namespace

namespace {

// Whether any pixel of R differs from white.
bool Inked(const QImage& image, const QRect& r) {
  // QRect's right() and bottom() are inclusive, so the loops use <=.
  for (int Y = r.top(); Y <= r.bottom(); ++Y)
    for (int X = r.left(); X <= r.right(); ++X)
      if (PixelAt(image, X, Y) != WhiteBytes) return true;
  return false;
}

TEST_F(ThemeLayerVector, LabelsKeepTheirDistanceFromTheFieldsLastLabel) {
  // Labels stand on the mark's point, above its square; the next record's
  // label would start 10 pixels right, the third's 30.
  for (uint8_t TextMode : {1, 0}) {
    HostPoints() = {};
    Record(100, 100, {5});
    Record(110, 100, {15});
    Record(130, 100, {25});
    Record(160, 100, {25});  // the same value writes no label
    TThemeDisplayField Field = Level;
    Field.ShowText = 1;
    Field.TextMode = TextMode;
    View.ClearDrawBuffer();
    auto L = LayerOf<TdgtLayerThemeVector>(OpenTheme(PointsCode, {Field}, "labels" + std::to_string(TextMode)));
    L->Draw(View);
    const QImage& Image = View.DrawBuffer();
    // Record 0's label sits above its square, starting at x 100.
    EXPECT_TRUE(Inked(Image, QRect(100, 185, 8, 12))) << TextMode;
    EXPECT_FALSE(Inked(Image, QRect(113, 185, 8, 12))) << "10 pixels from the last label";
    EXPECT_EQ(Inked(Image, QRect(133, 185, 8, 12)), TextMode == 1) << "30 pixels: enough only with TextMode";
    EXPECT_FALSE(Inked(Image, QRect(163, 185, 8, 12)));
  }
}

}  // namespace

namespace {

TEST_F(ThemeLayerVector, ReportsProgressEvery256Records) {
  HostPoints().Records.assign(600, THostRecord{50, 100, {5}});
  auto L = LayerOf<TdgtLayerThemeVector>(OpenTheme(PointsCode, {Level}));
  std::vector<int> Percents;
  L->OnProgress = [&](int percent) { Percents.push_back(percent); };
  // In integer division 255 x 100 / 599 = 42 and 511 x 100 / 599 = 85; these fall between the 0 at
  // the start and the 100 at the end.
  L->Draw(View);
  // Records 255 and 511 of 0..599.
  EXPECT_EQ(Percents, (std::vector<int>{0, 255 * 100 / 599, 511 * 100 / 599, 100}));
}

}  // namespace

namespace {

// A renderer draws what the layer showed when it was made: later changes of
// the records, the fields and the selection, and the layer, theme, group and
// reader freed meanwhile, change nothing of it.
TEST_F(ThemeLayerVector, ARendererDrawsWhatWasShownWhenItWasMade) {
  Record(50, 100, {5});
  Record(150, 100, {25});
  HostPoints().Selected = 1;
  TThemeDisplayField Labelled = Level;
  Labelled.ShowText = 1;
  auto L = Layer({Labelled});
  std::unique_ptr<TLayerRenderer> Renderer = L->CreateRenderer();
  ASSERT_TRUE(Renderer);

  // The records, the selection and the fields all change after the renderer was made.
  HostPoints().Records = {{250, 100, {15}}};
  HostPoints().Selected = 0;
  L->SetDisplayFields({DisplayField(PointsCode, 0, 6)});
  L.reset();
  Manager.reset();  // the theme, its group's fields and the reader go
  Renderer->Render(View);

  EXPECT_EQ(Pixel(50, 200), Stored(Red));
  EXPECT_EQ(Pixel(54, 200), WhiteBytes) << "the mark size of the fields copied, not the later one";
  EXPECT_EQ(Pixel(250, 200), WhiteBytes);
  EXPECT_TRUE(Inked(View.DrawBuffer(), QRect(50, 185, 8, 12))) << "the label, from a copy of the theme field";
  EXPECT_EQ(Pixel(140, 200), (TBytes{0, 0, 0})) << "the cross of the record selected then";
  EXPECT_TRUE(HostPoints().RecordMarks.empty()) << "a reader that is gone draws no mark";
}

TEST_F(ThemeLayerVector, AHiddenLayerMakesNoRendererAndFailuresGoToTheRenderThatDraws) {
  Record(20, 100, {5});
  auto L = Layer({Level});
  L->SetVisible(false);
  // A hidden layer draws nothing, so it makes no renderer.
  EXPECT_EQ(L->CreateRenderer(), nullptr);

  L->SetVisible(true);
  // The loss is set before the renderer is made, but the error only surfaces when it renders.
  HostPoints().RecordsLost = true;
  std::unique_ptr<TLayerRenderer> Renderer = L->CreateRenderer();
  ASSERT_TRUE(Renderer);
  TRenderContext Render;
  {
    const TRenderContextScope Scope(Render);
    Renderer->Render(View);
  }
  // The error reaches the context active during Render, and the record's pixel stays white.
  EXPECT_EQ(Render.Errors(), std::vector<std::string>{"Drawing a theme layer: the host lost its records"});
  EXPECT_EQ(Pixel(20, 200), WhiteBytes);
}

}  // namespace
