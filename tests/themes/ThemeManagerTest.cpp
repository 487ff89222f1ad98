/*
 * Checks that the theme manager builds one group per registered theme reader, and that it adds,
 * finds and removes themes by file name. It also covers saving and reloading through streams and
 * geo-set files, merging, copying data files, opening through a reader, and commit errors. The
 * fixture registers three host readers and the manager once per process. Before each test it
 * resets the host reader log and installs a fields source, then creates a fresh manager. Because
 * the fields source is static, TearDown clears it.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <string>

#include "HostThemeReader.h"
#include "core/ByteStream.h"
#include "core/Stream.h"
#include "document/GeoSetManager.h"
#include "document/zirORIDataBase.h"
#include "support/RaisedMessage.h"
#include "support/ScriptedUserInterface.h"
#include "support/TempDir.h"
#include "themes/ThemeManager.h"

namespace fs = std::filesystem;

namespace {

// Registered against ascending order, so that a manager sorted by code
// stores its groups in another order than a new manager makes them.
constexpr int32_t PointsCode = 0x02000700;
constexpr int32_t RasterCode = 0x01000700;
constexpr int32_t GridCode = 0x03000700;

// Builds a field description named "Level" with format "%.0f", scale 1 and maximum 100, under the
// given code.
TThemeFieldDesc FieldOf(uint32_t code) {
  TThemeFieldDesc desc;
  std::strcpy(desc.FieldName.data(), "Level");
  std::strcpy(desc.FieldFmt.data(), "%.0f");
  desc.FieldCode = code;
  desc.FieldScale = 1;
  desc.FieldMax = 100;
  return desc;
}

class ThemeManager : public ::testing::Test {
protected:
  static void SetUpTestSuite() {
    // Registration is process-wide and lasts past this suite. The three readers are registered
    // together, so checking one code tells whether all are already in place.
    if (TzirORIDataBase::ThemeIODataType(PointsCode) != -1) return;
    TzirORIDataBase::AddThemeIO(PointsCode, 0, "Host points", HostCreateIO, HostFreeIO);
    TzirORIDataBase::AddThemeIO(RasterCode, 1, "Host raster", HostCreateIO, HostFreeIO);
    TzirORIDataBase::AddThemeIO(GridCode, 2, "Host grid", HostCreateIO, HostFreeIO);
    RegisterThemeManager();
  }
  void SetUp() override {
    // Resets the Created, Opened and Freed counts so each test counts only its own reader calls.
    HostReaderLog() = {};
    // The points reader has two fields, the raster reader none.
    TdgtThemeManager::SetFieldsSource([](TdgtThemeFields& fields) {
      fields.AddField(FieldOf(PointsCode | 2));
      fields.AddField(FieldOf(PointsCode | 1));
    });
    // The fields source must be set before the manager is created so that its groups see the two
    // fields.
    Manager = NewItem<TdgtThemeManager>(nullptr);
  }
  void TearDown() override { TdgtThemeManager::SetFieldsSource(nullptr); }

  // These helpers dereference FindGroup without a check, so they are only valid for registered
  // codes.
  TdgtThemes& Points() const { return *Manager->FindGroup(PointsCode); }
  TdgtThemes& Raster() const { return *Manager->FindGroup(RasterCode); }
  // Each data file holds a single record line and lives in the test's temporary directory. The
  // full path is returned.
  std::string DataFile(const std::string& name) const { return Dir.WriteFile(name, "10 20 5\n").string(); }

  TTempDir Dir;
  // Scripts answers to the manager's questions; the commit test at the end depends on this.
  TScriptedUserInterfaceGuard UI;
  std::unique_ptr<TdgtThemeManager> Manager;
};

TEST_F(ThemeManager, MakesOneGroupPerRegisteredReaderInRegistryOrder) {
  ASSERT_EQ(Manager->GroupCount(), TzirORIDataBase::ThemeIOCount());
  for (int i = 0; i < Manager->GroupCount(); ++i)
    EXPECT_EQ(Manager->Group(i).TypeCode(), TzirORIDataBase::ThemeIOCode(i));
  EXPECT_EQ(Points().GetCaption(), "Host points");
  EXPECT_EQ(Raster().DataType(), 1);
  EXPECT_EQ(Manager->FindGroup(0x7F000000), nullptr);
  EXPECT_EQ(Manager->GetCaption(), "Geo Themes");
  EXPECT_EQ(Manager->GeoItemCode(), 4);

  // The first field of the group's code is shown by default;
  // a group without fields has no default display field.
  ASSERT_EQ(Points().Fields().size(), 2u);
  ASSERT_EQ(Points().DefaultDisplayFields().size(), 1u);
  const TThemeDisplayField& shown = Points().DefaultDisplayFields()[0];
  EXPECT_EQ(shown.FieldCode, static_cast<uint32_t>(PointsCode | 2));
  EXPECT_EQ(shown.Shown, 1);
  EXPECT_EQ(shown.MarkSize, 2);
  EXPECT_TRUE(Raster().DefaultDisplayFields().empty());
}

TEST_F(ThemeManager, AddsFindsAndRemovesThemesByNameIgnoringCase) {
  const std::string file = DataFile("Drive.dat");
  EXPECT_EQ(Manager->AddTheme(PointsCode, file), 0);
  // Differs from the first path only in case, so it counts as a duplicate.
  EXPECT_EQ(Manager->AddTheme(PointsCode, (Dir.Path() / "DRIVE.DAT").string()), -1);
  // Saved themes are named by their file name alone.
  EXPECT_EQ(Manager->AddTheme(PointsCode, (Dir.Path() / "other" / "drive.dat").string()), -1);
  // A code with no group gives -1 rather than throwing.
  EXPECT_EQ(Manager->AddTheme(0x7F000000, file), -1);
  ASSERT_EQ(Points().Count(), 1);
  TdgtTheme& theme = Points().Theme(0);
  // Before a save, GetName is the full path, Name is the file name and the caption drops the
  // extension.
  EXPECT_EQ(theme.GetName(), file);
  EXPECT_EQ(theme.Name(), "Drive.dat");
  EXPECT_EQ(theme.Source(), file);
  EXPECT_EQ(theme.GetCaption(), "Drive");
  EXPECT_EQ(theme.GetImageIndex(), 346);
  EXPECT_EQ(theme.DisplayFields(), Points().DefaultDisplayFields());

  std::unique_ptr<TdgtTheme> twin = Points().NewTheme();
  twin->SetFileName(file);
  // Adding to the group directly raises a collision, whereas AddTheme reports the same case as -1.
  EXPECT_EQ(RaisedMessage<EDPSIdentifierCollision>([&] { Points().Add(std::move(twin)); }),
            "The File Name Identifier '" + file + "' is already exists.");
  EXPECT_EQ(Points().Count(), 1);

  // Deleting only marks the theme. It stays counted and is found by IndexOfName only when the
  // second argument is true.
  Points().DeleteTheme(0);
  EXPECT_EQ(Points().IndexOfName(file), -1);
  EXPECT_EQ(Points().IndexOfName(file, true), 0);
  // A deleted name is free again.
  EXPECT_EQ(Manager->AddTheme(PointsCode, file), 1);
  Manager->Commit();
  ASSERT_EQ(Points().Count(), 1);
  EXPECT_FALSE(Points().Theme(0).IsDeleted());
}

TEST_F(ThemeManager, RefusesDataTypesOtherThanVectorAndRaster) {
  EXPECT_EQ(Manager->FindGroup(GridCode)->DataType(), 2);
  // Only data types 0 and 1 are accepted, so grid type 2 raises EDPSType.
  EXPECT_EQ(RaisedMessage<EDPSType>([&] { Manager->AddTheme(GridCode, DataFile("grid.dat")); }),
            "unsupport data type 2");
  // AddTheme's returned index is used directly to reach the new raster theme.
  EXPECT_EQ(Raster().Theme(Manager->AddTheme(RasterCode, DataFile("r.dat"))).GetImageIndex(), 344);
}

// Stored groups find their registered group by code, whatever the order of
// either list; a stored group of an unregistered code is dropped.
TEST_F(ThemeManager, SavedThemesReloadIntoTheGroupOfTheirCode) {
  Manager->AddTheme(PointsCode, DataFile("b.dat"));
  Manager->AddTheme(PointsCode, DataFile("a.dat"));
  Manager->AddTheme(RasterCode, DataFile("r.dat"));
  TdgtTheme& changed = Points().Theme(0);
  TThemeDisplayFields own = changed.DisplayFields();
  own[0].DX = 9;
  changed.SetDisplayFields(own);
  Manager->Validate();
  ASSERT_LT(Manager->Group(0).TypeCode(), Manager->Group(1).TypeCode());

  TMemoryStream stream;
  Manager->SaveToStream(&stream);
  stream.SetPosition(0);
  auto loaded = NewItem<TdgtThemeManager>(nullptr);
  loaded->LoadFromStream(&stream);
  // LoadFromStream must consume exactly what SaveToStream wrote, with nothing left over.
  EXPECT_EQ(stream.Position(), stream.Size());

  const TdgtThemes& points = *loaded->FindGroup(PointsCode);
  ASSERT_EQ(points.Count(), 2);
  // b.dat was added first, but the reloaded themes come back ordered a.dat, b.dat and are named by
  // file name alone.
  EXPECT_EQ(points.Theme(0).GetName(), "a.dat");
  EXPECT_EQ(points.Theme(1).GetName(), "b.dat");
  EXPECT_EQ(points.Theme(1).Source(), (Dir.Path() / "b.dat").string());
  // Written with the group's default display fields.
  EXPECT_EQ(points.Theme(1).DisplayFields(), points.DefaultDisplayFields());
  // The DX of 9 set earlier is not kept, because themes are written with the group defaults.
  EXPECT_EQ(points.Theme(1).DisplayFields()[0].DX, 0);
  EXPECT_EQ(loaded->Fields().Count(), 2);
  const TdgtThemes& raster = *loaded->FindGroup(RasterCode);
  ASSERT_EQ(raster.Count(), 1);
  EXPECT_EQ(raster.Theme(0).GetName(), "r.dat");
  // The raster group rebuilds its themes as the raster theme type.
  EXPECT_NE(dynamic_cast<const TdgtThemeRaster*>(&raster.Theme(0)), nullptr);
}

TEST_F(ThemeManager, AStoredGroupOfAnUnregisteredReaderIsDropped) {
  Manager->AddTheme(PointsCode, DataFile("a.dat"));
  auto stray = TdgtThemes::CreateGroup(nullptr, 0x7E000000);

  // The manager's record with the stray group stored first.
  TMemoryStream record;
  // Builds the record by hand in the layout LoadFromStream reads: class name, a byte, a short
  // string, fields, group count, then each group. It is then wrapped in a block prefixed with its
  // UInt32 size.
  TByteWriter writer(record);
  writer.WriteLongString("TdgtThemeManager");
  writer.WriteUInt8(1);
  writer.WriteShortString("");
  Manager->Fields().SaveToStream(record);
  writer.WriteInt32(2);
  stray->SaveToStream(&record);
  Points().SaveToStream(&record);
  TMemoryStream block;
  TByteWriter(block).WriteUInt32(static_cast<uint32_t>(record.Size()));
  TByteWriter(block).WriteBytes(record.Bytes());
  block.SetPosition(0);

  auto loaded = NewItem<TdgtThemeManager>(nullptr);
  loaded->LoadFromStream(&block);
  // Matched by position, the stray block would take the first group's place.
  EXPECT_EQ(loaded->GroupCount(), TzirORIDataBase::ThemeIOCount());
  EXPECT_EQ(loaded->FindGroup(0x7E000000), nullptr);
  const TdgtThemes& points = *loaded->FindGroup(PointsCode);
  ASSERT_EQ(points.Count(), 1);
  EXPECT_EQ(points.Theme(0).GetName(), "a.dat");
}

TEST_F(ThemeManager, AGeoSetFileKeepsItsThemes) {
  auto geoSet = NewItem<TdgtGeoSet>(nullptr);
  auto& themes = dynamic_cast<TdgtThemeManager&>(*geoSet->ManagerByCode(TdgtThemeManager::Code));
  const std::string file = DataFile("Drive.dat");
  ASSERT_EQ(themes.AddTheme(PointsCode, file), 0);
  // The document is saved into a subdirectory of the temporary directory, away from the data file.
  ASSERT_TRUE(geoSet->SaveToFile(Dir.Path() / "doc" / "themes.gsf"));

  // The fields come from the file, not from the options.
  TdgtThemeManager::SetFieldsSource(nullptr);
  auto opened = NewItem<TdgtGeoSet>(nullptr);
  ASSERT_TRUE(opened->LoadFromFile(Dir.Path() / "doc" / "themes.gsf"));
  const auto& loaded = dynamic_cast<TdgtThemeManager&>(*opened->ManagerByCode(TdgtThemeManager::Code));
  const TdgtThemes& points = *loaded.FindGroup(PointsCode);
  ASSERT_EQ(points.Count(), 1);
  EXPECT_EQ(points.Theme(0).GetName(), "Drive.dat");
  // Source keeps the original full path even though the document lives elsewhere.
  EXPECT_EQ(points.Theme(0).Source(), file);
  EXPECT_EQ(loaded.Fields().Count(), 2);
}

// Themes merge into the group of their type code, as copies.
TEST_F(ThemeManager, MergesThemesIntoTheGroupOfTheirCode) {
  Manager->AddTheme(RasterCode, DataFile("r.dat"));
  Manager->Commit();
  auto other = NewItem<TdgtThemeManager>(nullptr);
  other->Validate();  // its groups in another order than this manager's
  // mmAddMissing copies only themes whose name is absent. The empty points group adds nothing.
  other->MergeFrom(Manager.get(), mmAddMissing);
  const TdgtThemes& raster = *other->FindGroup(RasterCode);
  ASSERT_EQ(raster.Count(), 1);
  EXPECT_EQ(raster.Theme(0).Name(), "r.dat");
  EXPECT_EQ(raster.Theme(0).Source(), (Dir.Path() / "r.dat").string());
  // A distinct object shows the merged theme is a copy and not shared with the source manager.
  EXPECT_NE(&raster.Theme(0), &Raster().Theme(0));
  EXPECT_EQ(other->FindGroup(PointsCode)->Count(), 0);

  // A second merge finds r.dat already present and adds nothing.
  other->MergeFrom(Manager.get(), mmAddMissing);
  EXPECT_EQ(raster.Count(), 1);
  // mmRemove marks the matching theme deleted, and the count is unchanged.
  other->MergeFrom(Manager.get(), mmRemove);
  EXPECT_TRUE(raster.Theme(0).IsDeleted());
}

TEST_F(ThemeManager, CopiesItsDataFile) {
  TdgtTheme& theme = Points().Theme(Manager->AddTheme(PointsCode, DataFile("a.dat")));
  theme.CopyDataFile((Dir.Path() / "copy.dat").string());
  std::ifstream copy(Dir.Path() / "copy.dat");
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(copy), {}), "10 20 5\n");
  // Copying a data file onto its own source does not throw.
  EXPECT_NO_THROW(theme.CopyDataFile(theme.Source()));
  // The target directory does not exist. The message names only the target file name.
  EXPECT_EQ(RaisedMessage<EDPSFile>([&] { theme.CopyDataFile((Dir.Path() / "no" / "b.dat").string()); }),
            "Copy a file b.dat fail.");
}

TEST_F(ThemeManager, OpensAThemeThroughItsReaderAndFreesItOnClose) {
  TdgtTheme& theme = Points().Theme(Manager->AddTheme(PointsCode, DataFile("a.dat")));
  theme.Open();
  ASSERT_NE(theme.GetReader(), nullptr);
  EXPECT_EQ(HostReaderLog().Opened, 1);
  // Open fills Block from the reader; the expected values are the ones the host reader supplies.
  EXPECT_EQ(theme.Block().Header[0], 7);
  EXPECT_EQ(theme.Block().Bounds.Right, 12);
  EXPECT_TRUE(theme.GetReader()->IsLoaded());
  theme.Close();
  EXPECT_EQ(theme.GetReader(), nullptr);
  EXPECT_EQ(HostReaderLog().Created, 1);
  EXPECT_EQ(HostReaderLog().Freed, 1);
}

TEST_F(ThemeManager, AReaderThatFailsToOpenIsFreedAndTheThemeStaysClosed) {
  // The host reader's open fails on this path. The theme still frees the reader it created and
  // stays closed.
  TdgtTheme& theme = Points().Theme(Manager->AddTheme(PointsCode, "bad"));
  EXPECT_THROW(theme.Open(), std::runtime_error);
  EXPECT_EQ(HostReaderLog().Created, 1);
  EXPECT_EQ(HostReaderLog().Freed, 1);
  EXPECT_FALSE(theme.IsOpen());
  EXPECT_EQ(theme.GetReader(), nullptr);
}

// A new theme whose data file is gone cannot be committed: the user decides.
TEST_F(ThemeManager, ACommitErrorKeepsTheThemeUnlessTheUserRemovesIt) {
  Manager->AddTheme(PointsCode, (Dir.Path() / "gone.dat").string());
  // Answering false keeps the theme, so Commit throws and the theme stays live.
  UI->Answer(false);
  EXPECT_THROW(Manager->Commit(), EDPSFileNotExists);
  ASSERT_EQ(Points().Count(), 1);
  EXPECT_FALSE(Points().Theme(0).IsDeleted());
  EXPECT_NE(UI->Calls().back().Text.find("Remove the theme"), std::string::npos);

  // Answering true removes the theme, so Commit completes without throwing and the group ends
  // empty.
  UI->Answer(true);
  Manager->Commit();
  EXPECT_EQ(Points().Count(), 0);
}

}  // namespace
