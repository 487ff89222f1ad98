/*
 * Exercises ImportMapFileSilently end to end: a made-up importer registered under ".ZTST" covers
 * failure, cancelling, replacement, unit questions and batches, and the registered real drivers
 * cover MIF, shapefile and MapInfo input. Each test gets a fresh geo set, a temporary folder and a
 * scripted user interface whose queued map-unit answers stand in for the user. Checks go through
 * the geo set's managers: map groups by kind (5 raster, 6 text, 7 vector, 1 grid) and the data
 * sets. The importer keeps its last target folder and meters per unit in static fields, so tests
 * can inspect them after the import object is gone.
 */
#include "import/SilentImport.h"

#include <gtest/gtest.h>

#include <fstream>

#include "core/Exceptions.h"
#include "document/DataSets.h"
#include "document/GeoSetManager.h"
#include "import/ImportDriverList.h"
#include "import/ImportDrivers.h"
#include "import/ImportMapBase.h"
#include "import/ImportOutputs.h"
#include "maps/ElementMaps.h"
#include "maps/GeoMap.h"
#include "maps/MapGroup.h"
#include "maps/MapManager.h"
#include "support/ExternalTool.h"
#include "support/RaisedMessage.h"
#include "support/ScriptedUserInterface.h"
#include "support/TempDir.h"

namespace fs = std::filesystem;

namespace {

// A made-up format under an extension no real importer of this test program
// registers: "TEST" then "ok" or "fail". It writes one output and adds it
// as a raster map, then succeeds or fails as its source says.
class TTestImporter : public TMapFileReader {
public:
  using TMapFileReader::TMapFileReader;
  // The map is added before the source is read, so a failing source still leaves a registered map
  // behind, which the caller has to discard.
  bool Import() override {
    // Stored statically because the importer object is gone by the time the test checks the
    // folder.
    LastTargetDir = TargetDir();
    LastMetersPerUnit = MetersPerUnit();
    DoStatus("Reading");
    bool abort = false;
    // The test at the "Reading 50" check expects this status and percentage to reach the user
    // interface together.
    DoProgress(50, abort);
    const fs::path output = TargetDir() / (SourceFile().stem().string() + ".png");
    std::ofstream(output) << "picture";
    AddMap(5, output, "Test", {}, TRect2D{0, 10, 10, 0}, {});
    std::ifstream in(SourceFile());
    std::string text;
    in >> text;
    // Only the first whitespace-delimited word of the source is compared, so "TESThuge" and
    // "TESTok" are whole-file matches for these tests' one-word files.
    if (text == "TESThuge") {
      // A grid whose cell counts are refused when the map opens.
      const fs::path grid = TargetDir() / "huge.HTS";
      std::ofstream(grid) << "cells";
      // The 1e9-unit extent with one kind-1 grid map makes the import succeed here and fail later,
      // when its maps open.
      AddMap(1, grid, "1", {}, TRect2D{0, 1e9, 1e9, 0}, {});
      return true;
    }
    return text == "TESTok";
  }
  static inline fs::path LastTargetDir;
  static inline double LastMetersPerUnit = 0;
};

void RegisterTestDriver() {
  // The driver list is process-wide, so the static local makes every fixture construction register
  // the test driver only once.
  static const bool registered = [] {
    TImportDriver driver;
    driver.Extension = ".ZTST";
    driver.FormatName = "test";
    driver.AsksMapUnit = true;
    // Identification looks only at the file's head, which is why "MIF data" under the ".ZTST"
    // extension is rejected as "not a test file".
    driver.Identify = [](std::string_view head) { return head.starts_with("TEST"); };
    driver.Create = [](TdgtGeoSet& geoSet, const fs::path& file) {
      return std::make_unique<TTestImporter>(geoSet, file);
    };
    RegisterImportDriver(std::move(driver));
    return true;
  }();
  (void)registered;
}

class SilentImport : public ::testing::Test {
protected:
  SilentImport() : GeoSet(NewItem<TdgtGeoSet>(nullptr)) { RegisterTestDriver(); }
  const TdgtMap& Raster(int index) const {
    return dynamic_cast<TdgtMapManager&>(*GeoSet->ManagerByCode(TdgtMapManager::Code)).GroupOfKind(5)->Map(index);
  }
  int Rasters() const {
    return dynamic_cast<TdgtMapManager&>(*GeoSet->ManagerByCode(TdgtMapManager::Code)).GroupOfKind(5)->Count();
  }
  std::string Raised(const fs::path& file) {
    return RaisedMessage<EDPSException>([&] { ImportMapFileSilently(*GeoSet, file); });
  }

