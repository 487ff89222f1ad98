/*
 * Runs the import into a staging folder inside TargetDir and touches the old map only after the
 * import has succeeded and its registrations have passed their check. Then it discards the old
 * map, moves the new files into TargetDir, points the held registrations at their new place and
 * commits them.
 */
#include "import/ImportReplacing.h"

#include <vector>

#include "core/Exceptions.h"
#include "core/Format.h"
#include "document/GeoSetManager.h"
#include "import/ImportDrivers.h"
#include "import/ImportMapBase.h"
#include "import/ImportRun.h"
#include "import/ScratchFolder.h"

namespace fs = std::filesystem;

namespace {

// The index lines of a staged import describe the staging folder only.
constexpr const char* StagedIndexFile = "Index.txt";

// Moves every output but the index file from Staging into TargetDir,
// replacing files of the same names there.
void MoveOutputs(const fs::path& staging, const fs::path& targetDir) {
  // Names are collected before any rename so that no file is moved while the staging folder is
  // still being iterated.
  std::vector<fs::path> files;
  for (const fs::directory_entry& entry : fs::directory_iterator(staging))
    if (entry.is_regular_file() && entry.path().filename() != StagedIndexFile) files.push_back(entry.path());
  for (const fs::path& file : files) {
    std::error_code error;
    fs::rename(file, targetDir / file.filename(), error);
    if (error)
      throw EInOutError(Format("Cannot move %s into %s: %s", {file.string(), targetDir.string(), error.message()}));
  }
}

}  // namespace

bool ImportFileReplacing(TdgtGeoSet& geoSet, const fs::path& file, const fs::path& targetDir,
                         const TMapUnitAnswer& unit) {
  const TImportDriver& driver = ImportDriverOf(file);
  CheckImportSource(driver, file);
  const fs::path graphicFile = targetDir / (file.stem().string() + ".VEC");
  // False here means the old map stays and nothing has been read or written yet.
  if (!geoSet.ConfirmGraphicFile(graphicFile)) return false;

  TScratchFolder staging(targetDir, ".zev-staging-", "Cannot make a staging folder in " + targetDir.string());
  std::unique_ptr<TMapFileReader> reader = RunImport(driver, geoSet, file, unit, staging.Path());
  // Raises while the old map and its files are still in place, so a missing map group or data set
  // manager leaves everything as it was.
  reader->CheckRegistrations();
  geoSet.DiscardGraphicFile(graphicFile);
  MoveOutputs(staging.Path(), targetDir);
  // Must follow the move, or the committed maps would name files in the staging folder.
  reader->RelocatePending(staging.Path(), targetDir);
  reader->CommitRegistrations();
  return true;
}
