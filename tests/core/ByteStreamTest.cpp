/*
 * Tests a little-endian byte writer and reader over an in-memory stream: the exact bytes of each
 * write method, round-trips, texts with length prefixes or fixed widths, and how reads fail on
 * short data. Written runs a fill callback on a fresh writer and returns the stream's bytes, so
 * each table case compares a whole encoding. Lengths and counts are checked against the bytes that
 * remain, and a read that throws leaves the stream position where it was.
 */
#include "core/ByteStream.h"

#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

namespace {

using TBytes = std::vector<uint8_t>;

// A new stream for each call, so every case's bytes start at offset zero.
TBytes Written(void (*fill)(TByteWriter&)) {
  TMemoryStream S;
  TByteWriter W(S);
  fill(W);
  return S.Bytes();
}

}  // namespace

TEST(ByteStreamTest, WritesEachTypeLittleEndian) {
  struct TCase {
    const char* Name;
    void (*Fill)(TByteWriter&);
    TBytes Expected;
  };
  // The short string cases show that the two-byte prefix counts the trailing zero: "ab" gives 3
  // and "" gives 1. A string that already ends in a zero does not get a second one. Long strings
  // use a four-byte prefix. Fixed text pads with zeros, or cuts to the width with no terminator.
  const TCase Cases[] = {
      {"uint8", [](TByteWriter& w) { w.WriteUInt8(0xAB); }, {0xAB}},
      {"int16", [](TByteWriter& w) { w.WriteInt16(-2); }, {0xFE, 0xFF}},
      {"uint16", [](TByteWriter& w) { w.WriteUInt16(0x1234); }, {0x34, 0x12}},
      {"int32", [](TByteWriter& w) { w.WriteInt32(-2147483647); }, {0x01, 0x00, 0x00, 0x80}},
      {"uint32", [](TByteWriter& w) { w.WriteUInt32(0xDEADBEEF); }, {0xEF, 0xBE, 0xAD, 0xDE}},
      {"int64", [](TByteWriter& w) { w.WriteInt64(0x0102030405060708); }, {8, 7, 6, 5, 4, 3, 2, 1}},
      {"single", [](TByteWriter& w) { w.WriteSingle(1.0f); }, {0x00, 0x00, 0x80, 0x3F}},
      {"double", [](TByteWriter& w) { w.WriteDouble(-2.5); }, {0, 0, 0, 0, 0, 0, 0x04, 0xC0}},
      {"short string", [](TByteWriter& w) { w.WriteShortString("ab"); }, {3, 0, 'a', 'b', 0}},
      {"short string with its zero",
       [](TByteWriter& w) { w.WriteShortString(std::string("ab\0", 3)); },
       {3, 0, 'a', 'b', 0}},
      {"empty short string", [](TByteWriter& w) { w.WriteShortString(""); }, {1, 0, 0}},
      {"long string", [](TByteWriter& w) { w.WriteLongString("ab"); }, {3, 0, 0, 0, 'a', 'b', 0}},
      {"fixed text padded", [](TByteWriter& w) { w.WriteFixedText("ab", 4); }, {'a', 'b', 0, 0}},
      {"fixed text cut", [](TByteWriter& w) { w.WriteFixedText("abcdef", 3); }, {'a', 'b', 'c'}},
      {"bytes",
       [](TByteWriter& w) {
         w.WriteBytes(TBytes{9, 8});
       },
       {9, 8}},
  };
  for (const TCase& C : Cases) EXPECT_EQ(Written(C.Fill), C.Expected) << C.Name;
}

TEST(ByteStreamTest, ReadsBackWhatWasWritten) {
  TMemoryStream S;
  TByteWriter W(S);
  W.WriteUInt8(200);
  W.WriteInt16(-300);
  W.WriteUInt16(60000);
  W.WriteInt32(-70000);
  W.WriteUInt32(4000000000u);
  W.WriteInt64(std::numeric_limits<int64_t>::min());
  W.WriteSingle(0.15625f);
  W.WriteDouble(-9999.0);
  W.WriteShortString("short");
  W.WriteLongString("long text");
  W.WriteFixedText("fix", 6);

  // The writer left the position at the end, and the reader reads from the current position, so
  // the stream must be rewound first.
  S.SetPosition(0);
  TByteReader R(S);
  EXPECT_EQ(R.ReadUInt8(), 200);
  EXPECT_EQ(R.ReadInt16(), -300);
  EXPECT_EQ(R.ReadUInt16(), 60000);
  EXPECT_EQ(R.ReadInt32(), -70000);
  EXPECT_EQ(R.ReadUInt32(), 4000000000u);
  EXPECT_EQ(R.ReadInt64(), std::numeric_limits<int64_t>::min());
  EXPECT_EQ(R.ReadSingle(), 0.15625f);
  EXPECT_EQ(R.ReadDouble(), -9999.0);
  EXPECT_EQ(R.ReadShortString(), "short");
  EXPECT_EQ(R.ReadLongString(), "long text");
  EXPECT_EQ(R.ReadFixedText(6), "fix");
  // Remaining is zero, so the fixed text consumed its whole six-byte field, not just "fix" and one
  // zero.
  EXPECT_EQ(R.Remaining(), 0);
}

