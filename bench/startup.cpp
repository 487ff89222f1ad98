// Start-up side by side with GDAL's: startup_probe (a C host that makes an
// overlay, saves one snapshot of the empty view and exits) and
// `gdal_translate --version` (a process that loads GDAL and exits) are
// started in turn, whole processes each, and their wall times and peak
// resident sizes compared. The aim is ours at most 1.5 times the peer.
//
// The counters give each side's median and minimum in milliseconds, the
// ratios ours / peer of the medians and of the minimums, and each side's
// largest peak resident size over its runs. gdal_translate comes with
// gdal-bin.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <vector>

#include "support/ExternalTool.h"

namespace fs = std::filesystem;

namespace {

constexpr int RunsEach = 25;

// One side's runs.
struct TSide {
  std::vector<double> milliseconds;
  long peakKilobytes = 0;
};

void RunTimed(const std::vector<std::string>& args, TSide& side) {
  const auto start = std::chrono::steady_clock::now();
  const TToolRun run = RunExternalTool(args);
  const std::chrono::duration<double, std::milli> took = std::chrono::steady_clock::now() - start;
  if (run.ExitCode != 0) throw std::runtime_error(args[0] + " failed: " + run.Output);
  side.milliseconds.push_back(took.count());
  side.peakKilobytes = std::max(side.peakKilobytes, run.Usage.ru_maxrss);
}

double Median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  const size_t middle = values.size() / 2;
  return values.size() % 2 ? values[middle] : (values[middle - 1] + values[middle]) / 2;
}

double Minimum(const std::vector<double>& values) { return *std::min_element(values.begin(), values.end()); }

// The probe's picture and the library's log go to a folder of their own.
class TScratch {
public:
  TScratch() : FFolder(fs::temp_directory_path() / ("zev-bench-startup-" + std::to_string(getpid()))) {
    fs::create_directories(FFolder);
    setenv("ZEV_LOG", (FFolder / "debug.log").c_str(), 1);
  }
  ~TScratch() {
    std::error_code ignored;
    fs::remove_all(FFolder, ignored);
  }
  fs::path Picture() const { return FFolder / "empty.bmp"; }

private:
  fs::path FFolder;
};

void SetCounters(benchmark::State& state, const TSide& ours, const TSide& peer) {
  state.counters["ours_median_ms"] = Median(ours.milliseconds);
  state.counters["ours_min_ms"] = Minimum(ours.milliseconds);
  state.counters["peer_median_ms"] = Median(peer.milliseconds);
  state.counters["peer_min_ms"] = Minimum(peer.milliseconds);
  state.counters["ratio_median"] = Median(ours.milliseconds) / Median(peer.milliseconds);
  state.counters["ratio_min"] = Minimum(ours.milliseconds) / Minimum(peer.milliseconds);
  state.counters["ours_peak_MB"] = ours.peakKilobytes / 1024.0;
  state.counters["peer_peak_MB"] = peer.peakKilobytes / 1024.0;
}

// Each iteration starts both, taking turns at going first; the iteration's
// time is ours. A first untimed pair brings both into the page cache.
void BM_StartupBesideGdalTranslate(benchmark::State& state) {
  TScratch scratch;
  const std::vector<std::string> probe = {ZEV_STARTUP_PROBE, scratch.Picture().string()};
  const std::vector<std::string> gdal = {"gdal_translate", "--version"};
  TSide ours, peer, warmUp;
  try {
    RunTimed(probe, warmUp);
    RunTimed(gdal, warmUp);
    for (auto _ : state) {
      const bool oursFirst = ours.milliseconds.size() % 2 == 0;
      if (!oursFirst) RunTimed(gdal, peer);
      RunTimed(probe, ours);
      if (oursFirst) RunTimed(gdal, peer);
      state.SetIterationTime(ours.milliseconds.back() / 1000);
    }
  } catch (const std::exception& e) {
    state.SkipWithError(e.what());
    return;
  }
  SetCounters(state, ours, peer);
}
BENCHMARK(BM_StartupBesideGdalTranslate)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(RunsEach);

}  // namespace
