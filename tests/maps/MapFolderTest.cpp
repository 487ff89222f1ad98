#include <gtest/gtest.h>

#include <string>

#include "document/GeoSetManager.h"
#include "document/TerrainManager.h"
#include "maps/GeoMapFiles.h"
#include "maps/MapTestSupport.h"
#include "projection/CoordSysLibrary.h"
#include "support/RaisedMessage.h"
#include "support/ScriptedUserInterface.h"
#include "support/TempDir.h"

namespace fs = std::filesystem;

namespace {

// A planning tool's map folder: one folder per kind, named as the tool names
// them, each with an index file and a projection file.
class MapFolder : public ::testing::Test {
protected:
  void SetUp() override {
    const fs::path area = Dir.Path() / "area";
    WriteSparse(area / "heights" / "N00E000.HTS", 20);
    WriteSparse(area / "heights" / "N00E001.HTS", 20);
    WriteText(area / "heights" / "index.txt",
              "N00E000.HTS 0 100 0 50 10\r\nN00E001.HTS 100 200 0 50 10\r\nN00E002.HTS 200 300 0 50 10\r\n");
    TCoordSys system;
    FillDefaultCoordSys(system);
    WriteCoordSys(area / "heights" / "projection.bin", system);
    WriteSparse(area / "Clutter" / "land.clu", 0);
    WriteText(area / "Clutter" / "Index.TXT", "LAND.CLU 0 100 0 50 5\n");
    WriteText(area / "Clutter" / "Projection.txt", "+proj=longlat +datum=WGS84\n");
    WriteText(area / "vectors" / "roads.VEC", "");
    WriteText(area / "vectors" / "index", "roads.VEC 0 100 0 50 Roads\n");
    // A folder of a kind without index file, and a file named like a kind.
    fs::create_directories(area / "raster");
    WriteText(area / "building.txt", "");
    Manager = NewItem<TdgtMapManager>(&Root);
  }
  int Count(int32_t kind) const { return Manager->GroupOfKind(kind)->Count(); }

