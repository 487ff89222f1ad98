#pragma once
// The coordinate system a MapInfo table's ".MAP" file keeps in its header
// block: projection, datum, ellipsoid, unit, six projection parameters and
// the datum's shift, as numbers. The CoordSys clause that GDAL writes for a
// table loses some of these (datums it cannot match by their shifts, false
// origins in feet), so the importer reads them here.
#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>

#include "io/MifRecords.h"

namespace MapInfoTab {

// The header block's fields up to the datum parameters.
inline constexpr size_t TabMapHeaderSize = 0x200;

// The system of a header block, in the words of a CoordSys clause (unit
// names as MapInfo spells them; a custom datum, and the datum number 0 of
// old files, give the ellipsoid and shifts as a custom datum 999 or 9999). None when the
// bytes are no header block (too short, no magic number), or when the
// header places its points by an affine transformation, which a clause
// cannot say.
std::optional<MapInfoMif::TMifCoordSys> ReadTabMapCoordSys(std::span<const uint8_t> header);
// The header of the file; raises the stream's error when it cannot be read.
std::optional<MapInfoMif::TMifCoordSys> ReadTabMapCoordSysFile(const std::filesystem::path& map);

}  // namespace MapInfoTab
