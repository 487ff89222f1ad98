// The geo set with the library's own terrain, data set and views managers.
#include "document/DataSets.h"
#include "document/GeoSetFixture.h"
#include "document/TerrainAndViewKinds.h"
#include "document/TerrainManager.h"
#include "document/ViewsManager.h"
#include "document/zirORIDataBase.h"

namespace {

class GeoSetKinds : public ::testing::Test {
protected:
  static void SetUpTestSuite() {
    if (TzirORIDataBase::TerrainKindCount() == 0) RegisterBuiltInCategoriesAndTerrains();
    bool registered = false;
    for (int i = 0; i < TzirORIDataBase::GeoItemCount(); ++i) registered |= TzirORIDataBase::GeoItemCode(i) == 1;
    if (!registered) RegisterTerrainAndViewKinds();
  }
  TTempDir Dir;
};

// Terrain classes, data sets and views travel with the ".gsf", and the data
// set's file with the document's folder.
TEST_F(GeoSetKinds, TerrainsDataSetsAndViewsAreKeptPerGeoSetAndPersisted) {
  auto geoSet = NewItem<TdgtGeoSet>(nullptr);
  ASSERT_NE(geoSet->ManagerByCode(1), nullptr);
  ASSERT_NE(geoSet->ManagerByCode(2), nullptr);
  auto* views = dynamic_cast<TdgtViews*>(geoSet->ManagerByCode(TdgtViews::Code));
  ASSERT_NE(views, nullptr);
  geoSet->NewGeoSet(DefaultCoordSys());
  auto view = views->NewView();
  view->Name = "Harbour";
  view->Extent = {100, 900, 700, 300};
  views->AddView(std::move(view));
  auto& terrains = dynamic_cast<TdgtTerrainManager&>(*geoSet->ManagerByCode(TdgtTerrainManager::Code));
  auto water = terrains.GroupOfKind(0)->NewClass();
  water->SetName("deep water");
  water->SetClassCode(7);
  terrains.GroupOfKind(0)->AddClass(std::move(water));
  auto& dataSets = dynamic_cast<TdgtDataSets&>(*geoSet->ManagerByCode(TdgtDataSets::Code));
  auto drive = dataSets.NewDataSet();
  drive->FileName = "drive.csv";
  drive->SourcePath = Dir.WriteFile("drive.csv", "x,y\r\n1,2\r\n").string();
  dataSets.InsertDataSet(std::move(drive));
  const auto file = Dir.Path() / "doc" / "views.gsf";
  ASSERT_TRUE(geoSet->SaveToFile(file));

  auto reopened = NewItem<TdgtGeoSet>(nullptr);
  ASSERT_TRUE(reopened->LoadFromFile(file));
  auto& reopenedViews = dynamic_cast<TdgtViews&>(*reopened->ManagerByCode(TdgtViews::Code));
  ASSERT_EQ(reopenedViews.Count(), 1);
  EXPECT_EQ(reopenedViews.Views(0).Name, "Harbour");
  EXPECT_EQ(reopenedViews.Views(0).Extent.Right, 700);
  const TdgtTerrains& clutter = *dynamic_cast<TdgtTerrainManager&>(*reopened->ManagerByCode(1)).GroupOfKind(0);
  ASSERT_EQ(clutter.Count(), 1);
  EXPECT_EQ(clutter.Classes(0).Name(), "deep water");
  EXPECT_EQ(clutter.Classes(0).ClassCode(), 7);
  auto& reopenedData = dynamic_cast<TdgtDataSets&>(*reopened->ManagerByCode(2));
  ASSERT_EQ(reopenedData.Count(), 1);
  EXPECT_EQ(reopenedData.DataSets(0).FileToOpen(), Dir.Path() / "doc" / "Data" / "drive.csv");
  EXPECT_TRUE(std::filesystem::exists(reopenedData.DataSets(0).FileToOpen()));
  EXPECT_FALSE(reopened->NeedsSave());

  ASSERT_TRUE(reopened->SaveToFile(Dir.Path() / "doc" / "again.gsf"));
  TBytes first = ReadFileBytes(file), second = ReadFileBytes(Dir.Path() / "doc" / "again.gsf");
  ASSERT_EQ(first.size(), second.size());
  std::copy(first.begin() + 24, first.begin() + 40, second.begin() + 24);
  EXPECT_EQ(first, second);
}

}  // namespace
