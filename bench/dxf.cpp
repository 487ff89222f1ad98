// Reading an ASCII DXF drawing of about 40 MB: LWPOLYLINE outlines of a few
// hundred vertices, LINE and TEXT entities over a few layers, CR LF line
// ends as drawing programs write them. Aim: over 50 MB/s.
#include <benchmark/benchmark.h>

#include <string>

#include "io/DxfRecords.h"

namespace {

const std::string& Sample() {
  static const std::string Built = [] {
    std::string S =
        "  0\r\nSECTION\r\n  2\r\nHEADER\r\n  9\r\n$ACADVER\r\n  1\r\nAC1015\r\n  0\r\nENDSEC\r\n"
        "  0\r\nSECTION\r\n  2\r\nENTITIES\r\n";
    const auto Pair = [&](const char* code, const std::string& value) { ((S += code) += "\r\n" + value) += "\r\n"; };
    int Id = 0;
    while (S.size() < 40'000'000) {
      const double X = 500000.0 + (Id % 1000) * 10.0, Y = 4300000.0 + (Id / 1000) * 10.0;
      const std::string Layer = "LAYER" + std::to_string(Id / 200 % 8);
      switch (Id % 3) {
        case 0:
          Pair("  0", "LWPOLYLINE"), Pair("  8", Layer), Pair(" 90", "300"), Pair(" 70", "1");
          for (int I = 0; I < 300; ++I) {
            Pair(" 10", std::to_string(X + I * 0.01));
            Pair(" 20", std::to_string(Y + I % 7));
          }
          break;
        case 1:
          Pair("  0", "LINE"), Pair("  8", Layer), Pair(" 10", std::to_string(X)), Pair(" 20", std::to_string(Y)),
              Pair(" 30", "0.0"), Pair(" 11", std::to_string(X + 5)), Pair(" 21", std::to_string(Y + 5)),
              Pair(" 31", "0.0");
          break;
        default:
          Pair("  0", "TEXT"), Pair("  8", Layer), Pair(" 10", std::to_string(X)), Pair(" 20", std::to_string(Y)),
              Pair(" 40", "2.5"), Pair("  1", "Label " + std::to_string(Id));
      }
      ++Id;
    }
    S += "  0\r\nENDSEC\r\n  0\r\nEOF\r\n";
    return S;
  }();
  return Built;
}

void ReadDrawing(benchmark::State& state) {
  const std::string& Text = Sample();
  for (auto _ : state) {
    const TDxfRecords Records = ReadDxfRecords(Text);
    benchmark::DoNotOptimize(Records.Entities.data());
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * Text.size()));
}
BENCHMARK(ReadDrawing)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