  // Declared before GeoSet, so the temporary folder outlives the geo set, whose destruction
  // removes its own import folders.
  TTempDir Dir;
  std::unique_ptr<TdgtGeoSet> GeoSet;
  TScriptedUserInterfaceGuard UI;
};

}  // namespace

TEST_F(SilentImport, FilesThatCannotBeImportedSayWhyAndChangeNothing) {
  // Before RegisterImportDrivers no shapefile driver exists, and the call returns false without
  // raising.
  EXPECT_FALSE(ImportMapFileSilently(*GeoSet, Dir.WriteFile("roads.shp", "x")));
  RegisterImportDrivers();
  const fs::path notShape = Dir.Path() / "roads.shp";
  EXPECT_EQ(Raised(notShape), "The file " + notShape.string() + " is not a ArcInfo shape file");
  const fs::path notMif = Dir.WriteFile("hills.mif", "x");
  EXPECT_EQ(Raised(notMif), "The file " + notMif.string() + " is not a MapInfo MIF file");
  const fs::path missing = Dir.Path() / "missing.ztst";
  // The lower-case ".ztst" still reaches the test driver and fails only because the file is
  // missing, so the extension match ignores case.
  EXPECT_EQ(Raised(missing), "File " + missing.string() + " is not existing");
  const fs::path other = Dir.WriteFile("other.ZTST", "MIF data");
  EXPECT_EQ(Raised(other), "The file " + other.string() + " is not a test file");
  EXPECT_EQ(Rasters(), 0);
  // None of these files got as far as the map-unit question, although the test driver asks for a
  // unit.
  EXPECT_TRUE(UI->Calls().empty()) << "no question before the file is known to be importable";
}

// A failed import leaves no map and no folder behind, also when it fails
// as its maps open; a cancelled unit question imports nothing.
TEST_F(SilentImport, AFailedOrCancelledImportLeavesTheGeoSetAsItWas) {
  const fs::path failing = Dir.WriteFile("a.ztst", "TESTfail");
  // Each import of the test driver takes one queued unit answer; a default answer is enough where
  // the unit does not matter.
  UI->AnswerMapUnit(TMapUnitAnswer{});
  EXPECT_EQ(Raised(failing), "The import of " + failing.string() + " did not finish");
  EXPECT_EQ(Rasters(), 0);
  EXPECT_FALSE(fs::exists(TTestImporter::LastTargetDir));

  UI->AnswerMapUnit(TMapUnitAnswer{});
  const fs::path huge = Dir.WriteFile("h.ztst", "TESThuge");
  EXPECT_NE(Raised(huge).find("is refused"), std::string::npos);
  // The raster written before the huge grid belongs to the same import, so a failure while opening
  // maps discards both.
  EXPECT_EQ(Rasters(), 0) << "the picture of the same import stays out too";
  EXPECT_EQ(dynamic_cast<TdgtMapManager&>(*GeoSet->ManagerByCode(TdgtMapManager::Code)).GroupOfKind(1)->Count(), 0);
  EXPECT_FALSE(fs::exists(TTestImporter::LastTargetDir));

  // An empty answer stands for cancelling the unit question, which aborts even a source that would
  // import.
  UI->AnswerMapUnit(std::nullopt);
  const fs::path good = Dir.WriteFile("b.ztst", "TESTok");
  EXPECT_EQ(Raised(good), "The import of " + good.string() + " was cancelled");
  EXPECT_EQ(Rasters(), 0);
}

