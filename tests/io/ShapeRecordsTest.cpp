/*
 * Tests ReadShapeRecords and its helpers on shapefile main files built in memory byte by byte.
 * TContentBytes writes one record's content little-endian. TShpBytes lays down the 100-byte header
 * and appends records with big-endian numbers and word lengths, and its Read writes the file
 * length just before parsing. Each test checks the records, parts, Z and M arrays, counts and
 * skipped bytes. It also checks the warnings the reader gives in place of failing.
 */
#include "io/ShapeRecords.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "core/ByteStream.h"
#include "core/Exceptions.h"
#include "support/TempDir.h"

namespace {

// Little-endian content of one record.
struct TContentBytes {
  std::vector<uint8_t> Bytes;
  // Appends a 32-bit integer and returns *this so calls chain.
  TContentBytes& Int(int32_t v) {
    uint8_t B[4];
    PutLE(B, v);
    Bytes.insert(Bytes.end(), B, B + 4);
    return *this;
  }
  TContentBytes& Dbl(std::initializer_list<double> values) {
    for (double V : values) {
      uint8_t B[8];
      PutLE(B, V);
      Bytes.insert(Bytes.end(), B, B + 8);
    }
    return *this;
  }
};

// Writes v big-endian at byte at, high byte first; out must already hold at+4 bytes.
void PutBE(std::vector<uint8_t>& out, size_t at, int32_t v) {
  for (int I = 0; I < 4; ++I) out[at + I] = static_cast<uint8_t>(static_cast<uint32_t>(v) >> (24 - 8 * I));
}

// A main file: header of the given type and bounds, then records numbered from 1.
struct TShpBytes {
  // The 100-byte header, zero-filled until the constructor fills it.
  std::vector<uint8_t> Bytes = std::vector<uint8_t>(100, 0);
  int32_t Next = 1;

