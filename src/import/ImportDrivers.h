#pragma once
// The importers as drivers: per file extension, a cheap check of the first
// bytes, the importer's creation and its parse step. The silent import by
// file name picks the driver by extension.
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

class TdgtGeoSet;
class TMapFileReader;

struct TImportDriver {
  // ".MIF", compared without regard to case.
  std::string Extension;
  // What the format is called in messages ("MapInfo MIF").
  std::string FormatName;
  // Sources without a unit of their own: the map unit is asked.
  bool AsksMapUnit = false;
  // The missing-file message ends with "!" for this format.
  bool MissingFileWithBang = false;
  // The import by file name takes it; formats only the import windows take
  // (shape files) say no.
  bool ByFileName = true;
  // Whether the first bytes of a file (at most HeadSize) may be this format.
  std::function<bool(std::string_view head)> Identify;
  std::function<std::unique_ptr<TMapFileReader>(TdgtGeoSet&, const std::filesystem::path&)> Create;
  // Runs after the unit and target folder are set and before Import; may be
  // empty.
  std::function<void(TMapFileReader&)> Parse;
};

inline constexpr size_t ImportHeadSize = 4096;

// A second driver for an extension raises.
void RegisterImportDriver(TImportDriver driver);
// The driver of the file's extension, or null.
const TImportDriver* ImportDriverFor(const std::filesystem::path& file);
// The registered drivers' extensions, in the order they were registered.
std::vector<std::string> ImportDriverExtensions();
// ".DEM", ".DXF", ".MIF", ".TAB", ".TMB" and ".TMD", in any case: the files
// that the import by file name takes.
bool IsSilentImportFile(const std::filesystem::path& file);
