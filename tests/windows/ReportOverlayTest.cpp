/*
 * Tests the report overlay form, which is built hidden around a map control. SaveSnapshot writes
 * the control's map area to a file. Each test checks that file by its bitmap header, read by
 * ReadHeader, or by loading it back and counting pixels. IsInk counts anything that is neither the
 * white background nor the teal frame, so a zero count inside the 3-pixel frame means nothing was
 * drawn there. The tests cover the default title, snapshot sizes, the frame, the title's text,
 * position, style and font name, legend options, and rejected sizes and paths.
 */
#include "windows/frmOverlayWin.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QTemporaryDir>
#include <cstring>
#include <fstream>
#include <limits>
#include <vector>

#include "core/Exceptions.h"
#include "core/FontRecord.h"
#include "display/MapGridLayers.h"
#include "display/gisDrawLegends.h"
#include "display/gisdesigner.h"
#include "windows/ApplicationHost.h"

namespace {

constexpr QRgb Teal = qRgb(0, 128, 128);
constexpr QRgb White = qRgb(255, 255, 255);

struct TBitmapHeader {
  bool IsBitmap = false;
  int Width = 0;
  int Height = 0;
  int BitsPerPixel = 0;
};

// Reads the 54 bytes of a BMP's file header and info header, with the width at byte 18, the height
// at 22 and the bits per pixel at 28, all little-endian. The height is taken as an absolute value
// because a negative height marks top-down rows. IsBitmap needs all 54 bytes and the "BM"
// signature.
TBitmapHeader ReadHeader(const QString& file) {
  std::ifstream in(file.toStdString(), std::ios::binary);
  std::vector<unsigned char> h(54);
  in.read(reinterpret_cast<char*>(h.data()), 54);
  // Assembles four bytes low byte first; the top byte is widened to unsigned before the 24-bit
  // shift so that shift cannot overflow an int.
  auto i32 = [&](int at) { return int32_t(h[at] | h[at + 1] << 8 | h[at + 2] << 16 | uint32_t(h[at + 3]) << 24); };
  return {in.gcount() == 54 && h[0] == 'B' && h[1] == 'M', i32(18), std::abs(i32(22)), h[28] | h[29] << 8};
}

// Copies at most sizeof Name bytes, so a name that fills the field gets no terminator; the record
// is zeroed first, so shorter names end in zeros.
TOverlayFontRec Font(const char* name, int size, uint32_t color, uint8_t style) {
  TOverlayFontRec font{};
  std::memcpy(font.Name, name, std::min<size_t>(std::strlen(name), sizeof font.Name));
  font.Size = static_cast<uint8_t>(size);
  font.Color = color;
  font.Style = style;
  return font;
}

// Both edges of the area are included, since QRect's right() and bottom() are the last pixel, not
// one past it.
int CountPixels(const QImage& image, const QRect& area, const std::function<bool(QRgb)>& match) {
  int count = 0;
  for (int y = area.top(); y <= area.bottom(); ++y)
    for (int x = area.left(); x <= area.right(); ++x)
      if (match(image.pixel(x, y))) ++count;
  return count;
}

bool IsInk(QRgb c) { return c != White && c != Teal; }

// Widgets need the application object before they are made, and the map
// control's layer manager needs layer kinds to group.
TfrmReportOverlay& NewForm(std::unique_ptr<TfrmReportOverlay>& holder) {
  EnsureApplication();
  RegisterGridLayerKinds();
  // The holder owns the form, and the returned reference stays valid for as long as the holder
  // keeps it.
  holder = std::make_unique<TfrmReportOverlay>();
  return *holder;
}

class ReportOverlay : public ::testing::Test {
protected:
  QString File(const char* name) const { return Dir.filePath(name); }
  // Writes a snapshot and reads it back, forcing the BMP reader whatever the file name's extension
  // is.
  QImage Saved(const char* name) {
    Form.SaveSnapshot(File(name).toStdString());
    return QImage(File(name), "bmp");
  }