TEST_F(SilentImport, ASuccessfulImportAddsItsMapsWithTheUnitAndReportsProgress) {
  UI->AnswerMapUnit(TMapUnitAnswer{7, 2, false});
  EXPECT_TRUE(ImportMapFileSilently(*GeoSet, Dir.WriteFile("c.ZTST", "TESTok")));
  // The expected meters per unit is what the importer is given for the answer queued above.
  EXPECT_DOUBLE_EQ(TTestImporter::LastMetersPerUnit, 0.6096);
  ASSERT_EQ(Rasters(), 1);
  EXPECT_TRUE(fs::exists(TTestImporter::LastTargetDir / "c.png"));
  // The outputs land in a folder of their own, one level deeper than the source's temporary
  // folder.
  EXPECT_NE(TTestImporter::LastTargetDir.parent_path(), Dir.Path()) << "outputs go to a folder of their own";
  const fs::path first = TTestImporter::LastTargetDir;
  bool sawProgress = false;
  for (const TUiRecord& call : UI->Calls())
    sawProgress |= call.Kind == TUiCall::ShowProgress && call.Text == "Reading 50";
  EXPECT_TRUE(sawProgress);

  UI->AnswerMapUnit(TMapUnitAnswer{});
  // The same file again gets a fresh target folder, and its map replaces the first import's map
  // rather than adding a second.
  EXPECT_TRUE(ImportMapFileSilently(*GeoSet, Dir.Path() / "c.ZTST"));
  EXPECT_EQ(Rasters(), 1) << "the same file twice leaves one map";
  EXPECT_NE(TTestImporter::LastTargetDir, first);
  EXPECT_EQ(Raster(0).SourcePath(), TTestImporter::LastTargetDir / "c.png") << "the new import replaces the old";
  // Destroying the geo set removes both import folders, the replaced one included.
  GeoSet.reset();
  EXPECT_FALSE(fs::exists(first)) << "the geo set takes its import folders with it";
  EXPECT_FALSE(fs::exists(TTestImporter::LastTargetDir));
}

// A MIF with columns brings a vector map, text maps and a data set; the same
// file imported again, also after the maps were closed, replaces them.
TEST_F(SilentImport, AMifWithColumnsImportsAgainAndReplacesWhatItBrought) {
  RegisterImportDrivers();
  Dir.WriteFile("in.mid", "\"a\"\n\"b\"\n");
  const fs::path mif = Dir.WriteFile(
      "in.mif", "Version 300\nCoordSys NonEarth Units \"m\"\nColumns 1\n  Name Char(10)\nData\nPoint 1 2\nPoint 3 4\n");
  auto& maps = dynamic_cast<TdgtMapManager&>(*GeoSet->ManagerByCode(TdgtMapManager::Code));
  const auto& dataSets = dynamic_cast<TdgtDataSets&>(*GeoSet->ManagerByCode(TdgtDataSets::Code));
  const auto vectorSource = [&] { return maps.GroupOfKind(7)->Map(0).SourcePath(); };
  for (const char* round : {"first", "again", "after CloseMaps"}) {
    // In the third round the maps are closed first, and the data set still counts one afterwards,
    // so the re-import replaces the data set as well.
    if (std::string(round) == "after CloseMaps") maps.RemoveAllMaps();
    UI->AnswerMapUnit(TMapUnitAnswer{});
    ASSERT_TRUE(ImportMapFileSilently(*GeoSet, mif)) << round;
    ASSERT_EQ(maps.GroupOfKind(7)->Count(), 1) << round;
    EXPECT_EQ(maps.GroupOfKind(6)->Count(), 1) << round;
    ASSERT_EQ(dataSets.Count(), 1) << round;
    EXPECT_EQ(dataSets.DataSets(0).FileName, "in.VFV") << round;
    EXPECT_EQ(fs::path(dataSets.DataSets(0).SourcePath).parent_path(), vectorSource().parent_path())
        << round << ": the data set comes from the same import as the map";
    EXPECT_TRUE(fs::exists(vectorSource())) << round;
  }
}

// A batch keeps the answer given with "same for the batch".
TEST_F(SilentImport, ABatchAsksTheUnitOnceWhenTheAnswerIsKept) {
  // Starts empty. The first import stores the answer in it because the answer's third field asks
  // to keep it, and the second import reads it instead of asking.
  std::optional<TMapUnitAnswer> batch;
  UI->AnswerMapUnit(TMapUnitAnswer{2, 1, true});
  EXPECT_TRUE(ImportMapFileSilently(*GeoSet, Dir.WriteFile("d.ztst", "TESTok"), &batch));
  const fs::path first = TTestImporter::LastTargetDir;
  EXPECT_TRUE(ImportMapFileSilently(*GeoSet, Dir.WriteFile("e.ztst", "TESTok"), &batch));
  // Only one answer was queued, so this value comes from the kept batch answer.
  EXPECT_DOUBLE_EQ(TTestImporter::LastMetersPerUnit, 1000.0);
  EXPECT_EQ(Rasters(), 2);
  GeoSet.reset();
  EXPECT_FALSE(fs::exists(first));
  EXPECT_FALSE(fs::exists(TTestImporter::LastTargetDir));
}

