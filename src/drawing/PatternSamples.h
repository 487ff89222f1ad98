#pragma once
// Pattern samples for the style dialogs' lists and legends, drawn on the
// painter of a render context's options (without one, the current context).
#include <QRect>

#include <cstdint>

class TRenderContext;

// Item state bit: the list item is selected.
inline constexpr uint32_t SampleSelected = 1;

// A horizontal line of pattern Index and Color across the middle of Rect,
// Inset pixels in from its left and right edges, PenWidth wide, its dashes
// stretched by Scale. A selected item also gets a frame of FrameWidth along
// Rect in the options' pen colour.
void DrawLinePattern(int index, uint32_t color, const QRect& rect, int inset, int penWidth, int scale, uint32_t state,
                     int frameWidth);

// Rect shrunk by Inset, filled with pattern Index in Fore on Back (each
// pattern bit Scale x Scale pixels) and outlined OutlineWidth wide in the
// options' pen colour (0: no outline). A selected item also gets a frame of
// FrameWidth along Rect in FrameColor.
void DrawFillPattern(int index, uint32_t fore, uint32_t back, int inset, int outlineWidth, int scale, uint32_t state,
                     int frameWidth, const QRect& rect, uint32_t frameColor);

void DrawLinePattern(TRenderContext& context, int index, uint32_t color, const QRect& rect, int inset, int penWidth,
                     int scale, uint32_t state, int frameWidth);
void DrawFillPattern(TRenderContext& context, int index, uint32_t fore, uint32_t back, int inset, int outlineWidth,
                     int scale, uint32_t state, int frameWidth, const QRect& rect, uint32_t frameColor);
