#include "geometry/SpatialIndex.h"

#include <bit>
#include <cmath>
#include <limits>
#include <stdexcept>
#include <utility>

namespace {

constexpr uint32_t GridMax = 0xFFFF;
constexpr double Infinity = std::numeric_limits<double>::infinity();

TPoint2D Centre(const TRect2D& R) {
  // Halves first, so that huge coordinates do not overflow.
  return TPoint2D{R.Left * 0.5 + R.Right * 0.5, R.Top * 0.5 + R.Bottom * 0.5};
}

// The grid's cell along one axis: Low is the lowest centre and Scale cells
// per unit. Only the order of the elements depends on it, so centres that
// fall off the grid (a rectangle reaching to infinity) are just clamped.
uint32_t GridCell(double C, double Low, double Scale) {
  const double T = (C - Low) * Scale;
  if (!(T > 0)) return 0;
  return T >= GridMax ? GridMax : uint32_t(T);
}

double CellsPerUnit(double Low, double High) {
  const double Span = High - Low;
  return Span > 0 && std::isfinite(Span) ? GridMax / Span : 0;
}

}  // namespace

uint32_t HilbertIndex(uint32_t X, uint32_t Y) {
  uint32_t D = 0;
  for (uint32_t Side = 1u << 15; Side > 0; Side >>= 1) {
    const uint32_t Right = (X & Side) ? 1 : 0, Up = (Y & Side) ? 1 : 0;
    // The quadrants follow one another lower left, upper left, upper right,
    // lower right; the curve inside the lower ones is turned so that it
    // enters and leaves them next to its neighbours.
    D += Side * Side * ((3 * Right) ^ Up);
    if (!Up) {
      if (Right) {
        X = GridMax - X;
        Y = GridMax - Y;
      }
      std::swap(X, Y);
    }
  }
  return D;
}

TSpatialIndex::TSpatialIndex(std::span<const TRect2D> Rects) : FElementCount(Rects.size()) {
  if (Rects.size() > std::numeric_limits<uint32_t>::max())
    throw std::length_error("A spatial index holds at most 2^32 - 1 elements");
  TRect2D Centres{Infinity, -Infinity, -Infinity, Infinity};
  TRect2D R;
  for (const TRect2D& Rect : Rects) {
    if (!NormalRectangle(Rect, R)) continue;
    const TPoint2D C = Centre(R);
    if (std::isfinite(C.X) && std::isfinite(C.Y)) Encompass2(Centres, C);
  }
  const double ScaleX = CellsPerUnit(Centres.Left, Centres.Right);
  const double ScaleY = CellsPerUnit(Centres.Bottom, Centres.Top);

  // The Hilbert value above the element number: sorting these sorts by the
  // curve, and elements of one cell stay in their own order.
  std::vector<uint64_t> Keys;
  Keys.reserve(Rects.size());
  for (size_t I = 0; I < Rects.size(); ++I) {
    if (!NormalRectangle(Rects[I], R)) continue;
    const TPoint2D C = Centre(R);
    const uint64_t H = HilbertIndex(GridCell(C.X, Centres.Left, ScaleX), GridCell(C.Y, Centres.Bottom, ScaleY));
    Keys.push_back(H << 32 | I);
  }
  std::sort(Keys.begin(), Keys.end());

  FRects.resize(Keys.size());
  FIds.resize(Keys.size());
  for (size_t K = 0; K < Keys.size(); ++K) {
    FIds[K] = uint32_t(Keys[K]);
    NormalRectangle(Rects[FIds[K]], FRects[K]);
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

std::vector<uint32_t> TSpatialIndex::Search(const TRect2D& Query) const {
  std::vector<uint32_t> Found;
  Visit(Query, [&Found](uint32_t Element) { Found.push_back(Element); });
  SortAscending(Found);
  return Found;
}

std::vector<uint32_t> TSpatialIndex::SearchNear(const TPoint2D& P, double Distance) const {
  std::vector<uint32_t> Found;
  VisitNear(P, Distance, [&Found](uint32_t Element) { Found.push_back(Element); });
  SortAscending(Found);
  return Found;
}

// A few elements are sorted; many are put in order through one bit per
// element, which costs a pass over a 64th as many words as there are
// elements: a query of the whole map then costs no sort.
void TSpatialIndex::SortAscending(std::vector<uint32_t>& Found) const {
  if (Found.size() < FElementCount / 256) {
    std::sort(Found.begin(), Found.end());
    return;
  }
  std::vector<uint64_t> Bits((FElementCount + 63) / 64);
  for (const uint32_t Element : Found) Bits[Element >> 6] |= uint64_t(1) << (Element & 63);
  size_t Out = 0;
  for (size_t Word = 0; Word < Bits.size(); ++Word)
    for (uint64_t Left = Bits[Word]; Left != 0; Left &= Left - 1)
      Found[Out++] = uint32_t(Word * 64 + size_t(std::countr_zero(Left)));
}
