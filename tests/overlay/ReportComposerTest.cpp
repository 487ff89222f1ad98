/*
 * Tests the overlay's report picture: the default title and picture size, how SetTitle and
 * ClearTitle change what a saved snapshot shows, the three-pixel teal frame, the legend options,
 * and how SetSize and SaveSnapshot reject bad sizes and paths. Each fixture test gets a fresh
 * TgeoOverlay, saves snapshots into a temporary folder and reads them back, either as Qt images or
 * through a raw bitmap header reader. Text is then found by counting ink pixels, those neither
 * white nor teal, inside chosen rectangles. The map area is the window less 21 pixels of rulers on
 * the left and top and 19 of status bar.
 */
#include "overlay/ReportComposer.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QImage>
#include <QTemporaryDir>
#include <cstring>
#include <fstream>
#include <limits>
#include <optional>
#include <vector>

#include "core/FontRecord.h"
#include "display/MapControlPanels.h"
#include "display/MapView.h"
#include "overlay/HostBoundary.h"
#include "overlay/LibraryStartup.h"
#include "overlay/geoOverlay.h"

namespace {

constexpr QRgb Teal = qRgb(0, 128, 128);
constexpr QRgb White = qRgb(255, 255, 255);

// Fields taken from the first 54 bytes of a bitmap file, which hold its file header and info
// header.
struct TBitmapHeader {
  bool IsBitmap = false;
  int Width = 0;
  int Height = 0;
  int BitsPerPixel = 0;
};

// Checks the "BM" signature and reads little-endian fields: width at offset 18, height at 22 and
// the 16-bit bit count at 28. A file shorter than 54 bytes leaves IsBitmap false. Height goes
// through abs because a negative value only marks top-down rows; for example, bytes 60 FF FF FF
// give -160, reported as 160.
TBitmapHeader ReadHeader(const QString& file) {
  std::ifstream in(file.toStdString(), std::ios::binary);
  std::vector<unsigned char> h(54);
  in.read(reinterpret_cast<char*>(h.data()), 54);
  // The top byte is widened to uint32_t before the shift by 24, so a byte of 0x80 or more does not
  // overflow a signed int.
  auto i32 = [&](int at) { return int32_t(h[at] | h[at + 1] << 8 | h[at + 2] << 16 | uint32_t(h[at + 3]) << 24); };
  return {in.gcount() == 54 && h[0] == 'B' && h[1] == 'M', i32(18), std::abs(i32(22)), h[28] | h[29] << 8};
}

// Copies at most sizeof Name bytes of the name. Value-initialisation zeroes the rest, but a name
// that fills the field is left with no terminator. The size is cast to uint8_t, so values above
// 255 wrap.
TOverlayFontRec Font(const char* name, int size, uint32_t color, uint8_t style) {
  TOverlayFontRec font{};
  std::memcpy(font.Name, name, std::min<size_t>(std::strlen(name), sizeof font.Name));
  font.Size = static_cast<uint8_t>(size);
  font.Color = color;
  font.Style = style;
  return font;
}

// QRect's right() and bottom() are inclusive, so both loops use <=.
int CountPixels(const QImage& image, const QRect& area, const std::function<bool(QRgb)>& match) {
  int count = 0;
  for (int y = area.top(); y <= area.bottom(); ++y)
    for (int x = area.left(); x <= area.right(); ++x)
      if (match(image.pixel(x, y))) ++count;
  return count;
}

// The background is white and the frame teal, so any other colour counts as drawn text.
bool IsInk(QRgb c) { return c != White && c != Teal; }

// Lets the library start from a member initialiser. Members initialise in declaration order, so
// Started runs before Overlay is constructed.
bool StartedLibrary() {
  StartLibrary();
  return true;
}

class ReportComposer : public ::testing::Test {
protected:
  QString File(const char* name) const { return Dir.filePath(name); }
  // Fails the test if saving fails, then reads the file back as BMP whatever its extension.
  QImage Saved(const char* name) {
    EXPECT_EQ(Overlay.SaveSnapshot(File(name).toStdString().c_str()), 1) << LastErrorText();
    return QImage(File(name), "bmp");
  }
  void SetTitle(const char* text, TOverlayPoint at, const TOverlayFontRec& font) {
    ASSERT_EQ(Overlay.SetTitle(text, &at, &font), 1) << LastErrorText();
  }
  // Empty once ClearTitle has run.
  const std::optional<TOverlayTitle>& Title() const { return Overlay.Composer().Title(); }

