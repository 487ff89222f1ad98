// Importing by file name through the exports, as a host does: a generated
// MapInfo MIF/MID of one million vertices (the aim is over 50 MB/s of MIF
// and MID together, the whole import: reading, writing the map files and
// opening the new map) and a 1201 x 1201 USGS DEM written by gdal_translate.
// GDAL's own tools convert the same files in the same run for comparison:
// ogr2ogr (MIF to a MapInfo table) and gdal_translate (DEM to GeoTIFF).
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>

#include <zevAveveve.h>

#include "support/ExternalTool.h"

namespace fs = std::filesystem;

namespace {

constexpr int VertexCount = 1000000;
constexpr int DemSide = 1201;

void Check(int32_t result) {
  if (!result) throw std::runtime_error(GetLastErrorText());
}

void RunTool(const std::vector<std::string>& args) {
  const TToolRun run = RunExternalTool(args);
  if (run.ExitCode != 0) throw std::runtime_error(args[0] + " failed (is gdal-bin installed?): " + run.Output);
}

// Town blocks as regions of 40 vertices, roads as polylines of 160, and a
// point per ten objects, in metres with two decimals; a MID row per object.
void WriteMif(const fs::path& mif, const fs::path& mid) {
  std::ofstream out(mif, std::ios::binary), rows(mid, std::ios::binary);
  out << "Version 300\nCharset \"WindowsLatin1\"\nDelimiter \",\"\n"
         "CoordSys Earth Projection 8, 104, \"m\", 15, 0, 0.9996, 500000, 0\n"
         "Columns 3\n  name Char(20)\n  lanes Integer\n  width Float\nData\n";
  char line[64];
  int vertices = 0;
  for (int id = 0; vertices < VertexCount; ++id) {
    const double x = 500000 + (id % 300) * 40.0, y = 3400000 + (id / 300) * 40.0;
    const int kind = id % 10 == 9 ? 2 : id % 2;
    if (kind == 0) {
      out << "Region 1\n  40\n";
      for (int i = 0; i < 40; ++i) {
        const double a = i * 2 * M_PI / 40;
        out.write(line, std::snprintf(line, sizeof line, "%.2f %.2f\n", x + 15 * std::cos(a), y + 15 * std::sin(a)));
      }
      out << "    Pen (1,2,0)\n    Brush (2,16777215,16777215)\n";
      vertices += 40;
    } else if (kind == 1) {
      out << "Pline 160\n";
      for (int i = 0; i < 160; ++i)
        out.write(line, std::snprintf(line, sizeof line, "%.2f %.2f\n", x + i * 0.25, y + 20 + (i % 3) * 0.1));
      out << "    Pen (2,2,255)\n";
      vertices += 160;
    } else {
      out.write(line, std::snprintf(line, sizeof line, "Point %.2f %.2f\n", x, y));
      out << "    Symbol (35,0,12)\n";
      vertices += 1;
    }
    rows << "\"road " << id << "\"," << id % 4 + 1 << "," << (id % 7) * 0.5 + 3 << "\n";
  }
}

// A smooth hill country as an Arc/Info ASCII grid of 30 m cells, turned
// into a USGS DEM by gdal_translate.
void WriteDem(const fs::path& folder, const fs::path& dem) {
  const fs::path grid = folder / "hills.asc";
  {
    std::ofstream out(grid, std::ios::binary);
    out << "ncols " << DemSide << "\nnrows " << DemSide << "\nxllcorner 500000\nyllcorner 3400000\ncellsize 30\n";
    for (int r = 0; r < DemSide; ++r) {
      for (int c = 0; c < DemSide; ++c)
        out << static_cast<int>(400 + 250 * std::sin(r * 0.01) * std::cos(c * 0.013)) << (c + 1 < DemSide ? ' ' : '\n');
    }
  }
  RunTool({"gdal_translate", "-q", "-of", "USGSDEM", "-a_srs", "EPSG:32633", grid.string(), dem.string()});
}

class TImportFiles {
public:
  TImportFiles() : FFolder(fs::temp_directory_path() / ("zev-bench-import-" + std::to_string(getpid()))) {
    fs::create_directories(FFolder);
    WriteMif(Mif(), FFolder / "roads.mid");
    WriteDem(FFolder, Dem());
  }
  ~TImportFiles() {
    std::error_code ignored;
    fs::remove_all(FFolder, ignored);
  }
  fs::path Mif() const { return FFolder / "roads.mif"; }
  fs::path Dem() const { return FFolder / "hills.dem"; }
  fs::path Scratch(const std::string& name) const { return FFolder / name; }
  int64_t MifBytes() const { return static_cast<int64_t>(fs::file_size(Mif()) + fs::file_size(FFolder / "roads.mid")); }

private:
  fs::path FFolder;
};

TImportFiles& Files() {
  static TImportFiles files;
  return files;
}

void ImportOnce(const fs::path& file) {
  TVirtualOverlay* overlay = nullptr;
  Check(CreateOverlay(0, &overlay));
  Check(overlay->ImportMapFile(file.c_str()));
  Check(FreeOverlay(&overlay));
}

void BM_ImportMifMillionVertices(benchmark::State& state) {
  const TImportFiles& files = Files();
  for (auto _ : state) ImportOnce(files.Mif());
  state.SetBytesProcessed(state.iterations() * files.MifBytes());
  state.counters["file_MB"] = static_cast<double>(files.MifBytes()) / (1024 * 1024);
}
BENCHMARK(BM_ImportMifMillionVertices)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

void BM_Ogr2ogrMifToTab(benchmark::State& state) {
  const fs::path out = Files().Scratch("ogr");
  for (auto _ : state) {
    fs::remove_all(out);
    RunTool({"ogr2ogr", "-f", "MapInfo File", out.string(), Files().Mif().string()});
  }
  state.SetBytesProcessed(state.iterations() * Files().MifBytes());
}
BENCHMARK(BM_Ogr2ogrMifToTab)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

void BM_ImportDem1201(benchmark::State& state) {
  for (auto _ : state) ImportOnce(Files().Dem());
  state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(fs::file_size(Files().Dem())));
}
BENCHMARK(BM_ImportDem1201)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);

void BM_GdalTranslateDemToGeoTiff(benchmark::State& state) {
  const fs::path out = Files().Scratch("hills.tif");
  for (auto _ : state) RunTool({"gdal_translate", "-q", "-of", "GTiff", Files().Dem().string(), out.string()});
  state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(fs::file_size(Files().Dem())));
}
BENCHMARK(BM_GdalTranslateDemToGeoTiff)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);

}  // namespace
