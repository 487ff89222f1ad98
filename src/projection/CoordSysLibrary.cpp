#include "projection/CoordSysLibrary.h"

#include <string>

#include "core/AtomicFile.h"
#include "core/ByteStream.h"
#include "core/Stream.h"
#include "projection/CoordSysText.h"
#include "projection/GeoTables.h"
#include "projection/ProjectionList.h"

namespace {

const TGeoEllipsoid& Ellipsoid(uint8_t index) {
  const std::vector<TGeoEllipsoid>& List = GeoEllipsoids();
  if (index >= List.size())
    throw EDPSOutOfRange("Ellipsoid index " + std::to_string(index) + " is not in the ellipsoid list");
  return List[index];
}

// Parameters on the WGS 84 entry of the ellipsoid list, scale 1, datum 221.
TCoordParams WGS84Params(uint8_t coordType) {
  TCoordParams P;
  P.CoordType = coordType;
  P.EllipsoidIndex = DefaultEllipsoidIndex;
  P.SemiMajorAxis = QueryGeoEllipsoid_A(DefaultEllipsoidIndex);
  P.SemiMinorAxis = QueryGeoEllipsoid_B(DefaultEllipsoidIndex);
  P.ScaleFactor = 1;
  P.DatumNumber = DatumWGS84;
  return P;
}

}  // namespace

void ReadCoordSys(const std::filesystem::path& fileName, TCoordSys& coordSys) {
  TFileStream File(fileName, TFileMode::OpenRead);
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
  coordSys = Result;
}

void WriteCoordSys(const std::filesystem::path& fileName, const TCoordSys& coordSys) {
  ReplaceFile(fileName, [&](TStream& file) {
    TByteWriter Writer(file);
    coordSys.Write(Writer);
  });
}

void FillNoneEarthCoord(TCoordSys& coordSys) {
  coordSys = TCoordSys();
  coordSys.Params = WGS84Params(ctNonEarth);
}

void FillDefaultCoordSys(TCoordSys& coordSys) {
  coordSys = TCoordSys();
  coordSys.Params = WGS84Params(ctLongLat);
  coordSys.Params.ProjectionNumber = LongLatProjection;
  coordSys.SetLongLatLimits();
}

void FillDefaultCoordParam(TCoordParams& params) {
  params = WGS84Params(ctProjected);
  params.ProjectionNumber = GaussKrugerProjection;
  params.FalseEasting = 500000;
}

double QueryGeoEllipsoid_A(uint8_t index) { return Ellipsoid(index).SemiMajorAxis; }

double QueryGeoEllipsoid_B(uint8_t index) { return Ellipsoid(index).SemiMinorAxis; }
