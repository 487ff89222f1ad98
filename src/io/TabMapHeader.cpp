/*
 * Reads a map header's coordinate system from fixed byte offsets. The bytes are copied into a
 * memory stream, the magic number at 0x100 is checked, and from version 500 on a nonzero affine
 * flag refuses the header. Then it reads datum, projection, ellipsoid and unit, six projection
 * parameters and eight datum parameters. The datum number decides whether the ellipsoid and shifts
 * go into the clause. The file variant reads one byte past the header size so that the affine flag
 * can be reached.
 */
#include "io/TabMapHeader.h"

#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

#include "core/ByteStream.h"
#include "core/Stream.h"

namespace MapInfoTab {

namespace {

constexpr int32_t MagicNumber = 42424242;
constexpr int64_t MagicAt = 0x100, VersionAt = 0x104, DatumAt = 0x16a, ProjectionAt = 0x16d, ParamsAt = 0x190;
constexpr int64_t AffineFlagAt = 0x200;
// Versions up to 200 leave the five further datum parameters undefined.
constexpr int16_t FirstVersionWithDatumParams = 201;
constexpr int16_t FirstVersionWithAffine = 500;

// MapInfo's unit numbers and the names its CoordSys clauses use.
constexpr std::pair<uint8_t, const char*> UnitNames[] = {
    {0, "mi"}, {1, "km"},        {2, "in"},  {3, "ft"},      {4, "yd"},  {5, "mm"},  {6, "cm"},
    {7, "m"},  {8, "survey ft"}, {9, "nmi"}, {13, "degree"}, {30, "li"}, {31, "ch"}, {32, "rd"},
};

// An unlisted number gives its number as text; unit 10, for example, gives "unit 10".
std::string UnitName(uint8_t unit) {
  for (const auto& [Number, Name] : UnitNames)
    if (Number == unit) return Name;
  return "unit " + std::to_string(unit);
}

}  // namespace

std::optional<MapInfoMif::TMifCoordSys> ReadTabMapCoordSys(std::span<const uint8_t> header) {
  if (header.size() < TabMapHeaderSize) return std::nullopt;
  TMemoryStream Stream(std::vector<uint8_t>(header.begin(), header.end()));
  TByteReader Reader(Stream);
  Stream.SetPosition(MagicAt);
  if (Reader.ReadInt32("magic number") != MagicNumber) return std::nullopt;
  Stream.SetPosition(VersionAt);
  const int16_t Version = Reader.ReadInt16("version");
  // The flag sits at 0x200, exactly the minimum size, so a span of just 0x200 bytes skips this
  // check even at version 500.
  if (Version >= FirstVersionWithAffine && header.size() > static_cast<size_t>(AffineFlagAt)) {
    Stream.SetPosition(AffineFlagAt);
    if (Reader.ReadUInt8("affine flag") != 0) return std::nullopt;
  }

  MapInfoMif::TMifCoordSys CoordSys;
  Stream.SetPosition(DatumAt);
  const int16_t Datum = Reader.ReadInt16("datum");
  Stream.SetPosition(ProjectionAt);
  CoordSys.ProjectionType = Reader.ReadUInt8("projection");
  const uint8_t Ellipsoid = Reader.ReadUInt8("ellipsoid");
  CoordSys.Unit = UnitName(Reader.ReadUInt8("unit"));
  CoordSys.Earth = CoordSys.ProjectionType != 0;
  Stream.SetPosition(ParamsAt);
  // Six doubles from 0x190 end at 0x1c0, and the eight datum doubles that follow end at 0x200, the
  // header size.
  for (int I = 0; I < 6; ++I) CoordSys.Params.push_back(Reader.ReadDouble("projection parameter"));
  std::vector<double> Shift;
  for (int I = 0; I < 8; ++I) Shift.push_back(Reader.ReadDouble("datum parameter"));
  // The five values after the three shifts count only from version 201 on, and only when one is
  // nonzero; otherwise just the three shifts are kept.
  const bool Rotates = Version >= FirstVersionWithDatumParams &&
                       std::any_of(Shift.begin() + 3, Shift.end(), [](double v) { return v != 0; });
  if (!Rotates) Shift.resize(3);
  CoordSys.Datum = Datum;
  // A custom datum, or one of a table too old to name its datum, is what
  // defines it: an ellipsoid and a shift.
  if (Datum == 0 || Datum == 999 || Datum == 9999) {
    // 9999 carries all eight parameters, 999 only the three shifts.
    CoordSys.Datum = Rotates ? 9999 : 999;
    CoordSys.Ellipsoid = Ellipsoid;
    CoordSys.DatumParams = Shift;
  }
  return CoordSys;
}

std::optional<MapInfoMif::TMifCoordSys> ReadTabMapCoordSysFile(const std::filesystem::path& map) {
  TFileStream Stream(map, TFileMode::OpenRead);
  const int64_t Wanted = std::min<int64_t>(Stream.Size(), TabMapHeaderSize + 1);
  return ReadTabMapCoordSys(TByteReader(Stream).ReadBytes(Wanted, "map header"));
}

}  // namespace MapInfoTab
