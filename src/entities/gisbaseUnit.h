#pragma once
// Small value types shared by the graphic entities and their styles.
#include <cstdint>

// What a text or symbol draws behind itself.
enum TBackType : uint8_t { btNone = 0, btOutLine = 1, btFrame = 2 };

// Horizontal alignment as stored in text style records.
enum TAlignment : uint8_t { taLeftJustify = 0, taRightJustify = 1, taCenter = 2 };

// Bits of the font style byte of text and symbol style records.
enum TFontStyleBit : uint8_t { fsBold = 1, fsItalic = 2, fsUnderline = 4, fsStrikeOut = 8 };