  bool Started = StartedLibrary();
  QTemporaryDir Dir;
  TgeoOverlay Overlay;
};

TEST_F(ReportComposer, StartsWithTheDefaultTitleAndSize) {
  ASSERT_TRUE(Title().has_value());
  EXPECT_EQ(Title()->Text, "Overlay Created By Tavrel");
  EXPECT_EQ(Title()->X, 100);
  EXPECT_EQ(Title()->Y, 50);
  EXPECT_STREQ(Title()->Font.Name, "Courier New");
  EXPECT_EQ(Title()->Font.Size, 9);
  EXPECT_EQ(Title()->Font.Color, 0u);
  // 640 - 21 = 619 wide and 400 - 21 - 19 = 360 high.
  EXPECT_EQ(Overlay.View().PictureSize(), QSize(640 - 21, 400 - 21 - 19));
}

// The map takes what the map control's rulers and status bar leave of the
// window.
TEST(MapControlPanels, TheMapTakesWhatThePanelsLeave) {
  // left, top and status say which panels show; area is the expected map area of a 300 x 200
  // window. The panel constructor takes top before left.
  struct Case {
    bool left, top, status;
    QRect area;
  } cases[] = {
      {true, true, true, QRect(21, 21, 300 - 21, 200 - 21 - 19)},
      {false, true, true, QRect(0, 21, 300, 200 - 21 - 19)},
      {true, false, false, QRect(21, 0, 300 - 21, 200)},
  };
  for (const Case& c : cases)
    EXPECT_EQ((TMapControlPanels{c.top, c.left, c.status}.MapArea(QRect(0, 0, 300, 200))), c.area);
  // A 15 x 15 window is narrower than one 21-pixel ruler, so the map area collapses to 0 x 0.
  EXPECT_EQ(TMapControlPanels().MapArea(QRect(0, 0, 15, 15)).size(), QSize(0, 0));
}

TEST_F(ReportComposer, SnapshotIsA24BitBitmapOfTheMapArea) {
  ASSERT_EQ(Overlay.SetSize(300, 200), 1);
  ASSERT_EQ(Overlay.SaveSnapshot(File("map.bmp").toStdString().c_str()), 1) << LastErrorText();
  const TBitmapHeader header = ReadHeader(File("map.bmp"));
  EXPECT_TRUE(header.IsBitmap);
  EXPECT_EQ(header.BitsPerPixel, 24);
  // A 300 x 200 window gives 279 x 160.
  EXPECT_EQ(header.Width, 300 - 21);
  EXPECT_EQ(header.Height, 200 - 21 - 19);
}

// The file name's extension does not change the format; the header still reads as a 24-bit BMP.
TEST_F(ReportComposer, PngNameStillHoldsBitmapData) {
  ASSERT_EQ(Overlay.SaveSnapshot(File("picture.png").toStdString().c_str()), 1) << LastErrorText();
  const TBitmapHeader header = ReadHeader(File("picture.png"));
  EXPECT_TRUE(header.IsBitmap);
  EXPECT_EQ(header.BitsPerPixel, 24);
}

TEST_F(ReportComposer, TealFrameCoversTheOuterThreePixels) {
  Overlay.ClearTitle();
  // 121 - 21 = 100 and 91 - 21 - 19 = 51.
  Overlay.SetSize(121, 91);  // map area 100 x 51
  const QImage picture = Saved("frame.bmp");
  ASSERT_EQ(picture.size(), QSize(100, 51));
  const int w = picture.width(), h = picture.height();
  // For d = 0, 1 and 2, checks the middle of each side and the top-left diagonal; the next pixel
  // inward must then be white.
  for (int d = 0; d < 3; ++d) {
    EXPECT_EQ(picture.pixel(d, h / 2), Teal) << d;
    EXPECT_EQ(picture.pixel(w - 1 - d, h / 2), Teal) << d;
    EXPECT_EQ(picture.pixel(w / 2, d), Teal) << d;
    EXPECT_EQ(picture.pixel(w / 2, h - 1 - d), Teal) << d;
    EXPECT_EQ(picture.pixel(d, d), Teal) << d;
  }
  EXPECT_EQ(picture.pixel(3, h / 2), White);
  EXPECT_EQ(picture.pixel(w - 4, h / 2), White);
  EXPECT_EQ(picture.pixel(w / 2, 3), White);
  EXPECT_EQ(picture.pixel(w / 2, h - 4), White);
  // With the title cleared, nothing inside the frame may be drawn.
  EXPECT_EQ(CountPixels(picture, picture.rect().adjusted(3, 3, -3, -3), IsInk), 0);
}

TEST_F(ReportComposer, TitleIsDrawnUntilCleared) {
  const QRect titleArea(10, 10, 200, 40);
  // The colour's low byte is red, as the isRed check below expects.
  SetTitle("Drive test", {10, 10}, Font("Arial", 14, 0x0000FF, 0));  // red
  const QImage withTitle = Saved("title.bmp");
  auto isRed = [](QRgb c) { return qRed(c) > 200 && qGreen(c) < 80 && qBlue(c) < 80; };
  EXPECT_GT(CountPixels(withTitle, titleArea, isRed), 20);
  // Below y = 60 nothing is drawn, so the title stays within its band.
  EXPECT_EQ(CountPixels(withTitle, withTitle.rect().adjusted(3, 60, -3, -3), IsInk), 0);

  Overlay.ClearTitle();
  EXPECT_FALSE(Title().has_value());
  const QImage withoutTitle = Saved("cleared.bmp");
  EXPECT_EQ(CountPixels(withoutTitle, withoutTitle.rect().adjusted(3, 3, -3, -3), IsInk), 0);
  // Clearing again changes nothing; the frame stays.
  Overlay.ClearTitle();
  EXPECT_EQ(Saved("again.bmp").pixel(0, 0), Teal);
}

// Positions anywhere in 32 bits are safe; a title that only partly lies on
// the picture still shows its visible part.
TEST_F(ReportComposer, TitleAtAnyPositionIsSafe) {
  // Uses the int32 extremes, their mixes and values one step inside. None may put ink inside the
  // frame.
  const int32_t lo = std::numeric_limits<int32_t>::min(), hi = std::numeric_limits<int32_t>::max();
  const std::vector<TOverlayPoint> farAway = {{lo, lo}, {hi, hi}, {lo, hi}, {hi, lo}, {lo + 1, 0}, {0, hi - 1}};
  for (const TOverlayPoint& at : farAway) {
    SetTitle("Far away", at, Font("Arial", 14, 0, 0));
    const QImage picture = Saved("far.bmp");
    EXPECT_EQ(CountPixels(picture, picture.rect().adjusted(3, 3, -3, -3), IsInk), 0) << at.X << ", " << at.Y;
  }
  // The title starts 20 pixels left of the picture; the letters still visible must show between x
  // = 3 and 63.
  SetTitle("WWWWWWWW", {-20, 10}, Font("Arial", 14, 0, 0));
  const QImage cut = Saved("cut.bmp");
  EXPECT_GT(CountPixels(cut, QRect(3, 10, 60, 30), IsInk), 20);
}

TEST_F(ReportComposer, TitleStyleBitsChangeTheText) {
  // Counts ink in the title band for one style. Bold thickens strokes, and underline and strikeout
  // add lines, so each must give more ink than the regular text.
  auto ink = [&](uint8_t style) {
    SetTitle("MMMMMMMM", {10, 10}, Font("Liberation Sans", 16, 0, style));
    const QImage picture = Saved("style.bmp");
    return CountPixels(picture, QRect(10, 10, 250, 40), IsInk);
  };
  const int regular = ink(0);
  EXPECT_GT(regular, 50);
  EXPECT_GT(ink(ZEV_FONT_BOLD), regular);
  EXPECT_GT(ink(ZEV_FONT_UNDERLINE), regular);
  EXPECT_GT(ink(ZEV_FONT_STRIKEOUT), regular);
}

TEST_F(ReportComposer, TitleFontNameUsesAtMostSixteenCharacters) {
  TOverlayFontRec font = Font("ABCDEFGHIJKLMNOP", 9, 0x414141, 0);  // full: no terminator
  SetTitle("x", {0, 0}, font);
  EXPECT_EQ(std::memcmp(Title()->Font.Name, "ABCDEFGHIJKLMNOP", 16), 0);
  // The colour bytes that follow the name ("AAA") must not join it.
  EXPECT_EQ(FontFromRecord(Title()->Font).family(), "ABCDEFGHIJKLMNOP");
  // Drawing with the unterminated 16-byte name must not throw.
  EXPECT_NO_THROW(Saved("longname.bmp"));
}

TEST_F(ReportComposer, LegendOptionsIgnoreTheFontSize) {
  TOverlayLegendRec legend{};
  legend.Caption = "Signal";
  legend.FrameColor = 0x00FF00;
  legend.Font = Font("Arial", 72, 0x123456, ZEV_FONT_ITALIC);
  legend.Color = 0xABCDEF;
  legend.ParentBackground = 1;
  // Both reserved fields are set to all ones; the checks below cover only the other fields.
  legend.Reserved1 = legend.Reserved2 = 0xFFFF;
  ASSERT_EQ(Overlay.SetLegendOptions(&legend), 1) << LastErrorText();
  const TLegendLook& option = Overlay.View().Legend().Look;
  EXPECT_EQ(option.Caption, "Signal");
  EXPECT_EQ(option.FrameColor, 0x00FF00u);
  EXPECT_EQ(option.Font.family(), "Arial");
  EXPECT_TRUE(option.Font.italic());
  // Only the size is dropped from the font record; family, italic and colour carry over.
  EXPECT_NE(option.Font.pointSize(), 72);
  EXPECT_EQ(option.FontColor, 0x123456u);
  EXPECT_EQ(option.Color, 0xABCDEFu);
  EXPECT_TRUE(option.ParentBackground);
}

TEST_F(ReportComposer, BadSizesAndUnwritablePathsFail) {
  // Covers zero width, negative height and an oversized width. Each must fail with "Invalid
  // picture size".
  for (const QSize bad : {QSize(0, 10), QSize(10, -1), QSize(100000, 10)}) {
    EXPECT_EQ(Overlay.SetSize(bad.width(), bad.height()), 0);
    EXPECT_NE(std::string(LastErrorText()).find("Invalid picture size"), std::string::npos) << LastErrorText();
  }
  // After the rejected calls the picture keeps its default size.
  EXPECT_EQ(Overlay.View().PictureSize(), QSize(640 - 21, 400 - 21 - 19));
  EXPECT_EQ(Overlay.SaveSnapshot(File("missing/folder/x.bmp").toStdString().c_str()), 0);
  // SetSize accepts 15 x 15, but 15 - 21 leaves no map area. SaveSnapshot must then fail with "no
  // map area" and write no file.
  ASSERT_EQ(Overlay.SetSize(15, 15), 1);  // smaller than the rulers and the status bar
  EXPECT_EQ(Overlay.SaveSnapshot(File("tiny.bmp").toStdString().c_str()), 0);
  EXPECT_NE(std::string(LastErrorText()).find("no map area"), std::string::npos) << LastErrorText();
  EXPECT_FALSE(QFile::exists(File("tiny.bmp")));
}

}  // namespace
