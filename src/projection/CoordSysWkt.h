#pragma once
// A coordinate system written out as WKT, the text a ".prj" file beside a
// picture or a shapefile holds.
#include <string>

#include "projection/CoordRecords.h"

enum class TWktFlavour {
  Esri,  // as ".prj" files have it
  Gdal,  // GDAL's WKT 1, as its ".aux.xml" files have it
};

// The system as WKT 1 on one line; empty for a system that cannot be stated
// so (non-earth, or one of the library's own projections). Raises
// EDPSInvalid for parameters that make no system.
std::string CoordSysWkt(const TCoordSys& system, TWktFlavour flavour);