TEST(ByteStreamTest, TextStopsAtTheFirstZeroButConsumesTheWholeField) {
  // Layout: a short string with prefix 5 holding 'a',0,'b','c',0, then a four-byte fixed field
  // "full", then a lone 7. The text ends at its first zero, but all five bytes are consumed, which
  // puts the position at 7.
  TMemoryStream S({5, 0, 'a', 0, 'b', 'c', 0, 'f', 'u', 'l', 'l', 7});
  TByteReader R(S);
  EXPECT_EQ(R.ReadShortString(), "a");
  EXPECT_EQ(S.Position(), 7);
  EXPECT_EQ(R.ReadFixedText(4), "full");  // a full field has no terminator
  EXPECT_EQ(R.ReadUInt8(), 7);
}

TEST(ByteStreamTest, DoublesKeepEveryBit) {
  // A NaN with a non-zero payload. Comparing bytes rather than values shows that the read and the
  // write keep the payload as it is.
  const TBytes NaNWithPayload = {0x01, 0x02, 0x03, 0x04, 0x05, 0x06, 0xF8, 0x7F};
  TMemoryStream In(NaNWithPayload);
  TByteReader R(In);
  const double D = R.ReadDouble();
  TMemoryStream Out;
  TByteWriter(Out).WriteDouble(D);
  EXPECT_EQ(Out.Bytes(), NaNWithPayload);
}

TEST(ByteStreamTest, ShortDataRaisesNamingTheFieldAndKeepsThePosition) {
  TMemoryStream S({1, 2, 3});
  TByteReader R(S);
  R.ReadUInt8();
  try {
    // The optional text names the field in the error. Four bytes are asked for and only two
    // remain.
    R.ReadInt32("map count");
    ADD_FAILURE() << "read past the end";
  } catch (const EReadError& E) {
    EXPECT_NE(E.Message().find("map count"), std::string::npos) << E.Message();
  }
  // The failed read did not move past the first byte, so the two bytes left still read as
  // little-endian 0x0302.
  EXPECT_EQ(S.Position(), 1);
  EXPECT_EQ(R.ReadUInt16(), 0x0302);
  // The end-of-data failure must also be catchable as EDPSOutOfRange, not only as EReadError.
  EXPECT_THROW(R.ReadUInt8(), EDPSOutOfRange);  // the family callers catch
}

TEST(ByteStreamTest, LengthsAndCountsAreCheckedBeforeAllocating) {
  // A long string claiming 4 GB with three bytes behind it.
  TMemoryStream Huge({0xFF, 0xFF, 0xFF, 0xFF, 'a', 'b', 'c'});
  TByteReader R(Huge);
  EXPECT_THROW(R.ReadLongString("caption"), EReadError);
  // The claimed length is refused against the three bytes that follow it, and the position stays
  // on the prefix.
  EXPECT_EQ(Huge.Position(), 0);

  TMemoryStream Short({9, 0, 'a'});
  TByteReader RS(Short);
  // Prefix 9 with a single byte behind it is refused the same way.
  EXPECT_THROW(RS.ReadShortString(), EReadError);
  EXPECT_EQ(Short.Position(), 0);

  // Sixteen zero bytes. CheckCount passes when count times item size fits: 2×8 = 16 fits, 3×8 = 24
  // does not. A negative count fails, and so does a count whose product would overflow.
  TMemoryStream S(TBytes(16));
  TByteReader R16(S);
  EXPECT_NO_THROW(R16.CheckCount(2, 8, "points"));
  EXPECT_THROW(R16.CheckCount(3, 8, "points"), EReadError);
  EXPECT_THROW(R16.CheckCount(-1, 8, "points"), EReadError);
  EXPECT_THROW(R16.CheckCount(std::numeric_limits<int64_t>::max(), 8, "points"), EReadError);
  EXPECT_THROW(R16.ReadBytes(17), EReadError);
  EXPECT_THROW(R16.ReadBytes(-1), EReadError);
  EXPECT_THROW(R16.ReadFixedText(20), EReadError);
  EXPECT_THROW(R16.Skip(17), EReadError);
  // None of the refused calls moved the position, so skipping 10 leaves exactly 6 bytes.
  R16.Skip(10);
  EXPECT_EQ(R16.ReadBytes(6).size(), 6u);
  EXPECT_EQ(R16.Remaining(), 0);
}

TEST(ByteStreamTest, RefusesTextsTooLongForTheirLengthField) {
  TMemoryStream S;
  TByteWriter W(S);
  // 65535 characters plus the terminator need a length of 65536, one more than two bytes can hold.
  // Nothing is written when it is refused.
  EXPECT_THROW(W.WriteShortString(std::string(65535, 'x')), EDPSOutOfRange);
  EXPECT_EQ(S.Size(), 0);
  // 65534 characters plus the terminator give prefix 0xFFFF and 2 + 65535 bytes in all.
  W.WriteShortString(std::string(65534, 'x'));
  EXPECT_EQ(S.Bytes()[0], 0xFF);
  EXPECT_EQ(S.Bytes()[1], 0xFF);
  EXPECT_EQ(S.Size(), 2 + 65535);
}

TEST(ByteStreamTest, RecordHelpersEncodeInPlace) {
  uint8_t Buffer[8] = {};
  // PutLE and GetLE work on a raw buffer at any offset. -2 at offset 2 fills bytes 2 to 5 with FE
  // FF FF FF.
  PutLE<int32_t>(Buffer + 2, -2);
  EXPECT_EQ(Buffer[2], 0xFE);
  EXPECT_EQ(Buffer[5], 0xFF);
  EXPECT_EQ(GetLE<int32_t>(Buffer + 2), -2);
  // The type is deduced from the argument, so eight bytes are written as a double.
  PutLE(Buffer, 6378137.0);
  EXPECT_EQ(GetLE<double>(Buffer), 6378137.0);
}
