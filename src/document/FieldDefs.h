#pragma once
// Field definitions of delimited data files (data sets and themes): one
// 40-byte record per column.
//
// Record: the name as a length byte and up to 30 bytes (+0), the type (+31,
// a position in FieldTypeNames), the size (int32, +32), two reserved zero
// bytes (+36) and the number of decimals (int16, +38).
#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

class TByteReader;
class TByteWriter;

inline constexpr std::array<std::string_view, 7> FieldTypeNames = {"Char",     "Decimal", "Date",   "Integer",
                                                                   "SmallInt", "Float",   "Boolean"};

struct TFieldDef {
  static constexpr int64_t RecordSize = 40;
  static constexpr size_t MaxNameLength = 30;

  std::string Name;  // at most MaxNameLength bytes; SetName cuts longer names
  uint8_t Type = 0;
  int32_t Size = 0;
  int16_t Decimals = 0;

  void SetName(std::string_view name);
  void Read(TByteReader& reader);
  void Write(TByteWriter& writer) const;
  bool operator==(const TFieldDef& other) const = default;
};

using TFieldDefs = std::vector<TFieldDef>;

// The list form inside item records: a 32-bit count, then the records.
TFieldDefs ReadFieldDefs(TByteReader& reader);
void WriteFieldDefs(TByteWriter& writer, const TFieldDefs& fieldDefs);
