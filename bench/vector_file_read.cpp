// Reading a vector map of 1,000,000 polygons of 4 points: the main file
// (about 178 MB) and its attribute file (about 139 MB), written line by line
// with the file set's own line forms into a temporary folder.
//
// BM_LineWalk walks the mapped main file line by line and reads its blocks
// (headers and coordinates), nothing more: the aim is 500 MB/s or more on
// one core.
// BM_LoadVectorMap is the whole load into elements, with the process's peak
// resident size beside it. The peak is the process's, so run each
// benchmark in a process of its own (--benchmark_filter) to read it.
#include <benchmark/benchmark.h>

#include <unistd.h>
#include <cstdio>
#include <filesystem>
#include <string>

#include "PeakMemory.h"
#include "core/MappedFile.h"
#include "io/StyleClauses.h"
#include "io/VectorFileSet.h"

using namespace DigitalMapElements;
namespace fs = std::filesystem;

namespace {

constexpr int Polygons = 1'000'000;

// Removes the folder of the files when the process ends.
struct TFolder {
  fs::path Path = fs::temp_directory_path() / ("zev_bench_vector_read_" + std::to_string(getpid()));
  TFolder() { fs::create_directories(Path); }
  ~TFolder() {
    std::error_code Error;
    fs::remove_all(Path, Error);
  }
};

void WriteLine(std::FILE* file, const std::string& line) {
  std::fwrite(line.data(), 1, line.size(), file);
  std::fwrite("\r\n", 1, 2, file);
}

// Squares of 100 m spread over 100 km by 100 km, in metres with decimals.
const TVectorFileSetPaths& Files() {
  static TFolder Folder;
  static const TVectorFileSetPaths Written = [] {
    const TVectorFileSetPaths Paths{Folder.Path / "polygons.VEC", Folder.Path / "polygons.VAF", {}};
    std::FILE* Main = std::fopen(Paths.Main.c_str(), "wb");
    std::FILE* Attributes = std::fopen(Paths.Attributes.c_str(), "wb");
    const std::string Pen = FormatPenClause({255, 1, 1}), Brush = FormatBrushClause({65280, 16777215, 2});
    for (int I = 0; I < Polygons; ++I) {
      const double X = 500000.125 + (I % 1000) * 100.0 + I * 1e-6, Y = 4200000.5 + (I / 1000) * 100.0;
      WriteLine(Main, FormatGeometryHeader(I + 1, "parcel " + std::to_string(I % 97), 4));
      for (const auto& [DX, DY] : {std::pair{0.0, 0.0}, {100.0, 0.0}, {100.0, 100.0}, {0.0, 100.0}})
        WriteLine(Main, FormatCoordinate({X + DX, Y + DY, 0}));
      WriteLine(Attributes, FormatAttributeHeader(I + 1, "Polygon", false, 2));
      WriteLine(Attributes, Pen);
      WriteLine(Attributes, Brush);
    }
    std::fclose(Main);
    std::fclose(Attributes);
    return Paths;
  }();
  return Written;
}

void BM_LineWalk(benchmark::State& state) {
  const fs::path& Main = Files().Main;
  for (auto _ : state) {
    TMappedFile File(Main);
    TLineCursor Lines(File);
    TGeometryBlock Block;
    TFileWarnings Warnings;
    size_t Points = 0;
    while (ReadGeometryBlock(Lines, Block, Warnings)) Points += Block.Points.size();
    if (Points != 4 * size_t{Polygons} || !Warnings.Empty()) state.SkipWithError("the main file did not read");
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(fs::file_size(Main)));
  state.counters["peak_MB"] = PeakMegabytes();
}
BENCHMARK(BM_LineWalk)->Unit(benchmark::kMillisecond);

void BM_LoadVectorMap(benchmark::State& state) {
  const TVectorFileSetPaths& Paths = Files();
  const auto Bytes = static_cast<int64_t>(fs::file_size(Paths.Main) + fs::file_size(Paths.Attributes));
  size_t Elements = 0;
  for (auto _ : state) {
    const TVectorMapLoad Load = LoadVectorMap(Paths, TVectorMapKind::Vector);
    Elements = Load.Contents.Elements.size();
  }
  if (Elements != Polygons) state.SkipWithError("the map did not load every polygon");
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * Bytes);
  state.counters["peak_MB"] = PeakMegabytes();
}
BENCHMARK(BM_LoadVectorMap)->Unit(benchmark::kMillisecond)->Iterations(2);

}  // namespace
