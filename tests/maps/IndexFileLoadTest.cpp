#include <gtest/gtest.h>

#include <string>

#include "core/Format.h"
#include "maps/GeoMapFiles.h"
#include "maps/MapTestSupport.h"
#include "projection/CoordSysLibrary.h"
#include "support/RaisedMessage.h"
#include "support/ScriptedUserInterface.h"
#include "support/TempDir.h"

namespace fs = std::filesystem;

namespace {

class IndexFileLoad : public ::testing::Test {
protected:
  // A group of `kind` without manager; index files lie in Dir.
  std::unique_ptr<TdgtMaps> Group(int32_t kind) { return TdgtMaps::CreateGroup(nullptr, kind); }
  fs::path Index(const std::string& text, const fs::path& folder = {}) {
    const fs::path file = (folder.empty() ? Dir.Path() : folder) / "index.txt";
    WriteText(file, text);
    return file;
  }
  TdgtGridMap& Grid(TdgtMaps& group, int index) { return dynamic_cast<TdgtGridMap&>(group.Map(index)); }

  TTempDir Dir;
};

TEST_F(IndexFileLoad, GridLinesGiveCellSizeColumnsAndRows) {
  WriteSparse(Dir.Path() / "a.HTS", 1600);
  WriteSparse(Dir.Path() / "b.HTS", 0);
  auto group = Group(1);
  EXPECT_EQ(group->LoadIndexFile(Index("a.HTS 0 1000 0 500 25\r\nb.HTS 0 1000 0 500\r\n"), {}, true, false), 2);
  ASSERT_EQ(group->Count(), 2);
  // Sorted by cell size: the map without one comes first.
  TdgtGridMap& empty = Grid(*group, 0);
  TdgtGridMap& a = Grid(*group, 1);
  EXPECT_EQ(a.FileName(), "a.HTS");
  EXPECT_EQ(a.SourcePath(), Dir.Path() / "a.HTS");
  EXPECT_TRUE(a.IsNew());
  EXPECT_EQ(a.Description(), "25");
  EXPECT_EQ(a.CellSize(), 25);
  EXPECT_EQ(a.ColumnCount(), 40);
  EXPECT_EQ(a.RowCount(), 20);
  EXPECT_EQ(a.Extent().Left, 0);
  EXPECT_EQ(a.Extent().Right, 1000);
  EXPECT_EQ(a.Extent().Bottom, 0);
  EXPECT_EQ(a.Extent().Top, 500);
  EXPECT_EQ(a.CoordBlock().Params.CoordType, ctNonEarth);
  EXPECT_EQ(empty.FileName(), "b.HTS");
  EXPECT_EQ(empty.Description(), "");
  EXPECT_EQ(empty.CellSize(), 0);
  EXPECT_EQ(empty.ColumnCount(), 0);
  EXPECT_EQ(empty.RowCount(), 0);
  EXPECT_EQ(group->IndexFile(), Dir.Path() / "index.txt");
}

// The index line rounds its text to a whole cell size, except a size below
// one unit (cells of a fraction of a degree), which is kept as it reads;
// setting the description alone reads whole numbers only.
TEST_F(IndexFileLoad, GridCellSizesFromTheLineText) {
  const struct {
    const char* Extent;  // Left Right Bottom Top
    const char* Text;
    double ByLine;
    int32_t Columns, Rows;
    double ByDescription;
  } cases[] = {
      {"0 1000 0 500", "25", 25, 40, 20, 25},
      {"0 1000 0 500", "12.7", 13, 77, 38, 0},
      {"12 13 46 47", "0.000833333", 0.000833333, 1200, 1200, 0.000833333},
      {"-180 180 -90 90", "0.5", 0.5, 720, 360, 0.5},  // 0.5 alone rounds to 0
      {"0 14 0 7", "0.7", 0.7, 20, 10, 0.7},           // and 0.7 to a wrong 1
      {"0 1000 0 500", "abc", 0, 0, 0, 0},
  };
  WriteSparse(Dir.Path() / "t.HTS", 0);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Text);
    auto group = Group(1);
    ASSERT_EQ(group->LoadIndexFile(Index(std::string("t.HTS ") + c.Extent + " " + c.Text + "\n"), {}, true, false), 1);
    TdgtGridMap& map = Grid(*group, 0);
    EXPECT_EQ(map.CellSize(), c.ByLine);
    EXPECT_EQ(map.ColumnCount(), c.Columns);
    EXPECT_EQ(map.RowCount(), c.Rows);
    EXPECT_EQ(map.Geometry().CellSize, c.ByLine);

