// The spatial index of an element map of one million features over 100 km x
// 100 km: a fifth points, most of the rest up to 50 m across, some up to
// 500 m, and a few long lines and large areas of up to 20 km. Each query is
// measured through the index and by a linear scan of the same rectangles:
//  - a view of the whole extent;
//  - a view of 10 km x 10 km (1 % of the extent) at changing places;
//  - a hit test: the elements within 5 m of a point, at changing places.
// Build measures building the index; bytes_per_element is what the index
// holds. peak_MB is the process's peak resident size so far.
#include <benchmark/benchmark.h>

#include <random>
#include <vector>

#include "PeakMemory.h"
#include "geometry/SpatialIndex.h"

namespace {

constexpr int Elements = 1000000;
constexpr double Side = 100000;  // metres
constexpr double ViewSide = Side / 10;
constexpr double HitDistance = 5;
constexpr size_t Places = 64;

const std::vector<TRect2D>& Map() {
  static const std::vector<TRect2D> Rects = [] {
    std::mt19937 Random(20260611);
    std::uniform_real_distribution<double> Place(0, Side), Unit(0, 1);
    std::vector<TRect2D> Result(Elements);
    for (TRect2D& R : Result) {
      const double Kind = Unit(Random), X = Place(Random), Y = Place(Random);
      const double Size = Kind < 0.2 ? 0 : Kind < 0.8 ? 50 : Kind < 0.97 ? 500 : 20000;
      double W = Size * Unit(Random), H = Size * Unit(Random);
      if (Kind >= 0.97 && Kind < 0.99) (Unit(Random) < 0.5 ? W : H) *= 0.01;  // a long line
      R = TRect2D{X, Y + H, X + W, Y};
    }
    return Result;
  }();
  return Rects;
}

const TSpatialIndex& Index() {
  static const TSpatialIndex Built(Map());
  return Built;
}

// Places of views or hit points, the same on every run.
std::vector<TPoint2D> RandomPlaces(double range) {
  std::mt19937 Random(7);
  std::uniform_real_distribution<double> Place(0, range);
  std::vector<TPoint2D> Result(Places);
  for (TPoint2D& P : Result) P = TPoint2D{Place(Random), Place(Random)};
  return Result;
}

std::vector<TRect2D> Views() {
  std::vector<TRect2D> Result;
  for (const TPoint2D& P : RandomPlaces(Side - ViewSide))
    Result.push_back(TRect2D{P.X, P.Y + ViewSide, P.X + ViewSide, P.Y});
  return Result;
}

size_t ScanCrossing(const TRect2D& query) {
  size_t Found = 0;
  for (const TRect2D& R : Map()) Found += IsRectCross1(R, query);
  return Found;
}

size_t IndexCrossing(const TRect2D& query) {
  size_t Found = 0;
  Index().Visit(query, [&Found](uint32_t) { ++Found; });
  return Found;
}

size_t ScanNear(const TPoint2D& p) {
  size_t Found = 0;
  for (const TRect2D& R : Map()) Found += RectangleNearPoint(R, p, HitDistance);
  return Found;
}

size_t IndexNear(const TPoint2D& p) {
  size_t Found = 0;
  Index().VisitNear(p, HitDistance, [&Found](uint32_t) { ++Found; });
  return Found;
}

// Times Query on each of Args in turn. found is the mean number of elements
// found over all of Args, the same for the index and the scan.
template <class TArg>
void Measure(benchmark::State& state, const std::vector<TArg>& args, size_t (*query)(const TArg&)) {
  Index();  // built before the clock starts
  size_t Next = 0;
  for (auto _ : state) benchmark::DoNotOptimize(query(args[Next++ % args.size()]));
  double Found = 0;
  for (const TArg& Arg : args) Found += double(query(Arg));
  state.counters["found"] = Found / double(args.size());
  state.counters["peak_MB"] = PeakMegabytes();
}

void BM_Build(benchmark::State& state) {
  const std::vector<TRect2D>& Rects = Map();
  size_t Bytes = 0;
  for (auto _ : state) {
    const TSpatialIndex Built(Rects);
    Bytes = Built.MemoryBytes();
    benchmark::DoNotOptimize(Bytes);
  }
  state.counters["bytes_per_element"] = double(Bytes) / Elements;
  state.counters["peak_MB"] = PeakMegabytes();
}
BENCHMARK(BM_Build)->Unit(benchmark::kMillisecond);

void BM_FullView(benchmark::State& state, size_t (*query)(const TRect2D&)) {
  Measure(state, std::vector{TRect2D{0, Side, Side, 0}}, query);
}
BENCHMARK_CAPTURE(BM_FullView, index, IndexCrossing)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_FullView, scan, ScanCrossing)->Unit(benchmark::kMicrosecond);

void BM_View1Percent(benchmark::State& state, size_t (*query)(const TRect2D&)) { Measure(state, Views(), query); }
BENCHMARK_CAPTURE(BM_View1Percent, index, IndexCrossing)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_View1Percent, scan, ScanCrossing)->Unit(benchmark::kMicrosecond);
// The same elements as numbers in ascending order.
BENCHMARK_CAPTURE(BM_View1Percent, index_ascending, [](const TRect2D& View) {
  return Index().Search(View).size();
})->Unit(benchmark::kMicrosecond);

void BM_HitPoint(benchmark::State& state, size_t (*query)(const TPoint2D&)) {
  Measure(state, RandomPlaces(Side), query);
}
BENCHMARK_CAPTURE(BM_HitPoint, index, IndexNear)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_HitPoint, scan, ScanNear)->Unit(benchmark::kMicrosecond);

}  // namespace
