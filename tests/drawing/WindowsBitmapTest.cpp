#include <gtest/gtest.h>

#include <QBuffer>
#include <QImage>
#include <QImageWriter>

#include <string>

#include "core/Exceptions.h"
#include "drawing/WindowsBitmap.h"

namespace {

// Colours that differ in every channel from pixel to pixel, so that a
// swapped channel, row or column shows.
QImage Picture(int width, int height, QImage::Format format, int dotsPerMeterX, int dotsPerMeterY) {
  QImage picture(width, height, format);
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) picture.setPixel(x, y, qRgb(x * 37 + y, y * 59 + 3, (x ^ y) * 13 + 7));
  picture.setDotsPerMeterX(dotsPerMeterX);
  picture.setDotsPerMeterY(dotsPerMeterY);
  return picture;
}

std::string QtBitmap(const QImage& picture) {
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  QImageWriter writer(&buffer, "bmp");
  EXPECT_TRUE(writer.write(picture)) << writer.errorString().toStdString();
  return bytes.toStdString();
}

}  // namespace

// Qt's own BMP writer is the reference: every row padding (widths 1 to 4),
// one row and several, resolutions set or as a new picture has them (0 sets
// none), and a 24-bit picture that is converted first.
TEST(WindowsBitmap, SameBytesAsQtsWriter) {
  struct TCase {
    int width, height;
    QImage::Format format;
    int dotsPerMeterX, dotsPerMeterY;
  };
  const TCase cases[] = {
      {1, 1, QImage::Format_RGB32, 3780, 3780},     {2, 7, QImage::Format_RGB32, 3780, 3780},
      {3, 5, QImage::Format_RGB32, 3780, 2000},     {4, 3, QImage::Format_RGB32, 0, 0},
      {299, 160, QImage::Format_RGB32, 3780, 3780}, {5, 4, QImage::Format_RGB888, 3780, 3780},
  };
  for (const TCase& c : cases) {
    const QImage picture = Picture(c.width, c.height, c.format, c.dotsPerMeterX, c.dotsPerMeterY);
    EXPECT_EQ(WindowsBitmap24(picture), QtBitmap(picture))
        << c.width << " x " << c.height << ", format " << c.format << ", " << c.dotsPerMeterX << " dpm";
  }
}

TEST(WindowsBitmap, NullPictureIsRefused) { EXPECT_THROW(WindowsBitmap24(QImage()), EInvalidArgument); }
