/*
 * Pins the binary layouts of the coordinate records. TCoordParams takes 296 bytes. TCoordSys takes
 * 1116, with the parameters first and the limit doubles from offset 296. TMapCoordBlock takes 372,
 * with property, extent and coordinate type ahead of a parameter copy at offset 76. Fields are
 * read back with GetLE at fixed offsets. Random buffers must round-trip byte for byte through
 * FromBytes and ToBytes, and wrong sizes or short streams must raise EReadError.
 */
#include "projection/CoordRecords.h"

#include <gtest/gtest.h>

#include <random>

#include "core/ByteStream.h"

namespace {

using TBytes = std::vector<uint8_t>;

// A fixed seed makes every run see the same bytes; each byte keeps the low 8 bits of one mt19937
// draw.
TBytes RandomBytes(size_t count, unsigned seed) {
  std::mt19937 Random(seed);
  TBytes Bytes(count);
  for (uint8_t& B : Bytes) B = static_cast<uint8_t>(Random());
  return Bytes;
}

// Reads a little-endian T starting at offset.
template <typename T>
T At(const TBytes& bytes, size_t offset) {
  return GetLE<T>(bytes.data() + offset);
}

// Each field gets a distinct value, so a field written at the wrong offset shows up as a mismatch.
TCoordParams SampleParams() {
  TCoordParams P;
  P.CoordType = ctUTM;
  P.ProjectionNumber = 7;
  P.EllipsoidIndex = 89;
  P.UnitIndex = 13;
  P.SemiMajorAxis = 6378137;
  P.SemiMinorAxis = 6356752.5;
  P.CentralMeridian = 0.1;
  P.OriginLatitude = 0.2;
  P.FalseEasting = 500000;
  P.FalseNorthing = 10000000;
  P.ScaleFactor = 0.9996;
  P.StandardParallel1 = 0.3;
  P.StandardParallel2 = 0.4;
  P.DatumNumber = 221;
  P.ZoneWidth = 6;
  P.ZoneIndex = 49;
  return P;
}

}  // namespace

TEST(CoordRecordsTest, ParametersSitAtTheirDocumentedOffsets) {
  const TBytes B = SampleParams().ToBytes();
  ASSERT_EQ(B.size(), 296u);
  EXPECT_EQ(B[4], ctUTM);
  EXPECT_EQ(B[5], 7);
  EXPECT_EQ(B[6], 89);
  EXPECT_EQ(B[7], 13);
  EXPECT_EQ(At<double>(B, 8), 6378137.0);
  EXPECT_EQ(At<double>(B, 16), 6356752.5);
  EXPECT_EQ(At<double>(B, 24), 0.1);
  EXPECT_EQ(At<double>(B, 32), 0.2);
  EXPECT_EQ(At<double>(B, 40), 500000.0);
  EXPECT_EQ(At<double>(B, 48), 10000000.0);
  EXPECT_EQ(At<double>(B, 56), 0.9996);
  EXPECT_EQ(At<double>(B, 64), 0.3);
  EXPECT_EQ(At<double>(B, 72), 0.4);
  // The ints sit at 212, 216 and 224; offset 220 is not checked.
  EXPECT_EQ(At<int32_t>(B, 212), 221);
  EXPECT_EQ(At<int32_t>(B, 216), 6);
  EXPECT_EQ(At<int32_t>(B, 224), 49);
}

TEST(CoordRecordsTest, FurtherParametersOfThisLibrary) {
  TCoordParams P;
  P.SetExtraParameter(45.5);
  P.SetCustomDatum({1, 2, 3, 4, 5, 6, 7, 8});
  const TBytes B = P.ToBytes();
  EXPECT_EQ(At<double>(B, 88), 45.5);
  // Eight floats, 4 bytes each, from offset 96 to 127.
  for (size_t I = 0; I < 8; ++I) EXPECT_EQ(At<float>(B, 96 + 4 * I), static_cast<float>(I + 1));
  EXPECT_EQ(P.ExtraParameter(), 45.5);
  EXPECT_EQ(P.CustomDatum()[7], 8.0f);
}