    auto described = CreateMap(nullptr, nullptr, 1);
    described->SetDescription(c.Text);
    EXPECT_EQ(dynamic_cast<TdgtGridMap&>(*described).CellSize(), c.ByDescription);
  }
}

TEST_F(IndexFileLoad, EveryKindReadsItsLinesWithTheProjection) {
  const char* const lines[] = {"a.KGF 0 100 0 50 x",  "a.HTS 0 100 0 50 10",      "a.CLU 0 100 0 50 10",
                               "a.BLD 0 100 0 50 10", "a.BVC a.TXT 0 100 0 50 x", "a.BMP 0 100 0 50 x",
                               "a.LBL 0 100 0 50 x",  "a.VEC 0 100 0 50 x"};
  for (const char* name : {"a.KGF", "a.HTS", "a.CLU", "a.BLD", "a.BVC", "a.TXT", "a.BMP", "a.LBL", "a.VEC"})
    WriteSparse(Dir.Path() / name, 0);
  WriteText(Dir.Path() / "projection.txt", "+proj=utm +zone=33 +datum=WGS84\n");
  for (int32_t kind = 0; kind < 8; ++kind) {
    SCOPED_TRACE(lines[kind]);
    auto group = Group(kind);
    ASSERT_EQ(group->LoadIndexFile(Index(lines[kind]), Dir.Path() / "projection.txt", true, false), 1);
    EXPECT_EQ(group->Map(0).MapKind(), kind);
    EXPECT_EQ(group->Map(0).Extent().Top, 50);
    EXPECT_EQ(group->Map(0).CoordBlock().Params.CoordType, ctUTM);
  }
}

TEST_F(IndexFileLoad, LinesThatCannotBecomeMapsAreSkippedAndLogged) {
  WriteSparse(Dir.Path() / "a.HTS", 0);
  WriteSparse(Dir.Path() / "c.HTS", 0);
  WriteSparse(Dir.Path() / "d.HTS", 0);
  auto group = Group(1);
  const size_t mark = LogSize();
  const fs::path index = Index(
      "a.HTS 0 1000 0 500 25\n"
      "missing.HTS 0 1000 0 500 25\n"
      "c.HTS 0 1000 zero 500 25\n"
      "\n"
      "d.HTS 0 1e12 0 500 1\n");
  EXPECT_EQ(group->LoadIndexFile(index, {}, true, false), 1);
  ASSERT_EQ(group->Count(), 1);
  EXPECT_EQ(group->Map(0).FileName(), "a.HTS");
  const std::string log = LogSince(mark);
  EXPECT_NE(log.find(index.string() + " line 2 skipped: the map file missing.HTS does not exist"), std::string::npos);
  EXPECT_NE(log.find("line 3 skipped: the bottom edge \"zero\" is not a number"), std::string::npos);
  // A grid too large for any file.
  EXPECT_NE(log.find("line 5 skipped: A grid of"), std::string::npos);
  EXPECT_EQ(log.find("line 4"), std::string::npos);
}

