#pragma once
// World measures: distances, areas, unit lengths and the circle through three
// points.
#include "geometry/Geometry2D.h"

double distance2D(const TPoint2D& p1, const TPoint2D& p2);
double CalcDistance3(const TPoint2D& p1, const TPoint2D& p2);
double CalcDistance4(const TPoint2D& p1, const TPoint2D& p2);

// Area of the rectangle spanned by two corners.
double CalcArea5(const TPoint2D& p1, const TPoint2D& p2);
// Area enclosed by a ring (closed implicitly; a repeated first point is harmless).
double CalcArea6(const TPoint2D* points, int count);

// Metres per unit of the distance unit codes the importers use: 0 degrees (at
// the equator), 1 metres, 2 kilometres, 3 millimetres, 4 centimetres, 5 miles,
// 6 yards, 7 feet, 8 inches. Any other code answers 0, which callers read as
// "no scale known".
double MetersPerUnits(int unitCode);

// The circle through P1, P2 and P3 and the arc from P1 through P2 to P3:
// StartAngle is the angle of P1 seen from the centre, in [0, 2*pi), and
// SweepAngle the signed angle to P3 (positive counter-clockwise with Y up).
// False, with the outputs untouched, when the points lie on one line or two
// of them coincide.
bool MakeArc(const TPoint2D& p1, const TPoint2D& p2, const TPoint2D& p3, TPoint2D& center, double& radius,
             double& startAngle, double& sweepAngle);
