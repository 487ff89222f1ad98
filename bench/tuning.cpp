// A drive test of one million measurements in the built-in tuning data
// format, loaded through AddTheme and ShowAllLayers and drawn with its legend
// into a 1920 x 1080 report picture file, through the exports as a host
// makes it. Each iteration uses
// a new overlay, so the file is read every time. Counters: the file's size,
// and the process's peak resident memory above that of a report without the
// theme (the aim is under 3 times the file).
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include <zevAveveve.h>

#include "PeakMemory.h"

#include <stdexcept>

namespace fs = std::filesystem;

namespace {

// The report window; the picture is its map area, less rulers and status bar.
constexpr int WindowWidth = 1920;
constexpr int WindowHeight = 1080;
constexpr int RecordCount = 1000000;
constexpr int32_t TuningType = 0x06000000;

void Check(int32_t result) {
  if (!result) throw std::runtime_error(GetLastErrorText());
}

// A drive along a slow spiral through 20 km x 20 km, one sample every 5 m,
// levels from -110 to -40 dBm.
void WriteTuningFile(const fs::path& file) {
  std::ofstream out(file, std::ios::binary);
  char line[96];
  for (int i = 0; i < RecordCount; ++i) {
    const double t = i * 0.0005;
    const double x = 500000 + 10000 * std::sin(t * 0.37) * std::cos(t * 0.011);
    const double y = 3400000 + 10000 * std::cos(t * 0.29) * std::sin(t * 0.013 + 1);
    const int level = -75 + static_cast<int>(35 * std::sin(t * 3.1));
    const int n = std::snprintf(line, sizeof line, "%.2f\t%.2f\t%d\n", x, y, level);
    out.write(line, n);
  }
}

void WriteFields(const fs::path& file) {
  std::ofstream out(file, std::ios::binary);
  out << "[06000000]\nFieldCode=100663296\nFieldName=RxLev\nFieldFmt=%.0f\nFieldUnit=dBm\nFieldType=0\n"
         "FieldMin=-120\nFieldMax=-40\nFieldMaxColor=8421504\nCount=5\n"
         "Value00=-100\nColor00=255\nValue01=-90\nColor01=33023\nValue02=-80\nColor02=65535\n"
         "Value03=-70\nColor03=65408\nValue04=-40\nColor04=40960\n";
}

void SaveEmptyReport(const fs::path& picture) {
  TVirtualOverlay* overlay = nullptr;
  Check(CreateOverlay(0, &overlay));
  Check(overlay->SetSize(WindowWidth, WindowHeight));
  overlay->ShowLegend(1);
  Check(overlay->SaveSnapshot(picture.c_str()));
  Check(FreeOverlay(&overlay));
}

class TTuningFiles {
public:
  TTuningFiles() : FFolder(fs::temp_directory_path() / ("zev-bench-tuning-" + std::to_string(getpid()))) {
    fs::create_directories(FFolder);
    WriteTuningFile(Data());
    WriteFields(FFolder / "fields.ini");
    Check(LoadthemeFieldsCfgByIni((FFolder / "fields.ini").c_str()));
    // What a report of nothing takes (window, buffers, picture file) is not
    // the theme's: the baseline is the peak after one.
    SaveEmptyReport(Picture());
    FBaselineMB = PeakMegabytes();
  }
  ~TTuningFiles() {
    std::error_code ignored;
    fs::remove_all(FFolder, ignored);
  }
  fs::path Data() const { return FFolder / "drive.txt"; }
  fs::path Picture() const { return FFolder / "report.bmp"; }
  double BaselineMB() const { return FBaselineMB; }

private:
  fs::path FFolder;
  double FBaselineMB = 0;
};

TTuningFiles& Files() {
  static TTuningFiles files;
  return files;
}

void BM_TuningMillionRecords1920x1080(benchmark::State& state) {
  TTuningFiles& files = Files();
  for (auto _ : state) {
    TVirtualOverlay* overlay = nullptr;
    Check(CreateOverlay(0, &overlay));
    Check(overlay->SetSize(WindowWidth, WindowHeight));
    Check(overlay->AddTheme(TuningType, files.Data().c_str()));
    Check(overlay->ShowAllLayers());
    Check(overlay->ZoomToThemes());
    overlay->ShowLegend(1);
    Check(overlay->SaveSnapshot(files.Picture().c_str()));
    Check(FreeOverlay(&overlay));
  }
  const double fileMB = static_cast<double>(fs::file_size(files.Data())) / (1024 * 1024);
  state.counters["file_MB"] = fileMB;
  state.counters["peak_above_start_MB"] = PeakMegabytes() - files.BaselineMB();
  state.counters["peak_per_file"] = (PeakMegabytes() - files.BaselineMB()) / fileMB;
}
BENCHMARK(BM_TuningMillionRecords1920x1080)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
