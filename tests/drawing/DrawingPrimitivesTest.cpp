/*
 * Tests the dgt drawing functions by drawing through the painter that the Canvas fixture puts into
 * the options, then reading the image back as character art and comparing it with expected rows.
 * Every test sets fields of Options and must call Apply() before drawing, because the functions
 * read the options last passed to SetdgtDCOptions, not the fixture's copy. Art() and Row() end the
 * painter, so all drawing for a check happens before them. Table tests call Restart() per case for
 * a white image and default options. Big and Wide are larger canvases for shapes that need room.
 */
#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <numbers>
#include <vector>

#include "Canvas.h"
#include "drawing/DrawingPrimitives.h"
#include "drawing/Patterns.h"

namespace {

// Ends each row with '\n' as Art() does, so the first n rows of a 24-wide canvas compare with
// Art().substr(0, n * 25).
std::string Join(std::initializer_list<const char*> rows) {
  std::string s;
  for (const char* r : rows) (s += r) += '\n';
  return s;
}

// A 64 by 64 canvas; a pixel (x, y) sits at art[y * 65 + x] because of the newline ending each
// row.
class Big : public Canvas {
protected:
  Big() : Canvas(64, 64) {}
};

}  // namespace

// The copy read back must equal every field set here, including the Painter pointer that SetUp put
// in.
TEST_F(Canvas, OptionsRoundTrip) {
  Options.PenWidth = 3;
  Options.PenColor = WinRed;
  Options.FillColor = WinBlue;
  Options.BackColor = WinGreen;
  Options.LineStyle = 4;
  Options.FillPattern = 7;
  Options.BackMode = 1;
  Apply();
  TdgtDCOptions read;
  GetdgtDCOptions(read);
  EXPECT_EQ(read, Options);
}

TEST_F(Canvas, RectangleExcludesRightAndBottomEdge) {
  Options.PenColor = WinRed;
  Options.FillColor = WinBlue;
  Apply();
  // Corners (6, 5) and (1, 1) give the box x 1..5, y 1..4 in the art: column 6 and row 5 stay
  // white.
  dgtRectangle1(6, 5, 1, 1);                   // corners in any order
  dgtRectangle1(8, 1, 8, 5);                   // no width: nothing
  // Unlike the corner pair of dgtRectangle1, both given points lie in the result: columns 9..12,
  // rows 1..4.
  dgtRectangle2(QPoint(12, 4), QPoint(9, 1));  // both corner pixels included
  EXPECT_EQ(Art().substr(0, 7 * 25), Join({
                                         "........................",
                                         ".RRRRR...RRRR...........",
                                         ".RBBBR...RBBR...........",
                                         ".RBBBR...RBBR...........",
                                         ".RRRRR...RRRR...........",
                                         "........................",
                                         "........................",
                                     }));
}

TEST_F(Canvas, RectangleWithoutOutlineFillsTheWholeBox) {
  // With no outline the fill alone still keeps out the right and bottom edge: box 1..5 by 1..3
  // fills x 1..4, y 1..2.
  Options.LineStyle = 0;
  Options.FillColor = WinBlue;
  Apply();
  dgtRectangle1(1, 1, 5, 3);
  EXPECT_EQ(Row(0), "........................");
  EXPECT_EQ(Row(1), ".BBBB...................");
  EXPECT_EQ(Row(2), ".BBBB...................");
  EXPECT_EQ(Row(3), "........................");
}

TEST_F(Big, EllipseStaysInsideItsBox) {
  Options.PenColor = WinRed;
  Options.FillColor = WinBlue;
  Apply();
  dgtEllipse1(10, 20, 41, 31);  // box x 10..40, y 20..30
  const std::string art = Art();
  // Looks up a pixel in the 65-character rows of the 64-wide art.
  auto at = [&](int x, int y) { return art[size_t(y) * 65 + size_t(x)]; };
  EXPECT_EQ(at(10, 25), 'R');  // left and right ends of the middle row
  EXPECT_EQ(at(40, 25), 'R');
  EXPECT_EQ(at(25, 20), 'R');  // top and bottom of the middle column
  EXPECT_EQ(at(25, 30), 'R');
  EXPECT_EQ(at(25, 25), 'B');
  EXPECT_EQ(at(10, 20), '.');  // the box corners stay outside
  // Rows 19 and 31 and columns 9 and 41 lie just outside the box on each side and must stay white
  // across the whole picture.
  for (int x = 0; x < 64; ++x) {
    EXPECT_EQ(at(x, 19), '.');
    EXPECT_EQ(at(x, 31), '.');
  }
  for (int y = 0; y < 64; ++y) {
    EXPECT_EQ(at(9, y), '.');
    EXPECT_EQ(at(41, y), '.');
  }
}