namespace {

// ogr2ogr's output of two points with a name each (and the options given),
// or empty when the tool is missing.
fs::path OgrWritten(const TTempDir& dir, const std::string& output, const std::vector<std::string>& options) {
  const fs::path csv =
      dir.WriteFile("places.csv", "WKT,name,rank\n\"POINT (1 2)\",Улица,1\n\"POINT (3 4)\",Straße,2\n");
  // These are CSV open options: the WKT column stays out of the attributes, and "rank" is detected
  // as a number.
  std::vector<std::string> args{"ogr2ogr", "-oo", "KEEP_GEOM_COLUMNS=NO", "-oo", "AUTODETECT_TYPE=YES"};
  args.insert(args.end(), options.begin(), options.end());
  // ogr2ogr takes the destination before the source.
  args.push_back((dir.Path() / output).string());
  args.push_back(csv.string());
  const TToolRun run = RunExternalTool(args);
  EXPECT_EQ(run.ExitCode, 0) << "ogr2ogr (gdal-bin) is needed for this test: " << run.Output;
  return dir.Path() / output;
}

}  // namespace

// A shapefile by file name, its extension in capitals: its shapes with the
// attributes of its table (in UTF-8 from the table's code page), a text map
// of the name column and the values as a data set.
TEST_F(SilentImport, AShapefileImportsByFileNameWithItsAttributes) {
  RegisterImportDrivers();
  // The layer option makes the table's code page UTF-8, which the import converts into the data
  // set.
  const fs::path written = OgrWritten(Dir, "roads.shp", {"-f", "ESRI Shapefile", "-lco", "ENCODING=UTF-8"});
  const fs::path shp = Dir.Path() / "ROADS.SHP";
  // Only the ".shp" is renamed; the sibling files keep their lower-case "roads" names.
  fs::rename(written, shp);
  ASSERT_TRUE(ImportMapFileSilently(*GeoSet, shp));
  auto& maps = dynamic_cast<TdgtMapManager&>(*GeoSet->ManagerByCode(TdgtMapManager::Code));
  ASSERT_EQ(maps.GroupOfKind(7)->Count(), 1);
  EXPECT_EQ(maps.GroupOfKind(6)->Count(), 1) << "one text map, of the name column";
  EXPECT_EQ(dynamic_cast<TdgtDataSets&>(*GeoSet->ManagerByCode(TdgtDataSets::Code)).Count(), 1);
  const auto* contents = dynamic_cast<const TdgtVectorMap&>(maps.GroupOfKind(7)->Map(0)).Elements();
  ASSERT_TRUE(contents);
  EXPECT_EQ(contents->Elements().size(), 2u);
  const fs::path folder = dynamic_cast<const TdgtVectorMap&>(maps.GroupOfKind(7)->Map(0)).FileToOpen().parent_path();
  // One line per record with the name and rank quoted. The geometry column is not among the
  // values.
  EXPECT_EQ(FileLines(folder / "ROADS.VFV"), (std::vector<std::string>{"\"Улица\",\"1\"", "\"Straße\",\"2\""}));
}

// Imports that bring nothing in fail with their reason and add nothing: a
// shapefile without shapes, a table whose ".map" is missing.
TEST_F(SilentImport, AnImportThatBringsNothingInFailsWithItsReason) {
  RegisterImportDrivers();
  // The filter matches no record, so the shapefile is written with zero shapes.
  const fs::path empty = OgrWritten(Dir, "empty.shp", {"-f", "ESRI Shapefile", "-where", "name = 'none'"});
  EXPECT_EQ(Raised(empty), empty.string() + " has no shapes to import (0 records)");

  const fs::path tab = OgrWritten(Dir, "table.tab", {"-f", "MapInfo File"});
  // The ".map" file is what the import refuses without, as the message below states.
  fs::remove(fs::path(tab).replace_extension(".map"));
  EXPECT_EQ(Raised(tab), "The table " + tab.string() + " has no \".map\" file beside it, which holds its objects");
  auto& maps = dynamic_cast<TdgtMapManager&>(*GeoSet->ManagerByCode(TdgtMapManager::Code));
  EXPECT_EQ(maps.GroupOfKind(7)->Count(), 0);
}
