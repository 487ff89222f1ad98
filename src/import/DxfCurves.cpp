#include "import/DxfCurves.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>

namespace {

constexpr double TwoPi = 2 * std::numbers::pi;

// Steps of at most DxfArcStepDegrees over Sweep radians; at least one.
int ArcSteps(double Sweep) {
  if (!std::isfinite(Sweep)) return 1;
  const double Steps = std::ceil(std::abs(Sweep) / (DxfArcStepDegrees * std::numbers::pi / 180) - 1e-9);
  return std::max(1, static_cast<int>(std::min(Steps, 72.0)));
}

}  // namespace

void AppendArc(std::vector<TPoint3D>& Points, const TPoint3D& Center, double Radius, double StartRadians,
               double SweepRadians) {
  const int Steps = ArcSteps(SweepRadians);
  for (int I = 0; I <= Steps; ++I) {
    const double A = StartRadians + SweepRadians * I / Steps;
    Points.push_back({Center.X + Radius * std::cos(A), Center.Y + Radius * std::sin(A), Center.Z});
  }
}

double CounterclockwiseSweep(double StartDegrees, double EndDegrees) {
  double Sweep = std::fmod(EndDegrees - StartDegrees, 360.0);
  if (!(Sweep > 1e-9)) Sweep += 360;
  return Sweep * std::numbers::pi / 180;
}

std::vector<TPoint3D> BulgedPolyline(const std::vector<TPoint3D>& Vertices, const std::vector<double>& Bulges,
                                     bool Closed) {
  if (Bulges.size() != Vertices.size()) return Vertices;
  std::vector<TPoint3D> Points;
  const size_t Segments = Closed ? Vertices.size() : Vertices.size() - 1;
  for (size_t I = 0; I < Vertices.size(); ++I) {
    const TPoint3D& A = Vertices[I];
    Points.push_back(A);
    const double B = Bulges[I];
    if (I >= Segments || B == 0 || !std::isfinite(B)) continue;
    const TPoint3D& E = Vertices[(I + 1) % Vertices.size()];
    const double Dx = E.X - A.X, Dy = E.Y - A.Y;
    if (Dx == 0 && Dy == 0) continue;
    // The centre lies off the chord's midpoint by (1 - b²) / (4b) times the
    // chord turned left.
    const double Offset = (1 - B * B) / (4 * B);
    const TPoint3D Center{A.X + Dx / 2 - Dy * Offset, A.Y + Dy / 2 + Dx * Offset, A.Z};
    const double Radius = std::hypot(A.X - Center.X, A.Y - Center.Y);
    std::vector<TPoint3D> Arc;
    AppendArc(Arc, Center, Radius, std::atan2(A.Y - Center.Y, A.X - Center.X), 4 * std::atan(B));
    // The arc's ends are the vertices themselves; Z runs along it.
    for (size_t J = 1; J + 1 < Arc.size(); ++J) {
      Arc[J].Z = A.Z + (E.Z - A.Z) * static_cast<double>(J) / static_cast<double>(Arc.size() - 1);
      Points.push_back(Arc[J]);
    }
  }
  return Points;
}

std::vector<TPoint3D> EllipseArc(const TPoint3D& Center, const TPoint3D& Major, const TPoint3D& Minor,
                                 double StartParameter, double EndParameter) {
  const double Sweep = EndParameter - StartParameter;
  const int Steps = ArcSteps(Sweep);
  std::vector<TPoint3D> Points;
  for (int I = 0; I <= Steps; ++I) {
    const double T = StartParameter + Sweep * I / Steps;
    const double C = std::cos(T), S = std::sin(T);
    Points.push_back({Center.X + C * Major.X + S * Minor.X, Center.Y + C * Major.Y + S * Minor.Y,
                      Center.Z + C * Major.Z + S * Minor.Z});
  }
  return Points;
}

namespace {

using THomogeneous = std::array<double, 4>;

// de Boor's algorithm on the span [Knots[Span], Knots[Span + 1]) at U.
TPoint3D DeBoor(int Degree, size_t Span, double U, const std::vector<double>& Knots,
                const std::vector<THomogeneous>& Controls) {
  std::vector<THomogeneous> D(Controls.begin() + static_cast<std::ptrdiff_t>(Span - Degree),
                              Controls.begin() + static_cast<std::ptrdiff_t>(Span + 1));
  for (int R = 1; R <= Degree; ++R)
    for (int J = Degree; J >= R; --J) {
      const size_t I = J + Span - Degree;
      const double Denominator = Knots[I + Degree + 1 - R] - Knots[I];
      const double Alpha = Denominator == 0 ? 0 : (U - Knots[I]) / Denominator;
      for (int C = 0; C < 4; ++C) D[J][C] = (1 - Alpha) * D[J - 1][C] + Alpha * D[J][C];
    }
  const THomogeneous& P = D[Degree];
  return {P[0] / P[3], P[1] / P[3], P[2] / P[3]};
}

// Drawings use degrees up to 11 or so; each point costs the square of it.
constexpr int32_t MaxSplineDegree = 25;

bool IsSpline(int32_t Degree, const std::vector<double>& Knots, const std::vector<TPoint3D>& Controls,
              const std::vector<double>& Weights) {
  if (Degree < 1 || Degree > MaxSplineDegree || Controls.size() <= static_cast<size_t>(Degree) ||
      Knots.size() != Controls.size() + Degree + 1)
    return false;
  if (!Weights.empty() && Weights.size() != Controls.size()) return false;
  const auto Usable = [](double W) { return std::isfinite(W) && W > 0; };
  return std::is_sorted(Knots.begin(), Knots.end()) &&
         std::all_of(Knots.begin(), Knots.end(), [](double K) { return std::isfinite(K); }) &&
         std::all_of(Weights.begin(), Weights.end(), Usable);
}

}  // namespace

std::vector<TPoint3D> SplinePoints(int32_t Degree, const std::vector<double>& Knots,
                                   const std::vector<TPoint3D>& Controls, const std::vector<double>& Weights) {
  if (!IsSpline(Degree, Knots, Controls, Weights)) return {};
  std::vector<THomogeneous> Homogeneous;
  for (size_t I = 0; I < Controls.size(); ++I) {
    const double W = Weights.empty() ? 1 : Weights[I];
    Homogeneous.push_back({Controls[I].X * W, Controls[I].Y * W, Controls[I].Z * W, W});
  }
  // The spline is defined on [Knots[p], Knots[n]], n the number of controls.
  const size_t P = static_cast<size_t>(Degree), N = Controls.size();
  std::vector<TPoint3D> Points;
  for (size_t Span = P; Span < N; ++Span) {
    const double U0 = Knots[Span], U1 = Knots[Span + 1];
    if (!(U1 > U0)) continue;
    for (int S = 0; S < DxfSplineSteps; ++S)
      Points.push_back(DeBoor(Degree, Span, U0 + (U1 - U0) * S / DxfSplineSteps, Knots, Homogeneous));
  }
  if (Points.empty()) return {};
  // The end itself, from the last non-empty span.
  size_t Last = N - 1;
  while (!(Knots[Last + 1] > Knots[Last])) --Last;
  Points.push_back(DeBoor(Degree, Last, Knots[N], Knots, Homogeneous));
  return Points;
}