// Lines that name files outside the index file's folder load nothing, so a
// save cannot copy them into the document: an absolute path, a way up, and
// a building outline whose heights lie above the folder.
TEST_F(IndexFileLoad, LinesNamingFilesOutsideTheFolderAreRefused) {
  const fs::path folder = Dir.Path() / "maps";
  fs::create_directories(folder / "tiles");
  WriteSparse(Dir.Path() / "outside.HTS", 0);
  WriteSparse(folder / "tiles" / "inside.HTS", 0);
  WriteSparse(Dir.Path() / "outside.BLD", 0);
  WriteSparse(folder / "inside.BVC", 0);
  auto heights = Group(1);
  const size_t mark = LogSize();
  const fs::path index = Index((Dir.Path() / "outside.HTS").string() +
                                   " 0 400 0 400 20\n"
                                   "../outside.HTS 0 400 0 400 20\n"
                                   "tiles\\..\\..\\outside.HTS 0 400 0 400 20\n"
                                   "tiles/inside.HTS 0 400 0 400 20\n",
                               folder);
  EXPECT_EQ(heights->LoadIndexFile(index, {}, true, false), 1);
  ASSERT_EQ(heights->Count(), 1);
  EXPECT_EQ(heights->Map(0).SourcePath(), folder / "tiles" / "inside.HTS");
  const std::string log = LogSince(mark);
  for (const int line : {1, 2, 3})
    EXPECT_NE(log.find(Format("line %d skipped: the file", {line})), std::string::npos) << log;
  EXPECT_NE(log.find("../outside.HTS lies outside the index file's folder"), std::string::npos) << log;

  auto outlines = Group(4);
  EXPECT_EQ(outlines->LoadIndexFile(Index("inside.BVC ../outside.BLD 0 400 0 400\n", folder), {}, true, false), 0);
  EXPECT_EQ(outlines->Count(), 0);
}

TEST_F(IndexFileLoad, MissingIndexFileReadsNothing) {
  auto group = Group(1);
  EXPECT_EQ(group->LoadIndexFile(Dir.Path() / "none.txt", {}, true, true), 0);
  EXPECT_EQ(group->Count(), 0);
  EXPECT_TRUE(group->IndexFile().empty());
}

TEST_F(IndexFileLoad, AppendAddsNewLinesAndUpdateRefreshesKnownOnes) {
  struct TCase {
    bool Append, Update;
    int Loaded;
    int Count;
    double LeftOfA;
  };
  const TCase cases[] = {
      {true, false, 1, 2, 0}, {false, true, 1, 1, 5}, {true, true, 2, 2, 5}, {false, false, 0, 1, 0}};
  WriteSparse(Dir.Path() / "a.CLU", 0);
  WriteSparse(Dir.Path() / "b.CLU", 0);
  for (const TCase& c : cases) {
    SCOPED_TRACE(testing::Message() << "append " << c.Append << " update " << c.Update);
    auto group = Group(2);
    ASSERT_EQ(group->LoadIndexFile(Index("a.CLU 0 100 0 100 10\n"), {}, true, false), 1);
    EXPECT_EQ(group->LoadIndexFile(Index("a.CLU 5 100 0 100 10\nb.CLU 0 100 0 100 10\n"), {}, c.Append, c.Update),
              c.Loaded);
    ASSERT_EQ(group->Count(), c.Count);
    const int a = group->FindFileName("a.CLU");
    ASSERT_GE(a, 0);
    EXPECT_EQ(group->Map(a).Extent().Left, c.LeftOfA);
    // Clutter maps are captioned by their file name.
    EXPECT_EQ(group->Map(a).Caption(), "a");
  }
}

TEST_F(IndexFileLoad, NamesAreFoundWithoutRegardToCaseOrSeparator) {
  WriteSparse(Dir.Path() / "Tiles" / "e000N10.hgt", 0);
  auto group = Group(1);
  EXPECT_EQ(group->LoadIndexFile(Index("tiles\\E000N10.HGT 0 100 0 100 10\n"), {}, true, false), 1);
  ASSERT_EQ(group->Count(), 1);
  EXPECT_EQ(group->Map(0).SourcePath(), Dir.Path() / "Tiles" / "e000N10.hgt");
  EXPECT_EQ(group->Map(0).FileName(), "e000N10.hgt");
}

TEST_F(IndexFileLoad, MapsOfTheSameNameFromAnotherFolderAreRefused) {
  TTempDir other;
  WriteSparse(Dir.Path() / "a.HTS", 0);
  WriteSparse(other.Path() / "a.HTS", 0);
  auto group = Group(1);
  ASSERT_EQ(group->LoadIndexFile(Index("a.HTS 0 100 0 100 10\n"), {}, true, false), 1);
  const size_t mark = LogSize();
  EXPECT_EQ(group->LoadIndexFile(Index("a.HTS 0 100 0 100 10\n", other.Path()), {}, true, false), 0);
  ASSERT_EQ(group->Count(), 1);
  EXPECT_EQ(group->Map(0).SourcePath(), Dir.Path() / "a.HTS");
  EXPECT_NE(LogSince(mark).find("line 1 skipped: the group already holds a map of the file name a.HTS"),
            std::string::npos);
  // Loading the same index again is no collision and logs nothing.
  const size_t again = LogSize();
  EXPECT_EQ(group->LoadIndexFile(Index("a.HTS 0 100 0 100 10\n"), {}, true, false), 0);
  EXPECT_EQ(LogSince(again), "");
}

