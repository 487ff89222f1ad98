#pragma once
// The projection step of the coordinate parameters, and the PROJ definition
// of their datum shift. The projection step works on the parameters' own
// ellipsoid, takes longitude/latitude and gives metres; datum shifts and
// distance units are not part of it.
#include <memory>
#include <string>

#include "projection/CoordRecords.h"
#include "projection/PlaneProjection.h"

// The projection step of a projected system (types 2 to 5). Raises
// EDPSInvalid with the reason when the parameters cannot be projected
// (unknown type or projection number, impossible axes or angles, or a
// definition that PROJ refuses).
std::unique_ptr<TPlaneProjection> CreatePlaneProjection(const TCoordParams& params);

// The definition that moves WGS 84 longitude/latitude onto the datum of the
// parameters (on their own ellipsoid); empty when the datum has no shift.
// The datum is the datum list row ZoneIndex for a UTM local grid, a MapInfo
// custom datum for the numbers 10001 and 10002, else the datum list entry
// with the datum number (where a published seven-parameter transformation
// is more exact than the list's mean, that one). A shift of zero is no
// shift: the geographic coordinates are taken as WGS 84 ones, so a sphere
// is not moved onto the ellipsoid. Raises EDPSInvalid when a shift needs axes the record lacks.
std::string DatumShiftDefinition(const TCoordParams& params);

// The whole system as one PROJ CRS definition, for writing it out: longitude
// and latitude or the projection step, on the system's ellipsoid, with the
// datum's shift to WGS 84 as "+towgs84" (zero for WGS 84 itself). Empty for
// a non-earth system and for a step PROJ cannot state (the library's own
// projections, pipelines).
std::string CrsDefinition(const TCoordParams& params);
