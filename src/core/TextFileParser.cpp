#include "core/TextFileParser.h"

#include <algorithm>
#include <fstream>

#include "core/Exceptions.h"
#include "core/Format.h"
#include "core/StringUtils.h"

namespace {

constexpr std::string_view Utf8ByteOrderMark = "\xEF\xBB\xBF";

// The first of the candidates that the line holds; 0 when it holds none, so
// the whole line is its one field.
char DetectDelimiter(std::string_view line) {
  for (const char candidate : {'\t', ',', ';', ' '})
    if (line.find(candidate) != std::string_view::npos) return candidate;
  return '\0';
}

[[noreturn]] void FieldOutOfRange(std::string_view field) {
  throw ERangeError(Format("Field \"%s\" is not within the valid range.", {field}));
}

// The rest of `in`; false when reading fails. Read through the stream itself:
// copying its buffer wholesale would take a failure (a folder, a bad disk)
// for the end of the text.
bool ReadText(std::istream& in, std::string& text) {
  char buffer[4096];
  do {
    in.read(buffer, sizeof buffer);
    text.append(buffer, static_cast<size_t>(in.gcount()));
  } while (in);
  return !in.bad();
}

}  // namespace

void TTextFileParser::LoadFromFile(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  if (!in) throw EInOutError("Cannot open file \"" + file.string() + "\".");
  std::string text;
  if (!ReadText(in, text)) throw EInOutError("Cannot read file \"" + file.string() + "\".");
  SetText(text);
}

void TTextFileParser::LoadFromStream(std::istream& in) {
  std::string text;
  if (!ReadText(in, text)) throw EInOutError("Cannot read the text.");
  SetText(text);
}

void TTextFileParser::SetText(std::string_view text) {
  // Editors mark UTF-8 files so; the mark is not part of the first field.
  if (text.starts_with(Utf8ByteOrderMark)) text.remove_prefix(Utf8ByteOrderMark.size());
  FLines = SplitLines(text);
  Reset();
}

void TTextFileParser::Clear() {
  FLines.clear();
  Reset();
}

void TTextFileParser::Reset() {
  FCurrentRecord = -1;
  FFieldValues.clear();
  FFieldNames.clear();
  FNamesFilled = false;
}

int TTextFileParser::RecordCount() const {
  const int count = Count();
  return HasHeader ? std::max(count - 1, 0) : count;
}

void TTextFileParser::GotoRecord(int index) {
  if (index < 0 || RecordCount() == 0) {
    FCurrentRecord = -1;
    FFieldValues.clear();
    return;
  }
  const int record = std::min(index, RecordCount() - 1);
  std::vector<std::string> values = SplitLine(FLines[record + (HasHeader ? 1 : 0)]);
  FCurrentRecord = record;
  FFieldValues = std::move(values);
}

const std::vector<std::string>& TTextFileParser::FieldNames() {
  if (FNamesFilled && FNamesDelimiter == Delimiter && FNamesHeader == HasHeader) return FFieldNames;
  std::vector<std::string> names = FLines.empty() ? std::vector<std::string>() : SplitLine(FLines[0]);
  if (!HasHeader)
    for (size_t i = 0; i < names.size(); ++i) names[i] = "field_" + std::to_string(i);
  FFieldNames = std::move(names);
  FNamesFilled = true;
  FNamesDelimiter = Delimiter;
  FNamesHeader = HasHeader;
  return FFieldNames;
}

std::string TTextFileParser::FieldByName(std::string_view name) {
  const std::vector<std::string>& names = FieldNames();
  const auto it = std::find(names.begin(), names.end(), name);
  if (it == names.end()) FieldOutOfRange(name);
  return FieldByIndex(static_cast<int>(it - names.begin()));
}

std::string TTextFileParser::FieldByIndex(int index) {
  if (index < 0 || (HasHeader && index >= static_cast<int>(FieldNames().size())))
    FieldOutOfRange(std::to_string(index));
  if (index >= static_cast<int>(FFieldValues.size())) return {};
  return CaseOf(FFieldValues[index]);
}

std::string TTextFileParser::CaseOf(const std::string& value) const {
  if (KeepCase) return value;
  return UpperCaseValues ? UpperCase(value) : LowerCase(value);
}

std::vector<std::string> TTextFileParser::SplitLine(std::string_view line) const {
  std::vector<std::string> fields;
  if (line.empty()) return fields;
  const char delimiter = Delimiter != '\0' ? Delimiter : DetectDelimiter(line);
  if (delimiter == '\0') return {std::string(line)};
  size_t start = 0;
  for (size_t sep = line.find(delimiter); sep != std::string_view::npos; sep = line.find(delimiter, start)) {
    fields.emplace_back(line.substr(start, sep - start));
    start = sep + 1;
  }
  fields.emplace_back(line.substr(start));
  return fields;
}
