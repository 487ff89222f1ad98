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
void DrawLinePattern(int Index, uint32_t Color, const QRect& Rect, int Inset, int PenWidth, int Scale, uint32_t State,
                     int FrameWidth);

// Rect shrunk by Inset, filled with pattern Index in Fore on Back (each
// pattern bit Scale x Scale pixels) and outlined OutlineWidth wide in the
// options' pen colour (0: no outline). A selected item also gets a frame of
// FrameWidth along Rect in FrameColor.
void DrawFillPattern(int Index, uint32_t Fore, uint32_t Back, int Inset, int OutlineWidth, int Scale, uint32_t State,
                     int FrameWidth, const QRect& Rect, uint32_t FrameColor);

void DrawLinePattern(TRenderContext& Context, int Index, uint32_t Color, const QRect& Rect, int Inset, int PenWidth,
                     int Scale, uint32_t State, int FrameWidth);
void DrawFillPattern(TRenderContext& Context, int Index, uint32_t Fore, uint32_t Back, int Inset, int OutlineWidth,
                     int Scale, uint32_t State, int FrameWidth, const QRect& Rect, uint32_t FrameColor);
