#include "projection/CoordSysLibrary.h"

#include <string>

#include "core/AtomicFile.h"
#include "core/ByteStream.h"
#include "core/Stream.h"
#include "projection/CoordSysText.h"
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
  const int64_t Size = File.Size();
  if (Size > static_cast<int64_t>(MaxCoordSysTextSize))
    throw EDPSInvalid("The projection file holds " + std::to_string(Size) +
                      " bytes, more than a coordinate system takes (at most " + std::to_string(MaxCoordSysTextSize) +
                      ")");
  const std::vector<uint8_t> Bytes = TByteReader(File).ReadBytes(Size, "coordinate file");
  const std::string_view Text(reinterpret_cast<const char*>(Bytes.data()), Bytes.size());
  TCoordSys Result;
  if (IsCoordSysText(Text))
    Result = CoordSysFromText(Text, "The projection file");
  else if (Size == TCoordSys::Size)
    Result = TCoordSys::FromBytes(Bytes);
  else if (Size == TMapCoordBlock::Size)
    Result.Params = TMapCoordBlock::FromBytes(Bytes).Params;
  else if (Size == TCoordParams::Size)
    Result.Params = TCoordParams::FromBytes(Bytes);
  else
    throw EDPSInvalid(
        "The projection file holds neither a coordinate system record nor a WKT definition or PROJ "
        "string (" +
        std::to_string(Size) + " bytes)");
  CoordSys = Result;
}

void WriteCoordSys(const std::filesystem::path& FileName, const TCoordSys& CoordSys) {
  ReplaceFile(FileName, [&](TStream& File) {
    TByteWriter Writer(File);
    CoordSys.Write(Writer);
  });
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
