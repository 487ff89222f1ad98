#include "import/ImportDriverList.h"

#include <mutex>
#include <span>

#include "import/ACADFileReader.h"
#include "import/ArcInfoFileReader.h"
#include "import/ImportDrivers.h"
#include "import/MapInfoTabMapXReader.h"
#include "import/MapinfoMifReader.h"
#include "import/TerrainFileReader.h"
#include "import/USGSFileReader.h"
#include "io/ShapeRecords.h"

namespace fs = std::filesystem;

namespace {

std::span<const uint8_t> BytesOf(std::string_view head) {
  return {reinterpret_cast<const uint8_t*>(head.data()), head.size()};
}

// A head shorter than the most read is the whole file. A longer one cannot
// rule out the square tile whose layout only its file size shows: the read
// itself decides then.
bool MayBeTerrain(std::string_view head) {
  if (head.size() < ImportHeadSize) return TerrainVariantOf(BytesOf(head), head.size()) >= 0;
  return true;
}

void OpenOrRaise(TMapFileReader& reader) {
  if (!reader.Open()) throw EUSGSFile_Read_Error("Not a valid Map file");
}

void RegisterTerrain(const char* extension) {
  TImportDriver driver;
  driver.Extension = extension;
  driver.FormatName = "Terrain";
  driver.Identify = MayBeTerrain;
  driver.Create = [](TdgtGeoSet& geoSet, const fs::path& file) {
    return std::make_unique<TTerrainFileReader>(geoSet, false, file);
  };
  driver.Parse = OpenOrRaise;
  RegisterImportDriver(std::move(driver));
}

void RegisterUsgsDem() {
  TImportDriver driver;
  driver.Extension = ".DEM";
  driver.FormatName = "USGS DEM";
  driver.Identify = [](std::string_view head) { return IsUsgsDemFile("head.dem", BytesOf(head)); };
  driver.Create = [](TdgtGeoSet& geoSet, const fs::path& file) {
    return std::make_unique<TUSGSFileReader>(geoSet, false, file);
  };
  driver.Parse = OpenOrRaise;
  RegisterImportDriver(std::move(driver));
}

void RegisterMif() {
  TImportDriver driver;
  driver.Extension = ".MIF";
  driver.FormatName = "MapInfo MIF";
  driver.AsksMapUnit = true;
  driver.Identify = [](std::string_view head) { return MapInfoMif::IsMifFile("head.mif", head); };
  driver.Create = [](TdgtGeoSet& geoSet, const fs::path& file) {
    return std::make_unique<TMapinfoMifReader>(geoSet, file);
  };
  driver.Parse = [](TMapFileReader& reader) { dynamic_cast<TMapinfoMifReader&>(reader).Parse(); };
  RegisterImportDriver(std::move(driver));
}

// Tables state their own coordinate system: no map unit is asked. Their
// conversion needs the target folder, so it runs as the parse step.
void RegisterTab() {
  TImportDriver driver;
  driver.Extension = ".TAB";
  driver.FormatName = "MapInfo TAB";
  driver.Create = [](TdgtGeoSet& geoSet, const fs::path& file) {
    return std::make_unique<TMapInfoTabMapXReader>(geoSet, false, file);
  };
  driver.Parse = [](TMapFileReader& reader) { reader.Initialize(); };
  RegisterImportDriver(std::move(driver));
}

// Drawings carry no unit of their own: degrees keep their coordinates.
void RegisterDxf() {
  TImportDriver driver;
  driver.Extension = ".DXF";
  driver.FormatName = "AutoCAD DXF";
  driver.AsksMapUnit = true;
  driver.MissingFileWithBang = true;
  driver.Identify = [](std::string_view head) { return IsDxfFile("head.dxf", head); };
  driver.Create = [](TdgtGeoSet& geoSet, const fs::path& file) {
    return std::make_unique<TACADFileReader>(geoSet, false, file);
  };
  driver.Parse = [](TMapFileReader& reader) {
    auto& dxf = dynamic_cast<TACADFileReader&>(reader);
    dxf.SetKeepRaw(dxf.CoordUnit() == 0);
    dxf.ReadSections();
  };
  RegisterImportDriver(std::move(driver));
}

// Shape files state their system in their ".prj": no map unit is asked.
void RegisterShape() {
  TImportDriver driver;
  driver.Extension = ".SHP";
  driver.FormatName = "ArcInfo shape";
  driver.Identify = [](std::string_view head) { return IsShapeFile("head.shp", BytesOf(head)); };
  driver.Create = [](TdgtGeoSet& geoSet, const fs::path& file) {
    return std::make_unique<TArcInfoFileReader>(geoSet, file);
  };
  RegisterImportDriver(std::move(driver));
}

}  // namespace

void RegisterImportDrivers() {
  static std::once_flag registered;
  std::call_once(registered, [] {
    RegisterUsgsDem();
    RegisterTerrain(".TMD");
    RegisterTerrain(".TMB");
    RegisterDxf();
    RegisterMif();
    RegisterTab();
    RegisterShape();
  });
}
