#include "projection/CoordSysLibrary.h"

#include <string>

#include "core/ByteStream.h"
#include "core/Stream.h"
#include "projection/GeoTables.h"
#include "projection/ProjectionList.h"

namespace {

const TGeoEllipsoid& Ellipsoid(uint8_t Index) {
  const std::vector<TGeoEllipsoid>& List = GeoEllipsoids();
  if (Index >= List.size())
    throw EDPSOutOfRange("Ellipsoid index " + std::to_string(Index) + " is not in the ellipsoid list");
  return List[Index];
}

// Parameters on the WGS 84 entry of the ellipsoid list, scale 1, datum 221.
TCoordParams WGS84Params(uint8_t CoordType) {
  TCoordParams P;
  P.CoordType = CoordType;
  P.EllipsoidIndex = DefaultEllipsoidIndex;
  P.SemiMajorAxis = QueryGeoEllipsoid_A(DefaultEllipsoidIndex);
  P.SemiMinorAxis = QueryGeoEllipsoid_B(DefaultEllipsoidIndex);
  P.ScaleFactor = 1;
  P.DatumNumber = DatumWGS84;
  return P;
}

}  // namespace

void ReadCoordSys(const std::filesystem::path& FileName, TCoordSys& CoordSys) {
  TFileStream File(FileName, TFileMode::OpenRead);
  TByteReader Reader(File);
  const int64_t Size = File.Size();
  TCoordSys Result;
  if (Size == TCoordSys::Size) {
    Result.Read(Reader);
  } else if (Size == TMapCoordBlock::Size) {
    TMapCoordBlock Block;
    Block.Read(Reader);
    Result.Params = Block.Params;
  } else if (Size == TCoordParams::Size) {
    Result.Params.Read(Reader);
  } else {
    throw EDPSInvalid("File \"" + FileName.string() + "\" holds no coordinate system (" + std::to_string(Size) +
                      " bytes)");
  }
  CoordSys = Result;
}

void WriteCoordSys(const std::filesystem::path& FileName, const TCoordSys& CoordSys) {
  TFileStream File(FileName, TFileMode::Create);
  TByteWriter Writer(File);
  CoordSys.Write(Writer);
  File.Flush();
}

void FillNoneEarthCoord(TCoordSys& CoordSys) {
  CoordSys = TCoordSys();
  CoordSys.Params = WGS84Params(ctNonEarth);
}

void FillDefaultCoordSys(TCoordSys& CoordSys) {
  CoordSys = TCoordSys();
  CoordSys.Params = WGS84Params(ctLongLat);
  CoordSys.Params.ProjectionNumber = LongLatProjection;
  CoordSys.SetLongLatLimits();
}

void FillDefaultCoordParam(TCoordParams& Params) {
  Params = WGS84Params(ctProjected);
  Params.ProjectionNumber = GaussKrugerProjection;
  Params.FalseEasting = 500000;
}

double QueryGeoEllipsoid_A(uint8_t Index) { return Ellipsoid(Index).SemiMajorAxis; }

double QueryGeoEllipsoid_B(uint8_t Index) { return Ellipsoid(Index).SemiMinorAxis; }
