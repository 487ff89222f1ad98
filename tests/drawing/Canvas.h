#pragma once
// A small white image with a painter that the drawing options point to, and
// its pixels as text: one character per pixel, one line per row.
#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>

#include <string>

#include "drawing/DrawingPrimitives.h"

// Windows colour values of the palette that Art() knows.
inline constexpr uint32_t WinRed = 0x0000FF, WinGreen = 0x00FF00, WinBlue = 0xFF0000, WinBlack = 0;

class Canvas : public ::testing::Test {
protected:
  explicit Canvas(int width = 24, int height = 12) : Image(width, height, QImage::Format_RGB32) {}

  void SetUp() override {
    Image.fill(Qt::white);
    Painter.begin(&Image);
    Options = TdgtDCOptions{};
    Options.Painter = &Painter;
    Apply();
  }

  void TearDown() override {
    SetdgtDCOptions(TdgtDCOptions{});  // no dangling painter for the next test
    if (Painter.isActive()) Painter.end();
  }

  // A fresh white image and default options, for tables of cases.
  void Restart() {
    TearDown();
    SetUp();
  }

  void Apply() { SetdgtDCOptions(Options); }

  // Ends painting; '.' white, '#' black, 'R' red, 'G' green, 'B' blue, '?' anything else.
  std::string Art() {
    if (Painter.isActive()) Painter.end();
    std::string art;
    for (int y = 0; y < Image.height(); ++y) {
      for (int x = 0; x < Image.width(); ++x) art += Code(Image.pixel(x, y));
      art += '\n';
    }
    return art;
  }

  // The characters of row y, ended as Art() ends it.
  std::string Row(int y) { return Art().substr(size_t(y) * size_t(Image.width() + 1), size_t(Image.width())); }

  static char Code(QRgb rgb) {
    switch (rgb & 0xFFFFFF) {
      case 0xFFFFFF:
        return '.';
      case 0x000000:
        return '#';
      case 0xFF0000:
        return 'R';
      case 0x00FF00:
        return 'G';
      case 0x0000FF:
        return 'B';
      default:
        return '?';
    }
  }

  QImage Image;
  QPainter Painter;
  TdgtDCOptions Options;
};
