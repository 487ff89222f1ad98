#include "geometry/SpatialIndex.h"

#include <array>
#include <bit>
#include <cmath>
#include <limits>
#include <stdexcept>
#include <utility>

namespace {

constexpr uint32_t GridMax = 0xFFFF;
constexpr double Infinity = std::numeric_limits<double>::infinity();

TPoint2D Centre(const TRect2D& r) {
  // Halves first, so that huge coordinates do not overflow.
  return TPoint2D{r.Left * 0.5 + r.Right * 0.5, r.Top * 0.5 + r.Bottom * 0.5};
}

// The grid's cell along one axis: Low is the lowest centre and Scale cells
// per unit. Only the order of the elements depends on it, so centres that
// fall off the grid (a rectangle reaching to infinity) are just clamped.
uint32_t GridCell(double c, double low, double scale) {
  const double T = (c - low) * scale;
  if (!(T > 0)) return 0;
  return T >= GridMax ? GridMax : uint32_t(T);
}

double CellsPerUnit(double low, double high) {
  const double Span = high - low;
  return Span > 0 && std::isfinite(Span) ? GridMax / Span : 0;
}

// Four levels of the curve in one step: the state is the turn the levels
// above put on the cells below (mirrored both ways, x and y swapped), and a
// step takes four bits of x and of y to eight bits of the place and the
// next state. Inside a level, the quadrants follow one another lower left,
// upper left, upper right, lower right; the curve inside the lower ones is
// turned so that it enters and leaves them next to its neighbours.
struct THilbertStep {
  uint8_t Places;
  uint8_t Next;
};

constexpr std::array<THilbertStep, 4 * 256> HilbertSteps = [] {
  std::array<THilbertStep, 4 * 256> Steps{};
  for (unsigned State = 0; State < 4; ++State)
    for (unsigned X = 0; X < 16; ++X)
      for (unsigned Y = 0; Y < 16; ++Y) {
        unsigned Mirrored = State & 1, Swapped = State >> 1, Places = 0;
        for (int Bit = 3; Bit >= 0; --Bit) {
          unsigned Right = ((X >> Bit) & 1) ^ Mirrored, Up = ((Y >> Bit) & 1) ^ Mirrored;
          if (Swapped) std::swap(Right, Up);
          Places = Places << 2 | ((3 * Right) ^ Up);
          if (!Up) {
            Mirrored ^= Right;
            Swapped ^= 1;
          }
        }
        Steps[State * 256 + X * 16 + Y] = {uint8_t(Places), uint8_t(Mirrored | Swapped << 1)};
      }
  return Steps;
}();

}  // namespace

uint32_t HilbertIndex(uint32_t x, uint32_t y) {
  uint32_t D = 0, State = 0;
  for (int Shift = 12; Shift >= 0; Shift -= 4) {
    const THilbertStep Step = HilbertSteps[State * 256 + ((x >> Shift) & 15) * 16 + ((y >> Shift) & 15)];
    D = D << 8 | Step.Places;
    State = Step.Next;
  }
  return D;
}

namespace {

// Sorts keys whose low 32 bits already ascend by their high 32 bits, in
// three stable passes of 11 bits: linear, where a comparison sort of a
// million keys is not.
void SortByHighHalf(std::vector<uint64_t>& keys) {
  constexpr int DigitBits = 11;
  constexpr size_t Digits = size_t(1) << DigitBits;
  std::vector<uint64_t> Sorted(keys.size());
  for (int Shift = 32; Shift < 64; Shift += DigitBits) {
    std::vector<size_t> Start(Digits + 1, 0);
    for (const uint64_t Key : keys) ++Start[((Key >> Shift) & (Digits - 1)) + 1];
    for (size_t D = 1; D <= Digits; ++D) Start[D] += Start[D - 1];
    for (const uint64_t Key : keys) Sorted[Start[(Key >> Shift) & (Digits - 1)]++] = Key;
    keys.swap(Sorted);
  }
}

}  // namespace

