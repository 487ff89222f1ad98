#include <gtest/gtest.h>

#include <QFontMetrics>
#include <QImage>
#include <QPainter>

#include "core/Exceptions.h"
#include "display/LegendPainter.h"
#include "display/LegendTestLayer.h"
#include "display/LegendsManager.h"
#include "support/TempDir.h"

namespace {

// Windows colours whose channels all differ, so an exchange of red and blue
// shows.
constexpr uint32_t Rust = 0x00204080;
constexpr uint32_t Teal = 0x00806020;
constexpr uint32_t MapGreen = 0x00308030;

// A 160 x 240 legend at (10, 20) of a picture whose map pixels are green.
// Rows of 16 pixels: title 1..16, rule 17, body from 18: caption row, entry
// row, then one row per profile with its swatch at x 21..40 (legend
// coordinates), 3 pixels inside the row.
class LegendPainterTest : public ::testing::Test {
protected:
  static constexpr QPoint Origin{10, 20};
  static constexpr int FirstSwatchRow = 18 + 2 * 16;

  QImage Paint(const TLegendsManager& manager, const QSize& size = QSize(160, 240)) {
    QImage Picture(200, 300, QImage::Format_RGB32);
    Picture.fill(ColorFromWin(MapGreen));
    QPainter Painter(&Picture);
    PaintLegend(Painter, QRect(Origin, size), Look, manager);
    return Picture;
  }
  static QColor At(const QImage& picture, int x, int y) { return picture.pixelColor(Origin + QPoint(x, y)); }
  // The middle of the swatch of the profile row Row (from 0).
  static QColor SwatchAt(const QImage& picture, int row) { return At(picture, 30, FirstSwatchRow + row * 16 + 8); }

