#include "import/SilentImport.h"

#include <cstdlib>
#include <fstream>
#include <string>

#include "core/AppLog.h"
#include "core/Exceptions.h"
#include "core/Format.h"
#include "import/ImportDrivers.h"
#include "import/ImportMapBase.h"

namespace fs = std::filesystem;

namespace {

// A new folder under the system's temporary folder, removed again unless
// the import that fills it succeeds.
class TImportFolder {
public:
  TImportFolder() {
    std::error_code error;
    const fs::path base = fs::temp_directory_path(error);
    if (error || base.empty()) throw EDPSException("Cannot get temp path!");
    std::string pattern = (base / "zev-import-XXXXXX").string();
    if (!mkdtemp(pattern.data())) throw EDPSException("Cannot get temp path!");
    FPath = pattern;
  }
  ~TImportFolder() {
    if (FKept) return;
    std::error_code error;
    fs::remove_all(FPath, error);
    if (error) WriteLog("Cannot remove the import folder " + FPath.string() + ": " + error.message());
  }
  TImportFolder(const TImportFolder&) = delete;
  TImportFolder& operator=(const TImportFolder&) = delete;

  const fs::path& Path() const { return FPath; }
  void Keep() { FKept = true; }

private:
  fs::path FPath;
  bool FKept = false;
};

std::string HeadOf(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::string head(ImportHeadSize, '\0');
  in.read(head.data(), static_cast<std::streamsize>(head.size()));
  head.resize(static_cast<size_t>(in.gcount()));
  return head;
}

void CheckSource(const TImportDriver& driver, const fs::path& file) {
  std::error_code error;
  if (!fs::is_regular_file(file, error))
    throw EDPSFileNotExists(Format(driver.MissingFileWithBang ? "File %s is not existing!" : "File %s is not existing",
                                   {file.string()}));
  if (driver.Identify && !driver.Identify(HeadOf(file)))
    throw EDPSInvalid(Format("The file %s is not a %s file", {file.string(), driver.FormatName}));
}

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

// Status and percent of the importer, through the user-interface service.
void ReportProgress(TMapFileReader& reader) {
  auto status = std::make_shared<std::string>();
  auto percent = std::make_shared<int>(0);
  reader.OnStatus = [=](TMapFileReader&, const std::string& text) {
    *status = text;
    ShowProgress(*status, *percent);
  };
  reader.OnIndexProgress = [=](TMapFileReader&, int value, bool&) {
    *percent = value;
    ShowProgress(*status, value);
  };
  reader.OnProgressChange = [=](TMapFileReader&, int value, const TImportCounts&) {
    *percent = value;
    ShowProgress(*status, value);
  };
}

}  // namespace

bool ImportMapFileSilently(TdgtGeoSet& GeoSet, const fs::path& File, std::optional<TMapUnitAnswer>* BatchUnit) {
  if (!IsSilentImportFile(File)) return false;
  const TImportDriver* driver = ImportDriverFor(File);
  if (!driver)
    throw EDPSException(Format("Importing %s files is not available in this version of the library",
                               {File.extension().string()}));
  CheckSource(*driver, File);
  TMapUnitAnswer unit;
  if (driver->AsksMapUnit && !MapUnitFor(BatchUnit, unit))
    throw EDPSException(Format("The import of %s was cancelled", {File.string()}));

  TImportFolder folder;
  std::unique_ptr<TMapFileReader> reader = driver->Create(GeoSet, File);
  reader->SetCoordUnit(unit.Unit);
  reader->SetUnitScale(unit.Scale);
  reader->SetTargetDir(folder.Path());
  ReportProgress(*reader);
  if (driver->Parse) driver->Parse(*reader);
  if (!reader->Import() || reader->Aborted)
    throw EDPSException(Format("The import of %s did not finish", {File.string()}));
  // Outputs that no new map uses (the file was imported before) go again.
  if (reader->CommitRegistrations() > 0) folder.Keep();
  return true;
}