  // Writes file code 9994 at byte 0, version 1000 at 28, the shape type at 32 and the eight range
  // doubles from 36. The default ranges differ from each other so each header field can be
  // checked.
  explicit TShpBytes(int32_t shapeType, std::initializer_list<double> ranges = {1, 2, 3, 4, 5, 6, 7, 8}) {
    PutBE(Bytes, 0, 9994);
    PutLE(Bytes.data() + 28, int32_t{1000});
    PutLE(Bytes.data() + 32, shapeType);
    size_t At = 36;
    for (double R : ranges) {
      PutLE(Bytes.data() + At, R);
      At += 8;
    }
  }
  // A record whose stated content length is Words (by default the real one).
  TShpBytes& Record(const TContentBytes& c, std::optional<int32_t> words = {}) {
    const size_t At = Bytes.size();
    Bytes.resize(At + 8);
    // Record number, then content length in 16-bit words, both big-endian; a 20-byte point content
    // gives 10 words.
    PutBE(Bytes, At, Next++);
    PutBE(Bytes, At + 4, words.value_or(static_cast<int32_t>(c.Bytes.size() / 2)));
    Bytes.insert(Bytes.end(), c.Bytes.begin(), c.Bytes.end());
    return *this;
  }
  TShapeFile Read() {
    // The file length in words is set here, so every record added before Read counts; tests that
    // call ReadShapeRecords directly keep whatever length stands.
    PutBE(Bytes, 24, static_cast<int32_t>(Bytes.size() / 2));
    return ReadShapeRecords(Bytes, "test.shp");
  }
};

// Type 1, then X and Y: 20 bytes of content.
TContentBytes PointContent(double x, double y) { return TContentBytes().Int(1).Dbl({x, y}); }

// A polyline-like record (type 3, 13, 23, 5, ...) with the given part starts.
TContentBytes MultiPartContent(int32_t type, std::vector<int32_t> starts, int32_t pointCount) {
  TContentBytes C;
  C.Int(type).Dbl({0, 0, 10, 10}).Int(static_cast<int32_t>(starts.size())).Int(pointCount);
  for (int32_t S : starts) C.Int(S);
  for (int32_t I = 0; I < pointCount; ++I) C.Dbl({double(I), double(10 * I)});
  return C;
}

bool HasWarning(const TShapeFile& f, const std::string& part) {
  for (const std::string& W : f.Warnings)
    if (W.find(part) != std::string::npos) return true;
  return false;
}

TEST(ShapeRecords, HeaderIs100BytesAndTheFirstRecordFollowsIt) {
  TShpBytes File(1, {-1.5, -2.5, 3.5, 4.5, 10, 20, 30, 40});
  const TShapeFile F = File.Record(PointContent(12.25, -7.5)).Record(PointContent(1, 2)).Read();
  EXPECT_EQ(F.Header.FileCode, 9994);
  EXPECT_EQ(F.Header.Version, 1000);
  EXPECT_EQ(F.Header.ShapeType, 1);
  // Two point records, each of 8 header and 20 content bytes, follow the 100-byte header.
  EXPECT_EQ(F.Header.FileLengthBytes, 100 + 2 * 28);
  EXPECT_EQ(F.Header.XMin, -1.5);
  EXPECT_EQ(F.Header.YMin, -2.5);
  EXPECT_EQ(F.Header.XMax, 3.5);
  EXPECT_EQ(F.Header.YMax, 4.5);
  EXPECT_EQ(F.Header.ZMin, 10);
  EXPECT_EQ(F.Header.MMax, 40);
  ASSERT_EQ(F.Records.size(), 2u);
  EXPECT_EQ(F.Records[0].Number, 1);
  EXPECT_EQ(F.Records[0].Points[0].X, 12.25);
  EXPECT_EQ(F.Records[0].Points[0].Y, -7.5);
  EXPECT_EQ(F.Records[1].Points[0].X, 1);
  EXPECT_TRUE(F.Warnings.empty()) << F.Warnings.front();
}

TEST(ShapeRecords, RefusesWhatIsNoShapeFile) {
  std::vector<uint8_t> Short(99, 0);
  PutBE(Short, 0, 9994);
  EXPECT_THROW(ReadShapeRecords(Short, "a.shp"), EDPSInvalid);
  std::vector<uint8_t> WrongCode = TShpBytes(1).Bytes;
  PutBE(WrongCode, 0, 9995);
  try {
    ReadShapeRecords(WrongCode, "a.shp");
    FAIL() << "no error";
  } catch (const EDPSInvalid& E) {
    EXPECT_NE(E.Message().find("a.shp"), std::string::npos) << E.Message();
    EXPECT_NE(E.Message().find("9995"), std::string::npos) << E.Message();
  }
  EXPECT_THROW(ReadShapeFile(TTempDir().Path() / "missing.shp"), EDPSFileNotExists);
}

TEST(ShapeRecords, PartsRunFromTheirStartToTheNextStart) {
  // Types 3, 5, 13 and 23 share the part layout: starts 0 and 3 over 7 points give parts of 3 and
  // 4.
  for (int32_t Type : {3, 5, 13, 23}) {
    TContentBytes C = MultiPartContent(Type, {0, 3}, 7);
    if (Type == 13) C.Dbl({0, 6, 0, 1, 2, 3, 4, 5, 6});  // Z range and values
    // Types 13 and 23 get an M range of 0 to 6 and values 6 down to 0, so M[1] is 5.
    if (Type == 13 || Type == 23) C.Dbl({0, 6, 6, 5, 4, 3, 2, 1, 0});
    const TShapeFile F = TShpBytes(Type).Record(C).Read();
    SCOPED_TRACE(Type);
    ASSERT_EQ(F.Records.size(), 1u);
    const TShapeRecord& R = F.Records[0];
    ASSERT_EQ(R.Parts.size(), 2u);
    EXPECT_EQ(R.Parts[0].First, 0u);
    EXPECT_EQ(R.Parts[0].Count, 3u);
    EXPECT_EQ(R.Parts[1].First, 3u);
    EXPECT_EQ(R.Parts[1].Count, 4u);
    // PatchType is -1 for parts outside a multipatch.
    EXPECT_EQ(R.Parts[1].PatchType, -1);
    ASSERT_EQ(R.Points.size(), 7u);
    EXPECT_EQ(R.Points[6].X, 6);
    EXPECT_EQ(R.Points[6].Y, 60);
    EXPECT_EQ(R.XMax, 10);
    EXPECT_EQ(R.Z.size(), Type == 13 ? 7u : 0u);
    EXPECT_EQ(R.M.size(), Type == 13 || Type == 23 ? 7u : 0u);
    if (Type == 13) {
      EXPECT_EQ(R.Z[4], 4);
    }
    if (!R.M.empty()) {
      EXPECT_EQ(R.M[1], 5);
    }
    EXPECT_TRUE(F.Warnings.empty());
  }
}

TEST(ShapeRecords, PointsWithAndWithoutMeasures) {
  TShpBytes File(11);
  File.Record(TContentBytes().Int(11).Dbl({1, 2, 3, 4}))  // PointZ with M
      .Record(TContentBytes().Int(11).Dbl({5, 6, 7}))     // PointZ without M
      .Record(TContentBytes().Int(21).Dbl({8, 9, 10}));   // PointM
  const TShapeFile F = File.Read();
  ASSERT_EQ(F.Records.size(), 3u);
  EXPECT_EQ(F.Records[0].Z, std::vector<double>{3});
  EXPECT_EQ(F.Records[0].M, std::vector<double>{4});
  EXPECT_EQ(F.Records[1].Points[0].X, 5);
  EXPECT_EQ(F.Records[1].Z, std::vector<double>{7});
  EXPECT_TRUE(F.Records[1].M.empty());
  EXPECT_TRUE(F.Records[2].Z.empty());
  EXPECT_EQ(F.Records[2].M, std::vector<double>{10});
  // Content length alone tells whether a PointZ carries M, so no bytes are skipped.
  EXPECT_EQ(F.SkippedBytes, 0);
  // Only the PointM differs from the file's type.
  EXPECT_EQ(F.Warnings.size(), 1u);
}

// Type 0 records are not kept, yet RecordCount counts them. Index gives the position among all
// records and Number the stated record number.
TEST(ShapeRecords, NullRecordsAreLeftOutButCounted) {
  const TShapeFile F =
      TShpBytes(1).Record(TContentBytes().Int(0)).Record(PointContent(3, 4)).Record(TContentBytes().Int(0)).Read();
  ASSERT_EQ(F.Records.size(), 1u);
  EXPECT_EQ(F.Records[0].Index, 1u);
  EXPECT_EQ(F.Records[0].Number, 2);
  EXPECT_EQ(F.RecordCount, 3u);
  EXPECT_TRUE(F.Warnings.empty());
}

TEST(ShapeRecords, MultiPatchKeepsPartTypesAndZ) {
  TContentBytes C;
  C.Int(31).Dbl({0, 0, 1, 1}).Int(2).Int(7).Int(0).Int(4);  // box, 2 parts, 7 points, starts
  C.Int(1).Int(5);                                          // a fan and a ring
  for (int I = 0; I < 7; ++I) C.Dbl({double(I), 1});
  C.Dbl({0, 6, 0, 1, 2, 3, 4, 5, 6});
  // The same content twice; checking the second record shows the first was read to its exact end.
  const TShapeFile F = TShpBytes(31).Record(C).Record(C).Read();
  ASSERT_EQ(F.Records.size(), 2u);
  const TShapeRecord& R = F.Records[1];
  ASSERT_EQ(R.Parts.size(), 2u);
  EXPECT_EQ(R.Parts[0].PatchType, int32_t(TPatchPartType::TriangleFan));
  EXPECT_EQ(R.Parts[1].PatchType, int32_t(TPatchPartType::Ring));
  // Part 1 starts at 4 and runs to the end of the 7 points: 3 points.
  EXPECT_EQ(R.Parts[1].First, 4u);
  EXPECT_EQ(R.Parts[1].Count, 3u);
  EXPECT_EQ(R.Points[6].X, 6);
  EXPECT_EQ(R.Z[6], 6);
  // The content ends after the Z values, so M stays empty.
  EXPECT_TRUE(R.M.empty());
  EXPECT_TRUE(F.Warnings.empty());
}

TEST(ShapeRecords, MultiPointWithZ) {
  TContentBytes C;
  // Type 18: box, 3 points, then a Z range of 0 to 9 and Z values 7, 8, 9.
  C.Int(18).Dbl({1, 2, 5, 6}).Int(3).Dbl({1, 2, 3, 4, 5, 6}).Dbl({0, 9, 7, 8, 9});
  const TShapeFile F = TShpBytes(18).Record(C).Read();
  ASSERT_EQ(F.Records.size(), 1u);
  const TShapeRecord& R = F.Records[0];
  EXPECT_TRUE(R.Parts.empty());
  ASSERT_EQ(R.Points.size(), 3u);
  EXPECT_EQ(R.Points[2].Y, 6);
  EXPECT_EQ(R.Z, (std::vector<double>{7, 8, 9}));
  EXPECT_EQ(R.YMax, 6);
}

// Each record lies about its counts; the record after it is still read.
TEST(ShapeRecords, RecordsWithImpossibleCountsAreSkipped) {
  // Type, box, part count, point count, then one start of 0 and one point, whatever the counts
  // claim.
  auto WithCounts = [](int32_t type, int32_t parts, int32_t points) {
    return TContentBytes().Int(type).Dbl({0, 0, 1, 1}).Int(parts).Int(points).Int(0).Dbl({1, 1});
  };
  struct TCase {
    const char* Name;
    TContentBytes Content;
    const char* Warning;
  } Cases[] = {
      {"points beyond content", WithCounts(3, 1, 2), "do not fit"},
      {"parts beyond content", WithCounts(3, 3, 1), "do not fit"},
      {"huge point count", WithCounts(5, 1, 0x7fffffff), "do not fit"},
      {"negative count", WithCounts(3, -1, 1), "negative"},
      {"points without parts", TContentBytes().Int(3).Dbl({0, 0, 1, 1}).Int(0).Int(1).Dbl({1, 1}), "without parts"},
      {"first start not 0", MultiPartContent(3, {1}, 2), "part 0"},
      {"starts going back", MultiPartContent(3, {0, 3, 2}, 4), "part 2 starts at point 2"},
      {"start beyond points", MultiPartContent(3, {0, 5}, 4), "part 1 starts at point 5"},
      {"multipoint count", TContentBytes().Int(8).Dbl({0, 0, 1, 1}).Int(2).Dbl({1, 1}), "do not fit"},
      {"Z values missing", MultiPartContent(13, {0}, 2), "Z values"},
      {"point cut short", TContentBytes().Int(1).Dbl({1}), "ends inside"},
      {"unknown type", TContentBytes().Int(7).Dbl({1, 2}), "unknown shape type 7"},
  };
  for (const TCase& Case : Cases) {
    SCOPED_TRACE(Case.Name);
    // The bad record, then a good polyline of 2 points as record 2.
    const TShapeFile F = TShpBytes(3).Record(Case.Content).Record(MultiPartContent(3, {0}, 2)).Read();
    ASSERT_EQ(F.Records.size(), 1u);
    EXPECT_EQ(F.Records[0].Number, 2);
    EXPECT_EQ(F.Records[0].Points.size(), 2u);
    EXPECT_EQ(F.RecordCount, 2u);
    // The whole bad content is skipped and its bytes counted.
    EXPECT_EQ(F.SkippedBytes, static_cast<int64_t>(Case.Content.Bytes.size()));
    ASSERT_EQ(F.Warnings.size(), 1u);
    EXPECT_NE(F.Warnings[0].find("record 1 skipped"), std::string::npos) << F.Warnings[0];
    EXPECT_NE(F.Warnings[0].find(Case.Warning), std::string::npos) << F.Warnings[0];
  }
}

TEST(ShapeRecords, ContentLongerThanTheShapeIsSkipped) {
  // A point content followed by 4 spare bytes.
  TContentBytes Padded = PointContent(1, 2).Int(0);
  const TShapeFile F = TShpBytes(1).Record(Padded).Record(PointContent(3, 4)).Read();
  ASSERT_EQ(F.Records.size(), 2u);
  EXPECT_EQ(F.Records[1].Points[0].X, 3);
  EXPECT_EQ(F.SkippedBytes, 4);
  ASSERT_EQ(F.Warnings.size(), 1u);
  EXPECT_EQ(F.Warnings[0], "test.shp: record 1: Skipping 4 bad bytes (2 words) - content length is strange...");
}

TEST(ShapeRecords, RecordRunningPastTheEndEndsTheReading) {
  TShpBytes File(1);
  // Record 2 claims 100 words, 200 bytes, past the file's end, so reading stops after record 1.
  File.Record(PointContent(1, 2)).Record(PointContent(3, 4), 100);
  TShapeFile F = File.Read();
  ASSERT_EQ(F.Records.size(), 1u);
  EXPECT_EQ(F.Records[0].Points[0].X, 1);
  ASSERT_EQ(F.Warnings.size(), 1u);
  EXPECT_NE(F.Warnings[0].find("record 2: its content of 200 bytes runs past the end"), std::string::npos);

  // A negative length, and a record header cut short.
  TShpBytes Negative(1);
  // A length of -2 words, then 3 spare bytes.
  Negative.Record(PointContent(1, 2)).Record(PointContent(3, 4), -2);
  Negative.Bytes.resize(Negative.Bytes.size() + 3);
  F = Negative.Read();
  EXPECT_EQ(F.Records.size(), 1u);
  EXPECT_TRUE(HasWarning(F, "runs past the end"));
  TShpBytes Cut(1);
  Cut.Record(PointContent(1, 2));
  // 5 bytes after record 1 are too few for another 8-byte record header.
  Cut.Bytes.resize(Cut.Bytes.size() + 5);
  F = Cut.Read();
  EXPECT_EQ(F.Records.size(), 1u);
  EXPECT_TRUE(HasWarning(F, "5 bytes after the last record ignored"));
}

TEST(ShapeRecords, HeaderDoubtsAreWarnings) {
  TShpBytes File(1);
  File.Record(PointContent(1, 2));
  // ReadShapeRecords is called directly so Read cannot overwrite the length: version 999 and 10
  // words (20 bytes) stand against 128 real bytes, 100 of header plus one 28-byte record.
  PutLE(File.Bytes.data() + 28, int32_t{999});
  PutBE(File.Bytes, 24, 10);
  const TShapeFile F = ReadShapeRecords(File.Bytes, "test.shp");
  EXPECT_EQ(F.Records.size(), 1u);
  EXPECT_TRUE(HasWarning(F, "version 999"));
  EXPECT_TRUE(HasWarning(F, "length of 20 bytes, the file has 128"));
}

TEST(ShapeRecords, ProgressRisesToAHundred) {
  TShpBytes File(1);
  for (int I = 0; I < 50; ++I) File.Record(PointContent(I, I));
  // Read is called only to write the file length into Bytes; its result is dropped.
  File.Read();
  std::vector<int> Seen;
  TShapeReadOptions Options;
  Options.OnProgress = [&](int p) { Seen.push_back(p); };
  ReadShapeRecords(File.Bytes, "test.shp", Options);
  ASSERT_GE(Seen.size(), 3u);
  EXPECT_TRUE(std::is_sorted(Seen.begin(), Seen.end()));
  // No percentage is reported twice in a row.
  EXPECT_EQ(std::adjacent_find(Seen.begin(), Seen.end()), Seen.end());
  EXPECT_EQ(Seen.back(), 100);
}

TEST(ShapeRecords, IdentifiesByNameAndHead) {
  const std::vector<uint8_t> Head = TShpBytes(5).Bytes;
  std::vector<uint8_t> OtherVersion = Head;
  PutLE(OtherVersion.data() + 28, int32_t{1001});
  const std::vector<uint8_t> Short(Head.begin(), Head.begin() + 99);
  // The .shp extension matches in any case. Another extension, a version other than 1000, a head
  // under 100 bytes or a zero file code are each refused.
  EXPECT_TRUE(IsShapeFile("dir/roads.SHP", Head));
  EXPECT_FALSE(IsShapeFile("dir/roads.shx", Head));
  EXPECT_FALSE(IsShapeFile("dir/roads.shp", OtherVersion));
  EXPECT_FALSE(IsShapeFile("dir/roads.shp", Short));
  EXPECT_FALSE(IsShapeFile("dir/roads.shp", std::vector<uint8_t>(100, 0)));
}

}  // namespace
