/*
 * Reads and writes the description and profile records field by field in one fixed order, converts
 * fixed and length-prefixed text fields to strings and back, and checks field formats. The
 * description's fields add up to its 128 bytes and the profile's to its 40, so the write order
 * must stay the same as the read order. Cuts of text go through Utf8PrefixLength so that no
 * character is split.
 */
#include "themes/ThemeFieldRecords.h"

#include <algorithm>
#include <cctype>
#include <cstring>

#include "core/ByteStream.h"
#include "core/Format.h"
#include "core/StringUtils.h"

template <size_t N>
void SetFixedText(std::array<char, N>& field, std::string_view text) {
  // The zero fill makes everything after the text padding, and FixedText stops at the first zero.
  field.fill(0);
  // What follows a zero is never read back, so it is not kept either.
  text = text.substr(0, text.find('\0'));
  // Up to N bytes, with no terminator when the field is full.
  const size_t n = Utf8PrefixLength(text, N);
  std::copy_n(text.data(), n, field.data());
}
// Only the 64- and 8-byte fields are instantiated, for the name, format and unit.
template void SetFixedText(std::array<char, 64>&, std::string_view);
template void SetFixedText(std::array<char, 8>&, std::string_view);

namespace {

template <size_t N>
void ReadChars(TByteReader& reader, std::array<char, N>& field) {
  std::array<uint8_t, N> bytes{};
  reader.ReadInto(bytes, "theme field text");
  std::copy(bytes.begin(), bytes.end(), field.begin());
}

template <size_t N>
void WriteChars(TByteWriter& writer, const std::array<char, N>& field) {
  std::array<uint8_t, N> bytes{};
  std::copy(field.begin(), field.end(), bytes.begin());
  writer.WriteBytes(bytes);
}

}  // namespace

void TThemeFieldDesc::Read(TByteReader& reader) {
  // One whole record is checked before any field is read.
  reader.CheckCount(1, Size, "theme field description");
  ReadChars(reader, FieldName);
  ReadChars(reader, FieldFmt);
  ReadChars(reader, FieldUnit);
  FieldCode = reader.ReadUInt32();
  FieldIndex = reader.ReadUInt16();
  FieldKind = reader.ReadUInt16();
  FieldSize = reader.ReadUInt16();
  FieldOffset = reader.ReadUInt16();
  FieldScale = reader.ReadInt32();
  FieldMin = reader.ReadInt64();
  FieldMax = reader.ReadInt64();
  FieldType = reader.ReadUInt32();
  FieldProperty = reader.ReadUInt16();
  FieldExtProp = reader.ReadUInt16();
  FieldColor = reader.ReadUInt32();
  FieldMaxColor = reader.ReadUInt32();
}

void TThemeFieldDesc::Write(TByteWriter& writer) const {
  WriteChars(writer, FieldName);
  WriteChars(writer, FieldFmt);
  WriteChars(writer, FieldUnit);
  writer.WriteUInt32(FieldCode);
  writer.WriteUInt16(FieldIndex);
  writer.WriteUInt16(FieldKind);
  writer.WriteUInt16(FieldSize);
  writer.WriteUInt16(FieldOffset);
  writer.WriteInt32(FieldScale);
  writer.WriteInt64(FieldMin);
  writer.WriteInt64(FieldMax);
  writer.WriteUInt32(FieldType);
  writer.WriteUInt16(FieldProperty);
  writer.WriteUInt16(FieldExtProp);
  writer.WriteUInt32(FieldColor);
  writer.WriteUInt32(FieldMaxColor);
}

void TThemeFieldProfile::Read(TByteReader& reader) {
  reader.CheckCount(1, Size, "theme field profile");
  From = reader.ReadInt32();
  Value = reader.ReadInt32();
  DrawMode = reader.ReadInt16();
  DrawSize = reader.ReadInt16();
  reader.ReadInto(Label, "profile label");
  Color = reader.ReadUInt32();
}

void TThemeFieldProfile::Write(TByteWriter& writer) const {
  writer.WriteInt32(From);
  writer.WriteInt32(Value);
  writer.WriteInt16(DrawMode);
  writer.WriteInt16(DrawSize);
  writer.WriteBytes(Label);
  writer.WriteUInt32(Color);
}

std::string TThemeFieldProfile::LabelText() const {
  // A length byte above 23 is capped, so the text never reaches past the label: a length of 200
  // reads 23 characters.
  const size_t n = std::min<size_t>(Label[0], LabelLength);
  return std::string(reinterpret_cast<const char*>(Label.data() + 1), n);
}

void TThemeFieldProfile::SetLabel(std::string_view text) {
  Label.fill(0);
  const size_t n = Utf8PrefixLength(text, LabelLength);
  // The length byte counts bytes actually copied, after the cut to 23.
  Label[0] = static_cast<uint8_t>(n);
  std::memcpy(Label.data() + 1, text.data(), n);
}

void TThemeFieldDesc::CheckFormatFromFile() {
  if (!IsSingleFloatFormat(FixedText(FieldFmt))) SetFixedText(FieldFmt, DefaultFieldFormat);
}

// Bounds beyond 32 bits saturate: 5000000000 becomes 2147483647.
int32_t ClampToInt32(int64_t value) { return static_cast<int32_t>(std::clamp<int64_t>(value, INT32_MIN, INT32_MAX)); }

// Code 0xABCD gives "0000abcd".
std::string FieldCodeText(uint32_t code) { return LowerCase(Format("%.8x", {code})); }

bool IsSingleFloatFormat(std::string_view fmt) {
  int floats = 0;
  for (size_t i = 0; i < fmt.size(); ++i) {
    if (fmt[i] != '%') continue;
    // "%%" is skipped as text: "100%% %.1f" holds one float placeholder.
    if (++i < fmt.size() && fmt[i] == '%') continue;
    // Flags, width and precision; an index or "*" would reach past the one
    // argument a field format is given.
    if (i < fmt.size() && fmt[i] == '-') ++i;
    while (i < fmt.size() && std::isdigit(static_cast<unsigned char>(fmt[i]))) ++i;
    if (i < fmt.size() && fmt[i] == '.') {
      ++i;
      while (i < fmt.size() && std::isdigit(static_cast<unsigned char>(fmt[i]))) ++i;
    }
    // A '%' that ends the format is rejected.
    if (i >= fmt.size()) return false;
    const char type = static_cast<char>(std::tolower(static_cast<unsigned char>(fmt[i])));
    if (type != 'e' && type != 'f' && type != 'g' && type != 'n') return false;
    ++floats;
  }
  // Both "%f %f" and a text with no placeholder fail; "%.2f m" passes.
  return floats == 1;
}
