/*
 * Turns DXF curves into chains of points. AppendArc and EllipseArc sample at equal steps whose
 * count ArcSteps caps at 72. BulgedPolyline finds the centre of each bulged segment and keeps only
 * the inner points of the arc AppendArc gives. SplinePoints checks the spline, lifts the control
 * points into homogeneous coordinates, and samples each non-empty knot span with DeBoor.
 */
#include "import/DxfCurves.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>

namespace {

constexpr double TwoPi = 2 * std::numbers::pi;

// Steps of at most DxfArcStepDegrees over Sweep radians; at least one.
int ArcSteps(double sweep) {
  // A non-finite sweep gives a single step, the straight chord.
  if (!std::isfinite(sweep)) return 1;
  // A quarter turn gives 90° / 5° = 18 steps, and the 1e-9 keeps float error from making that 19.
  // A full turn needs 72 steps; larger sweeps take longer steps, and a zero sweep still takes one.
  const double Steps = std::ceil(std::abs(sweep) / (DxfArcStepDegrees * std::numbers::pi / 180) - 1e-9);
  return std::max(1, static_cast<int>(std::min(Steps, 72.0)));
}

}  // namespace

void AppendArc(std::vector<TPoint3D>& points, const TPoint3D& center, double radius, double startRadians,
               double sweepRadians) {
  const int Steps = ArcSteps(sweepRadians);
  for (int I = 0; I <= Steps; ++I) {
    // I / Steps runs from 0 to 1, so this gives Steps + 1 points, both ends included.
    const double A = startRadians + sweepRadians * I / Steps;
    points.push_back({center.X + radius * std::cos(A), center.Y + radius * std::sin(A), center.Z});
  }
}

double CounterclockwiseSweep(double startDegrees, double endDegrees) {
  // fmod keeps the sign of the difference: from 350° to 10° gives -340, plus 360 is 20°. Equal
  // angles, or angles 360° apart, give 0 and so a full turn.
  double Sweep = std::fmod(endDegrees - startDegrees, 360.0);
  if (!(Sweep > 1e-9)) Sweep += 360;
  return Sweep * std::numbers::pi / 180;
}

