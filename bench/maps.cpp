// Loading a map folder whose height index names 2,000 tiles of 1000 x 1000
// cells (sparse files, so the disk holds next to nothing): the index is read,
// every tile is looked up in the folder, and 2,000 maps join the height
// group. Then a geo set holding 2,000 height maps is saved and reopened; its
// tiles are 50 x 50 cells, since the first save copies every tile into the
// document's folder and that copy is not what is measured here.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "core/AppLog.h"
#include "core/Format.h"
#include "document/GeoSetManager.h"
#include "maps/GeoMapFiles.h"
#include "maps/MapManager.h"
#include "projection/CoordSysLibrary.h"

namespace fs = std::filesystem;

namespace {

constexpr int TileCount = 2000;
constexpr int TileSide = 1000;  // cells
constexpr int CellSize = 20;    // map units
constexpr int SmallTileSide = 50;

class TBenchRoot : public TTVRootItem {
  ZEV_CLASS(TTreeItemClass)
public:
  using TTVRootItem::TTVRootItem;
  fs::path GetBaseFolder() const override { return Folder; }
  void Relocate(const fs::path&) override {}
  void BroadcastChange(int32_t) override {}
  void NotifyMapControls(uint32_t, TObject*, int32_t) override {}
  void NotifyOwner(uint32_t, TObject*, int32_t) override {}
  void StateChanged() override {}
  bool ContainsMap(const TTVNodeItem&) const override { return false; }
  fs::path Folder;
};

// The area folder "<temp>/area/heights" with the tiles, their index and a
// projection file; removed at exit.
class TArea {
public:
  TArea() : FFolder(fs::temp_directory_path() / ("zev-bench-maps-" + std::to_string(getpid()))) {
    AppLog().FileName = (FFolder / "debug.log").string();
    WriteArea(FFolder / "area" / "heights", TileSide);
    WriteArea(FFolder / "small" / "heights", SmallTileSide);
    RegisterMapKinds();
  }
  ~TArea() {
    std::error_code ignored;
    fs::remove_all(FFolder, ignored);
  }
  std::string Prefix() const { return (FFolder / "area").string() + "/"; }
  std::string SmallPrefix() const { return (FFolder / "small").string() + "/"; }
  fs::path Folder() const { return FFolder; }

private:
  static void WriteArea(const fs::path& heights, int tileSide) {
    fs::create_directories(heights);
    std::ofstream index(heights / "index.txt", std::ios::binary);
    const double side = double{TileSide} * CellSize;
    for (int i = 0; i < TileCount; ++i) {
      const std::string name = Format("N%.3dE%.3d.HTS", {i / 50, i % 50});
      const fs::path tile = heights / name;
      std::ofstream(tile).close();
      fs::resize_file(tile, uintmax_t(tileSide) * tileSide * 2);
      const double left = 300000 + (i % 50) * side, bottom = 4000000 + (i / 50) * side;
      const int cellSize = static_cast<int>(side) / tileSide;
      index << Format("%s %.6f %.6f %.6f %.6f %d\r\n", {name, left, left + side, bottom, bottom + side, cellSize});
    }
    TCoordSys system;
    FillDefaultCoordSys(system);
    WriteCoordSys(heights / "projection.dat", system);
  }

  fs::path FFolder;
};

TArea& Area() {
  static TArea area;
  return area;
}

void LoadMapFolder(benchmark::State& state) {
  TBenchRoot root(nullptr);
  root.Folder = Area().Folder() / "doc";
  for (auto _ : state) {
    auto manager = NewItem<TdgtMapManager>(&root);
    manager->LoadMapFolder(Area().Prefix());
    if (manager->GroupOfKind(1)->Count() != TileCount) state.SkipWithError("not every tile was loaded");
    benchmark::DoNotOptimize(manager.get());
  }
  state.SetItemsProcessed(state.iterations() * TileCount);
}
BENCHMARK(LoadMapFolder)->Unit(benchmark::kMillisecond);

// A saved geo set whose map manager holds the 2,000 small tiles.
fs::path SavedGeoSet() {
  const fs::path file = Area().Folder() / "doc" / "tiles.gsf";
  if (fs::exists(file)) return file;
  auto geoSet = NewItem<TdgtGeoSet>(nullptr);
  TCoordSys system;
  FillDefaultCoordSys(system);
  geoSet->NewGeoSet(system);
  dynamic_cast<TdgtMapManager&>(*geoSet->ManagerByCode(0)).LoadMapFolder(Area().SmallPrefix());
  geoSet->SaveToFile(file);
  return file;
}

int HeightMaps(const TdgtGeoSet& geoSet) {
  return dynamic_cast<TdgtMapManager&>(*geoSet.ManagerByCode(0)).GroupOfKind(1)->Count();
}

void SaveGeoSetWithTiles(benchmark::State& state) {
  auto geoSet = NewItem<TdgtGeoSet>(nullptr);
  geoSet->LoadFromFile(SavedGeoSet());
  if (HeightMaps(*geoSet) != TileCount) state.SkipWithError("the saved geo set lost tiles");
  for (auto _ : state) {
    geoSet->Manager(0).Changed();
    if (!geoSet->SaveToFile(geoSet->FileName())) state.SkipWithError("the geo set was not saved");
  }
  state.counters["bytes"] = static_cast<double>(fs::file_size(geoSet->FileName()));
}
BENCHMARK(SaveGeoSetWithTiles)->Unit(benchmark::kMillisecond);

void OpenGeoSetWithTiles(benchmark::State& state) {
  const fs::path file = SavedGeoSet();
  auto geoSet = NewItem<TdgtGeoSet>(nullptr);
  for (auto _ : state)
    if (!geoSet->LoadFromFile(file) || HeightMaps(*geoSet) != TileCount) state.SkipWithError("tiles were not reopened");
  state.SetItemsProcessed(state.iterations() * TileCount);
}
BENCHMARK(OpenGeoSetWithTiles)->Unit(benchmark::kMillisecond);

}  // namespace

ZEV_DEFINE_TREE_ITEM(TBenchRoot, TTVRootItem)
