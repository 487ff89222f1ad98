/*
 * Builds a 24-bit bitmap file in memory: the picture is converted to 32-bit RGB, a zero-filled
 * string is sized for both headers plus the padded rows, PutHeaders writes the header fields, and
 * the loop writes the rows bottom row first as blue, green, red bytes. The zero fill supplies the
 * row padding and every header field that is not written.
 */
#include "drawing/WindowsBitmap.h"

#include <cstdint>

#include "core/ByteStream.h"
#include "core/Exceptions.h"

namespace {

constexpr uint32_t FileHeaderSize = 14;
constexpr uint32_t InfoHeaderSize = 40;
// Expects a zero-filled buffer of at least 54 bytes: the reserved words, compression, colour
// counts and the bytes after each row are left as they are.
void PutHeaders(uint8_t* bytes, const QImage& picture, uint32_t pixelBytes) {
  bytes[0] = 'B';
  bytes[1] = 'M';
  PutLE<uint32_t>(bytes + 2, FileHeaderSize + InfoHeaderSize + pixelBytes);
  // Pixel data starts right after the 54 header bytes because no colour table is written.
  PutLE<uint32_t>(bytes + 10, FileHeaderSize + InfoHeaderSize);
  uint8_t* Info = bytes + FileHeaderSize;
  PutLE<uint32_t>(Info, InfoHeaderSize);
  PutLE<int32_t>(Info + 4, picture.width());
  PutLE<int32_t>(Info + 8, picture.height());  // positive: the last row comes first
  PutLE<uint16_t>(Info + 12, 1);               // planes
  PutLE<uint16_t>(Info + 14, 24);              // bits per pixel; compression 0 follows
  PutLE<uint32_t>(Info + 20, pixelBytes);
  PutLE<int32_t>(Info + 24, picture.dotsPerMeterX());
  PutLE<int32_t>(Info + 28, picture.dotsPerMeterY());
}

}  // namespace

std::string WindowsBitmap24(const QImage& picture) {
  if (picture.isNull()) throw EInvalidArgument("A picture without pixels cannot be written as a bitmap");
  const QImage Rgb = picture.convertToFormat(QImage::Format_RGB32);
  const uint32_t Width = static_cast<uint32_t>(Rgb.width());
  // Rows are padded to a multiple of four bytes: width 5 gives 15 bytes, (15 + 3) / 4 * 4 = 16;
  // width 4 gives exactly 12.
  const uint32_t RowBytes = (Width * 3 + 3) / 4 * 4;
  const uint32_t PixelBytes = RowBytes * static_cast<uint32_t>(Rgb.height());
  std::string Bytes(FileHeaderSize + InfoHeaderSize + PixelBytes, '\0');
  auto* Start = reinterpret_cast<uint8_t*>(Bytes.data());
  PutHeaders(Start, Rgb, PixelBytes);
  uint8_t* Row = Start + FileHeaderSize + InfoHeaderSize;
  // Y runs from the last scanline up while Row moves forward, which matches the positive height
  // written in the header.
  for (int Y = Rgb.height() - 1; Y >= 0; --Y, Row += RowBytes) {
    const auto* Pixels = reinterpret_cast<const QRgb*>(Rgb.constScanLine(Y));
    for (uint32_t X = 0; X < Width; ++X) {
      // Only the first 3 * Width bytes of a row are written, so any padding stays zero.
      Row[3 * X] = static_cast<uint8_t>(qBlue(Pixels[X]));
      Row[3 * X + 1] = static_cast<uint8_t>(qGreen(Pixels[X]));
      Row[3 * X + 2] = static_cast<uint8_t>(qRed(Pixels[X]));
    }
  }
  return Bytes;
}
