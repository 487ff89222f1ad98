#pragma once
// The two packed records of theme fields: the 128-byte description and the
// 40-byte profile, read and written byte by byte at their offsets.
#include <array>
#include <cstdint>
#include <string>
#include <string_view>

class TByteReader;
class TByteWriter;

// From of a range that has no lower bound.
inline constexpr int32_t NoLowerBound = -2147483647;

struct TThemeFieldDesc {
  static constexpr int Size = 128;
  std::array<char, 64> FieldName{};
  std::array<char, 8> FieldFmt{};
  std::array<char, 8> FieldUnit{};
  uint32_t FieldCode = 0;
  uint16_t FieldIndex = 0;
  uint16_t FieldKind = 0;
  uint16_t FieldSize = 0;
  uint16_t FieldOffset = 0;
  int32_t FieldScale = 0;
  int64_t FieldMin = 0;
  int64_t FieldMax = 0;
  uint32_t FieldType = 0;
  uint16_t FieldProperty = 0;
  uint16_t FieldExtProp = 0;
  uint32_t FieldColor = 0;
  uint32_t FieldMaxColor = 0;

  bool operator==(const TThemeFieldDesc&) const = default;

  void Read(TByteReader& reader);
  void Write(TByteWriter& writer) const;

  // A format from a file is used only when it takes exactly one
  // floating-point number; otherwise the field gets the default.
  void CheckFormatFromFile();

  int DescriptionCode() const { return (FieldType >> 8) & 0xFF; }
  bool IsSingleValues() const { return ((FieldType >> 16) & 0xFF) != 0; }
  bool IsGradient() const { return (FieldProperty & 1) != 0; }
  int32_t Scale() const { return FieldScale == 0 ? 1 : FieldScale; }
};

struct TThemeFieldProfile {
  static constexpr int Size = 40;
  static constexpr size_t LabelLength = 23;
  int32_t From = 0;
  int32_t Value = 0;
  int16_t DrawMode = 0;
  int16_t DrawSize = 0;
  // A length byte, then up to 23 characters.
  std::array<uint8_t, 24> Label{};
  uint32_t Color = 0;

  bool operator==(const TThemeFieldProfile&) const = default;

  void Read(TByteReader& reader);
  void Write(TByteWriter& writer) const;

  std::string LabelText() const;
  void SetLabel(std::string_view text);
};

// The text of a zero-padded character field (without a terminator when full).
template <size_t N>
std::string FixedText(const std::array<char, N>& field) {
  size_t n = 0;
  while (n < N && field[n] != 0) ++n;
  return std::string(field.data(), n);
}

// Stores `text` up to its first zero, zero-padded, cut to N bytes without
// splitting a character.
template <size_t N>
void SetFixedText(std::array<char, N>& field, std::string_view text);

// A 64-bit bound as a profile bound.
int32_t ClampToInt32(int64_t value);
// FieldCode as the INI section and XML tag name it: 8 lower-case hex digits.
std::string FieldCodeText(uint32_t code);

// True when `fmt` holds exactly one placeholder, and that one takes a
// floating-point number ("%%" is text); what a field format from a file must be.
bool IsSingleFloatFormat(std::string_view fmt);
inline constexpr const char* DefaultFieldFormat = "%.0f";
