#pragma once
// The coordinate system of a USGS DEM, from its A record: the planimetric
// reference system (geographic, UTM with its zone, State Plane with its
// zone), the horizontal datum and the ground units. Map coordinates are
// degrees for a geographic DEM and metres otherwise, so the record's ground
// coordinates are scaled by GroundToMap.
#include <string>
#include <vector>

#include "io/UsgsDemRecords.h"
#include "projection/CoordRecords.h"

struct TUsgsDemSystem {
  TCoordParams Params;
  double GroundToMap = 1;
};

// Raises EUSGSFile_Read_Error, naming Source, for a system, zone, datum or
// ground unit that cannot be mapped honestly. A blank horizontal datum is
// taken as NAD 27 (the datum of the products written before the field
// existed), with a warning.
TUsgsDemSystem UsgsDemSystem(const TUsgsDemHeader& header, const std::string& source,
                             std::vector<std::string>& warnings);
