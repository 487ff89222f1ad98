/*
 * Holds the class definitions of the element classes, makes a new element from a type code, and
 * gives the elements their reference points, the point count rule of closed polylines, part
 * building and bounds. Reference points are midpoints for lines and boxes, the middle point for
 * polylines and polygons, the mean for multi-points and the middle part's centre for parts
 * elements; the empty cases give the origin.
 */
#include "io/DigitalMapElements.h"

#include <cmath>

#include "core/Exceptions.h"
#include "core/Format.h"

namespace DigitalMapElements {

ZEV_DEFINE_PLAIN_CLASS(TdgtObject, TObject)
ZEV_DEFINE_PLAIN_CLASS(TdgtPoint, TdgtObject)
ZEV_DEFINE_PLAIN_CLASS(TdgtLine, TdgtObject)
ZEV_DEFINE_PLAIN_CLASS(TdgtRectangle, TdgtObject)
ZEV_DEFINE_PLAIN_CLASS(TdgtRoundRect, TdgtObject)
ZEV_DEFINE_PLAIN_CLASS(TdgtEllipse, TdgtObject)
ZEV_DEFINE_PLAIN_CLASS(TdgtArc, TdgtObject)
ZEV_DEFINE_PLAIN_CLASS(TdgtPolyLine, TdgtObject)
ZEV_DEFINE_PLAIN_CLASS(TdgtPolygon, TdgtObject)
ZEV_DEFINE_PLAIN_CLASS(TdgtText, TdgtObject)
ZEV_DEFINE_PLAIN_CLASS(TdgtRectText, TdgtObject)
ZEV_DEFINE_PLAIN_CLASS(TdgtMultiPoints, TdgtObject)
ZEV_DEFINE_PLAIN_CLASS(TdgtPLines, TdgtObject)
ZEV_DEFINE_PLAIN_CLASS(TdgtRegion, TdgtObject)

namespace {

TPoint3D Mean(const TPoint3D& a, const TPoint3D& b) { return {(a.X + b.X) / 2, (a.Y + b.Y) / 2, (a.Z + b.Z) / 2}; }

}  // namespace

// A code not listed gives null, so callers test the result.
std::unique_ptr<TdgtObject> CreateElement(int code) {
  switch (code) {
    case otPoint:
      return std::make_unique<TdgtPoint>();
    case otLine:
      return std::make_unique<TdgtLine>();
    case otRectangle:
      return std::make_unique<TdgtRectangle>();
    case otArc:
      return std::make_unique<TdgtArc>();
    case otPolyLine:
      return std::make_unique<TdgtPolyLine>();
    case otPolygon:
      return std::make_unique<TdgtPolygon>();
    case otRoundRect:
      return std::make_unique<TdgtRoundRect>();
    case otText:
      return std::make_unique<TdgtText>();
    case otEllipse:
      return std::make_unique<TdgtEllipse>();
    case otRectText:
      return std::make_unique<TdgtRectText>();
    case otMultiPoints:
      return std::make_unique<TdgtMultiPoints>();
    case otPLines:
      return std::make_unique<TdgtPLines>();
    case otRegion:
      return std::make_unique<TdgtRegion>();
    default:
      return nullptr;
  }
}

// Reference points.

void TdgtObject::GetCenter(TPoint3D& center) const { center = {}; }

void TdgtLine::GetCenter(TPoint3D& center) const { center = Mean(StartPoint, EndPoint); }

void TdgtBoxElement::GetCenter(TPoint3D& center) const { center = Mean(Corner1, Corner2); }

// The middle by the point count rule: a closed polyline of 3 stored points counts 4 and takes
// PointAt(2); an open one takes PointAt(1).
void TdgtPolyLine::GetCenter(TPoint3D& center) const {
  const int Count = PointCount();
  center = Count > 0 ? PointAt(Count / 2) : TPoint3D{};
}

void TdgtPolygon::GetCenter(TPoint3D& center) const {
  // Polygons have no counted closing point, so the middle stored point is taken: 4 points give
  // Points[2].
  center = Points.empty() ? TPoint3D{} : Points[Points.size() / 2];
}

void TdgtRectText::GetCenter(TPoint3D& center) const {
  // Z is 0 here, not the corners' mean.
  center = {(Corner1.X + Corner2.X) / 2, (Corner1.Y + Corner2.Y) / 2, 0};
}

void TdgtMultiPoints::GetCenter(TPoint3D& center) const {
  center = {};
  if (Points.empty()) return;
  for (const TPoint3D& P : Points) {
    center.X += P.X;
    center.Y += P.Y;
    center.Z += P.Z;
  }
  const auto Count = static_cast<double>(Points.size());
  center = {center.X / Count, center.Y / Count, center.Z / Count};
}

void TdgtPartsElement::GetCenter(TPoint3D& center) const {
  // 3 parts give Parts[1]; a null part there gives the origin.
  const TdgtPolyLine* Part = Parts.empty() ? nullptr : Parts[Parts.size() / 2].get();
  if (Part)
    Part->GetCenter(center);
  else
    center = {};
}

// The point count rule of polylines.

int TdgtPolyLine::PointCount() const { return static_cast<int>(Points.size()) + (Closed && !Points.empty() ? 1 : 0); }

const TPoint3D& TdgtPolyLine::PointAt(int index) const {
  // The last index of a closed polyline lies past the stored points and maps to Points[0]: with 3
  // stored points, index 3 gives Points[0].
  if (index < 0 || index >= PointCount()) throw EListError(Format("List index out of bounds (%d)", {index}));
  return Points[static_cast<size_t>(index) < Points.size() ? static_cast<size_t>(index) : 0];
}

std::vector<TPoint3D> TdgtPolyLine::CountedPoints() const {
  std::vector<TPoint3D> Counted;
  AppendCountedPoints(Counted);
  return Counted;
}

void TdgtPolyLine::AppendCountedPoints(std::vector<TPoint3D>& all) const {
  all.reserve(all.size() + static_cast<size_t>(PointCount()));
  all.insert(all.end(), Points.begin(), Points.end());
  if (Closed && !Points.empty()) all.push_back(Points.front());
}

void TdgtPartsElement::AddPart(std::vector<TPoint3D> points) {
  // The new part is open and owns the points moved in.
  auto Part = std::make_unique<TdgtPolyLine>();
  Part->Points = std::move(points);
  Parts.push_back(std::move(Part));
}

// Extents.

void TdgtObject::ExpandBounds(TRect2D& bounds) const {
  // Uses the geometry block's points, so a closed polyline's closing point is included.
  for (const TPoint3D& P : GeometryPoints()) RectangleExpand3(bounds, P);
}

void TdgtArc::ExpandBounds(TRect2D& bounds) const {
  // The whole circle's box is used whatever the angles; abs keeps a negative radius from turning
  // the box inside out.
  const double R = std::abs(Radius);
  RectExpand2(bounds, Center.X - R, Center.Y - R);
  RectExpand2(bounds, Center.X + R, Center.Y + R);
}

}  // namespace DigitalMapElements