TEST(CoordRecordsTest, SystemAndMapBlockLayout) {
  TCoordSys Sys;
  Sys.Params = SampleParams();
  Sys.SetLongLatLimits();
  const TBytes S = Sys.ToBytes();
  ASSERT_EQ(S.size(), 1116u);
  EXPECT_EQ(TBytes(S.begin(), S.begin() + 296), Sys.Params.ToBytes());
  // The six doubles after the parameters, at offsets 296 to 343.
  const double Limits[] = {180, -180, 90, -90, 30, 1};
  for (size_t I = 0; I < 6; ++I) EXPECT_EQ(At<double>(S, 296 + 8 * I), Limits[I]);

  TMapCoordBlock Block;
  const TBytes Empty = Block.ToBytes();
  ASSERT_EQ(Empty.size(), 372u);
  // An empty block's extent is inverted: left is +2147483647 and right is -2147483647, top is
  // -2147483647 and bottom is +2147483647.
  EXPECT_EQ(At<double>(Empty, 8), 2147483647.0);
  EXPECT_EQ(At<double>(Empty, 16), -2147483647.0);
  EXPECT_EQ(At<double>(Empty, 24), -2147483647.0);
  EXPECT_EQ(At<double>(Empty, 32), 2147483647.0);
  EXPECT_EQ(Empty[72], ctProjected);

  Block.Property = -5;
  Block.Extent = {1, 4, 3, 2};
  Block.Params = SampleParams();
  Block.CoordType = Block.Params.CoordType;
  const TBytes B = Block.ToBytes();
  EXPECT_EQ(At<int32_t>(B, 0), -5);
  EXPECT_EQ(At<double>(B, 8), 1.0);   // Left
  EXPECT_EQ(At<double>(B, 16), 4.0);  // Top
  EXPECT_EQ(At<double>(B, 24), 3.0);  // Right
  EXPECT_EQ(At<double>(B, 32), 2.0);  // Bottom
  EXPECT_EQ(B[72], ctUTM);
  // 76 + 296 = 372, so the parameters run to the block's end.
  EXPECT_EQ(TBytes(B.begin() + 76, B.end()), Block.Params.ToBytes());
}

TEST(CoordRecordsTest, AnyBytesReadBackIdentical) {
  // Random bytes fill every reserved field and give the doubles odd patterns;
  // a signalling NaN (quiet bit clear, payload set) goes in by hand.
  TBytes Params = RandomBytes(296, 1);
  // Written at offset 24, the central meridian's field. The round trip must keep these exact
  // bytes, which a conversion that quiets the NaN would change.
  const uint8_t SignallingNaN[8] = {0x01, 0, 0, 0, 0, 0, 0xF0, 0x7F};
  std::copy(std::begin(SignallingNaN), std::end(SignallingNaN), Params.begin() + 24);
  EXPECT_EQ(TCoordParams::FromBytes(Params).ToBytes(), Params);

  const TBytes System = RandomBytes(1116, 2);
  EXPECT_EQ(TCoordSys::FromBytes(System).ToBytes(), System);

  const TBytes Block = RandomBytes(372, 3);
  EXPECT_EQ(TMapCoordBlock::FromBytes(Block).ToBytes(), Block);
  EXPECT_TRUE(TMapCoordBlock::FromBytes(Block) == TMapCoordBlock::FromBytes(Block));
  EXPECT_FALSE(TCoordSys::FromBytes(System) == TCoordSys());
}

TEST(CoordRecordsTest, WrongSizesAndShortStreamsRaise) {
  // Buffers one byte short, one byte too long and empty all raise.
  EXPECT_THROW(TCoordParams::FromBytes(TBytes(295)), EReadError);
  EXPECT_THROW(TCoordSys::FromBytes(TBytes(1117)), EReadError);
  EXPECT_THROW(TMapCoordBlock::FromBytes(TBytes(0)), EReadError);

  // 300 bytes hold the 296 bytes of parameters but not the first 8-byte limit, so Read must fail
  // there and its message must mention "longitude limit".
  TMemoryStream Short(TBytes(300));
  TByteReader Reader(Short);
  TCoordSys Sys;
  try {
    Sys.Read(Reader);
    ADD_FAILURE() << "read a system from 300 bytes";
  } catch (const EReadError& E) {
    EXPECT_NE(E.Message().find("longitude limit"), std::string::npos) << E.Message();
  }
}