TEST_F(Canvas, LinesCoverBothEndsAndFollowThePosition) {
  // The pen left by SetUp is black and one pixel wide, so this line covers x 2..8 with both ends
  // included.
  dgtLine(2, 1, 8, 1);
  dgtMoveTo(2, 3);
  dgtLineTo(5, 3);
  // Starts from (5, 3), where the previous dgtLineTo left the position.
  dgtLineTo(5, 6);
  Options.PenWidth = 3;
  Options.PenColor = WinRed;
  Apply();
  dgtLine(10, 9, 20, 9);
  // Only the first eight rows are compared; the wide red line lies on rows 8 to 10.
  EXPECT_EQ(Art().substr(0, 8 * 25), Join({
                                         "........................",
                                         "..#######...............",
                                         "........................",
                                         "..####..................",
                                         ".....#..................",
                                         ".....#..................",
                                         ".....#..................",
                                         "........................",
                                     }));
  // The wide line: three rows along its body, nothing beyond.
  for (int y : {8, 9, 10}) EXPECT_EQ(Row(y).substr(11, 9), "RRRRRRRRR") << y;
  // A three-pixel pen along y = 9 must not reach row 7 or row 11.
  EXPECT_EQ(Row(7).substr(8), "................");
  EXPECT_EQ(Row(11).substr(8), "................");
}

TEST_F(Canvas, LinePatternsAlongARow) {
  struct Case {
    int style, width;
    const char* row;  // the line at y = 1 from x = 0 to 23
  };
  // Rows are the dash lengths in pixels at width 1: dash 8 on 4 off repeats every 12, dash dot is
  // 8 on, 3 off, 1 on, 3 off, repeating every 15.
  const Case cases[] = {
      {0, 1, "........................"},                                       // none
      {1, 1, "########################"},  {2, 1, "########....########...."},  // dash 8 on 4 off
      {3, 1, "#..#..#..#..#..#..#..#.."},                                       // dot
      {4, 1, "########...#...########."},                                       // dash dot
      {8, 1, "#.#.#.#.#.#.#.#.#.#.#.#."},                                       // alternate
      {99, 1, "########################"},                                      // unknown: solid
      {-3, 1, "########################"},
  };
  for (const Case& c : cases) {
    // Each style gets a clean row, since every case draws on the same y = 1.
    Restart();
    Options.LineStyle = int16_t(c.style);
    Apply();
    dgtLine(0, 1, 23, 1);
    EXPECT_EQ(Row(1), c.row) << "style " << c.style;
  }
}

TEST_F(Canvas, WideDashesStretchWithThePen) {
  // Dash lengths scale with the pen width: 4 on 4 off at width 2 becomes 8 on 8 off.
  Options.LineStyle = 7;  // short dash 4 on 4 off
  Options.PenWidth = 2;
  Apply();
  dgtLine(0, 5, 23, 5);
  const std::string row = Row(5);
  EXPECT_EQ(row.substr(0, 8), "########");  // 8 on
  EXPECT_EQ(row.substr(8, 8), "........");  // 8 off
  EXPECT_EQ(row.substr(16, 6), "######");
}

TEST_F(Canvas, OpaqueBackModeFillsTheGaps) {
  Options.LineStyle = 2;
  Options.BackColor = WinGreen;
  Options.BackMode = 1;
  // BackMode 1 paints the dash gaps in BackColor; switching back to 0 before the second line
  // leaves its gaps white.
  Apply();
  dgtLine(0, 1, 23, 1);
  Options.BackMode = 0;
  Apply();
  dgtLine(0, 3, 23, 3);
  EXPECT_EQ(Row(1), "########GGGG########GGGG");
  EXPECT_EQ(Row(3), "########....########....");
}

TEST_F(Big, PolygonFillsByTheAlternateRule) {
  // A pentagram: its inner pentagon is inside twice, so it stays empty.
  QPoint star[5];
  for (int i = 0; i < 5; ++i) {
    // Each vertex steps 4π/5 round a circle of radius 28 about (32, 32), so the edges cross; i = 0
    // gives a = π/2 and the point (32, 4), with y flipped to grow downwards.
    const double a = std::numbers::pi / 2 + i * 4 * std::numbers::pi / 5;
    star[i] = QPoint(32 + int(std::lround(28 * std::cos(a))), 32 - int(std::lround(28 * std::sin(a))));
  }
  Options.LineStyle = 0;
  Options.FillColor = WinBlue;
  Apply();
  dgtPolygon(star, 5);
  const std::string art = Art();
  auto at = [&](int x, int y) { return art[size_t(y) * 65 + size_t(x)]; };
  EXPECT_EQ(at(32, 32), '.');  // centre
  EXPECT_EQ(at(32, 10), 'B');  // upper tip
  EXPECT_EQ(at(12, 26), 'B');  // left tip
  EXPECT_EQ(at(2, 2), '.');
}

