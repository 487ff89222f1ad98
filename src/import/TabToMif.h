#pragma once
// MapInfo tables (".TAB") to interchange files: a vector table is written
// as a MIF with its MID by GDAL's MapInfo driver, so that the MIF importer
// reads it; any other table (a raster table above all) is left to its own
// reader.
#include <filesystem>
#include <string>
#include <vector>

enum class TTableKind {
  Vector = 0,  // the MIF (and its MID) were written
  Other = 1,   // no vector layer: read the table's text
};

struct TTabConversion {
  TTableKind Kind = TTableKind::Other;
  // What GDAL said: its warnings while converting, or why it did not take
  // the table as a vector table (nothing for a declared raster table).
  std::vector<std::string> Messages;
};

// Writes `Mif` (a path where no file is yet) with its MID when `Tab` is a
// vector table. A table whose text says "Type RASTER" is answered Other
// without asking GDAL. Raises EDPSException with GDAL's message when a
// vector table cannot be written. GDAL prints nothing.
TTabConversion ConvertTabToMif(const std::filesystem::path& tab, const std::filesystem::path& mif);

// Whether a table's text declares a raster table ("Type RASTER", the type
// quoted or not, in any case).
bool DeclaresRasterTable(const std::filesystem::path& tab);