  TTempDir Dir;
  TMapTestRoot Root{nullptr};
  std::unique_ptr<TdgtMapManager> Manager;
};

TEST_F(MapFolder, EveryKindReadsTheFirstFolderBeginningWithItsName) {
  const size_t mark = LogSize();
  EXPECT_EQ(Manager->LoadMapFolder((Dir.Path() / "area").string() + "/"), 3);
  EXPECT_EQ(Count(1), 2);
  EXPECT_EQ(Count(2), 1);
  EXPECT_EQ(Count(7), 1);
  EXPECT_EQ(Count(3), 0);
  EXPECT_EQ(Count(5), 0);
  const TdgtMap& height = Manager->GroupOfKind(1)->Map(0);
  EXPECT_EQ(height.CoordBlock().Params.CoordType, ctLongLat);
  EXPECT_EQ(Manager->GroupOfKind(1)->IndexFile(), Dir.Path() / "area" / "heights" / "index.txt");
  EXPECT_EQ(Manager->GroupOfKind(2)->Map(0).SourcePath(), Dir.Path() / "area" / "Clutter" / "land.clu");
  EXPECT_EQ(Manager->GroupOfKind(2)->Map(0).CoordBlock().Params.CoordType, ctLongLat);
  EXPECT_EQ(Manager->GroupOfKind(7)->Map(0).CoordBlock().Params.CoordType, ctNonEarth);
  const std::string log = LogSince(mark);
  EXPECT_NE(log.find("line 3 skipped: the map file N00E002.HTS does not exist"), std::string::npos);
  EXPECT_NE(log.find("The map folder " + (Dir.Path() / "area" / "raster").string() + " holds no index file"),
            std::string::npos);
}

TEST_F(MapFolder, PrefixMayEndInPartOfAName) {
  fs::rename(Dir.Path() / "area" / "heights", Dir.Path() / "area" / "site_height");
  EXPECT_EQ(Manager->LoadMapFolder((Dir.Path() / "area" / "site_").string()), 1);
  EXPECT_EQ(Count(1), 2);
  EXPECT_EQ(Count(2), 0);
}

TEST_F(MapFolder, PrefixNamingAFolderWithoutSeparatorIsThatFolder) {
  EXPECT_EQ(Manager->LoadMapFolder((Dir.Path() / "area").string()), 3);
  EXPECT_EQ(Count(1), 2);
}

TEST_F(MapFolder, PrefixWithoutMapFoldersFailsNamingIt) {
  const std::string prefix = (Dir.Path() / "nowhere" / "x_").string();
  EXPECT_EQ(RaisedMessage<EDPSFileNotExists>([&] { Manager->LoadMapFolder(prefix); }),
            "No map folder with an index file was found for the prefix \"" + prefix + "\"");
  EXPECT_EQ(Count(1), 0);
}

TEST_F(MapFolder, IndexesNamingNoExistingFileFail) {
  const fs::path lost = Dir.Path() / "lost";
  WriteText(lost / "height" / "index.txt", "gone.HTS 0 100 0 50 10\n");
  const std::string prefix = lost.string() + "/";
  const size_t mark = LogSize();
  EXPECT_EQ(RaisedMessage<EDPSFileNotExists>([&] { Manager->LoadMapFolder(prefix); }),
            "The index files of the map folders for the prefix \"" + prefix + "\" name no map file that exists");
  EXPECT_NE(LogSince(mark).find("line 1 skipped: the map file gone.HTS does not exist"), std::string::npos);
}

// Projection files as GIS tools write them (this WKT is GDAL's ESRI form of
// EPSG:32633); a system the library does not have refuses the whole prefix.
TEST_F(MapFolder, ProjectionTextIsReadOrRefusesThePrefixBeforeAnyGroupLoads) {
  const fs::path projection = Dir.Path() / "area" / "vectors" / "projection.prj";
  WriteText(projection,
            "GEOGCS[\"WGS 84\",DATUM[\"WGS_1984\",SPHEROID[\"WGS 84\",6378137,298.257223563]],"
            "PRIMEM[\"Greenwich\",0],UNIT[\"grad\",0.015707963267949]]");
  const std::string prefix = (Dir.Path() / "area").string() + "/";
  const std::string message = RaisedMessage<EDPSInvalid>([&] { Manager->LoadMapFolder(prefix); });
  EXPECT_NE(message.find("The projection file " + projection.string() +
                         " was refused, so its vector maps were not "
                         "loaded: The projection file gives longitude and latitude in 'grad', which the library "
                         "does not have"),
            std::string::npos)
      << message;
  EXPECT_EQ(Count(1) + Count(2) + Count(7), 0);

  WriteText(projection,
            "PROJCS[\"WGS_1984_UTM_Zone_33N\",GEOGCS[\"GCS_WGS_1984\",DATUM[\"D_WGS_1984\","
            "SPHEROID[\"WGS_1984\",6378137.0,298.257223563]],PRIMEM[\"Greenwich\",0.0],"
            "UNIT[\"Degree\",0.0174532925199433]],PROJECTION[\"Transverse_Mercator\"],"
            "PARAMETER[\"False_Easting\",500000.0],PARAMETER[\"False_Northing\",0.0],"
            "PARAMETER[\"Central_Meridian\",15.0],PARAMETER[\"Scale_Factor\",0.9996],"
            "PARAMETER[\"Latitude_Of_Origin\",0.0],UNIT[\"Meter\",1.0]]");
  EXPECT_EQ(Manager->LoadMapFolder(prefix), 3);
  EXPECT_EQ(Manager->GroupOfKind(7)->Map(0).CoordBlock().Params.CoordType, ctUTM);
  EXPECT_EQ(Manager->GroupOfKind(1)->Map(0).CoordBlock().Params.CoordType, ctLongLat);
}

// A prefix whose maps are all loaded already adds nothing: it fails with the
// reason and changes nothing, the class list included.
TEST_F(MapFolder, APrefixWhoseMapsAreAllLoadedFailsAndChangesNothing) {
  RegisterGeoSetKinds();
  auto geoSet = NewItem<TdgtGeoSet>(nullptr);
  auto& manager = dynamic_cast<TdgtMapManager&>(*geoSet->ManagerByCode(TdgtMapManager::Code));
  auto& terrains = dynamic_cast<TdgtTerrainManager&>(*geoSet->ManagerByCode(TdgtTerrainManager::Code));
  WriteText(Dir.Path() / "area" / "Clutter" / "menu.TXT", "1 Water\n2 Forest\n");
  const std::string prefix = (Dir.Path() / "area").string() + "/";
  ASSERT_EQ(manager.LoadMapFolder(prefix), 3);
  EXPECT_EQ(terrains.GroupOfKind(0)->Count(), 2);

  WriteText(Dir.Path() / "area" / "Clutter" / "menu.TXT", "1 Water\n2 Forest\n3 Road\n");
  EXPECT_EQ(RaisedMessage<EDPSIdentifierCollision>([&] { manager.LoadMapFolder(prefix); }),
            "The map folders for the prefix \"" + prefix + "\" added no map: every map they name is already loaded");
  EXPECT_EQ(manager.GroupOfKind(1)->Count(), 2);
  EXPECT_EQ(terrains.GroupOfKind(0)->Count(), 2) << "the class list is not read again";
}

TEST_F(MapFolder, WindowsSeparatorsInThePrefix) {
  std::string prefix = (Dir.Path() / "area").string() + "\\";
  EXPECT_EQ(Manager->LoadMapFolder(prefix), 3);
}

}  // namespace

namespace {

// The group's import command: an index file picked by the user, inside a geo
// set whose terrain manager takes the folder's class list.
TEST(MapImport, PickedIndexLoadsAndItsClassListReachesTheTerrains) {
  RegisterGeoSetKinds();
  TTempDir dir;
  WriteSparse(dir.Path() / "land" / "a.CLU", 0);
  WriteText(dir.Path() / "land" / "Index.TXT", "a.CLU 0 100 0 100 5\n");
  WriteText(dir.Path() / "land" / "MENU.txt", "1 Urban\n2 Forest\n");
  auto geoSet = NewItem<TdgtGeoSet>(nullptr);
  auto* maps = dynamic_cast<TdgtMapManager*>(geoSet->ManagerByCode(0));
  auto* terrains = dynamic_cast<TdgtTerrainManager*>(geoSet->ManagerByCode(1));
  ASSERT_NE(maps, nullptr);
  ASSERT_NE(terrains, nullptr);
  TScriptedUserInterfaceGuard ui;
  ui->AnswerPicked((dir.Path() / "land" / "Index.TXT").string());
  maps->GroupOfKind(2)->DoImport();
  EXPECT_EQ(ui->Calls()[0].Text, "clutter Map Import Setting...");
  EXPECT_EQ(maps->GroupOfKind(2)->Count(), 1);
  EXPECT_EQ(terrains->GroupOfKind(0)->Count(), 2);
  EXPECT_EQ(terrains->GroupOfKind(1)->Count(), 0);
}

}  // namespace
