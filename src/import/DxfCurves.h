#pragma once
// Curves of a DXF drawing as chains of points: circular arcs (also those of
// polyline bulges), elliptic arcs and B-splines.
//
// Chord tolerance: circular and elliptic arcs are cut into equal steps of
// at most DxfArcStepDegrees of angle or parameter, so every chord stays
// within r (1 - cos 2.5°), under 0.1 % of the radius (of the major radius
// for an ellipse), of the curve. A spline is sampled at DxfSplineSteps
// points per knot span.
#include <cstdint>
#include <vector>

#include "geometry/Geometry2D.h"

constexpr double DxfArcStepDegrees = 5;
constexpr int DxfSplineSteps = 16;

// Appends the arc around Center from StartRadians, turning by SweepRadians
// (counterclockwise when positive), both ends included; Z stays Center's.
void AppendArc(std::vector<TPoint3D>& points, const TPoint3D& center, double radius, double startRadians,
               double sweepRadians);

// The sweep of an arc from Start to End degrees counterclockwise, in
// radians: (0, 2π], a full turn when they meet.
double CounterclockwiseSweep(double startDegrees, double endDegrees);

// The vertices of a polyline with its bulges expanded into arcs (bulge b
// between vertex i and i + 1: an included angle of 4·atan(b), to the left
// of the chord when positive). A closed polyline's last segment runs back
// to the first vertex and the first vertex is not repeated. Z runs from
// vertex to vertex.
std::vector<TPoint3D> BulgedPolyline(const std::vector<TPoint3D>& vertices, const std::vector<double>& bulges,
                                     bool closed);

// The elliptic arc Center + cos t · Major + sin t · Minor for t from
// StartParameter to EndParameter (a full turn when they are 2π apart);
// EndParameter below StartParameter runs clockwise.
std::vector<TPoint3D> EllipseArc(const TPoint3D& center, const TPoint3D& major, const TPoint3D& minor,
                                 double startParameter, double endParameter);

// Points of the (rational when Weights are given) B-spline of Degree over
// Knots, evaluated by de Boor's algorithm from its first to its last
// defined parameter. Empty when the knots, weights and control points do
// not make a spline (the caller may fall back to the fit points).
std::vector<TPoint3D> SplinePoints(int32_t degree, const std::vector<double>& knots,
                                   const std::vector<TPoint3D>& controls, const std::vector<double>& weights);
