#pragma once
// How the legend looks and how it is drawn onto any painter: the legend
// control's paint and the map control's pictures draw it through the same
// code, so a report shows the legend as the window does.
#include <QFont>
#include <QRect>

#include <cstdint>
#include <string>

#include "core/WinColor.h"

class QPainter;
class TLegendsManager;

// The legend's options as a host or the options dialog gives them. A QFont
// has no colour, so the font's colour travels beside it.
struct TdgtLegendOption {
  std::string Caption;
  uint32_t FrameColor = 0;
  QFont Font;
  uint32_t FontColor = 0;
  uint32_t Color = 0;
  bool ParentBackground = false;
};

struct TLegendLook {
  static constexpr int MinRowHeight = 16;

  std::string Caption = "Legend";
  uint32_t FrameColor = clRed;
  int TitleHeight = MinRowHeight;
  int RowHeight = MinRowHeight;
  // Kept for the options; the painting uses one column.
  int ColCount = 1;
  int ColWidth = 60;
  uint32_t Color = clWhite;
  // Leaves what lies under the legend as its background instead of Color.
  bool ParentBackground = true;
  QFont Font;
  uint32_t FontColor = clBlack;

  // Takes the option over; title and rows grow with the font, never below 16.
  void ApplyOptions(const TdgtLegendOption& option);
};

// Draws the legend into Bounds. Nothing while the manager is changing. An
// event picture that cannot be loaded raises; what came before it stays
// drawn.
void PaintLegend(QPainter& painter, const QRect& bounds, const TLegendLook& look, const TLegendsManager& manager);
