#pragma once
// A dBASE table (".dbf", the attribute table beside a shapefile's main
// file) read into plain rows of text: the header, the field descriptors and
// every record, deleted ones flagged. Values keep the file's bytes (no code
// page conversion), with the padding blanks trimmed.
#include <cstdint>
#include <filesystem>
#include <functional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

struct TDbfField {
  std::string Name;
  char Type = 'C';  // C text, N and F numbers, D date YYYYMMDD, L logical, M memo block
  uint8_t Length = 0;
  uint8_t Decimals = 0;
  uint32_t Offset = 0;  // within a record, after its deletion flag
};

struct TDbfReadOptions {
  // Percent of the records read, 0..100; called when the percentage changes.
  std::function<void(int Percent)> OnProgress;
};

struct TDbfTable {
  uint8_t Version = 0;
  uint8_t LanguageDriver = 0;  // the code page mark of the header, 0 when unset
  std::vector<TDbfField> Fields;
  uint32_t RowCount = 0;
  // RowCount * Fields.size() values, row after row.
  std::vector<std::string> Values;
  std::vector<bool> Deleted;
  std::vector<std::string> Warnings;

  const std::string& Value(size_t Row, size_t Field) const { return Values[Row * Fields.size() + Field]; }
  // The index of the field of that name (ignoring case), -1 if none.
  int FieldIndex(std::string_view Name) const;
};

// Raises EDPSInvalid when the bytes hold no table header with fields.
TDbfTable ReadDbfTable(std::span<const uint8_t> Bytes, std::string_view Source, const TDbfReadOptions& Options = {});
TDbfTable ReadDbfFile(const std::filesystem::path& Path, const TDbfReadOptions& Options = {});
