#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "core/ByteStream.h"
#include "io/TerrainRecords.h"

namespace {

using TBytes = std::vector<uint8_t>;
using TRows = std::vector<std::vector<int16_t>>;  // top row first

template <class T>
void Put(TBytes& bytes, size_t at, T value) {
  PutLE(bytes.data() + at, value);
}

void PutText(TBytes& bytes, size_t at, const char* text) { std::memcpy(bytes.data() + at, text, std::strlen(text)); }

// Heights column by column, each column from the bottom row up.
void PutHeights(TBytes& bytes, size_t at, const TRows& rows) {
  const size_t rowCount = rows.size(), columnCount = rows[0].size();
  bytes.resize(std::max(bytes.size(), at + 2 * rowCount * columnCount));
  for (size_t c = 0; c < columnCount; ++c)
    for (size_t r = 0; r < rowCount; ++r) Put(bytes, at + 2 * (c * rowCount + r), rows[rowCount - 1 - r][c]);
}

const TRows Grid3x2 = {{1, 2, 3}, {4, TerrainNoData, 6}};
const TRows Grid3x3 = {{1, 2, 3}, {4, TerrainNoData, 6}, {-7, 800, 9}};

TBytes Variant0(const TRows& rows, uint32_t dataSize) {
  TBytes b(68);
  Put<uint32_t>(b, 0, 0x00050000 | 68);  // only the low half is the offset
  Put<uint32_t>(b, 4, dataSize);
  Put<float>(b, 12, 25.f);
  Put<float>(b, 16, 30.f);
  Put<uint16_t>(b, 20, static_cast<uint16_t>(rows[0].size()));
  Put<uint16_t>(b, 22, static_cast<uint16_t>(rows.size()));
  Put<float>(b, 32, 1000.f);
  Put<float>(b, 36, 500.f);
  Put<float>(b, 40, 940.f);
  Put<float>(b, 44, 575.f);
  Put<uint16_t>(b, 66, 2);
  PutHeights(b, 68, rows);
  return b;
}

TBytes Variant1(const TRows& rows) {
  TBytes b(98);
  PutText(b, 70, "  45");
  PutText(b, 76, "-120");
  PutHeights(b, 98, rows);
  return b;
}

// Heights at 140, so that the file's size is not one of a square tile.
TBytes Variant2(const TRows& rows) {
  TBytes b(140);
  Put<uint16_t>(b, 4, 140);
  Put<uint32_t>(b, 8, static_cast<uint32_t>(rows.size() * rows[0].size() * 2));
  Put<int16_t>(b, 18, 25);
  Put<int16_t>(b, 20, 30);
  Put<uint16_t>(b, 22, static_cast<uint16_t>(rows[0].size()));
  Put<uint16_t>(b, 24, static_cast<uint16_t>(rows.size()));
  b[31] = 2;
  Put<float>(b, 80, 1000.f);
  Put<float>(b, 84, 500.f);
  Put<float>(b, 88, 940.f);
  Put<float>(b, 92, 575.f);
  PutHeights(b, 140, rows);
  return b;
}

struct TExpected {
  int Variant;
  uint32_t DataOffset;
  double CellX, CellY, Left, Top, Right, Bottom;
  TRows Rows;
};

TEST(TerrainRecords, ReadsEachHeaderLayout) {
  const std::pair<TBytes, TExpected> cases[] = {
      {Variant0(Grid3x2, 12), {0, 68, 25, 30, 500, 1000, 575, 940, Grid3x2}},
      {Variant1(Grid3x3), {1, 98, 1.0 / 3, 1.0 / 3, -120, 45, -119, 44, Grid3x3}},
      {Variant2(Grid3x2), {2, 140, 25, 30, 500, 1000, 575, 940, Grid3x2}},
  };
  for (const auto& [bytes, e] : cases) {
    SCOPED_TRACE(e.Variant);
    int lastPercent = -1;
    const TTerrainFile file = ReadTerrain(bytes, "t.tmb", {[&](int p) { lastPercent = p; }});
    const TTerrainHeader& h = file.Header;
    EXPECT_EQ(h.Variant, e.Variant);
    EXPECT_EQ(h.Raw.size(), std::vector<size_t>({68, 98, 136})[e.Variant]);
    EXPECT_EQ(h.DataOffset, e.DataOffset);
    EXPECT_DOUBLE_EQ(h.CellSizeX, e.CellX);
    EXPECT_DOUBLE_EQ(h.CellSizeY, e.CellY);
    EXPECT_EQ((std::vector<double>{h.Left, h.Top, h.Right, h.Bottom}),
              (std::vector<double>{e.Left, e.Top, e.Right, e.Bottom}));
    ASSERT_EQ(h.RowCount, static_cast<int>(e.Rows.size()));
    ASSERT_EQ(h.ColumnCount, static_cast<int>(e.Rows[0].size()));
    for (int r = 0; r < h.RowCount; ++r)
      for (int c = 0; c < h.ColumnCount; ++c) EXPECT_EQ(file.HeightAt(c, r), e.Rows[r][c]) << c << "," << r;
    EXPECT_TRUE(file.Warnings.empty());
    EXPECT_EQ(lastPercent, 100);
  }
}

TEST(TerrainRecords, OneDegreeTileOfThreeArcSeconds) {
  TBytes bytes(2884900);
  PutText(bytes, 70, "  45");
  PutText(bytes, 76, "-120");
  const TTerrainFile file = ReadTerrain(bytes);
  EXPECT_EQ(file.Header.Variant, 1);
  EXPECT_EQ(file.Header.ColumnCount, 1201);
  EXPECT_EQ(file.Header.RowCount, 1201);
  EXPECT_DOUBLE_EQ(file.Header.CellSizeX, 1.0 / 1201);
  EXPECT_DOUBLE_EQ(file.Header.Left, -120);
  EXPECT_DOUBLE_EQ(file.Header.Right, -119);
  EXPECT_DOUBLE_EQ(file.Header.Top, 45);
  EXPECT_DOUBLE_EQ(file.Header.Bottom, 44);
}

TEST(TerrainRecords, LayoutsAreTriedInOrder) {
  // A first layout whose data size is wrong falls to the square tile...
  TBytes square = Variant0(Grid3x3, 99);
  square.resize(98 + 2 * 16);
  PutText(square, 70, "  10");
  PutText(square, 76, "  20");
  EXPECT_EQ(TerrainVariantOf(square, square.size()), 1);
  EXPECT_EQ(ReadTerrain(square).Header.ColumnCount, 4);
  // ...or to nothing at all.
  const TBytes none = Variant0(Grid3x2, 99);
  EXPECT_EQ(TerrainVariantOf(none, none.size()), -1);
  try {
    ReadTerrain(none);
    ADD_FAILURE() << "read without error";
  } catch (const EUSGSFile_Read_Error& e) {
    EXPECT_EQ(e.Message(), "Not a valid Map file");
  }
}

TEST(TerrainRecords, HeightsBeyondTheFileRaise) {
  TBytes cut = Variant2(Grid3x2);
  cut.resize(cut.size() - 2);
  // A variant-0 header with its heights far past the end.
  TBytes farOffset = Variant0(Grid3x2, 12);
  Put<uint32_t>(farOffset, 0, 0xFFF0);
  const std::pair<TBytes, std::string> cases[] = {
      {cut, "t.tmb: the header promises 3 x 2 heights from byte 140, the file has 150 bytes"},
      {farOffset, "t.tmb: the header promises 3 x 2 heights from byte 65520, the file has 80 bytes"},
  };
  for (const auto& [bytes, message] : cases) {
    try {
      ReadTerrain(bytes, "t.tmb");
      ADD_FAILURE() << "read without error: " << message;
    } catch (const EUSGSFile_Read_Error& e) {
      EXPECT_EQ(e.Message(), message);
    }
  }
}

TEST(TerrainRecords, OddHeaderValuesAreReadWithWarnings) {
  TBytes bytes = Variant1(Grid3x3);
  PutText(bytes, 70, "N45 ");
  TBytes wide = Variant0(Grid3x2, 24);
  Put<uint16_t>(wide, 66, 4);
  wide.resize(68 + 24);
  const TTerrainFile degrees = ReadTerrain(bytes);
  EXPECT_DOUBLE_EQ(degrees.Header.Top, 0);
  ASSERT_EQ(degrees.Warnings.size(), 1u);
  EXPECT_NE(degrees.Warnings[0].find("the latitude \"N45 \" is no number, read as 0"), std::string::npos);
  const TTerrainFile four = ReadTerrain(wide);
  ASSERT_EQ(four.Warnings.size(), 1u);
  EXPECT_NE(four.Warnings[0].find("4 bytes per height"), std::string::npos);
}

TEST(TerrainRecords, IdentifiesByNameAndHeader) {
  const TBytes bytes = Variant2(Grid3x2);
  EXPECT_TRUE(IsTerrainFile("/maps/N45W120.TMB", bytes, bytes.size()));
  EXPECT_TRUE(IsTerrainFile("tile.tmd", bytes, bytes.size()));
  EXPECT_FALSE(IsTerrainFile("tile.dem", bytes, bytes.size()));
  EXPECT_FALSE(IsTerrainFile("tile.tmb", TBytes(40), 40));
}

}  // namespace