TEST_F(Canvas, PolyPolygonCutsHolesAndOutlinesEveryRing) {
  // Both rings come from one array, split by counts: points 0..3 form the outer square, 4..7 the
  // inner one.
  const QPoint rings[] = {{1, 1}, {10, 1}, {10, 10}, {1, 10}, {4, 4}, {7, 4}, {7, 7}, {4, 7}};
  const int counts[] = {4, 4};
  Options.PenColor = WinRed;
  Options.FillColor = WinBlue;
  Apply();
  dgtPolyPolygon(rings, counts, 2);
  const std::string art = Art();
  // Unlike rectangles, the outlined polygon covers its far edge: column 10 and row 10 are red, and
  // the inner ring's area stays white by the alternate rule.
  EXPECT_EQ(art.substr(0, 12 * 25), Join({
                                        "........................",
                                        ".RRRRRRRRRR.............",
                                        ".RBBBBBBBBR.............",
                                        ".RBBBBBBBBR.............",
                                        ".RBBRRRRBBR.............",
                                        ".RBBR..RBBR.............",
                                        ".RBBR..RBBR.............",
                                        ".RBBRRRRBBR.............",
                                        ".RBBBBBBBBR.............",
                                        ".RBBBBBBBBR.............",
                                        ".RRRRRRRRRR.............",
                                        "........................",
                                    }));
}

TEST_F(Canvas, PolyPolylineDrawsPartsApart) {
  const QPoint points[] = {{1, 1}, {5, 1}, {5, 4}, {9, 8}, {15, 8}, {20, 2}};
  // The -2 and 0 parts consume no points, so the second drawn part takes points 3..5.
  const int counts[] = {3, -2, 0, 3};  // bad counts take no points
  dgtPolyPolyline(points, counts, 4);
  const std::string art = Art();
  EXPECT_EQ(art[1 * 25 + 3], '#');
  EXPECT_EQ(art[8 * 25 + 12], '#');
  // (7, 6) is the middle of the link from (5, 4) to (9, 8), which would join the two parts.
  EXPECT_EQ(art[6 * 25 + 7], '.');  // no segment from (5, 4) to (9, 8)
}

TEST_F(Canvas, PolyPolygonAndLineFillsOnlyClosedParts) {
  // A closed square and an open U whose inside must stay white.
  const QPoint points[] = {{1, 1}, {6, 1}, {6, 6}, {1, 6}, {10, 1}, {10, 8}, {16, 8}, {16, 1}};
  const int counts[] = {4, 4};
  // One flag per part: 1 closes and fills the square, 0 keeps the U an open polyline.
  const uint8_t closed[] = {1, 0};
  Options.PenColor = WinRed;
  Options.FillColor = WinBlue;
  Apply();
  dgtPolyPolygonAndLine(points, counts, closed, 2);
  // On row 1 the U shows only its two uprights at x 10 and 16: no closing edge and no fill between
  // them.
  EXPECT_EQ(Row(1), ".RRRRRR...R.....R.......");
  EXPECT_EQ(Row(3), ".RBBBBR...R.....R.......");
  EXPECT_EQ(Row(8), "..........RRRRRRR.......");
  EXPECT_EQ(Row(0), "........................");  // the U stays open
}

TEST_F(Canvas, MultiPointsAreSquaresOfThePenWidth) {
  const QPoint points[] = {{2, 2}, {8, 5}};
  dgtMultiPoints(points, 2);
  Options.PenWidth = 3;
  Options.PenColor = WinRed;
  Apply();
  const QPoint wide[] = {{15, 5}};
  // A width-3 point is centred on its position: (15, 5) covers x 14..16, y 4..6.
  dgtMultiPoints(wide, 1);
  EXPECT_EQ(Art().substr(0, 8 * 25), Join({
                                         "........................",
                                         "........................",
                                         "..#.....................",
                                         "........................",
                                         "..............RRR.......",
                                         "........#.....RRR.......",
                                         "..............RRR.......",
                                         "........................",
                                     }));
}

