#pragma once
// The fixed records in which entities, layers and the style objects keep
// their line, region, text and symbol styles. They reach files inside the
// entity stream, so each is read and written field by field at its offsets;
// default member values are the styles a new object starts with.
#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "core/StringUtils.h"
#include "core/WinColor.h"
#include "entities/gisbaseUnit.h"

class TByteReader;
class TByteWriter;

// A 32-byte, zero-padded font name; a full field has no terminator.
using TFontNameField = std::array<uint8_t, 32>;

// The field holding `name`, cut to the field on a UTF-8 character boundary.
constexpr TFontNameField MakeFontNameField(std::string_view name) {
  TFontNameField field{};
  const size_t length = Utf8PrefixLength(name, field.size());
  for (size_t i = 0; i < length; ++i) field[i] = static_cast<uint8_t>(name[i]);
  return field;
}
// The name held by a field: its bytes up to the first zero.
std::string FontNameText(const TFontNameField& field);

// Sets or clears one TFontStyleBit of a font style byte.
constexpr void SetFontStyleBit(uint8_t& style, TFontStyleBit bit, bool on) {
  style = on ? static_cast<uint8_t>(style | bit) : static_cast<uint8_t>(style & ~bit);
}

// 8 bytes.
struct TLineStyleRec {
  static constexpr int Size = 8;
  int16_t PenSize = 1;  // pixels on screen, millimetres when printing
  int16_t Pattern = 1;  // line pattern number of the drawing primitives
  uint32_t Color = clBlack;

  static TLineStyleRec Read(TByteReader& reader);
  void Write(TByteWriter& writer) const;
  bool operator==(const TLineStyleRec&) const = default;
};

// 20 bytes. Its first 8 bytes have the layout of a line style record, so an
// entity's region style serves as its line style too.
struct TRegionStyleRec {
  static constexpr int Size = 20;
  int16_t LineSize = 1;
  int16_t LineStyle = 1;
  uint32_t LineColor = clBlack;
  int16_t BrushStyle = 0;  // fill pattern number; 0 solid
  int16_t ExtOption = 0;   // carried along, not interpreted
  uint32_t BrushColor = clBlack;
  uint32_t BackColor = clWhite;  // gaps of patterned fills

  static TRegionStyleRec Read(TByteReader& reader);
  void Write(TByteWriter& writer) const;
  // The outline as a line style record.
  TLineStyleRec Outline() const { return {LineSize, LineStyle, LineColor}; }
  bool operator==(const TRegionStyleRec&) const = default;
};

// 46 bytes.
struct TTextStyleRec {
  static constexpr int Size = 46;
  TFontNameField FontName = MakeFontNameField("Tahoma");
  int16_t FontSize = 8;   // points
  uint8_t FontStyle = 0;  // TFontStyleBit set
  uint8_t Shadow = 0;
  uint32_t FontColor = clBlack;
  uint32_t BackColor = clWhite;  // outline or frame colour
  TBackType Background = btNone;
  TAlignment Alignment = taLeftJustify;

  static TTextStyleRec Read(TByteReader& reader);
  void Write(TByteWriter& writer) const;
  bool operator==(const TTextStyleRec&) const = default;
};

// 56 bytes.
struct TSymbolStyleRec {
  static constexpr int Size = 56;
  int16_t SymbolKind = 0;  // carried along, not interpreted
  TFontNameField FontName = MakeFontNameField("Symbol");
  int16_t FontSize = 9;
  uint8_t FontStyle = 0;
  uint8_t Shadow = 0;
  uint32_t FontColor = clBlack;
  uint32_t BackColor = clNone;
  TBackType Background = btNone;
  std::array<uint8_t, 5> Reserved{};  // kept byte for byte
  uint32_t SymbolChar = 'a';          // character drawn as the symbol

  static TSymbolStyleRec Read(TByteReader& reader);
  void Write(TByteWriter& writer) const;
  bool operator==(const TSymbolStyleRec&) const = default;
};
