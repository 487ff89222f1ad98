#include "projection/NewtonInverse.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <optional>

#include "projection/Projection.h"

namespace {

constexpr int MaxIterations = 50;
constexpr int MaxDampings = 30;
constexpr double MinDamping = 1e-9;
constexpr double Tolerance = 1e-6;       // metres
constexpr double DerivativeStep = 1e-7;  // degrees, about a centimetre

struct TBounds {
  double West, East;
  TPoint2D Clamp(const TPoint2D& p) const { return {std::clamp(p.X, West, East), std::clamp(p.Y, -90.0, 90.0)}; }
};

double Length(const TPoint2D& v) { return std::hypot(v.X, v.Y); }

// Forward's image of LongLat less the target; none where Forward refuses
// the position.
std::optional<TPoint2D> Residual(const TForwardFunction& forward, const TPoint2D& longLat, const TPoint2D& target) {
  try {
    const TPoint2D Image = forward(longLat);
    return TPoint2D{Image.X - target.X, Image.Y - target.Y};
  } catch (const EProjectionError&) {
    return std::nullopt;
  }
}

// Forward's derivative (metres per degree) along the longitude or the
// latitude; one-sided at the bounds.
TPoint2D Derivative(const TForwardFunction& forward, const TPoint2D& p, const TBounds& bounds, bool alongLatitude) {
  TPoint2D Low = p, High = p;
  double& LowValue = alongLatitude ? Low.Y : Low.X;
  double& HighValue = alongLatitude ? High.Y : High.X;
  LowValue -= DerivativeStep;
  HighValue += DerivativeStep;
  Low = bounds.Clamp(Low);
  High = bounds.Clamp(High);
  const double Span = alongLatitude ? High.Y - Low.Y : High.X - Low.X;
  const TPoint2D A = forward(Low), B = forward(High);
  return {(B.X - A.X) / Span, (B.Y - A.Y) / Span};
}

// The step that cancels Residual where Forward is linear, damped towards
// the steepest descent by Damping (0: the plain Newton step). Damping keeps
// the step sane where the Jacobian is singular, as on the pole lines of
// flat-polar projections.
std::optional<TPoint2D> DampedStep(const TPoint2D& byLongitude, const TPoint2D& byLatitude, const TPoint2D& residual,
                                   double damping) {
  // The normal equations (J'J + Damping * mean(diag J'J) I) step = -J'R.
  const double A11 = byLongitude.X * byLongitude.X + byLongitude.Y * byLongitude.Y;
  const double A22 = byLatitude.X * byLatitude.X + byLatitude.Y * byLatitude.Y;
  const double A12 = byLongitude.X * byLatitude.X + byLongitude.Y * byLatitude.Y;
  const double G1 = byLongitude.X * residual.X + byLongitude.Y * residual.Y;
  const double G2 = byLatitude.X * residual.X + byLatitude.Y * residual.Y;
  const double Added = damping * (A11 + A22) / 2;
  const double B11 = A11 + Added, B22 = A22 + Added;
  const double Determinant = B11 * B22 - A12 * A12;
  if (!std::isfinite(Determinant) || Determinant <= 0) return std::nullopt;
  return TPoint2D{(A12 * G2 - B22 * G1) / Determinant, (A12 * G1 - B11 * G2) / Determinant};
}

}  // namespace

TPoint2D InverseByNewton(const TForwardFunction& forward, const TPoint2D& mapPoint, const TMapFrame& frame) {
  const TBounds Bounds{frame.CentralMeridian - 180, frame.CentralMeridian + 180};
  const double DegreesPerMetre = 180 / (std::numbers::pi * frame.Radius);
  TPoint2D P = Bounds.Clamp({frame.CentralMeridian + (mapPoint.X - frame.FalseEasting) * DegreesPerMetre,
                             (mapPoint.Y - frame.FalseNorthing) * DegreesPerMetre});
  std::optional<TPoint2D> R = Residual(forward, P, mapPoint);
  double Damping = 0;
  for (int Iteration = 0; R; ++Iteration) {
    if (Length(*R) <= Tolerance) return {std::remainder(P.X, 360), P.Y};
    if (Iteration == MaxIterations) break;
    const TPoint2D ByLongitude = Derivative(forward, P, Bounds, false);
    const TPoint2D ByLatitude = Derivative(forward, P, Bounds, true);
    // Damp harder until the residual shrinks; nothing that does ends the search.
    bool Improved = false;
    for (int Attempt = 0; Attempt < MaxDampings && !Improved; ++Attempt) {
      const std::optional<TPoint2D> Step = DampedStep(ByLongitude, ByLatitude, *R, Damping);
      const std::optional<TPoint2D> Trial =
          Step ? std::optional(Bounds.Clamp({P.X + Step->X, P.Y + Step->Y})) : std::nullopt;
      const std::optional<TPoint2D> TrialResidual = Trial ? Residual(forward, *Trial, mapPoint) : std::nullopt;
      Improved = TrialResidual && Length(*TrialResidual) < Length(*R);
      if (Improved) {
        P = *Trial;
        R = TrialResidual;
        Damping = Damping > MinDamping ? Damping / 10 : 0;
      } else {
        Damping = std::max(Damping * 10, MinDamping);
      }
    }
    if (!Improved) break;
  }
  throw EProjectionError("Unprojecting " + PointText(mapPoint) +
                         " failed: no position maps onto it (the point lies outside the projection's map)");
}
