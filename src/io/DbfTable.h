#pragma once
// A dBASE table (".dbf", the attribute table beside a shapefile's main
// file) read into plain rows of text: the header, the field descriptors and
// every record, deleted ones flagged. Field names and values come out as
// UTF-8, from the code page that the ".cpg" file beside the table names or
// else the header's language driver byte (neutral text without either),
// with the padding blanks trimmed.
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
  std::function<void(int percent)> OnProgress;
  // The text of the table's ".cpg" file; it outranks the language driver.
  std::string CodePageText;
};

struct TDbfTable {
  uint8_t Version = 0;
  uint8_t LanguageDriver = 0;  // the code page mark of the header, 0 when unset
  std::string CodePage;        // the code page the texts were read in; empty: neutral
  std::vector<TDbfField> Fields;
  uint32_t RowCount = 0;
  // RowCount * Fields.size() values, row after row.
  std::vector<std::string> Values;
  std::vector<bool> Deleted;
  std::vector<std::string> Warnings;

  const std::string& Value(size_t row, size_t field) const { return Values[row * Fields.size() + field]; }
  // The index of the field of that name (ignoring case), -1 if none.
  int FieldIndex(std::string_view name) const;
};

// Raises EDPSInvalid when the bytes hold no table header with fields.
TDbfTable ReadDbfTable(std::span<const uint8_t> bytes, std::string_view source, const TDbfReadOptions& options = {});
// Takes the ".cpg" beside the file (any case of the extension) when the
// options name no code page.
TDbfTable ReadDbfFile(const std::filesystem::path& path, TDbfReadOptions options = {});
