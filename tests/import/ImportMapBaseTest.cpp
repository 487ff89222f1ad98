#include "import/ImportMapBase.h"

#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <sstream>

#include "core/AppLog.h"
#include "core/Exceptions.h"
#include "document/DataSets.h"
#include "document/GeoSetManager.h"
#include "document/TerrainAndViewKinds.h"
#include "document/zirORIDataBase.h"
#include "maps/GeoMapFiles.h"
#include "maps/MapGroup.h"
#include "maps/MapManager.h"
#include "maps/RasterMap.h"
#include "support/RaisedMessage.h"
#include "support/TempDir.h"

namespace fs = std::filesystem;

namespace {

class TImportEnvironment : public ::testing::Environment {
public:
  void SetUp() override {
    LogDir = std::make_unique<TTempDir>();
    AppLog().FileName = (LogDir->Path() / "debug.log").string();
    RegisterMapKinds();
    RegisterBuiltInCategoriesAndTerrains();
    RegisterTerrainAndViewKinds();
  }
  void TearDown() override { LogDir.reset(); }
  std::unique_ptr<TTempDir> LogDir;
};
const auto* const Registered = ::testing::AddGlobalTestEnvironment(new TImportEnvironment);

std::string ReadText(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

class ImportMapBase : public ::testing::Test {
protected:
  ImportMapBase() : GeoSet(NewItem<TdgtGeoSet>(nullptr)), Reader(*GeoSet, Dir.Path() / "source.mif") {}
  TdgtMaps& Group(int32_t kind) const {
    return *dynamic_cast<TdgtMapManager&>(*GeoSet->ManagerByCode(TdgtMapManager::Code)).GroupOfKind(kind);
  }
  TdgtDataSets& DataSets() const { return dynamic_cast<TdgtDataSets&>(*GeoSet->ManagerByCode(TdgtDataSets::Code)); }

  TTempDir Dir;
  std::unique_ptr<TdgtGeoSet> GeoSet;
  TMapFileReader Reader;
};

}  // namespace

TEST_F(ImportMapBase, UnitAndScaleGiveMetresPerUnit) {
  EXPECT_DOUBLE_EQ(Reader.MetersPerUnit(), 1.0);
  Reader.SetCoordUnit(7);
  Reader.SetUnitScale(2);
  EXPECT_DOUBLE_EQ(Reader.MetersPerUnit(), 0.6096);
  EXPECT_EQ(RaisedMessage<EDPSInvalid>([&] { Reader.SetUnitScale(1e-13); }), "Unit Scale cannot be zero!!!");
  EXPECT_DOUBLE_EQ(Reader.UnitScale(), 2.0);
}

TEST_F(ImportMapBase, RealsKeepThePositionOfTheFirstBadCharacter) {
  const struct {
    const char* Text;
    double Value;
    int Error;
  } cases[] = {{"12.5", 12.5, 0}, {" -3e2 ", -300, 0}, {"+7", 7, 0}, {" 3x", 0, 3}, {"", 0, 1}, {"abc", 0, 1}};
  for (const auto& c : cases) {
    EXPECT_DOUBLE_EQ(Reader.StrToReal(c.Text), c.Value) << c.Text;
    EXPECT_EQ(Reader.ConvertError(), c.Error) << c.Text;
  }
  std::string clause = "Pen   (1,2,0) ";
  EXPECT_EQ(TMapFileReader::NextWord(clause), "Pen");
  EXPECT_EQ(clause, "(1,2,0)");
}

// The index line takes the box of every imported point; an empty output is
// deleted instead of indexed.
TEST_F(ImportMapBase, OutputFilesAreIndexedWithTheBoundsOrDeletedWhenEmpty) {
  Reader.SetTargetDir(Dir.Path());
  Reader.ExpandBounds({1, 2});
  Reader.ExpandBounds({3, -4});
  std::ofstream(Dir.Path() / "a.HTS") << "x";
  std::ofstream(Dir.Path() / "empty.HTS");
  EXPECT_TRUE(Reader.FinishOutputFile(Dir.Path() / "a.HTS", "20"));
  EXPECT_TRUE(Reader.FinishOutputFile(Dir.Path() / "empty.HTS", "20"));
  EXPECT_FALSE(fs::exists(Dir.Path() / "empty.HTS"));
  EXPECT_EQ(ReadText(Dir.Path() / "Index.txt"), "a.HTS 1.000000 3.000000 -4.000000 2.000000 20\r\n");
}

// Nothing reaches the geo set before the commit; a file already shown is
// not added twice.
TEST_F(ImportMapBase, MapsAndDataSetsJoinTheGeoSetOnlyWhenCommitted) {
  const TRect2D box{0, 100, 200, 0};
  const std::vector<TControlPointRec> points{{0, 0, 0, 100}, {10, 5, 200, 0}};
  Reader.AddMap(5, Dir.Path() / "sheet.png", "Sheet", points, box, {});
  Reader.AddDataSet({}, Dir.WriteFile("source.VFV", "1\r\n"));
  EXPECT_EQ(Reader.PendingCount(), 2u);
  EXPECT_EQ(Group(5).Count(), 0);
  EXPECT_EQ(DataSets().Count(), 0);

  Reader.CommitRegistrations();
  ASSERT_EQ(Group(5).Count(), 1);
  const auto& raster = dynamic_cast<const TdgtRasterMap&>(Group(5).Map(0));
  EXPECT_EQ(raster.SourcePath(), Dir.Path() / "sheet.png");
  EXPECT_EQ(raster.ControlPoints(), points);
  EXPECT_EQ(raster.Description(), "Sheet");
  EXPECT_EQ(DataSets().Count(), 1);
  EXPECT_EQ(Reader.PendingCount(), 0u);

  Reader.AddMap(5, Dir.Path() / "sheet.png", "Again", points, box, {});
  Reader.CommitRegistrations();
  ASSERT_EQ(Group(5).Count(), 1);
  EXPECT_EQ(Group(5).Map(0).Description(), "Again") << "the file imported again replaces its map";
}

namespace {

// What a failed commit must leave as it was: every map of every group (the
// deleted ones too) and every data set, with where their files are.
std::vector<std::string> Contents(TdgtGeoSet& geoSet) {
  std::vector<std::string> lines;
  const auto& maps = dynamic_cast<TdgtMapManager&>(*geoSet.ManagerByCode(TdgtMapManager::Code));
  for (int g = 0; g < maps.GroupCount(); ++g)
    for (int m = 0; m < maps.Group(g).Count(); ++m) {
      const TdgtMap& map = maps.Group(g).Map(m);
      lines.push_back(map.FileName() + " " + map.FileToOpen().string() + (map.IsDeleted() ? " deleted" : ""));
    }
  const auto& dataSets = dynamic_cast<TdgtDataSets&>(*geoSet.ManagerByCode(TdgtDataSets::Code));
  for (int i = 0; i < dataSets.Count(); ++i)
    lines.push_back(dataSets.DataSets(i).FileName + " " + dataSets.DataSets(i).SourcePath);
  return lines;
}

}  // namespace

// A commit adds everything or nothing: a height map whose cell counts are
// refused when it opens, or a data set whose file is missing, keeps the maps
// of the same commit out, also those that opened, and the maps shown before
// stay, not replaced.
TEST_F(ImportMapBase, AFailedCommitLeavesTheGeoSetAsItWas) {
  const fs::path grid = Dir.WriteFile("a.HTS", std::string(8, '\0'));
  const fs::path sheet = Dir.WriteFile("sheet.png", "picture");
  Reader.AddMap(1, grid, "100", {}, TRect2D{0, 200, 200, 0}, {});
  Reader.AddMap(5, sheet, "Old", {}, TRect2D{0, 10, 10, 0}, {});
  Reader.CommitRegistrations();
  const std::vector<std::string> before = Contents(*GeoSet);
  ASSERT_EQ(before.size(), 2u);

  struct TCase {
    const char* Name;
    std::function<void()> Register;
    std::string Message;
  };
  const fs::path missing = Dir.Path() / "gone.VFV";
  const TCase cases[] = {
      {"cell counts refused at open",
       [&] {
         Reader.AddMap(1, Dir.WriteFile("b.HTS", ""), "1", {}, TRect2D{0, 1e9, 1e9, 0}, {});
       },
       "A grid of 1000000000 columns and 1000000000 rows is refused"},
      {"data set file missing", [&] { Reader.AddDataSet({}, missing); },
       "The DataSet file \n\r'" + missing.string() + "' is not exists."},
  };
  for (const TCase& c : cases) {
    Reader.AddMap(5, sheet, "New", {}, TRect2D{0, 10, 10, 0}, {});
    Reader.AddMap(1, Dir.WriteFile("c.HTS", std::string(8, '\0')), "100", {}, TRect2D{0, 200, 200, 0}, {});
    c.Register();
    const std::string message = RaisedMessage([&] { Reader.CommitRegistrations(); });
    EXPECT_NE(message.find(c.Message), std::string::npos) << c.Name << ": " << message;
    EXPECT_EQ(Contents(*GeoSet), before) << c.Name;
    EXPECT_EQ(Reader.PendingCount(), 0u) << c.Name;
  }
  EXPECT_TRUE(Group(1).Map(0).IsOpen()) << "the map shown before stays open";
}

// A data set of a file name the geo set has is replaced, whether the old one
// is still new or already in the data folder.
TEST_F(ImportMapBase, ADataSetOfTheSameFileNameReplacesTheOldOne) {
  fs::create_directories(Dir.Path() / "one");
  fs::create_directories(Dir.Path() / "two");
  const fs::path first = Dir.WriteFile("one/in.VFV", "1\r\n");
  const fs::path second = Dir.WriteFile("two/in.VFV", "2\r\n");
  Reader.AddDataSet({}, first);
  Reader.CommitRegistrations();
  Reader.AddDataSet({}, second);
  Reader.CommitRegistrations();
  ASSERT_EQ(DataSets().Count(), 1);
  EXPECT_EQ(DataSets().DataSets(0).SourcePath, second.string());

  DataSets().DataSets(0).Commit();
  Reader.AddDataSet({}, first);
  Reader.CommitRegistrations();
  ASSERT_EQ(DataSets().Count(), 2) << "the committed one waits, deleted, for the document's next write";
  EXPECT_TRUE(DataSets().DataSets(0).IsDeleted());
  EXPECT_EQ(DataSets().FindDataSet("in.VFV"), 1);
  EXPECT_EQ(DataSets().DataSets(1).SourcePath, first.string());
}