TEST_F(Canvas, FillPatternsRepeatFromTheOrigin) {
  // Each patterned fill against its 8 x 8 bits, on a box that starts off the
  // pattern grid, in both background modes.
  for (int index = 2; index < dgtBrushPatternsCount(); ++index) {
    for (int16_t mode : {0, 1}) {
      Restart();
      // Black beneath makes unpainted pattern pixels show as '#' in mode 0, telling them from
      // white.
      Image.fill(QColor(0, 0, 0));
      Options.LineStyle = 0;
      Options.FillPattern = int16_t(index);
      Options.FillColor = WinRed;
      Options.BackColor = WinGreen;
      Options.BackMode = mode;
      Apply();
      dgtRectangle1(3, 1, 21, 11);
      const std::string art = Art();
      const TFillPattern& pattern = FillPatternAt(index);
      for (int y = 1; y < 11; ++y)
        for (int x = 3; x < 21; ++x) {
          // The pattern is anchored at the image origin, not at the box corner: pixel (3, 1) reads
          // bit 3 of Rows[1], least significant bit first.
          const bool on = (pattern.Rows[size_t(y % 8)] >> (x % 8)) & 1;
          ASSERT_EQ(art[size_t(y) * 25 + size_t(x)], on     ? 'R'
                                                     : mode ? 'G'
                                                            : '#')
              << pattern.Name << " at " << x << "," << y << " mode " << mode;
        }
      // Rows 0 and 11 lie outside the box 3..20 by 1..10 and keep the black background.
      EXPECT_EQ(art[0 * 25 + 3], '#');
      EXPECT_EQ(art[11 * 25 + 3], '#');
    }
  }
}

TEST_F(Canvas, SolidClearAndUnknownFills) {
  Options.LineStyle = 0;
  Options.FillColor = WinBlue;
  for (int16_t pattern : {0, 1, 250, -1}) {
    Options.FillPattern = pattern;
    Apply();
    // Each pattern gets its own box, x = 1, 6, 11 and 16, so row 1 shows which ones drew; only
    // solid does.
    const int x = pattern == 0 ? 1 : pattern == 1 ? 6 : pattern == 250 ? 11 : 16;
    dgtRectangle1(x, 1, x + 3, 3);
  }
  EXPECT_EQ(Row(1), ".BBB....................");
}

TEST_F(Canvas, TextGoesBelowAndRightOfItsAnchor) {
  QFont font("DejaVu Sans");
  font.setPixelSize(10);
  Painter.setFont(font);
  Options.PenColor = WinRed;
  Apply();
  dgtTextOut(4, 2, "Hi");
  // The empty string at (14, 2) must draw nothing, which the x < 14 bound checks.
  dgtTextOut(14, 2, "");
  const std::string art = Art();
  int red = 0, other = 0;
  for (int y = 0; y < 12; ++y)
    for (int x = 0; x < 24; ++x) {
      const char c = art[size_t(y) * 25 + size_t(x)];
      // Red pixels must lie right of and below the anchor (4, 2) and before the empty string's
      // anchor.
      if (c == 'R') {
        ++red;
        EXPECT_GE(x, 4);
        EXPECT_GE(y, 2);
        EXPECT_LT(x, 14);
      } else if (c != '.') {
        ++other;  // aliased text has no blended pixels
      }
    }
  EXPECT_GT(red, 8);
  EXPECT_EQ(other, 0);
}

TEST_F(Canvas, OpaqueTextFillsItsBox) {
  QFont font("DejaVu Sans");
  font.setPixelSize(10);
  Painter.setFont(font);
  Options.BackMode = 1;
  Options.BackColor = WinGreen;
  Apply();
  // In opaque mode the box behind the text starts at the anchor: (2, 1) is green while (2, 0) and
  // (1, 1) stay white.
  dgtTextOut(2, 1, "i");
  const QFont kept = Painter.font();
  // The painter's font must keep the style strategy set on it here after dgtTextOut returns.
  EXPECT_EQ(kept.styleStrategy(), font.styleStrategy());  // the painter's font is restored
  const std::string art = Art();
  EXPECT_EQ(art[1 * 25 + 2], 'G');
  EXPECT_EQ(art[0 * 25 + 2], '.');
  EXPECT_EQ(art[1 * 25 + 1], '.');
}

TEST_F(Canvas, DrawingIsAliasedWhateverThePainterSays) {
  // The painter asks for antialiasing, yet no pixel may be '?', the code for any colour outside
  // the palette, which a blended edge would give.
  Painter.setRenderHint(QPainter::Antialiasing, true);
  dgtLine(0, 0, 23, 7);
  Options.FillColor = WinBlue;
  Apply();
  dgtEllipse1(2, 3, 20, 12);
  const std::string art = Art();
  EXPECT_EQ(art.find('?'), std::string::npos);
}

