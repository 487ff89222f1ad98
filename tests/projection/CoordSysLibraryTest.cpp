/*
 * Checks the helpers that fill and read coordinate-system records. The three fill functions must
 * produce defaults that TProjection accepts. ReadCoordSys must load a whole record, a map's
 * coordinate block, or bare parameters into a TCoordSys. Round trips are compared byte for byte
 * through ToBytes, so any field a file form drops shows up as a mismatch. Failed reads must throw
 * and leave the destination exactly as the previous successful read left it.
 */
#include "projection/CoordSysLibrary.h"

#include <gtest/gtest.h>

#include "core/ByteStream.h"
#include "projection/Projection.h"
#include "projection/ProjectionList.h"
#include "support/TempDir.h"

namespace {

// Turns serialised record bytes into a string so TTempDir::WriteFile can store them. The
// iterator-range constructor keeps the full length, zero bytes included.
std::string BytesText(const std::vector<uint8_t>& bytes) { return std::string(bytes.begin(), bytes.end()); }

}  // namespace

TEST(CoordSysLibraryTest, DefaultSystemsAreUsableAndDocumented) {
  TCoordSys Sys;
  FillDefaultCoordSys(Sys);
  EXPECT_EQ(Sys.Params.CoordType, ctLongLat);
  EXPECT_EQ(Sys.Params.ProjectionNumber, LongLatProjection);
  EXPECT_EQ(Sys.Params.EllipsoidIndex, 89);
  EXPECT_EQ(Sys.Params.SemiMajorAxis, 6378137);
  EXPECT_EQ(Sys.MaxLongitude, 180);
  EXPECT_EQ(Sys.MinLatitude, -90);
  EXPECT_EQ(Sys.GraticuleStep, 30);
  EXPECT_EQ(Sys.GraticuleScale, 1);

  TCoordSys Plane;
  FillNoneEarthCoord(Plane);
  EXPECT_EQ(Plane.Params.CoordType, ctNonEarth);
  EXPECT_EQ(Plane.Params.EllipsoidIndex, 89);
  EXPECT_EQ(Plane.Params.DatumNumber, DatumWGS84);
  EXPECT_EQ(Plane.MaxLongitude, 0);

  TCoordParams Params;
  // Nonzero reserved bytes set beforehand show that FillDefaultCoordParam overwrites fields it
  // does not name.
  Params.Reserved0 = {1, 1, 1, 1};
  FillDefaultCoordParam(Params);
  EXPECT_EQ(Params.Reserved0, (std::array<uint8_t, 4>{}));  // the whole record is filled
  EXPECT_EQ(Params.CoordType, ctProjected);
  EXPECT_EQ(Params.ProjectionNumber, GaussKrugerProjection);
  EXPECT_EQ(Params.FalseEasting, 500000);
  EXPECT_EQ(Params.ScaleFactor, 1);
  EXPECT_EQ(Params.ZoneWidth, 0);

  TCoordSys FromParams;
  FromParams.Params = Params;
  // Each of the three defaults must be accepted by TProjection. Problem() is only printed to
  // explain a failure.
  for (const TCoordSys* S : {&Sys, &Plane, &FromParams}) {
    TProjection P;
    P.SetCoordSys(*S);
    EXPECT_TRUE(P.IsSet()) << P.Problem();
  }
}

TEST(CoordSysLibraryTest, CoordinateFilesOfEachForm) {
  TTempDir Dir;
  TCoordSys Sys;
  FillDefaultCoordSys(Sys);
  // A nonzero reserved byte checks that the write/read round trip keeps bytes the library does not
  // interpret.
  Sys.Reserved[100] = 42;
  WriteCoordSys(Dir.Path() / "projection.prj", Sys);
  // The file length is pinned, so any change to the record's layout fails here first.
  EXPECT_EQ(std::filesystem::file_size(Dir.Path() / "projection.prj"), 1116u);
  TCoordSys Read;
  ReadCoordSys(Dir.Path() / "projection.prj", Read);
  EXPECT_EQ(Read.ToBytes(), Sys.ToBytes());

  // A map's ".CSF" block and bare parameters give a system around them.
  TMapCoordBlock Block;
  FillDefaultCoordParam(Block.Params);
  Block.Property = 3;
  // Block and bare-parameter files go through the same ReadCoordSys call as full records. Each
  // must come back as a default record that holds only the block's parameters, with nothing of
  // Property in it.
  const auto Csf = Dir.WriteFile("map.CSF", BytesText(Block.ToBytes()));
  ReadCoordSys(Csf, Read);
  TCoordSys Expected;
  Expected.Params = Block.Params;
  EXPECT_EQ(Read.ToBytes(), Expected.ToBytes());
  const auto Bare = Dir.WriteFile("bare.bin", BytesText(Block.Params.ToBytes()));
  ReadCoordSys(Bare, Read);
  EXPECT_EQ(Read.ToBytes(), Expected.ToBytes());

  // Failures leave the record alone.
  const auto Odd = Dir.WriteFile("odd.bin", "not a coordinate system");
  // Read still holds the bare-parameter result here, so the final check proves that neither
  // failure touched it.
  EXPECT_THROW(ReadCoordSys(Odd, Read), EDPSInvalid);
  EXPECT_THROW(ReadCoordSys(Dir.Path() / "missing.prj", Read), EDPSFileNotExists);
  EXPECT_EQ(Read.ToBytes(), Expected.ToBytes());
}
