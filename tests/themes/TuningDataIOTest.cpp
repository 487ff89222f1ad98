#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <string>
#include <vector>

#include "core/Exceptions.h"
#include "document/zirORIDataBase.h"
#include "support/RaisedMessage.h"
#include "support/TempDir.h"
#include "themes/TuningDataIO.h"

namespace {

struct TExpected {
  double X, Y;
  int32_t Value;
};

// Every record through the reader's own slots, in file order.
std::vector<TExpected> Walk(TTuningDataIO& reader) {
  std::vector<TExpected> records;
  for (int32_t i = 0; i < reader.GetRecordCount(); ++i) {
    EXPECT_EQ(reader.Seek(i), i);
    TPoint2D point{};
    reader.GetPosition(&point);
    records.push_back({point.X, point.Y, reader.GetValue(0)});
  }
  return records;
}

bool operator==(const TExpected& a, const TExpected& b) { return a.X == b.X && a.Y == b.Y && a.Value == b.Value; }

void PrintTo(const TExpected& r, std::ostream* os) { *os << "(" << r.X << ", " << r.Y << ": " << r.Value << ")"; }

// n records on a line, value = index.
std::string Route(int n) {
  std::string text;
  for (int i = 0; i < n; ++i) text += std::to_string(i) + "\t0\t" + std::to_string(i) + "\n";
  return text;
}

TEST(TuningDataIO, ReadsTheLinesThatHoldAPositionAndAValue) {
  TTempDir dir;
  // Header and record lines, CRLF and LF mixed; lines with two fields or a
  // position that is no number are skipped; a value that is no number is 0;
  // values are cut toward zero and kept within 16 bits.
  const auto file = dir.WriteFile("drive.txt",
                                  "X\tY\tRxLev\r\n"
                                  "100.5\t200.25\t-12.7\r\n"
                                  "  101\t 201 \t 7.9  \n"
                                  "102\t202\n"
                                  "abc\t203\t1\n"
                                  "104\t204\tn/a\n"
                                  "-9999\t-9999\t-85\n"
                                  "105\t205\t40000\n"
                                  "106\t-206e1\t-1e9\n");
  TTuningDataIO reader;
  reader.Open(file.c_str());
  EXPECT_TRUE(reader.IsLoaded());
  EXPECT_STREQ(reader.GetFileName(), file.c_str());
  EXPECT_EQ(Walk(reader), (std::vector<TExpected>{{100.5, 200.25, -12},
                                                  {101, 201, 7},
                                                  {104, 204, 0},
                                                  {-9999, -9999, -85},
                                                  {105, 205, 32767},
                                                  {106, -2060, -32768}}));
  // The extent leaves out the record without position.
  TRect2D bounds{};
  reader.GetBounds(&bounds);
  EXPECT_EQ(bounds.Left, 100.5);
  EXPECT_EQ(bounds.Right, 106);
  EXPECT_EQ(bounds.Bottom, -2060);
  EXPECT_EQ(bounds.Top, 205);
}

TEST(TuningDataIO, FirstLineChoosesTheSeparator) {
  // Space separated, as a typical tuning line is written.
  EXPECT_EQ(ParseTuningData("100.5 200.25 -12.7").size(), 1u);
  EXPECT_EQ(ParseTuningData("100.5 200.25 -12.7")[0].Value, -12);
  // A tab on the first line makes tab the separator, so space-separated
  // lines after it are skipped.
  EXPECT_EQ(ParseTuningData("X\tY Z\n1 2 3\n4\t5\t6\n").size(), 1u);
  // Runs of the separator leave an empty Y: the line is skipped.
  EXPECT_TRUE(ParseTuningData("1  2 3\n").empty());
  for (const char* text : {"1,2,3\n4 5 6\n", "", "\n1 2 3\n", "single"})
    EXPECT_EQ(RaisedMessage<EDPSInvalid>([&] { ParseTuningData(text); }), "invalid tuning data file") << text;
}

TEST(TuningDataIO, EmptyRectangleWithoutPositionedRecords) {
  TTuningDataIO reader;
  TRect2D bounds{};
  reader.GetBounds(&bounds);
  EXPECT_EQ(bounds.Left, 2147483647.0);
  EXPECT_EQ(bounds.Top, -2147483647.0);
  EXPECT_EQ(bounds.Right, -2147483647.0);
  EXPECT_EQ(bounds.Bottom, 2147483647.0);
  uint8_t header[ZEV_THEME_HEADER_SIZE];
  std::fill(std::begin(header), std::end(header), uint8_t{0xAB});
  reader.GetHeader(header);
  EXPECT_TRUE(std::all_of(std::begin(header), std::end(header), [](uint8_t b) { return b == 0; }));
}

TEST(TuningDataIO, LoadKeepsTheSameFileAndReplacesAnother) {
  TTempDir dir;
  const auto first = dir.WriteFile("a.txt", Route(3));
  const auto second = dir.WriteFile("b.txt", Route(5));
  TTuningDataIO reader;
  reader.Load(first.c_str());
  reader.SelectRecord(2);
  dir.WriteFile("a.txt", Route(4));
  reader.Load(first.c_str());  // loaded already: nothing happens
  EXPECT_EQ(reader.GetRecordCount(), 3);
  EXPECT_EQ(reader.GetSelectedIndex(), 2);
  reader.Load(second.c_str());
  EXPECT_EQ(reader.GetRecordCount(), 5);
  EXPECT_EQ(reader.GetSelectedIndex(), -1);
  reader.Close();
  EXPECT_FALSE(reader.IsLoaded());
  reader.Load(first.c_str());  // closed: read again
  EXPECT_EQ(reader.GetRecordCount(), 4);
  EXPECT_THROW(reader.Load((dir.Path() / "missing.txt").c_str()), EDPSFileNotExists);
  EXPECT_FALSE(reader.IsLoaded());
}

TEST(TuningDataIO, AllRecordsShowUntilPlaybackStarts) {
  TTuningDataIO reader;
  TTempDir dir;
  reader.Load(dir.WriteFile("route.txt", Route(200)).c_str());
  EXPECT_FALSE(reader.Playing());
  EXPECT_EQ(reader.GetRecordCount(), 200);

  reader.PlaybackStep();
  EXPECT_TRUE(reader.Playing());
  EXPECT_EQ(reader.GetRecordCount(), 2);  // 1 %
  for (int i = 1; i < 50; ++i) reader.PlaybackStep();
  EXPECT_EQ(reader.GetRecordCount(), 100);  // 50 %

  // A timer that stops when the count stops growing ends on the last record.
  int32_t previous = -1, steps = 50;
  for (;;) {
    reader.PlaybackStep();
    ++steps;
    const int32_t count = reader.GetRecordCount();
    if (count == previous) break;
    ASSERT_GT(count, previous);
    previous = count;
  }
  EXPECT_EQ(previous, 200);
  EXPECT_EQ(steps, 101);
  EXPECT_FALSE(reader.Playing());

  // It starts again from the first record.
  reader.PlaybackStep();
  EXPECT_EQ(reader.GetRecordCount(), 2);
}

TEST(TuningDataIO, EveryPlaybackStepShowsAtLeastOneMoreRecord) {
  // With fewer records than percent steps, whole percents would show the
  // same count for several ticks and a playback timer would stop early.
  for (int n : {0, 1, 3, 7, 150}) {
    TTuningDataIO reader;
    TTempDir dir;
    reader.Load(dir.WriteFile("route.txt", n ? Route(n) : std::string("X Y V\n")).c_str());
    std::vector<int32_t> counts;
    for (int i = 0; i < 2 * n + 2 && (counts.empty() || reader.Playing()); ++i) {
      reader.PlaybackStep();
      counts.push_back(reader.GetRecordCount());
    }
    EXPECT_FALSE(reader.Playing()) << n;
    ASSERT_GE(counts.size(), 2u);
    EXPECT_EQ(counts.back(), n);
    EXPECT_EQ(counts[counts.size() - 2], n);  // the last step only ends it
    for (size_t i = 1; i + 1 < counts.size(); ++i) EXPECT_GT(counts[i], counts[i - 1]) << n << " step " << i;
  }
}

TEST(TuningDataIO, SeekClampsAndValuesOutsideTheRecordHaveNone) {
  TTuningDataIO reader;
  EXPECT_EQ(reader.GetValue(0), NoFieldValue);  // no current record
  TPoint2D point{1, 1};
  reader.GetPosition(&point);
  EXPECT_EQ(point.X, NoPosition);
  EXPECT_EQ(reader.Seek(3), -1);

  TTempDir dir;
  reader.Load(dir.WriteFile("route.txt", Route(4)).c_str());
  EXPECT_EQ(reader.Seek(-5), 0);
  EXPECT_EQ(reader.Seek(4 + 3), 3);
  EXPECT_EQ(reader.GetValue(0), 3);
  for (int32_t field : {1, 2, -1, 255, INT32_MIN, INT32_MAX}) EXPECT_EQ(reader.GetValue(field), NoFieldValue) << field;
  EXPECT_FALSE(reader.IsCurrentSelected());
  reader.SetSelectedIndex(3);
  EXPECT_TRUE(reader.IsCurrentSelected());
}

TEST(TuningDataIO, DeleteRecords) {
  TTuningDataIO reader;
  TTempDir dir;
  reader.Load(dir.WriteFile("route.txt", Route(6)).c_str());
  reader.SelectRecord(5);
  reader.Seek(2);
  EXPECT_EQ(reader.DeleteRecords(3, 2), 1);  // last < first: nothing
  EXPECT_EQ(reader.DeleteRecords(4, 6), 0);  // beyond the end
  EXPECT_EQ(reader.DeleteRecords(-1, 0), 0);
  EXPECT_EQ(reader.GetRecordCount(), 6);
  EXPECT_EQ(reader.DeleteRecords(1, 2), 1);
  std::vector<int32_t> values;
  for (const TExpected& r : Walk(reader)) values.push_back(r.Value);
  EXPECT_EQ(values, (std::vector<int32_t>{0, 3, 4, 5}));
  EXPECT_EQ(reader.GetSelectedIndex(), 3);  // the same record as before
  EXPECT_EQ(reader.Seek(3), 3);
  EXPECT_EQ(reader.DeleteRecords(3, 3), 1);
  EXPECT_EQ(reader.GetSelectedIndex(), -1);
  EXPECT_EQ(reader.GetValue(0), NoFieldValue);  // the current record went
}

TEST(TuningDataIO, RegisteredUnderItsCodeOnlyOnce) {
  if (TzirORIDataBase::ThemeIODataType(TuningDataIOCode) == -1) RegisterTuningDataIO();
  EXPECT_EQ(TzirORIDataBase::ThemeIONameByCode(TuningDataIOCode), "Measurement");
  EXPECT_EQ(TzirORIDataBase::ThemeIODataType(TuningDataIOCode), 0);
  EXPECT_EQ(RaisedMessage<EDPSException>([] { RegisterTuningDataIO(); }), "ThemeIO Type code 6000000 already exist!");
}

}  // namespace
