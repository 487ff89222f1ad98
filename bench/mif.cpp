// Reading a MapInfo interchange pair of about 40 MB: polygons with a few
// hundred points each, polylines, points with symbols, and a MID row per
// object. The aim is over 50 MB/s (bytes of MIF and MID together).
#include <benchmark/benchmark.h>

#include <string>

#include "io/MifRecords.h"

namespace {

struct TSample {
  std::string Mif;
  std::string Mid;
};

const TSample& Sample() {
  static const TSample Built = [] {
    TSample S;
    S.Mif =
        "Version 300\nCharset \"WindowsLatin1\"\nDelimiter \",\"\nCoordSys Earth Projection 1, 104\n"
        "Columns 3\n  name Char(30)\n  id Integer\n  value Float\nData\n";
    int Id = 0;
    while (S.Mif.size() < 40'000'000) {
      const double X = 116.0 + (Id % 1000) * 0.001, Y = 39.0 + (Id / 1000) * 0.001;
      const int Kind = Id % 3;
      if (Kind == 0) {
        S.Mif += "Region 1\n  400\n";
        for (int I = 0; I < 400; ++I)
          S.Mif += std::to_string(X + I * 1e-6) + " " + std::to_string(Y + (I % 7) * 1e-6) + "\n";
        S.Mif += "    Pen (1,2,0)\n    Brush (2,16777215,16777215)\n";
      } else if (Kind == 1) {
        S.Mif += "Pline 50\n";
        for (int I = 0; I < 50; ++I) S.Mif += std::to_string(X - I * 1e-6) + " " + std::to_string(Y) + "\n";
        S.Mif += "    Pen (2,2,255)\n";
      } else {
        S.Mif += "Point " + std::to_string(X) + " " + std::to_string(Y) + "\n    Symbol (35,0,12)\n";
      }
      S.Mid +=
          "\"site " + std::to_string(Id) + ", sector\"," + std::to_string(Id) + "," + std::to_string(Id * 0.5) + "\n";
      ++Id;
    }
    return S;
  }();
  return Built;
}

void BM_ReadMif(benchmark::State& state) {
  const TSample& S = Sample();
  const std::string_view Mid = S.Mid;
  for (auto _ : state) {
    const MapInfoMif::TMifFile File = MapInfoMif::ReadMif(S.Mif, &Mid);
    benchmark::DoNotOptimize(File.Objects.data());
  }
  state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(S.Mif.size() + S.Mid.size()));
}
BENCHMARK(BM_ReadMif)->Unit(benchmark::kMillisecond);

}  // namespace