  // Every file goes into a temporary folder that is removed along with the fixture.
  QTemporaryDir Dir;
  // Holder is declared before Form, so it is constructed first and NewForm can store the form in
  // it; swapping the two would hand NewForm an unconstructed pointer.
  std::unique_ptr<TfrmReportOverlay> Holder;
  TfrmReportOverlay& Form = NewForm(Holder);
};

TEST_F(ReportOverlay, StartsHiddenWithTheDefaultTitleAndSize) {
  EXPECT_FALSE(Form.isVisible());
  ASSERT_TRUE(Form.Title().has_value());
  EXPECT_EQ(Form.Title()->Text, "Overlay Created By Tavrel");
  EXPECT_EQ(Form.Title()->X, 100);
  EXPECT_EQ(Form.Title()->Y, 50);
  EXPECT_STREQ(Form.Title()->Font.Name, "Courier New");
  EXPECT_EQ(Form.Title()->Font.Size, 9);
  EXPECT_EQ(Form.Title()->Font.Color, 0u);
  // The form and its map control both start at 640 x 400.
  EXPECT_EQ(Form.size(), QSize(640, 400));
  EXPECT_EQ(Form.MapControl().size(), QSize(640, 400));
}

TEST_F(ReportOverlay, SnapshotIsA24BitBitmapOfTheMapArea) {
  // Expected sizes are the form's 300 x 200 less 21 pixels for each shown ruler and 19 for the
  // status bar; with all three shown, that gives 279 x 160.
  struct Case {
    bool left, top, status;
    int width, height;
  } cases[] = {
      {true, true, true, 300 - 21, 200 - 21 - 19},
      {false, true, true, 300, 200 - 21 - 19},
      {true, false, false, 300 - 21, 200},
  };
  Form.SetSize(300, 200);
  for (const Case& c : cases) {
    Form.MapControl().SetViewLeftRuler(c.left);
    Form.MapControl().SetViewTopRuler(c.top);
    Form.MapControl().SetShowStatus(c.status);
    Form.SaveSnapshot(File("map.bmp").toStdString());
    const TBitmapHeader header = ReadHeader(File("map.bmp"));
    EXPECT_TRUE(header.IsBitmap);
    EXPECT_EQ(header.BitsPerPixel, 24);
    EXPECT_EQ(header.Width, c.width);
    EXPECT_EQ(header.Height, c.height);
    // The form stays hidden through each snapshot.
    EXPECT_FALSE(Form.isVisible());
  }
}

TEST_F(ReportOverlay, PngNameStillHoldsBitmapData) {
  // The .png extension does not change the format: the header still starts with "BM".
  Form.SaveSnapshot(File("picture.png").toStdString());
  const TBitmapHeader header = ReadHeader(File("picture.png"));
  EXPECT_TRUE(header.IsBitmap);
  EXPECT_EQ(header.BitsPerPixel, 24);
}

TEST_F(ReportOverlay, TealFrameCoversTheOuterThreePixels) {
  Form.ClearTitle();
  // 100 = 121 - 21 and 51 = 91 - 21 - 19, the same subtractions as the snapshot test's first case.
  Form.SetSize(121, 91);  // map area 100 x 51
  const QImage picture = Saved("frame.bmp");
  ASSERT_EQ(picture.size(), QSize(100, 51));
  const int w = picture.width(), h = picture.height();
  // Offsets 0 to 2 from each edge are teal, and offset 3 is white, checked at each side's middle
  // and along the corner diagonal.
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
  // With the title cleared, nothing inside the frame counts as ink.
  EXPECT_EQ(CountPixels(picture, picture.rect().adjusted(3, 3, -3, -3), IsInk), 0);
}

TEST_F(ReportOverlay, TitleIsDrawnUntilCleared) {
  const QRect titleArea(10, 10, 200, 40);
  Form.SetTitle("Drive test", {10, 10}, Font("Arial", 14, 0x0000FF, 0));  // red
  const QImage withTitle = Saved("title.bmp");
  // Anti-aliased text gives few pure pixels, so red is judged by loose channel limits and the test
  // needs at least 20 matches.
  auto isRed = [](QRgb c) { return qRed(c) > 200 && qGreen(c) < 80 && qBlue(c) < 80; };
  EXPECT_GT(CountPixels(withTitle, titleArea, isRed), 20);
  // Below y = 60 the title leaves no ink.
  EXPECT_EQ(CountPixels(withTitle, withTitle.rect().adjusted(3, 60, -3, -3), IsInk), 0);

  Form.ClearTitle();
  EXPECT_FALSE(Form.Title().has_value());
  const QImage withoutTitle = Saved("cleared.bmp");
  EXPECT_EQ(CountPixels(withoutTitle, withoutTitle.rect().adjusted(3, 3, -3, -3), IsInk), 0);
  // Clearing again changes nothing; the frame stays.
  Form.ClearTitle();
  EXPECT_EQ(Saved("again.bmp").pixel(0, 0), Teal);
}

// Positions anywhere in 32 bits are safe; a title that only partly lies on
// the picture still shows its visible part.
TEST_F(ReportOverlay, TitleAtAnyPositionIsSafe) {
  const int32_t lo = std::numeric_limits<int32_t>::min(), hi = std::numeric_limits<int32_t>::max();
  // Every point lies far outside the picture, at the corners of the 32-bit range or one step in
  // from them, and none may leave ink.
  const std::vector<TOverlayPoint> farAway = {{lo, lo}, {hi, hi}, {lo, hi}, {hi, lo}, {lo + 1, 0}, {0, hi - 1}};
  for (const TOverlayPoint& at : farAway) {
    Form.SetTitle("Far away", at, Font("Arial", 14, 0, 0));
    const QImage picture = Saved("far.bmp");
    EXPECT_EQ(CountPixels(picture, picture.rect().adjusted(3, 3, -3, -3), IsInk), 0) << at.X << ", " << at.Y;
  }
  // Starting 20 pixels left of the picture, the title's later letters still land inside and leave
  // ink.
  Form.SetTitle("WWWWWWWW", {-20, 10}, Font("Arial", 14, 0, 0));
  const QImage cut = Saved("cut.bmp");
  EXPECT_GT(CountPixels(cut, QRect(3, 10, 60, 30), IsInk), 20);
}

TEST_F(ReportOverlay, TitleStyleBitsChangeTheText) {
  auto ink = [&](uint8_t style) {
    // The text and size are the same each time, so only the style bit changes the ink count.
    Form.SetTitle("MMMMMMMM", {10, 10}, Font("Liberation Sans", 16, 0, style));
    const QImage picture = Saved("style.bmp");
    return CountPixels(picture, QRect(10, 10, 250, 40), IsInk);
  };
  const int regular = ink(0);
  EXPECT_GT(regular, 50);
  // Bold, underline and strike-out each add strokes, so each must leave more ink than the regular
  // text.
  EXPECT_GT(ink(ZEV_FONT_BOLD), regular);
  EXPECT_GT(ink(ZEV_FONT_UNDERLINE), regular);
  EXPECT_GT(ink(ZEV_FONT_STRIKEOUT), regular);
}

TEST_F(ReportOverlay, TitleFontNameUsesAtMostSixteenCharacters) {
  TOverlayFontRec font = Font("ABCDEFGHIJKLMNOP", 9, 0x414141, 0);  // full: no terminator
  Form.SetTitle("x", {0, 0}, font);
  // All 16 bytes are kept in the title's font record.
  EXPECT_EQ(std::memcmp(Form.Title()->Font.Name, "ABCDEFGHIJKLMNOP", 16), 0);
  // The colour bytes that follow the name ("AAA") must not join it.
  EXPECT_EQ(FontFromRecord(Form.Title()->Font).family(), "ABCDEFGHIJKLMNOP");
  // A snapshot taken with the full-length name must not throw.
  EXPECT_NO_THROW(Saved("longname.bmp"));
}

TEST_F(ReportOverlay, LegendOptionsIgnoreTheFontSize) {
  TOverlayLegendRec legend{};
  legend.Caption = "Signal";
  legend.FrameColor = 0x00FF00;
  // A 72-point size is given so its absence from the result can be seen, while the family, italic
  // bit and colour are still taken.
  legend.Font = Font("Arial", 72, 0x123456, ZEV_FONT_ITALIC);
  legend.Color = 0xABCDEF;
  legend.ParentBackground = 1;
  // The reserved fields are filled with ones while the other fields are checked to map through.
  legend.Reserved1 = legend.Reserved2 = 0xFFFF;
  Form.SetLegendOptions(legend);
  const TLegendLook& option = Form.MapControl().Legend().Look();
  EXPECT_EQ(option.Caption, "Signal");
  EXPECT_EQ(option.FrameColor, 0x00FF00u);
  EXPECT_EQ(option.Font.family(), "Arial");
  EXPECT_TRUE(option.Font.italic());
  EXPECT_NE(option.Font.pointSize(), 72);
  EXPECT_EQ(option.FontColor, 0x123456u);
  EXPECT_EQ(option.Color, 0xABCDEFu);
  EXPECT_TRUE(option.ParentBackground);
}

TEST_F(ReportOverlay, BadSizesAndUnwritablePathsRaise) {
  // Zero, negative and oversized dimensions are refused, and the form keeps its 640 x 400.
  EXPECT_THROW(Form.SetSize(0, 10), EInvalidArgument);
  EXPECT_THROW(Form.SetSize(10, -1), EInvalidArgument);
  EXPECT_THROW(Form.SetSize(100000, 10), EInvalidArgument);
  EXPECT_EQ(Form.size(), QSize(640, 400));
  // A folder that does not exist makes the write fail with EInOutError.
  EXPECT_THROW(Form.SaveSnapshot(File("missing/folder/x.bmp").toStdString()), EInOutError);
  Form.SetSize(15, 15);  // smaller than the rulers and the status bar
  // 15 - 21 would leave a negative width, so the snapshot is refused with EInvalidArgument.
  EXPECT_THROW(Form.SaveSnapshot(File("tiny.bmp").toStdString()), EInvalidArgument);
}

}  // namespace