TSpatialIndex::TSpatialIndex(std::span<const TRect2D> rects) : FElementCount(rects.size()) {
  if (rects.size() > std::numeric_limits<uint32_t>::max())
    throw std::length_error("A spatial index holds at most 2^32 - 1 elements");
  TRect2D Centres{Infinity, -Infinity, -Infinity, Infinity};
  TRect2D R;
  for (const TRect2D& Rect : rects) {
    if (!NormalRectangle(Rect, R)) continue;
    const TPoint2D C = Centre(R);
    if (std::isfinite(C.X) && std::isfinite(C.Y)) Encompass2(Centres, C);
  }
  const double ScaleX = CellsPerUnit(Centres.Left, Centres.Right);
  const double ScaleY = CellsPerUnit(Centres.Bottom, Centres.Top);

  // The Hilbert value above the element number: sorting these sorts by the
  // curve, and elements of one cell stay in their own order.
  std::vector<uint64_t> Keys;
  Keys.reserve(rects.size());
  for (size_t I = 0; I < rects.size(); ++I) {
    if (!NormalRectangle(rects[I], R)) continue;
    const TPoint2D C = Centre(R);
    const uint64_t H = HilbertIndex(GridCell(C.X, Centres.Left, ScaleX), GridCell(C.Y, Centres.Bottom, ScaleY));
    Keys.push_back(H << 32 | I);
  }
  SortByHighHalf(Keys);

  FRects.resize(Keys.size());
  FIds.resize(Keys.size());
  for (size_t K = 0; K < Keys.size(); ++K) {
    FIds[K] = uint32_t(Keys[K]);
    NormalRectangle(rects[FIds[K]], FRects[K]);
  }
  BuildLevels();
}

void TSpatialIndex::BuildLevels() {
  if (FRects.empty()) return;
  size_t Total = 0, Nodes = FRects.size();
  do {
    Nodes = (Nodes + FanOut - 1) / FanOut;
    Total += Nodes;
  } while (Nodes > 1);
  FBoxes.reserve(Total);  // the level below is read while the next is added
  FLevelStart.push_back(0);
  const TRect2D* Below = FRects.data();
  size_t BelowCount = FRects.size();
  do {
    for (size_t First = 0; First < BelowCount; First += FanOut) {
      TRect2D Box = Below[First];
      const size_t End = std::min(First + FanOut, BelowCount);
      for (size_t I = First + 1; I < End; ++I) RectangleOr1(Box, Below[I], Box);
      FBoxes.push_back(Box);
    }
    Below = FBoxes.data() + FLevelStart.back();
    BelowCount = FBoxes.size() - FLevelStart.back();
    FLevelStart.push_back(uint32_t(FBoxes.size()));
  } while (BelowCount > 1);
}

size_t TSpatialIndex::MemoryBytes() const {
  return FRects.capacity() * sizeof(TRect2D) + FIds.capacity() * sizeof(uint32_t) +
         FBoxes.capacity() * sizeof(TRect2D) + FLevelStart.capacity() * sizeof(uint32_t);
}

std::vector<uint32_t> TSpatialIndex::Search(const TRect2D& query) const {
  std::vector<uint32_t> Found;
  Visit(query, [&Found](uint32_t element) { Found.push_back(element); });
  SortAscending(Found);
  return Found;
}

std::vector<uint32_t> TSpatialIndex::SearchNear(const TPoint2D& p, double distance) const {
  std::vector<uint32_t> Found;
  VisitNear(p, distance, [&Found](uint32_t element) { Found.push_back(element); });
  SortAscending(Found);
  return Found;
}

// A few elements are sorted; many are put in order through one bit per
// element, which costs a pass over a 64th as many words as there are
// elements: a query of the whole map then costs no sort.
void TSpatialIndex::SortAscending(std::vector<uint32_t>& found) const {
  if (found.size() < FElementCount / 256) {
    std::sort(found.begin(), found.end());
    return;
  }
  std::vector<uint64_t> Bits((FElementCount + 63) / 64);
  for (const uint32_t Element : found) Bits[Element >> 6] |= uint64_t(1) << (Element & 63);
  size_t Out = 0;
  for (size_t Word = 0; Word < Bits.size(); ++Word)
    for (uint64_t Left = Bits[Word]; Left != 0; Left &= Left - 1)
      found[Out++] = uint32_t(Word * 64 + size_t(std::countr_zero(Left)));
}
