#include "display/PixelPlaces.h"

#include <algorithm>
#include <cmath>

#include "projection/CoordTransform.h"

namespace {

constexpr int CoarsestStep = 32;

double Distance(const TPoint2D& a, const TPoint2D& b) { return std::hypot(a.X - b.X, a.Y - b.Y); }

}  // namespace

TPixelPlaces::TPixelPlaces(const TCoordTransform& transform, const TRect2D& picture, int width, int height,
                           double maxErrorPixels)
    : FTransform(transform), FPicture(picture), FWidth(std::max(width, 0)), FHeight(std::max(height, 0)) {
  FStep = CoarsestStep;
  while (true) {
    ComputeNodes();
    if (FStep == 1 || InterpolationHolds(maxErrorPixels)) break;
    FStep /= 2;
  }
}

bool TPixelPlaces::Exact(double pixelX, double pixelY, TPoint2D& place) const {
  const double Width = std::max(FWidth, 1), Height = std::max(FHeight, 1);
  const TPoint2D World{FPicture.Left + (pixelX + 0.5) * (FPicture.Right - FPicture.Left) / Width,
                       FPicture.Top + (pixelY + 0.5) * (FPicture.Bottom - FPicture.Top) / Height};
  return FTransform.Inverse(World, place);
}

// Nodes stand every Step pixels from pixel 0 up to the first node at or past
// the last pixel, so every pixel lies inside a lattice cell.
void TPixelPlaces::ComputeNodes() {
  FColumns = (std::max(FWidth - 1, 0) + FStep - 1) / FStep + 1;
  FRows = (std::max(FHeight - 1, 0) + FStep - 1) / FStep + 1;
  FNodes.assign(size_t(FColumns) * size_t(FRows), TNode{});
  for (int J = 0; J < FRows; ++J)
    for (int I = 0; I < FColumns; ++I) {
      TNode& N = FNodes[size_t(J) * size_t(FColumns) + size_t(I)];
      N.Valid = Exact(double(I) * FStep, double(J) * FStep, N.Place);
    }
}

bool TPixelPlaces::CellIsExact(int i, int j) const {
  return !Node(i, j).Valid || !Node(i + 1, j).Valid || !Node(i, j + 1).Valid || !Node(i + 1, j + 1).Valid;
}

TPoint2D TPixelPlaces::Interpolated(int i, int j, double fx, double fy) const {
  const TPoint2D &A = Node(i, j).Place, &B = Node(i + 1, j).Place, &C = Node(i, j + 1).Place,
                 &D = Node(i + 1, j + 1).Place;
  const double TopX = A.X + (B.X - A.X) * fx, TopY = A.Y + (B.Y - A.Y) * fx;
  const double BottomX = C.X + (D.X - C.X) * fx, BottomY = C.Y + (D.Y - C.Y) * fx;
  return {TopX + (BottomX - TopX) * fy, TopY + (BottomY - TopY) * fy};
}

// The distance between neighbouring pixels' places along the lattice cell's
// top and left edges, the shorter one.
double TPixelPlaces::PixelSpan(int i, int j) const {
  return std::min(Distance(Node(i, j).Place, Node(i + 1, j).Place), Distance(Node(i, j).Place, Node(i, j + 1).Place)) /
         FStep;
}

double TPixelPlaces::SmallestPixelSpan() const {
  double Smallest = 0;
  for (int J = 0; J + 1 < FRows; ++J)
    for (int I = 0; I + 1 < FColumns; ++I)
      if (!CellIsExact(I, J) && (Smallest == 0 || PixelSpan(I, J) < Smallest)) Smallest = PixelSpan(I, J);
  return Smallest;
}

// The error at a cell's centre, in pixels: the distance between the exact
// and the interpolated place over the map units a pixel spans there.
bool TPixelPlaces::InterpolationHolds(double maxErrorPixels) const {
  for (int J = 0; J + 1 < FRows; ++J)
    for (int I = 0; I + 1 < FColumns; ++I) {
      if (CellIsExact(I, J)) continue;
      TPoint2D Exactly;
      if (!Exact((I + 0.5) * FStep, (J + 0.5) * FStep, Exactly)) continue;
      const double Span = PixelSpan(I, J);
      if (!(Span > 0)) return false;
      if (Distance(Exactly, Interpolated(I, J, 0.5, 0.5)) > maxErrorPixels * Span) return false;
    }
  return true;
}

// Along a lattice cell's stretch of the row the interpolated place moves
// by the same step from pixel to pixel. Neighbouring cells share the place
// on their common edge.
void TPixelPlaces::RowSpans(int y, std::vector<TSpan>& spans) const {
  spans.clear();
  if (FColumns < 2 || FRows < 2) {
    spans.push_back({0, FWidth, true, {}, {}});
    return;
  }
  const int J = std::min(y / FStep, FRows - 2);
  const double FY = double(y - J * FStep) / FStep;
  const auto EdgeAt = [&](int i) {
    const TPoint2D &Top = Node(i, J).Place, &Bottom = Node(i, J + 1).Place;
    return TPoint2D{Top.X + (Bottom.X - Top.X) * FY, Top.Y + (Bottom.Y - Top.Y) * FY};
  };
  TPoint2D Left = EdgeAt(0);
  for (int I = 0; I + 1 < FColumns && I * FStep < FWidth; ++I) {
    // The last cell also takes the pixel on its far node.
    const int First = I * FStep, End = I + 2 == FColumns ? FWidth : std::min(First + FStep, FWidth);
    const TPoint2D Right = EdgeAt(I + 1);
    if (CellIsExact(I, J))
      spans.push_back({First, End, true, {}, {}});
    else
      spans.push_back({First, End, false, Left, {(Right.X - Left.X) / FStep, (Right.Y - Left.Y) / FStep}});
    Left = Right;
  }
}

void TPixelPlaces::Row(int y, std::span<double> x, std::span<double> mapY, std::span<uint8_t> valid) const {
  thread_local std::vector<TSpan> Spans;
  RowSpans(y, Spans);
  for (const TSpan& Span : Spans)
    for (int PX = Span.First; PX < Span.End; ++PX) {
      TPoint2D Place{Span.Start.X + Span.Step.X * (PX - Span.First), Span.Start.Y + Span.Step.Y * (PX - Span.First)};
      const bool Ok = !Span.Exact || Exact(PX, y, Place);
      x[size_t(PX)] = Place.X;
      mapY[size_t(PX)] = Place.Y;
      valid[size_t(PX)] = Ok ? 1 : 0;
    }
}
