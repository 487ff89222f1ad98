#pragma once
// The line and fill patterns of the drawing primitives. Pattern numbers are
// stored in style records and map files, so both sets only ever grow at their
// end; docs/patterns.md lists them.
#include <QBrush>
#include <QColor>
#include <QPen>

#include <array>
#include <cstdint>

enum class TLineKind { None, Solid, Dashed };

// Dash lengths alternate on and off, in pixels at pen width 1; wider pens
// stretch them by their width.
struct TLinePattern {
  const char* Name;
  TLineKind Kind;
  int DashCount;
  std::array<double, 6> Dashes;
};

enum class TFillKind { Solid, Clear, Bits };

// An 8 x 8 cell repeated from the painter's origin: bit x (0 is the left
// column) of row y set means the fill colour at (x mod 8, y mod 8).
struct TFillPattern {
  const char* Name;
  TFillKind Kind;
  std::array<uint8_t, 8> Rows;
};

inline constexpr int SolidLinePattern = 1;
inline constexpr int SolidFillPattern = 0;
inline constexpr int ClearFillPattern = 1;

int dgtPenPatternsCount();
int dgtBrushPatternsCount();

// Unknown numbers fall back to a solid line and to a clear fill, so that data
// written with a pattern this set lacks stays visible without hiding what
// lies below it.
const TLinePattern& LinePatternAt(int index);
const TFillPattern& FillPatternAt(int index);

// Solid pens up to this width have square caps and mitred joins; their
// polylines may be drawn segment by segment, which Qt rasterises many times
// faster than a joined wide path, with the same look at these widths.
inline constexpr int SquarePenMaxWidth = 4;

// Width 1 lines cover both end pixels. Wider solid pens beyond
// SquarePenMaxWidth have round caps and joins; wider dashed pens flat caps
// (round ones would close the gaps) and round joins.
QPen PatternPen(int index, const QColor& color, int width);

// With Opaque the pattern's gaps take Back, otherwise they stay transparent.
// Scale (at least 1) magnifies each pattern bit to Scale x Scale pixels.
QBrush PatternBrush(int index, const QColor& fore, const QColor& back, bool opaque, int scale = 1);
