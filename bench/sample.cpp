// The sample map folders (heights, clutter, buildings, building outlines,
// roads, place names and a scanned sheet; about 4 km x 3 km) shown whole in
// a 1920 x 1080 map area and rendered as a report picture, the way a host's
// report is made: every layer drawn, then the title and frame.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "core/AppLog.h"
#include "display/MapControlPanels.h"
#include "overlay/HostBoundary.h"
#include "overlay/LibraryStartup.h"
#include "overlay/geoOverlay.h"
#include "samplegen/SampleArea.h"

namespace fs = std::filesystem;

namespace {

constexpr int MapWidth = 1920;
constexpr int MapHeight = 1080;

class TSampleReport {
public:
  TSampleReport() : FFolder(fs::temp_directory_path() / ("zev-bench-sample-" + std::to_string(getpid()))) {
    AppLog().FileName = (FFolder / "debug.log").string();
    StartLibrary();
    const std::string prefix = WriteSampleArea(FFolder);
    FOverlay = std::make_unique<TgeoOverlay>();
    // The map area is the picture less the rulers and the status bar.
    Check(FOverlay->SetSize(MapWidth + TMapControlPanels::LeftPanelWidth,
                            MapHeight + TMapControlPanels::TopPanelHeight + TMapControlPanels::StatusBarHeight));
    Check(FOverlay->LoadMapFolder(prefix.c_str()));
    Check(FOverlay->ShowAllLayers());
    Check(FOverlay->ZoomToMaps());
  }
  ~TSampleReport() {
    FOverlay.reset();
    std::error_code ignored;
    fs::remove_all(FFolder, ignored);
  }
  TgeoOverlay& Overlay() { return *FOverlay; }

private:
  static void Check(int32_t result) {
    if (!result) throw std::runtime_error(LastErrorText());
  }
  fs::path FFolder;
  std::unique_ptr<TgeoOverlay> FOverlay;
};

TSampleReport& Report() {
  static TSampleReport report;
  return report;
}

void BM_SampleReport1920x1080(benchmark::State& state) {
  TgeoOverlay& overlay = Report().Overlay();
  for (auto _ : state) benchmark::DoNotOptimize(overlay.RenderSnapshot());
}
BENCHMARK(BM_SampleReport1920x1080)->Unit(benchmark::kMillisecond);

}  // namespace
