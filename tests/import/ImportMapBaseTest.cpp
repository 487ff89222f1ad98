#include "import/ImportMapBase.h"

#include <gtest/gtest.h>

#include <fstream>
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
  Reader.AddDataSet({}, Dir.Path() / "source.VFV");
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
  EXPECT_EQ(Group(5).Count(), 1);
}
