// Coordinate systems written as text (WKT, PROJ strings, EPSG codes). The
// reader takes only the text forms it recognises, refuses everything else
// with EDPSInvalid and nothing else, and what it accepts is a system the
// projection object can use, the same each time the text is read, and the
// same when read for a source in any linear unit.
//
// Input: the text.
#include <cmath>
#include <string>

#include "FuzzSupport.h"
#include "projection/CoordSysText.h"
#include "projection/Projection.h"
#include "projection/ProjectionList.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  // Read for a source that converts its points: any linear unit, else the
  // same system.
  TCoordSysInUnit inUnit;
  const bool readInUnit = Succeeds<EDPSInvalid>([&] { inUnit = CoordSysFromTextInUnit(text); });
  if (readInUnit) FUZZ_CHECK(inUnit.MetresPerUnit > 0 && std::isfinite(inUnit.MetresPerUnit));
  TCoordSys system;
  if (!Succeeds<EDPSInvalid>([&] { system = CoordSysFromText(text); })) return 0;
  FUZZ_CHECK(readInUnit && inUnit.System == system && inUnit.MetresPerUnit == 1);

  FUZZ_CHECK(IsCoordSysText(text));
  const TCoordParams& p = system.Params;
  FUZZ_CHECK(p.CoordType == ctLongLat || p.CoordType == ctProjected || p.CoordType == ctUTM);
  FUZZ_CHECK(p.ProjectionNumber < ProjectionCount);
  FUZZ_CHECK((p.CoordType == ctLongLat) == (system.MaxLongitude == 180));
  TProjection projection;
  projection.SetCoordSys(system);
  FUZZ_CHECK(projection.IsSet());

  TCoordSys again;
  FUZZ_CHECK(Succeeds<EDPSInvalid>([&] { again = CoordSysFromText(text); }));
  FUZZ_CHECK(again == system);
  return 0;
}