TEST_F(Canvas, WithoutPainterNothingIsDrawn) {
  // Every call below must return without drawing; the fixture's painter itself stays active for
  // Art().
  Options.Painter = nullptr;
  Apply();
  const QPoint points[] = {{1, 1}, {10, 1}, {10, 10}};
  const int counts[] = {3};
  dgtLine(0, 0, 10, 10);
  dgtRectangle1(0, 0, 10, 10);
  dgtEllipse1(0, 0, 10, 10);
  dgtPolyLine(points, 3);
  dgtPolygon(points, 3);
  dgtMultiPoints(points, 3);
  dgtPolyPolygon(points, counts, 1);
  dgtTextOut(1, 1, "x");
  EXPECT_EQ(Art().find_first_not_of(".\n"), std::string::npos);
}

TEST_F(Canvas, WidePolylinesJoinTheirSegments) {
  const QPoint corner[] = {{2, 2}, {12, 2}, {12, 10}};
  // Widths 3 and 6 take the L-shaped path through the same checks, each on a fresh canvas.
  for (int16_t width : {3, 6}) {  // square-capped segments, and a joined path
    Restart();
    Options.PenWidth = width;
    Apply();
    dgtPolyLine(corner, 3);
    const std::string art = Art();
    auto at = [&](int x, int y) { return art[size_t(y) * 25 + size_t(x)]; };
    EXPECT_EQ(at(7, 2), '#') << width;
    EXPECT_EQ(at(12, 6), '#') << width;
    // (13, 1) lies past the end of the first segment and above it, so only a cap or join at the
    // corner covers it.
    EXPECT_EQ(at(13, 1), '#') << width;  // the outer corner is covered
    EXPECT_EQ(at(7, 6), '.') << width;
    EXPECT_EQ(at(20, 2), '.') << width;
  }
}

class Wide : public Canvas {
protected:
  // 700 pixels wide, so each art row takes 701 characters.
  Wide() : Canvas(700, 12) {}
};

TEST_F(Wide, LongDashedPolylinesKeepTheirRhythm) {
  // 600 one-pixel segments must dash like one straight line of that length,
  // though they are drawn in pieces.
  std::vector<QPoint> steps;
  // 601 points make 600 segments of one pixel each along y = 3, drawn beside one dgtLine along y =
  // 8.
  for (int x = 10; x <= 610; ++x) steps.emplace_back(x, 3);
  Options.LineStyle = 4;  // dash dot
  Options.PenWidth = 2;
  Apply();
  dgtPolyLine(steps.data(), int(steps.size()));
  dgtLine(10, 8, 610, 8);
  const std::string art = Art();
  const size_t stride = 701;
  // A width-2 line covers two rows; rows 2 and 3 must match rows 7 and 8 of the single line
  // exactly.
  for (int y : {2, 3}) EXPECT_EQ(art.substr(size_t(y) * stride, 700), art.substr(size_t(y + 5) * stride, 700)) << y;
  // Dash dot 8, 3, 1, 3 scaled by width 2 gives 16 on, 6 off, 2 on, 6 off, one period of 30; the
  // 60 pixels from x 10 are two periods.
  EXPECT_EQ(art.substr(3 * stride + 10, 60), "################......##......################......##......");
}

TEST_F(Canvas, FarOffCoordinatesAreClippedNotWrapped) {
  Options.LineStyle = 0;
  Options.FillColor = WinBlue;
  Apply();
  // The box spans the full int range across and ends at y 4, so rows 0..3 fill the whole width and
  // row 4, the excluded bottom edge, stays white.
  dgtRectangle1(INT_MIN, INT_MIN, INT_MAX, 4);
  // From (20, 6) to the largest coordinates both corners are included, so x 20..23 fill down to
  // the last row.
  dgtRectangle2(QPoint(20, 6), QPoint(INT_MAX, INT_MAX));
  const QPoint far[] = {{INT_MIN, INT_MIN}, {INT_MAX, 3}};
  // Points at the extremes lie off the image and must leave it unchanged.
  dgtMultiPoints(far, 2);
  const std::string art = Art();
  EXPECT_EQ(Row(0), "BBBBBBBBBBBBBBBBBBBBBBBB");
  EXPECT_EQ(Row(3), "BBBBBBBBBBBBBBBBBBBBBBBB");
  EXPECT_EQ(Row(4), "........................");
  EXPECT_EQ(Row(11), "....................BBBB");
}
