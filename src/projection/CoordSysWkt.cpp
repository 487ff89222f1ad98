/*
 * Turns a coordinate system into single-line WKT 1 by building a PROJ definition from its
 * parameters, letting PROJ read it in a fresh context, and having PROJ write it in ESRI or GDAL
 * flavour.
 */
#include "projection/CoordSysWkt.h"

#include "core/Exceptions.h"
#include "projection/ProjDefinition.h"
#include "projection/ProjHandles.h"

std::string CoordSysWkt(const TCoordSys& system, TWktFlavour flavour) {
  const std::string Definition = CrsDefinition(system.Params);
  // Parameters with no PROJ definition give empty text, not an error.
  if (Definition.empty()) return "";
  const TProjContext Context(proj_context_create());
  const TPJ Crs(proj_create(Context.get(), Definition.c_str()));
  if (!Crs) throw EDPSInvalid("PROJ does not take the system \"" + Definition + "\"");
  const char* const Options[] = {"MULTILINE=NO", nullptr};
  const char* Wkt =
      proj_as_wkt(Context.get(), Crs.get(), flavour == TWktFlavour::Esri ? PJ_WKT1_ESRI : PJ_WKT1_GDAL, Options);
  if (!Wkt) throw EDPSInvalid("PROJ cannot write the system \"" + Definition + "\" as WKT");
  // PROJ's string belongs to Crs, so it is copied into the result before Crs and Context are
  // destroyed.
  return Wkt;
}
