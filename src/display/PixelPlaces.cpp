#include "display/PixelPlaces.h"

#include <algorithm>
#include <cmath>

#include "projection/CoordTransform.h"

namespace {

constexpr int CoarsestStep = 32;

double Distance(const TPoint2D& A, const TPoint2D& B) { return std::hypot(A.X - B.X, A.Y - B.Y); }

}  // namespace

TPixelPlaces::TPixelPlaces(const TCoordTransform& Transform, const TRect2D& Picture, int Width, int Height,
                           double MaxErrorPixels)
    : FTransform(Transform), FPicture(Picture), FWidth(std::max(Width, 0)), FHeight(std::max(Height, 0)) {
  FStep = CoarsestStep;
  while (true) {
    ComputeNodes();
    if (FStep == 1 || InterpolationHolds(MaxErrorPixels)) break;
    FStep /= 2;
  }
}

bool TPixelPlaces::Exact(double PixelX, double PixelY, TPoint2D& Place) const {
  const double Width = std::max(FWidth, 1), Height = std::max(FHeight, 1);
  const TPoint2D World{FPicture.Left + (PixelX + 0.5) * (FPicture.Right - FPicture.Left) / Width,
                       FPicture.Top + (PixelY + 0.5) * (FPicture.Bottom - FPicture.Top) / Height};
  return FTransform.Inverse(World, Place);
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

bool TPixelPlaces::CellIsExact(int I, int J) const {
  return !Node(I, J).Valid || !Node(I + 1, J).Valid || !Node(I, J + 1).Valid || !Node(I + 1, J + 1).Valid;
}

TPoint2D TPixelPlaces::Interpolated(int I, int J, double FX, double FY) const {
  const TPoint2D &A = Node(I, J).Place, &B = Node(I + 1, J).Place, &C = Node(I, J + 1).Place,
                 &D = Node(I + 1, J + 1).Place;
  const double TopX = A.X + (B.X - A.X) * FX, TopY = A.Y + (B.Y - A.Y) * FX;
  const double BottomX = C.X + (D.X - C.X) * FX, BottomY = C.Y + (D.Y - C.Y) * FX;
  return {TopX + (BottomX - TopX) * FY, TopY + (BottomY - TopY) * FY};
}

// The distance between neighbouring pixels' places along the lattice cell's
// top and left edges, the shorter one.
double TPixelPlaces::PixelSpan(int I, int J) const {
  return std::min(Distance(Node(I, J).Place, Node(I + 1, J).Place), Distance(Node(I, J).Place, Node(I, J + 1).Place)) /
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
bool TPixelPlaces::InterpolationHolds(double MaxErrorPixels) const {
  for (int J = 0; J + 1 < FRows; ++J)
    for (int I = 0; I + 1 < FColumns; ++I) {
      if (CellIsExact(I, J)) continue;
      TPoint2D Exactly;
      if (!Exact((I + 0.5) * FStep, (J + 0.5) * FStep, Exactly)) continue;
      const double Span = PixelSpan(I, J);
      if (!(Span > 0)) return false;
      if (Distance(Exactly, Interpolated(I, J, 0.5, 0.5)) > MaxErrorPixels * Span) return false;
    }
  return true;
}

// Along a lattice cell's stretch of the row the interpolated place moves
// by the same step from pixel to pixel. Neighbouring cells share the place
// on their common edge.
void TPixelPlaces::RowSpans(int Y, std::vector<TSpan>& Spans) const {
  Spans.clear();
  if (FColumns < 2 || FRows < 2) {
    Spans.push_back({0, FWidth, true, {}, {}});
    return;
  }
  const int J = std::min(Y / FStep, FRows - 2);
  const double FY = double(Y - J * FStep) / FStep;
  const auto EdgeAt = [&](int I) {
    const TPoint2D &Top = Node(I, J).Place, &Bottom = Node(I, J + 1).Place;
    return TPoint2D{Top.X + (Bottom.X - Top.X) * FY, Top.Y + (Bottom.Y - Top.Y) * FY};
  };
  TPoint2D Left = EdgeAt(0);
  for (int I = 0; I + 1 < FColumns && I * FStep < FWidth; ++I) {
    // The last cell also takes the pixel on its far node.
    const int First = I * FStep, End = I + 2 == FColumns ? FWidth : std::min(First + FStep, FWidth);
    const TPoint2D Right = EdgeAt(I + 1);
    if (CellIsExact(I, J))
      Spans.push_back({First, End, true, {}, {}});
    else
      Spans.push_back({First, End, false, Left, {(Right.X - Left.X) / FStep, (Right.Y - Left.Y) / FStep}});
    Left = Right;
  }
}

void TPixelPlaces::Row(int Y, std::span<double> X, std::span<double> MapY, std::span<uint8_t> Valid) const {
  thread_local std::vector<TSpan> Spans;
  RowSpans(Y, Spans);
  for (const TSpan& Span : Spans)
    for (int PX = Span.First; PX < Span.End; ++PX) {
      TPoint2D Place{Span.Start.X + Span.Step.X * (PX - Span.First), Span.Start.Y + Span.Step.Y * (PX - Span.First)};
      const bool Ok = !Span.Exact || Exact(PX, Y, Place);
      X[size_t(PX)] = Place.X;
      MapY[size_t(PX)] = Place.Y;
      Valid[size_t(PX)] = Ok ? 1 : 0;
    }
}
