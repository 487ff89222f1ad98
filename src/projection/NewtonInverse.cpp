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
  TPoint2D Clamp(const TPoint2D& P) const { return {std::clamp(P.X, West, East), std::clamp(P.Y, -90.0, 90.0)}; }
};

double Length(const TPoint2D& V) { return std::hypot(V.X, V.Y); }

// Forward's image of LongLat less the target; none where Forward refuses
// the position.
std::optional<TPoint2D> Residual(const TForwardFunction& Forward, const TPoint2D& LongLat, const TPoint2D& Target) {
  try {
    const TPoint2D Image = Forward(LongLat);
    return TPoint2D{Image.X - Target.X, Image.Y - Target.Y};
  } catch (const EProjectionError&) {
    return std::nullopt;
  }
}

// Forward's derivative (metres per degree) along the longitude or the
// latitude; one-sided at the bounds.
TPoint2D Derivative(const TForwardFunction& Forward, const TPoint2D& P, const TBounds& Bounds, bool AlongLatitude) {
  TPoint2D Low = P, High = P;
  double& LowValue = AlongLatitude ? Low.Y : Low.X;
  double& HighValue = AlongLatitude ? High.Y : High.X;
  LowValue -= DerivativeStep;
  HighValue += DerivativeStep;
  Low = Bounds.Clamp(Low);
  High = Bounds.Clamp(High);
  const double Span = AlongLatitude ? High.Y - Low.Y : High.X - Low.X;
  const TPoint2D A = Forward(Low), B = Forward(High);
  return {(B.X - A.X) / Span, (B.Y - A.Y) / Span};
}

// The step that cancels Residual where Forward is linear, damped towards
// the steepest descent by Damping (0: the plain Newton step). Damping keeps
// the step sane where the Jacobian is singular, as on the pole lines of
// flat-polar projections.
std::optional<TPoint2D> DampedStep(const TPoint2D& ByLongitude, const TPoint2D& ByLatitude, const TPoint2D& Residual,
                                   double Damping) {
  // The normal equations (J'J + Damping * mean(diag J'J) I) step = -J'R.
  const double A11 = ByLongitude.X * ByLongitude.X + ByLongitude.Y * ByLongitude.Y;
  const double A22 = ByLatitude.X * ByLatitude.X + ByLatitude.Y * ByLatitude.Y;
  const double A12 = ByLongitude.X * ByLatitude.X + ByLongitude.Y * ByLatitude.Y;
  const double G1 = ByLongitude.X * Residual.X + ByLongitude.Y * Residual.Y;
  const double G2 = ByLatitude.X * Residual.X + ByLatitude.Y * Residual.Y;
  const double Added = Damping * (A11 + A22) / 2;
  const double B11 = A11 + Added, B22 = A22 + Added;
  const double Determinant = B11 * B22 - A12 * A12;
  if (!std::isfinite(Determinant) || Determinant <= 0) return std::nullopt;
  return TPoint2D{(A12 * G2 - B22 * G1) / Determinant, (A12 * G1 - B11 * G2) / Determinant};
}

}  // namespace

TPoint2D InverseByNewton(const TForwardFunction& Forward, const TPoint2D& MapPoint, const TMapFrame& Frame) {
  const TBounds Bounds{Frame.CentralMeridian - 180, Frame.CentralMeridian + 180};
  const double DegreesPerMetre = 180 / (std::numbers::pi * Frame.Radius);
  TPoint2D P = Bounds.Clamp({Frame.CentralMeridian + (MapPoint.X - Frame.FalseEasting) * DegreesPerMetre,
                             (MapPoint.Y - Frame.FalseNorthing) * DegreesPerMetre});
  std::optional<TPoint2D> R = Residual(Forward, P, MapPoint);
  double Damping = 0;
  for (int Iteration = 0; R; ++Iteration) {
    if (Length(*R) <= Tolerance) return {std::remainder(P.X, 360), P.Y};
    if (Iteration == MaxIterations) break;
    const TPoint2D ByLongitude = Derivative(Forward, P, Bounds, false);
    const TPoint2D ByLatitude = Derivative(Forward, P, Bounds, true);
    // Damp harder until the residual shrinks; nothing that does ends the search.
    bool Improved = false;
    for (int Attempt = 0; Attempt < MaxDampings && !Improved; ++Attempt) {
      const std::optional<TPoint2D> Step = DampedStep(ByLongitude, ByLatitude, *R, Damping);
      const std::optional<TPoint2D> Trial =
          Step ? std::optional(Bounds.Clamp({P.X + Step->X, P.Y + Step->Y})) : std::nullopt;
      const std::optional<TPoint2D> TrialResidual = Trial ? Residual(Forward, *Trial, MapPoint) : std::nullopt;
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
  throw EProjectionError("Unprojecting " + PointText(MapPoint) +
                         " failed: no position maps onto it (the point lies outside the projection's map)");
}
