/*
 * Tests the dBASE table reader on tables built byte by byte. DbfBytes writes the 32-byte header,
 * one 32-byte descriptor per field, the 0x0D terminator, the given rows and the 0x1A end mark. The
 * header's row count is passed separately from the rows, so a test can state more records than the
 * file holds. The tests check field layout, trimmed values, deletion flags, lookup by name in any
 * case, warnings for fields that are skipped, and the errors raised for malformed headers.
 */
#include "io/DbfTable.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/ByteStream.h"
#include "core/Exceptions.h"

namespace {

struct TFieldSpec {
  std::string Name;
  char Type;
  uint8_t Length;
  uint8_t Decimals;
};

// A table of the given fields; each row is the deletion flag then the
// fields' bytes as they stand in the file.
std::vector<uint8_t> DbfBytes(const std::vector<TFieldSpec>& fields, const std::vector<std::string>& rows,
                              uint32_t statedRows) {
  // Starts at 1 for the deletion flag byte that opens every record; for Sample this gives 1 + 8 +
  // 6 + 7 + 8 = 30.
  uint16_t RecordLength = 1;
  for (const TFieldSpec& F : fields) RecordLength += F.Length;
  std::vector<uint8_t> Out(32, 0);
  Out[0] = 3;
  Out[29] = 0x57;
  // Written as given, so it can disagree with the number of rows appended below.
  PutLE(Out.data() + 4, statedRows);
  // Header length counts the fixed header, each descriptor and the terminator byte; with Sample's
  // four fields that is 32 + 128 + 1 = 161.
  PutLE(Out.data() + 8, static_cast<uint16_t>(32 + 32 * fields.size() + 1));
  PutLE(Out.data() + 10, RecordLength);
  for (const TFieldSpec& F : fields) {
    std::vector<uint8_t> D(32, 0);
    // The name fills the descriptor's leading bytes and the zeroed rest pads it.
    std::copy(F.Name.begin(), F.Name.end(), D.begin());
    D[11] = static_cast<uint8_t>(F.Type);
    D[16] = F.Length;
    D[17] = F.Decimals;
    Out.insert(Out.end(), D.begin(), D.end());
  }
  // The 0x0D byte ends the descriptor list and is counted in the header length above.
  Out.push_back(0x0D);
  for (const std::string& Row : rows) Out.insert(Out.end(), Row.begin(), Row.end());
  Out.push_back(0x1A);
  return Out;
}

const std::vector<TFieldSpec> Sample{
    {"NAME", 'C', 8, 0}, {"POP", 'N', 6, 0}, {"AREA", 'F', 7, 2}, {"SINCE", 'D', 8, 0}};

TEST(DbfTable, ReadsFieldsAndTrimmedValues) {
  const TDbfTable T = ReadDbfTable(DbfBytes(Sample,
                                            {std::string(" ") + "Oslo    " + "   123" + "  12.50" + "19990101",
                                             std::string("*") + " Bergen " + "    -4" + "   0.25" + "20011231",
                                             std::string(" ") + "        " + "     0" + "       " + "        "},
                                            3),
                                   "t.dbf");
  EXPECT_EQ(T.Version, 3);
  EXPECT_EQ(T.LanguageDriver, 0x57);
  ASSERT_EQ(T.Fields.size(), 4u);
  EXPECT_EQ(T.Fields[2].Name, "AREA");
  EXPECT_EQ(T.Fields[2].Type, 'F');
  EXPECT_EQ(T.Fields[2].Length, 7);
  EXPECT_EQ(T.Fields[2].Decimals, 2);
  // Offsets are measured after the deletion flag: NAME's 8 bytes plus POP's 6 give 14.
  EXPECT_EQ(T.Fields[2].Offset, 14u);
  ASSERT_EQ(T.RowCount, 3u);
  EXPECT_EQ(T.Value(0, 0), "Oslo");
  EXPECT_EQ(T.Value(0, 1), "123");
  EXPECT_EQ(T.Value(0, 2), "12.50");
  EXPECT_EQ(T.Value(0, 3), "19990101");
  EXPECT_EQ(T.Value(1, 0), " Bergen");  // text keeps its leading blank
  EXPECT_EQ(T.Value(1, 1), "-4");
  EXPECT_EQ(T.Value(2, 0), "");
  EXPECT_EQ(T.Value(2, 1), "0");
  EXPECT_EQ(T.Value(2, 3), "");
  EXPECT_EQ(T.Deleted, (std::vector<bool>{false, true, false}));
  // Looking up "pop" finds POP, so the lookup ignores case.
  EXPECT_EQ(T.FieldIndex("pop"), 1);
  EXPECT_EQ(T.FieldIndex("none"), -1);
  EXPECT_TRUE(T.Warnings.empty());
}

TEST(DbfTable, KeepsTheRowsThereAreRoomFor) {
  // Each row is one flag byte plus three digits. The third row has only 2 bytes, so it is not a
  // whole record and only two rows are kept against the stated 1000.
  const TDbfTable T = ReadDbfTable(DbfBytes({{"ID", 'N', 3, 0}}, {"   1", "   2", "  "}, 1000), "t.dbf");
  EXPECT_EQ(T.RowCount, 2u);
  EXPECT_EQ(T.Value(1, 0), "2");
  ASSERT_EQ(T.Warnings.size(), 1u);
  EXPECT_EQ(T.Warnings[0], "t.dbf: the header counts 1000 records, the file holds 2");
}

TEST(DbfTable, WarnsOfWhatItCannotRead) {
  // Value(0, 0) is the memo field's raw bytes, which are kept. GAP, with a length of 0, is
  // dropped, so ID's offset stays at 10.
  const TDbfTable T = ReadDbfTable(DbfBytes({{"NOTE", 'M', 10, 0}, {"GAP", 'C', 0, 0}, {"ID", 'N', 2, 0}},
                                            {" " + std::string(9, ' ') + "7" + " 5"}, 1),
                                   "t.dbf");
  ASSERT_EQ(T.Fields.size(), 2u);
  EXPECT_EQ(T.Value(0, 0), "7");
  EXPECT_EQ(T.Value(0, 1), "5");
  EXPECT_EQ(T.Fields[1].Offset, 10u);
  ASSERT_EQ(T.Warnings.size(), 2u);
  EXPECT_NE(T.Warnings[0].find("memo field NOTE"), std::string::npos);
  EXPECT_NE(T.Warnings[1].find("field GAP of length 0 ignored"), std::string::npos);
}

TEST(DbfTable, RefusesWhatIsNoTable) {
  const std::vector<uint8_t> Good = DbfBytes(Sample, {}, 0);
  auto Patched = [&](size_t at, uint16_t value) {
    std::vector<uint8_t> B = Good;
    PutLE(B.data() + at, value);
    return B;
  };
  // Each case pairs bad bytes with the part of the message the error must contain.
  const struct {
    const char* Name;
    std::vector<uint8_t> Bytes;
    const char* Why;
  } Cases[] = {
      {"short", std::vector<uint8_t>(31, 3), "shorter than"},
      {"header too small", Patched(8, 32), "header length 32"},
      {"header beyond the file", Patched(8, 2000), "header length 2000"},
      {"record too short for the fields", Patched(10, 20), "field AREA ends at byte 22"},
      {"records of one byte", DbfBytes({}, {}, 0), "records are 1 bytes long"},
      {"no fields",
       [] {
         std::vector<uint8_t> B = DbfBytes({}, {}, 0);
         // A record length of 10 with no descriptors, so the failure comes from there being no
         // fields and not from a length of 1.
         PutLE(B.data() + 10, uint16_t{10});
         return B;
       }(),
       "no fields"},
  };
  for (const auto& Case : Cases) {
    SCOPED_TRACE(Case.Name);
    try {
      ReadDbfTable(Case.Bytes, "t.dbf");
      // Reached only when the reader raised nothing; any other exception type leaves the test
      // uncaught.
      ADD_FAILURE() << "no error";
    } catch (const EDPSInvalid& E) {
      EXPECT_NE(E.Message().find(Case.Why), std::string::npos) << E.Message();
      EXPECT_EQ(E.Message().rfind("t.dbf is no dBASE table: ", 0), 0u) << E.Message();
    }
  }
}

}  // namespace
