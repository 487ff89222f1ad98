#include "themes/TuningDataIO.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>

#include "core/Exceptions.h"
#include "core/MathUtils.h"
#include "core/Stream.h"
#include "core/StringUtils.h"
#include "document/zirORIDataBase.h"

namespace {

// The separator that the first line shows: a tab wins over a space.
char SeparatorOf(std::string_view firstLine) {
  if (firstLine.find('\t') != std::string_view::npos) return '\t';
  if (firstLine.find(' ') != std::string_view::npos) return ' ';
  throw EDPSInvalid("invalid tuning data file");
}

// Values beyond the 16-bit range keep their sign at the range's end rather
// than wrapping into an unrelated number.
int16_t ValueField(std::string_view text) {
  const double value = std::trunc(TextToFloatDef(text, 0));
  return static_cast<int16_t>(
      std::clamp(value, double{std::numeric_limits<int16_t>::min()}, double{std::numeric_limits<int16_t>::max()}));
}

// Trimmed in place: no copy per record.
bool ParseLine(std::string_view rawLine, char separator, TTuningRecord& record) {
  const std::string_view line = TrimView(rawLine);
  const size_t first = line.find(separator);
  if (first == std::string_view::npos) return false;
  const size_t second = line.find(separator, first + 1);
  if (second == std::string_view::npos) return false;
  if (!TryTextToFloat(line.substr(0, first), record.X)) return false;
  if (!TryTextToFloat(TrimView(line.substr(first + 1, second - first - 1)), record.Y)) return false;
  record.Value = ValueField(TrimView(line.substr(second + 1)));
  return true;
}

int32_t CountOf(const std::vector<TTuningRecord>& records) { return static_cast<int32_t>(records.size()); }

std::string ReadWholeFile(const std::string& fileName) {
  TFileStream stream(fileName, TFileMode::OpenRead);
  std::string text(static_cast<size_t>(stream.Size()), '\0');
  if (stream.Read(text.data(), stream.Size()) != stream.Size())
    throw EInOutError("Cannot read tuning data file " + fileName);
  return text;
}

int32_t CreateTuningDataIO(int32_t, void** reader) {
  if (!reader) return 0;
  *reader = static_cast<TThemeObjIO*>(new TTuningDataIO());
  return 1;
}

int32_t FreeTuningDataIO(int32_t, void** reader) {
  if (!reader) return 0;
  delete static_cast<TTuningDataIO*>(static_cast<TThemeObjIO*>(*reader));
  *reader = nullptr;
  return 1;
}

}  // namespace

std::vector<TTuningRecord> ParseTuningData(std::string_view text) {
  std::string_view rest = text;
  std::string_view line = TakeLine(rest);
  const char separator = SeparatorOf(line);
  // One record at most per line: reserving them all at once keeps a large
  // file from being copied as the list grows.
  std::vector<TTuningRecord> records;
  records.reserve(static_cast<size_t>(std::count(text.begin(), text.end(), '\n')) + 1);
  TTuningRecord record;
  for (;;) {
    if (ParseLine(line, separator, record)) records.push_back(record);
    if (rest.empty()) return records;
    line = TakeLine(rest);
  }
}

bool TTuningDataIO::Reserved2(int32_t value) {
  FReserved2 = value;
  return true;
}

void TTuningDataIO::GetHeader(uint8_t header[ZEV_THEME_HEADER_SIZE]) {
  if (header) std::memset(header, 0, ZEV_THEME_HEADER_SIZE);
}

// The tight rectangle of the positioned records; the empty rectangle when
// there are none, so that a union of extents ignores it.
void TTuningDataIO::GetBounds(TRect2D* bounds) {
  if (!bounds) return;
  TRect2D box{2147483647.0, -2147483647.0, -2147483647.0, 2147483647.0};
  for (const TTuningRecord& record : FRecords) {
    if (record.X == NoPosition && record.Y == NoPosition) continue;
    box.Left = std::min(box.Left, record.X);
    box.Right = std::max(box.Right, record.X);
    box.Bottom = std::min(box.Bottom, record.Y);
    box.Top = std::max(box.Top, record.Y);
  }
  *bounds = box;
}

void TTuningDataIO::Load(const char* fileName) {
  const std::string name = fileName ? fileName : "";
  if (name == FFileName && !FRecords.empty()) return;
  Close();
  FRecords = ParseTuningData(ReadWholeFile(name));
  FFileName = name;
}

void TTuningDataIO::Close() {
  FRecords.clear();
  FRecords.shrink_to_fit();
  FCurrent = -1;
  FSelected = -1;
  FPlaying = false;
  FPercent = 0;
}

int32_t TTuningDataIO::ShownCount() const {
  const int32_t count = CountOf(FRecords);
  if (!FPlaying || FPercent == PercentDivisor) return count;
  return static_cast<int32_t>(Round(static_cast<double>(FPercent) * count / PercentDivisor));
}

int32_t TTuningDataIO::GetRecordCount() { return ShownCount(); }

// Each step shows at least one record more until all are shown, so that a
// timer that stops when the count stops growing ends on the last record.
void TTuningDataIO::PlaybackStep() {
  if (!FPlaying) {
    FPlaying = true;
    FPercent = 0;
  } else if (FPercent >= PercentDivisor) {
    FPlaying = false;
    return;
  }
  const int32_t before = ShownCount();
  while (FPercent < PercentDivisor && ShownCount() <= before) ++FPercent;
  if (ShownCount() == CountOf(FRecords)) FPercent = PercentDivisor;
}

int32_t TTuningDataIO::DeleteRecords(int32_t first, int32_t last) {
  if (last < first) return 1;
  if (first < 0 || last >= CountOf(FRecords)) return 0;
  FRecords.erase(FRecords.begin() + first, FRecords.begin() + last + 1);
  // Indices keep pointing at the same records; a deleted one is gone.
  const auto follow = [&](int32_t& index) {
    if (index > last)
      index -= last - first + 1;
    else if (index >= first)
      index = -1;
  };
  follow(FCurrent);
  follow(FSelected);
  return 1;
}

int32_t TTuningDataIO::Seek(int32_t index) {
  FCurrent = std::clamp(index, 0, std::max(CountOf(FRecords) - 1, 0));
  if (FRecords.empty()) FCurrent = -1;
  return FCurrent;
}

const TTuningRecord* TTuningDataIO::Current() const {
  if (FCurrent < 0 || FCurrent >= CountOf(FRecords)) return nullptr;
  return &FRecords[static_cast<size_t>(FCurrent)];
}

void TTuningDataIO::GetPosition(TPoint2D* point) {
  if (!point) return;
  const TTuningRecord* record = Current();
  *point = record ? TPoint2D{record->X, record->Y} : TPoint2D{NoPosition, NoPosition};
}

void TTuningDataIO::GetPosition2(TPoint2D* point) {
  if (point) *point = TPoint2D{0, 0};
}

// A record holds one field, the measured value (index 0); field indices from
// a configuration that the record does not hold have no value.
int32_t TTuningDataIO::GetValue(int32_t fieldIndex) {
  const TTuningRecord* record = Current();
  if (!record || fieldIndex != 0) return NoFieldValue;
  return record->Value;
}

void RegisterTuningDataIO() {
  TzirORIDataBase::AddThemeIO(TuningDataIOCode, 0, "Measurement", CreateTuningDataIO, FreeTuningDataIO);
}