TEST_F(IndexFileLoad, ProjectionFileGivesTheCoordinateSystem) {
  WriteSparse(Dir.Path() / "a.HTS", 0);
  TCoordSys system;
  FillDefaultCoordSys(system);
  WriteCoordSys(Dir.Path() / "projection.dat", system);
  auto group = Group(1);
  ASSERT_EQ(group->LoadIndexFile(Index("a.HTS 0 100 0 100 10\n"), Dir.Path() / "projection.dat", true, false), 1);
  EXPECT_EQ(group->Map(0).CoordBlock().Params, system.Params);
  EXPECT_EQ(group->Map(0).CoordBlock().CoordType, ctLongLat);
  EXPECT_EQ(group->ProjectionFile(), Dir.Path() / "projection.dat");
}

TEST_F(IndexFileLoad, ProjectionFileMayHoldText) {
  WriteSparse(Dir.Path() / "a.HTS", 0);
  WriteText(Dir.Path() / "projection.txt", "+proj=utm +zone=33 +datum=WGS84\n");
  TScriptedUserInterfaceGuard ui;
  auto group = Group(1);
  ASSERT_EQ(group->LoadIndexFile(Index("a.HTS 0 100 0 100 10\n"), Dir.Path() / "projection.txt", true, false), 1);
  EXPECT_EQ(group->Map(0).CoordBlock().Params.CoordType, ctUTM);
  EXPECT_TRUE(ui->Calls().empty());
}

TEST_F(IndexFileLoad, AProjectionFileNotUnderstoodRefusesTheIndexBeforeAnythingChanges) {
  WriteSparse(Dir.Path() / "a.HTS", 0);
  WriteSparse(Dir.Path() / "b.HTS", 0);
  WriteText(Dir.Path() / "projection.txt", "Universal Transverse Mercator, somewhere\n");
  TScriptedUserInterfaceGuard ui;
  auto group = Group(1);
  ASSERT_EQ(group->LoadIndexFile(Index("a.HTS 0 100 0 100 10\n"), {}, true, false), 1);
  const fs::path first = group->IndexFile();
  const std::string message = RaisedMessage<EDPSInvalid>([&] {
    group->LoadIndexFile(Index("a.HTS 5 100 0 100 10\nb.HTS 0 100 0 100 10\n"), Dir.Path() / "projection.txt", true,
                         true);
  });
  EXPECT_NE(message.find("The projection file " + (Dir.Path() / "projection.txt").string() +
                         " was refused, so its height maps were not loaded: The projection file holds neither"),
            std::string::npos)
      << message;
  ASSERT_EQ(group->Count(), 1);
  EXPECT_EQ(group->Map(0).Extent().Left, 0);
  EXPECT_EQ(group->ProjectionFile(), fs::path());
  EXPECT_EQ(group->IndexFile(), first);
  EXPECT_TRUE(ui->Calls().empty());
}

TEST_F(IndexFileLoad, BuildingVectorLinesNameTheirHeightsFile) {
  WriteText(Dir.Path() / "city.BVC", "");
  WriteText(Dir.Path() / "CITY.txt", "");
  auto group = Group(4);
  ASSERT_EQ(group->LoadIndexFile(Index("city.BVC city.TXT 0 100 0 100 blocks\n"), {}, true, false), 1);
  auto& map = dynamic_cast<TdgtBuildvecMap&>(group->Map(0));
  EXPECT_EQ(map.CompanionPath(), Dir.Path() / "CITY.txt");
  EXPECT_EQ(map.IndexLine(), "city.BVC CITY.txt 0.000000 100.000000 0.000000 100.000000 blocks");
}

}  // namespace
