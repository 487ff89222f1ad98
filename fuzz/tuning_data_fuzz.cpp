// Tuning data files read by the library's own theme reader "Measurement".
// Reading refuses a text exactly when its first line holds neither a tab nor
// a space, and then only with "invalid tuning data file". Otherwise:
// - no more records than lines;
// - the records written back as lines with the same separator read back as
//   the same records;
// - the reader over the file answers the same records through its slots,
//   no value for any field but the first, bounds around every positioned
//   record, and a playback that grows by at least one record a step, ends on
//   all of them and then stops.
//
// Input: the text of the file.
#include <charconv>
#include <string>
#include <string_view>

#include "ThemeFieldsFuzzSupport.h"
#include "core/AppLog.h"
#include "core/StringUtils.h"
#include "themes/TuningDataIO.h"

namespace {

bool SameRecord(const TTuningRecord& a, const TTuningRecord& b) {
  return a.X == b.X && a.Y == b.Y && a.Value == b.Value;
}

std::string FirstLine(std::string_view text) { return std::string(text.substr(0, text.find_first_of("\r\n"))); }

std::string Shortest(double value) {
  char buffer[64];
  const auto end = std::to_chars(buffer, buffer + sizeof buffer, value).ptr;
  return std::string(buffer, end);
}

std::string WrittenBack(const std::vector<TTuningRecord>& records, char separator) {
  std::string text = std::string("X") + separator + "Y" + separator + "Value\n";
  for (const TTuningRecord& r : records)
    text += Shortest(r.X) + separator + Shortest(r.Y) + separator + std::to_string(r.Value) + "\r\n";
  return text;
}

void CheckReader(const std::filesystem::path& file, const std::vector<TTuningRecord>& records) {
  TTuningDataIO reader;
  FUZZ_CHECK(Succeeds([&] { reader.Open(file.c_str()); }));
  const int32_t count = static_cast<int32_t>(records.size());
  FUZZ_CHECK(reader.GetRecordCount() == count && reader.IsLoaded() == (count > 0));
  TRect2D bounds{};
  reader.GetBounds(&bounds);
  for (int32_t i = 0; i < count; ++i) {
    FUZZ_CHECK(reader.Seek(i) == i);
    TPoint2D point{};
    reader.GetPosition(&point);
    const TTuningRecord& r = records[static_cast<size_t>(i)];
    FUZZ_CHECK(point.X == r.X && point.Y == r.Y && reader.GetValue(0) == r.Value);
    FUZZ_CHECK(reader.GetValue(1) == NoFieldValue && reader.GetValue(-1) == NoFieldValue);
    if (r.X != NoPosition || r.Y != NoPosition)
      FUZZ_CHECK(bounds.Left <= r.X && r.X <= bounds.Right && bounds.Bottom <= r.Y && r.Y <= bounds.Top);
  }
  int32_t shown = -1;
  for (int step = 0; step <= 101; ++step) {
    reader.PlaybackStep();
    const int32_t now = reader.GetRecordCount();
    if (now == shown) break;
    FUZZ_CHECK(now > shown && now <= count);
    shown = now;
  }
  FUZZ_CHECK(shown == count && !reader.Playing());
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  AppLog().Enabled = false;
  const std::string text(reinterpret_cast<const char*>(data), size);
  const std::string first = FirstLine(text);
  const bool readable = first.find_first_of("\t ") != std::string::npos;

  std::vector<TTuningRecord> records;
  std::string refusal;
  try {
    records = ParseTuningData(text);
  } catch (const EDPSInvalid& e) {
    refusal = e.what();
  }
  FUZZ_CHECK(readable == refusal.empty());
  if (!readable) {
    FUZZ_CHECK(refusal == "invalid tuning data file");
    return 0;
  }
  FUZZ_CHECK(records.size() <= SplitLines(text).size());

  const char separator = first.find('\t') != std::string::npos ? '\t' : ' ';
  const std::vector<TTuningRecord> again = ParseTuningData(WrittenBack(records, separator));
  FUZZ_CHECK(again.size() == records.size());
  for (size_t i = 0; i < records.size(); ++i) FUZZ_CHECK(SameRecord(again[i], records[i]));

  const std::filesystem::path file = FuzzFile(".txt");
  WriteFuzzFile(file, text);
  CheckReader(file, records);
  std::filesystem::remove(file);
  return 0;
}