  TLegendLook Look;
};

TEST_F(LegendPainterTest, FrameAroundAndTheMapUnderneath) {
  TLegendsManager Manager;
  const QImage Picture = Paint(Manager);
  const QColor Red = ColorFromWin(clRed), Map = ColorFromWin(MapGreen);
  for (QPoint Edge : {QPoint(0, 120), QPoint(159, 120), QPoint(80, 0), QPoint(80, 239), QPoint(80, 17)})
    EXPECT_EQ(At(Picture, Edge.x(), Edge.y()), Red) << Edge.x() << "," << Edge.y();
  EXPECT_EQ(At(Picture, 150, 200), Map);
  EXPECT_EQ(At(Picture, -1, 120), Map);  // outside the legend
  EXPECT_EQ(At(Picture, 160, 120), Map);
}

TEST_F(LegendPainterTest, WithoutParentBackgroundTheLegendIsFilled) {
  TdgtLegendOption Option;
  Option.Caption = "Legend";
  Option.FrameColor = Teal;
  Option.Color = clYellow;
  Option.ParentBackground = false;
  Look.ApplyOptions(Option);
  TLegendsManager Manager;
  const QImage Picture = Paint(Manager);
  EXPECT_EQ(At(Picture, 150, 200), ColorFromWin(clYellow));
  EXPECT_EQ(At(Picture, 0, 120), ColorFromWin(Teal));
  EXPECT_EQ(At(Picture, -1, 120), ColorFromWin(MapGreen));
}

TEST_F(LegendPainterTest, SwatchesFillTheirBoxesInTheProfileColours) {
  TLegendTestLayer Layer(0x0107, {LegendField("Level=0", "dBm", {{"-70", Rust}, {"-90", Teal}})});
  TLegendsManager Manager;
  Manager.AddLayer(Layer);
  const QImage Picture = Paint(Manager);
  EXPECT_EQ(SwatchAt(Picture, 0), ColorFromWin(Rust));
  EXPECT_EQ(SwatchAt(Picture, 1), ColorFromWin(Teal));
  // The box spans x 21..40 and leaves 3 pixels of the row above and below.
  const int Top = FirstSwatchRow;
  EXPECT_EQ(At(Picture, 21, Top + 3), ColorFromWin(Rust));
  EXPECT_EQ(At(Picture, 40, Top + 12), ColorFromWin(Rust));
  EXPECT_EQ(At(Picture, 20, Top + 8), ColorFromWin(MapGreen));
  EXPECT_EQ(At(Picture, 41, Top + 8), ColorFromWin(MapGreen));
  EXPECT_EQ(At(Picture, 30, Top + 2), ColorFromWin(MapGreen));
  EXPECT_EQ(At(Picture, 30, Top + 13), ColorFromWin(MapGreen));
}

// The theme legend added last comes first; a hidden one leaves no rows.
TEST_F(LegendPainterTest, ThemeLegendsFromLastToFirstAndOnlyShownOnes) {
  TLegendTestLayer Gsm(0x0107, {LegendField("Level=0", "", {{"a", Rust}})});
  TLegendTestLayer Umts(0x0307, {LegendField("Level=0", "", {{"b", Teal}})});
  TLegendsManager Manager;
  Manager.AddLayer(Gsm);
  Manager.AddLayer(Umts);
  QImage Picture = Paint(Manager);
  EXPECT_EQ(SwatchAt(Picture, 0), ColorFromWin(Teal));
  // Below it: the other legend's caption and entry rows, then its swatch.
  EXPECT_EQ(SwatchAt(Picture, 3), ColorFromWin(Rust));

  Umts.SetVisible(false);
  Picture = Paint(Manager);
  EXPECT_EQ(SwatchAt(Picture, 0), ColorFromWin(Rust));
}

// Rows that do not fit are cut off above the bottom edge of the frame.
TEST_F(LegendPainterTest, ALongListKeepsTheFrameWhole) {
  TFieldInfo Field = LegendField("Level=0", "", {});
  for (int I = 0; I < 20; ++I) Field.Lines.push_back({"x", Rust});
  TLegendTestLayer Layer(0x0107, {Field});
  TLegendsManager Manager;
  Manager.AddLayer(Layer);
  // The first swatch spans y 53..62; the legend ends at 59.
  const QImage Picture = Paint(Manager, QSize(160, 60));
  EXPECT_EQ(At(Picture, 30, 58), ColorFromWin(Rust));
  EXPECT_EQ(At(Picture, 30, 59), ColorFromWin(clRed));
  EXPECT_EQ(At(Picture, 30, 60), ColorFromWin(MapGreen));
}

// Event rows are 20 pixels high; the picture is stretched into x 21..36 and
// 2 pixels inside its row, and its bottom-left colour shows through.
TEST_F(LegendPainterTest, EventPicturesAndAnUnloadableOneStopsThePainting) {
  TTempDir Dir;
  QImage Icon(16, 16, QImage::Format_RGB32);
  Icon.fill(Qt::white);
  for (int Y = 0; Y < 8; ++Y)
    for (int X = 0; X < 16; ++X) Icon.setPixelColor(X, Y, ColorFromWin(Teal));
  const std::string IconFile = (Dir.Path() / "drop.png").string();
  ASSERT_TRUE(Icon.save(QString::fromStdString(IconFile)));

  TLegendsManager Manager;
  TEventLegend& Events = Manager.Events();
  Events.Clear();
  Events.AddEvent("Drop", IconFile);
  Events.AddEvent("Broken", (Dir.Path() / "missing.bmp").string());
  Events.AddEvent("Late", IconFile);
  Events.SetVisible(true);

  QImage Picture(200, 300, QImage::Format_RGB32);
  Picture.fill(ColorFromWin(MapGreen));
  QPainter Painter(&Picture);
  EXPECT_THROW(PaintLegend(Painter, QRect(Origin, QSize(160, 240)), Look, Manager), EInOutError);
  Painter.end();

  const int Row = 18 + 16;                              // after the rule and the caption row
  EXPECT_EQ(At(Picture, 80, 18), ColorFromWin(clRed));  // the rule
  EXPECT_EQ(At(Picture, 28, Row + 4), ColorFromWin(Teal));
  EXPECT_EQ(At(Picture, 28, Row + 15), ColorFromWin(MapGreen));
  EXPECT_EQ(At(Picture, 19, Row + 4), ColorFromWin(MapGreen));
  EXPECT_EQ(At(Picture, 37, Row + 4), ColorFromWin(MapGreen));
  // Nothing after the item that failed.
  EXPECT_EQ(At(Picture, 28, Row + 40 + 4), ColorFromWin(MapGreen));
}

TEST_F(LegendPainterTest, ApplyingOptionsSizesTitleAndRowsByTheFont) {
  QFont Large;
  Large.setPixelSize(20);
  QFont Small;
  Small.setPixelSize(8);
  ASSERT_LT(QFontMetrics(Small).height(), 16);

  TdgtLegendOption Option{"Coverage", Teal, Large, clBlue, clYellow, false};
  Look.ApplyOptions(Option);
  EXPECT_EQ(Look.Caption, "Coverage");
  EXPECT_EQ(Look.FrameColor, Teal);
  EXPECT_EQ(Look.FontColor, clBlue);
  EXPECT_EQ(Look.Color, clYellow);
  EXPECT_FALSE(Look.ParentBackground);
  EXPECT_GE(Look.TitleHeight, 20);
  EXPECT_EQ(Look.TitleHeight, QFontMetrics(Large).height());
  EXPECT_EQ(Look.RowHeight, Look.TitleHeight);

  Option.Font = Small;
  Look.ApplyOptions(Option);
  EXPECT_EQ(Look.TitleHeight, 16);
  EXPECT_EQ(Look.RowHeight, 16);
}

TEST_F(LegendPainterTest, ATallerTitleMovesTheRuleAndTheRows) {
  TLegendTestLayer Layer(0x0107, {LegendField("Level=0", "", {{"a", Rust}})});
  TLegendsManager Manager;
  Manager.AddLayer(Layer);
  Look.TitleHeight = 30;
  Look.RowHeight = 20;
  const QImage Picture = Paint(Manager);
  EXPECT_EQ(At(Picture, 80, 31), ColorFromWin(clRed));
  EXPECT_EQ(At(Picture, 30, 32 + 2 * 20 + 10), ColorFromWin(Rust));
  EXPECT_EQ(At(Picture, 30, 32 + 2 * 20 + 2), ColorFromWin(MapGreen));
}

}  // namespace
