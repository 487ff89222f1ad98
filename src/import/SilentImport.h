#pragma once
// The import of one file by its name, without windows: what the overlay's
// ImportMapFile does. The map unit of a source without one is asked through
// the user-interface service, and progress goes to it too.
#include <filesystem>
#include <optional>
#include <string_view>

#include "core/UserInterface.h"

class TdgtGeoSet;

// The names of the temporary folders an import by file name writes into
// begin so.
inline constexpr std::string_view ImportScratchPrefix = "zev-import-";

// False when the extension is not one the import by file name takes, nor
// one of a driver registered for it (nothing is done). Every failure raises
// with its reason and leaves the geo set and its folders as they were: the
// outputs are written to a fresh temporary folder, which goes again when the
// import fails, and the new maps join the geo set only after the import
// succeeded. Maps and data sets of the file names the geo set already shows
// (the file imported again) are replaced without a question: nothing on disk
// is overwritten. `BatchUnit`, when given, holds a map-unit answer kept for
// the rest of a batch.
bool ImportMapFileSilently(TdgtGeoSet& geoSet, const std::filesystem::path& file,
                           std::optional<TMapUnitAnswer>* batchUnit = nullptr);

// Removes the temporary import folders that hosts which ended without
// freeing their overlays left behind (ScratchFolder.h).
void RemoveStaleImportFolders();
