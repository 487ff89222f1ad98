/*
 * Keeps the registered import drivers in one process-wide list, in registration order, and finds
 * them by file extension compared without regard to case.
 */
#include "import/ImportDrivers.h"

#include <algorithm>
#include <array>
#include <vector>

#include "core/Exceptions.h"
#include "core/StringUtils.h"

namespace {

std::vector<TImportDriver>& Drivers() {
  // A function-local static exists before its first use, even when drivers register during other
  // static initialisation.
  static std::vector<TImportDriver> drivers;
  return drivers;
}

}  // namespace

void RegisterImportDriver(TImportDriver driver) {
  // A path of "x" plus the extension reuses the lookup: ".mif" becomes "x.mif" and finds a driver
  // registered for ".MIF".
  if (ImportDriverFor(std::filesystem::path("x" + driver.Extension)))
    throw EDPSIdentifierCollision("An importer of \"" + driver.Extension + "\" files is already registered");
  Drivers().push_back(std::move(driver));
}

const TImportDriver* ImportDriverFor(const std::filesystem::path& file) {
  const std::string extension = file.extension().string();
  for (const TImportDriver& driver : Drivers())
    if (SameText(driver.Extension, extension)) return &driver;
  return nullptr;
}

std::vector<std::string> ImportDriverExtensions() {
  std::vector<std::string> extensions;
  for (const TImportDriver& driver : Drivers()) extensions.push_back(driver.Extension);
  return extensions;
}

bool IsSilentImportFile(const std::filesystem::path& file) {
  // A fixed list, independent of which drivers are registered.
  static constexpr std::array<std::string_view, 6> Silent = {".DEM", ".DXF", ".MIF", ".TAB", ".TMB", ".TMD"};
  const std::string extension = file.extension().string();
  return std::any_of(Silent.begin(), Silent.end(), [&](std::string_view e) { return SameText(e, extension); });
}
