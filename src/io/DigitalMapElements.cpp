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

TPoint3D Mean(const TPoint3D& A, const TPoint3D& B) { return {(A.X + B.X) / 2, (A.Y + B.Y) / 2, (A.Z + B.Z) / 2}; }

}  // namespace

std::unique_ptr<TdgtObject> CreateElement(int Code) {
  switch (Code) {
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

void TdgtObject::GetCenter(TPoint3D& Center) const { Center = {}; }

void TdgtLine::GetCenter(TPoint3D& Center) const { Center = Mean(StartPoint, EndPoint); }

void TdgtBoxElement::GetCenter(TPoint3D& Center) const { Center = Mean(Corner1, Corner2); }

void TdgtPolyLine::GetCenter(TPoint3D& Center) const {
  const int Count = PointCount();
  Center = Count > 0 ? PointAt(Count / 2) : TPoint3D{};
}

void TdgtPolygon::GetCenter(TPoint3D& Center) const {
  Center = Points.empty() ? TPoint3D{} : Points[Points.size() / 2];
}

void TdgtRectText::GetCenter(TPoint3D& Center) const {
  Center = {(Corner1.X + Corner2.X) / 2, (Corner1.Y + Corner2.Y) / 2, 0};
}

void TdgtMultiPoints::GetCenter(TPoint3D& Center) const {
  Center = {};
  if (Points.empty()) return;
  for (const TPoint3D& P : Points) {
    Center.X += P.X;
    Center.Y += P.Y;
    Center.Z += P.Z;
  }
  const auto Count = static_cast<double>(Points.size());
  Center = {Center.X / Count, Center.Y / Count, Center.Z / Count};
}

void TdgtPartsElement::GetCenter(TPoint3D& Center) const {
  const TdgtPolyLine* Part = Parts.empty() ? nullptr : Parts[Parts.size() / 2].get();
  if (Part)
    Part->GetCenter(Center);
  else
    Center = {};
}

// The point count rule of polylines.

int TdgtPolyLine::PointCount() const { return static_cast<int>(Points.size()) + (Closed && !Points.empty() ? 1 : 0); }

const TPoint3D& TdgtPolyLine::PointAt(int Index) const {
  if (Index < 0 || Index >= PointCount()) throw EListError(Format("List index out of bounds (%d)", {Index}));
  return Points[static_cast<size_t>(Index) < Points.size() ? static_cast<size_t>(Index) : 0];
}

std::vector<TPoint3D> TdgtPolyLine::CountedPoints() const {
  std::vector<TPoint3D> Counted;
  AppendCountedPoints(Counted);
  return Counted;
}

void TdgtPolyLine::AppendCountedPoints(std::vector<TPoint3D>& All) const {
  All.reserve(All.size() + static_cast<size_t>(PointCount()));
  All.insert(All.end(), Points.begin(), Points.end());
  if (Closed && !Points.empty()) All.push_back(Points.front());
}

void TdgtPartsElement::AddPart(std::vector<TPoint3D> Points) {
  auto Part = std::make_unique<TdgtPolyLine>();
  Part->Points = std::move(Points);
  Parts.push_back(std::move(Part));
}

// Extents.

void TdgtObject::ExpandBounds(TRect2D& Bounds) const {
  for (const TPoint3D& P : GeometryPoints()) RectangleExpand3(Bounds, P);
}

void TdgtArc::ExpandBounds(TRect2D& Bounds) const {
  const double R = std::abs(Radius);
  RectExpand2(Bounds, Center.X - R, Center.Y - R);
  RectExpand2(Bounds, Center.X + R, Center.Y + R);
}

}  // namespace DigitalMapElements
