#pragma once
// The attribute values of an element: groups of typed field entries, as an
// importer takes them from the rows of its source. The element's first group
// is its record in the field-value file (".VFV").
#include <cstdint>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace DigitalMapElements {

// The numbers are stored in column definitions; they never change.
enum TFieldEntryType : uint8_t {
  fetText = 0,
  fetInteger = 1,
  fetSmallint = 2,
  fetDecimal = 3,
  fetFloat = 4,
  fetDate = 5,  // a day count from 1899-12-30, the fraction the time of day
  fetBoolean = 6,
  fetBinary = 7,
};

class TFieldEntry {
public:
  using TValue = std::variant<std::string, int32_t, double, bool, std::vector<uint8_t>>;

  TFieldEntry() = default;
  TFieldEntry(std::string name, TFieldEntryType type, TValue value);
  static TFieldEntry Text(std::string name, std::string value) { return {std::move(name), fetText, std::move(value)}; }
  static TFieldEntry Integer(std::string name, int32_t value) { return {std::move(name), fetInteger, value}; }
  static TFieldEntry Float(std::string name, double value) { return {std::move(name), fetFloat, value}; }
  static TFieldEntry Boolean(std::string name, bool value) { return {std::move(name), fetBoolean, value}; }

  // The entry of the given type from a source's text, trimmed. A text that
  // does not convert gives the type's zero value and false.
  static bool FromText(std::string name, TFieldEntryType type, std::string_view text, TFieldEntry& entry);

  const std::string& Name() const { return FName; }
  TFieldEntryType Type() const { return FType; }
  const TValue& Value() const { return FValue; }

  // The value as the field-value file writes it: texts as they stand,
  // whole numbers in decimal, reals in the general form of FloatToStr,
  // dates "yyyy-mm-dd" with " hh:nn:ss" unless at midnight, Booleans
  // "False"/"True", bytes as two hex digits each, blank-separated.
  std::string AsText() const;

  bool operator==(const TFieldEntry&) const = default;

private:
  std::string FName;
  TFieldEntryType FType = fetText;
  TValue FValue;
};

using TFieldEntries = std::vector<TFieldEntry>;

struct TPropertyFields {
  std::vector<TFieldEntries> Groups;
  bool operator==(const TPropertyFields&) const = default;
};

// The field-value line of a group: each value as AsText, escaped as texts
// on one line are (line breaks become backslash-"n"), in double quotes
// with inner quotes doubled, joined by commas. No entries: an empty line.
std::string FieldValueLine(const TFieldEntries& entries);
// The values of such a line, unquoted and unescaped; an empty line has none.
std::vector<std::string> ParseFieldValueLine(std::string_view line);

}  // namespace DigitalMapElements
