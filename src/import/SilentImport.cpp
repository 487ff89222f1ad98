#include "import/SilentImport.h"

#include "core/AppLog.h"
#include "core/Exceptions.h"
#include "core/Format.h"
#include "document/GeoSetManager.h"
#include "import/ImportDrivers.h"
#include "import/ImportMapBase.h"
#include "import/ImportRun.h"
#include "import/ScratchFolder.h"

namespace fs = std::filesystem;

namespace {

// The batch's kept answer, or the service's; false when the user cancelled.
bool MapUnitFor(std::optional<TMapUnitAnswer>* batchUnit, TMapUnitAnswer& answer) {
  if (batchUnit && *batchUnit) {
    answer = **batchUnit;
    return true;
  }
  if (!AskMapUnit(answer, batchUnit ? 2 : 1)) return false;
  if (batchUnit && answer.SameForBatch) *batchUnit = answer;
  return true;
}

// The folder is the import's own: everything in it, and then the folder,
// goes with the geo set, which by then has copied what it keeps.
void LeaveToGeoSet(TdgtGeoSet& geoSet, const fs::path& folder) {
  std::error_code error;
  for (const fs::directory_entry& entry : fs::directory_iterator(folder, error))
    if (entry.is_regular_file()) geoSet.AddTempFile(entry.path());
  geoSet.AddTempFile(folder);
}

}  // namespace

bool ImportMapFileSilently(TdgtGeoSet& geoSet, const fs::path& file, std::optional<TMapUnitAnswer>* batchUnit) {
  const TImportDriver* registered = ImportDriverFor(file);
  if (!(registered && registered->ByFileName) && !IsSilentImportFile(file)) return false;
  const TImportDriver& driver = ImportDriverOf(file);
  CheckImportSource(driver, file);
  TMapUnitAnswer unit;
  if (driver.AsksMapUnit && !MapUnitFor(batchUnit, unit))
    throw EDPSException(Format("The import of %s was cancelled", {file.string()}));

  // Removed again unless the import that fills it succeeds.
  TScratchFolder folder(SystemTempFolder(), ImportScratchPrefix, "Cannot get temp path!");
  std::unique_ptr<TMapFileReader> reader = RunImport(driver, geoSet, file, unit, folder.Path());
  // A folder that nothing joined with goes again; so does the empty folder
  // of a map that uses an outside file (a raster table's picture).
  std::error_code error;
  if (reader->CommitRegistrations() == 0 || fs::is_empty(folder.Path(), error)) return true;
  folder.Keep();
  LeaveToGeoSet(geoSet, folder.Path());
  return true;
}

void RemoveStaleImportFolders() {
  std::error_code error;
  const fs::path temp = fs::temp_directory_path(error);
  if (error) return;
  if (const int removed = RemoveStaleScratchFolders(temp, ImportScratchPrefix))
    WriteLog(Format("Removed %d import folders of processes that ended", {removed}));
}
