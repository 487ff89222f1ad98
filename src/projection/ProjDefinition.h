#pragma once
// PROJ definitions of the coordinate parameters. A definition holds the
// projection step only: it works on the parameters' own ellipsoid, takes
// longitude/latitude and gives metres. Datum shifts and distance units are
// not part of it.
#include <string>

#include "projection/CoordRecords.h"

// The definition for a projected system (types 2 to 5). Raises
// EDPSInvalid with the reason when the parameters cannot be projected
// (unknown type or projection number, impossible axes or angles).
std::string ProjDefinition(const TCoordParams& Params);

// The definition that moves WGS 84 longitude/latitude onto the datum of the
// parameters (on their own ellipsoid); empty when the datum has no shift.
// The datum is the datum list row ZoneIndex for a UTM local grid, a MapInfo
// custom datum for the numbers 10001 and 10002, else the datum list entry
// with the datum number. A shift of zero is no shift: the geographic
// coordinates are taken as WGS 84 ones, so a sphere is not moved onto the
// ellipsoid. Raises EDPSInvalid when a shift needs axes the record lacks.
std::string DatumShiftDefinition(const TCoordParams& Params);
