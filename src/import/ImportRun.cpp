/*
 * Turns one import into checked steps. The driver is found by extension and the source is checked
 * for existence and for its first bytes. Then the importer is made, given its unit, scale and
 * output folder, and wired to the progress display before parsing and importing. Any failure
 * becomes an exception, and on success the importer comes back with its registrations still held.
 */
#include "import/ImportRun.h"

#include <fstream>
#include <string>

#include "core/Exceptions.h"
#include "core/Format.h"
#include "import/ImportDrivers.h"
#include "import/ImportMapBase.h"

namespace fs = std::filesystem;

namespace {

// Answers at most ImportHeadSize bytes, and fewer when the file is shorter. For example, a 10-byte
// file gives 10 bytes, and an unreadable file gives an empty string.
std::string HeadOf(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::string head(ImportHeadSize, '\0');
  in.read(head.data(), static_cast<std::streamsize>(head.size()));
  head.resize(static_cast<size_t>(in.gcount()));
  return head;
}

// Status and percent of the importer, through the user-interface service.
void ReportProgress(TMapFileReader& reader) {
  // Kept on the heap and captured by value so the three callbacks share the latest status and
  // percent after this function returns. A status line keeps the last percent, and a percent keeps
  // the last status.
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

fs::path SystemTempFolder() {
  std::error_code error;
  const fs::path base = fs::temp_directory_path(error);
  // Both a reported error and an empty answer count as having no temp folder.
  if (error || base.empty()) throw EDPSException("Cannot get temp path!");
  return base;
}

const TImportDriver& ImportDriverOf(const fs::path& file) {
  if (const TImportDriver* driver = ImportDriverFor(file)) return *driver;
  throw EDPSException(
      Format("Importing %s files is not available in this version of the library", {file.extension().string()}));
}

void CheckImportSource(const TImportDriver& driver, const fs::path& file) {
  std::error_code error;
  // The error_code form makes a path that cannot be queried count as missing rather than raising a
  // filesystem error.
  if (!fs::is_regular_file(file, error))
    throw EDPSFileNotExists(
        Format(driver.MissingFileWithBang ? "File %s is not existing!" : "File %s is not existing", {file.string()}));
  // Without an Identify function only the file's existence is checked.
  if (driver.Identify && !driver.Identify(HeadOf(file)))
    throw EDPSInvalid(Format("The file %s is not a %s file", {file.string(), driver.FormatName}));
}

std::unique_ptr<TMapFileReader> RunImport(const TImportDriver& driver, TdgtGeoSet& geoSet, const fs::path& file,
                                          const TMapUnitAnswer& unit, const fs::path& folder) {
  std::unique_ptr<TMapFileReader> reader = driver.Create(geoSet, file);
  reader->SetCoordUnit(unit.Unit);
  // A scale below 1e-12 in size raises here, before anything is parsed.
  reader->SetUnitScale(unit.Scale);
  reader->SetTargetDir(folder);
  ReportProgress(*reader);
  if (driver.Parse) driver.Parse(*reader);
  const bool imported = reader->Import();
  // The importer's own reason is preferred; otherwise a failed or aborted run gets the generic
  // message.
  if (!imported && !reader->FailureReason.empty()) throw EDPSException(reader->FailureReason);
  if (!imported || reader->Aborted) throw EDPSException(Format("The import of %s did not finish", {file.string()}));
  // A run that registered no map or data set counts as a failure.
  if (reader->PendingCount() == 0) throw EDPSException(Format("Nothing was imported from %s", {file.string()}));
  // Parsed data is released before the caller commits, so the new maps never open while the parse
  // is still held.
  reader->DropParsed();
  return reader;
}
