#pragma once
// The steps that every import of one file shares, whether it is started by
// file name or from an import window: the driver, the check of the source,
// and the importer's run with its progress going to the user-interface
// service.
#include <filesystem>
#include <memory>

#include "core/UserInterface.h"

class TdgtGeoSet;
class TMapFileReader;
struct TImportDriver;

// The system's temporary folder; raises "Cannot get temp path!" without one.
std::filesystem::path SystemTempFolder();

// The driver of File's extension; raises when the library has none.
const TImportDriver& ImportDriverOf(const std::filesystem::path& file);

// Raises the format's missing-file text, or a clear refusal when the first
// bytes are not the driver's format.
void CheckImportSource(const TImportDriver& driver, const std::filesystem::path& file);

// The driver's importer of File with the unit, writing into Folder: the
// parse step and Import. Raises when the import did not finish or brought
// nothing in; otherwise
// answers the importer with its registrations still held.
std::unique_ptr<TMapFileReader> RunImport(const TImportDriver& driver, TdgtGeoSet& geoSet,
                                          const std::filesystem::path& file, const TMapUnitAnswer& unit,
                                          const std::filesystem::path& folder);
