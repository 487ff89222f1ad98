#pragma once
// The import of one file into a chosen folder, as an import window does it,
// without the window. A map already shown from that folder under the file's
// name is replaced, but only once the new import has succeeded: a failed
// import leaves the old map, its files and the geo set as they were.
#include <filesystem>

#include "core/UserInterface.h"

class TdgtGeoSet;

// Imports File (its driver by extension) into TargetDir. When a map of the
// geo set has TargetDir/<name>.VEC, the geo set's question comes first (an
// open map cannot be replaced); false when the old map stays, with nothing
// imported. The outputs are written to a staging folder inside TargetDir;
// after a successful import the old map and its files go, the new files
// move into TargetDir and their maps join the geo set. Failures raise with
// their reason and change nothing.
bool ImportFileReplacing(TdgtGeoSet& geoSet, const std::filesystem::path& file, const std::filesystem::path& targetDir,
                         const TMapUnitAnswer& unit);