std::vector<TPoint3D> BulgedPolyline(const std::vector<TPoint3D>& vertices, const std::vector<double>& bulges,
                                     bool closed) {
  // With mismatched lengths, the bulges are ignored and the vertices are returned unchanged.
  if (bulges.size() != vertices.size()) return vertices;
  std::vector<TPoint3D> Points;
  const size_t Segments = closed ? vertices.size() : vertices.size() - 1;
  for (size_t I = 0; I < vertices.size(); ++I) {
    const TPoint3D& A = vertices[I];
    Points.push_back(A);
    const double B = bulges[I];
    // The last vertex of an open polyline starts no segment; a zero or non-finite bulge keeps its
    // segment straight.
    if (I >= Segments || B == 0 || !std::isfinite(B)) continue;
    const TPoint3D& E = vertices[(I + 1) % vertices.size()];
    const double Dx = E.X - A.X, Dy = E.Y - A.Y;
    // Two coincident vertices have no chord to bend.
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

std::vector<TPoint3D> EllipseArc(const TPoint3D& center, const TPoint3D& major, const TPoint3D& minor,
                                 double startParameter, double endParameter) {
  // A negative sweep runs clockwise; ArcSteps counts the steps from its size alone.
  const double Sweep = endParameter - startParameter;
  const int Steps = ArcSteps(Sweep);
  std::vector<TPoint3D> Points;
  for (int I = 0; I <= Steps; ++I) {
    const double T = startParameter + Sweep * I / Steps;
    const double C = std::cos(T), S = std::sin(T);
    Points.push_back({center.X + C * major.X + S * minor.X, center.Y + C * major.Y + S * minor.Y,
                      center.Z + C * major.Z + S * minor.Z});
  }
  return Points;
}

namespace {

using THomogeneous = std::array<double, 4>;

// de Boor's algorithm on the span [Knots[Span], Knots[Span + 1]) at U.
TPoint3D DeBoor(int degree, size_t span, double u, const std::vector<double>& knots,
                const std::vector<THomogeneous>& controls) {
  // D holds the degree + 1 controls from span - degree to span, so span must be at least degree.
  std::vector<THomogeneous> D(controls.begin() + static_cast<std::ptrdiff_t>(span - degree),
                              controls.begin() + static_cast<std::ptrdiff_t>(span + 1));
  for (int R = 1; R <= degree; ++R)
    for (int J = degree; J >= R; --J) {
      const size_t I = J + span - degree;
      const double Denominator = knots[I + degree + 1 - R] - knots[I];
      // A zero-length knot interval keeps the left point and avoids dividing by zero.
      const double Alpha = Denominator == 0 ? 0 : (u - knots[I]) / Denominator;
      for (int C = 0; C < 4; ++C) D[J][C] = (1 - Alpha) * D[J - 1][C] + Alpha * D[J][C];
    }
  const THomogeneous& P = D[degree];
  // Dividing by the blended weight leaves homogeneous coordinates.
  return {P[0] / P[3], P[1] / P[3], P[2] / P[3]};
}

// Drawings use degrees up to 11 or so; each point costs the square of it.
constexpr int32_t MaxSplineDegree = 25;

bool IsSpline(int32_t degree, const std::vector<double>& knots, const std::vector<TPoint3D>& controls,
              const std::vector<double>& weights) {
  // Degree 3 with 4 controls needs 4 + 3 + 1 = 8 knots.
  if (degree < 1 || degree > MaxSplineDegree || controls.size() <= static_cast<size_t>(degree) ||
      knots.size() != controls.size() + degree + 1)
    return false;
  if (!weights.empty() && weights.size() != controls.size()) return false;
  const auto Usable = [](double w) { return std::isfinite(w) && w > 0; };
  return std::is_sorted(knots.begin(), knots.end()) &&
         std::all_of(knots.begin(), knots.end(), [](double k) { return std::isfinite(k); }) &&
         std::all_of(weights.begin(), weights.end(), Usable);
}

}  // namespace

std::vector<TPoint3D> SplinePoints(int32_t degree, const std::vector<double>& knots,
                                   const std::vector<TPoint3D>& controls, const std::vector<double>& weights) {
  if (!IsSpline(degree, knots, controls, weights)) return {};
  std::vector<THomogeneous> Homogeneous;
  for (size_t I = 0; I < controls.size(); ++I) {
    // Without weights, every weight is 1 and the spline is not rational.
    const double W = weights.empty() ? 1 : weights[I];
    Homogeneous.push_back({controls[I].X * W, controls[I].Y * W, controls[I].Z * W, W});
  }
  // The spline is defined on [Knots[p], Knots[n]], n the number of controls.
  const size_t P = static_cast<size_t>(degree), N = controls.size();
  std::vector<TPoint3D> Points;
  // Degree 3 with 4 controls has a single span, index 3, from knots[3] to knots[4].
  for (size_t Span = P; Span < N; ++Span) {
    const double U0 = knots[Span], U1 = knots[Span + 1];
    // Repeated knots make empty spans, which add no points.
    if (!(U1 > U0)) continue;
    // Each span gives 16 samples with its start included; its end is the next span's start.
    for (int S = 0; S < DxfSplineSteps; ++S)
      Points.push_back(DeBoor(degree, Span, U0 + (U1 - U0) * S / DxfSplineSteps, knots, Homogeneous));
  }
  if (Points.empty()) return {};
  // The end itself, from the last non-empty span.
  size_t Last = N - 1;
  while (!(knots[Last + 1] > knots[Last])) --Last;
  // The last non-empty span exists because Points is not empty. Evaluating it at knots[N] puts the
  // curve's exact end point at the end.
  Points.push_back(DeBoor(degree, Last, knots[N], knots, Homogeneous));
  return Points;
}
