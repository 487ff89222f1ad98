// The elements' copies in another coordinate system (PlacedCopy).
#include <algorithm>
#include <cmath>

#include "io/DigitalMapElements.h"

namespace DigitalMapElements {

namespace {

bool PlaceAll(std::vector<TPoint3D>& points, const TdgtObject::TPointPlace& place) {
  for (TPoint3D& P : points)
    if (!place(P)) return false;
  return true;
}

// How long a length at Centre becomes once placed: the placed distance
// between Centre and a point Length to its east. False when either has no
// place.
bool PlacedLength(const TPoint3D& centre, double length, const TdgtObject::TPointPlace& place, double& placed) {
  TPoint3D A = centre, B = centre;
  B.X += length;
  if (!place(A) || !place(B)) return false;
  placed = std::hypot(B.X - A.X, B.Y - A.Y);
  return std::isfinite(placed);
}

// The box of two corners once placed, kept upright.
bool PlaceCorners(TPoint3D& corner1, TPoint3D& corner2, const TdgtObject::TPointPlace& place) {
  TPoint3D C1 = corner1, C2 = corner2, C3 = corner1, C4 = corner2;
  C3.Y = corner2.Y;
  C4.Y = corner1.Y;
  if (!place(C1) || !place(C2) || !place(C3) || !place(C4)) return false;
  corner1.X = std::min({C1.X, C2.X, C3.X, C4.X});
  corner2.X = std::max({C1.X, C2.X, C3.X, C4.X});
  corner1.Y = std::max({C1.Y, C2.Y, C3.Y, C4.Y});
  corner2.Y = std::min({C1.Y, C2.Y, C3.Y, C4.Y});
  return true;
}

template <class T>
std::unique_ptr<TdgtObject> Placed(std::unique_ptr<T> copy, bool ok) {
  return ok ? std::move(copy) : nullptr;
}

}  // namespace

std::unique_ptr<TdgtObject> TdgtObject::PlacedCopy(const TPointPlace&) const { return nullptr; }

std::unique_ptr<TdgtObject> TdgtPoint::PlacedCopy(const TPointPlace& place) const {
  auto Copy = CopyIdentity<TdgtPoint>();
  static_cast<TdgtSymbols&>(*Copy) = *this;
  Copy->Position = Position;
  const bool Ok = place(Copy->Position);
  return Placed(std::move(Copy), Ok);
}

std::unique_ptr<TdgtObject> TdgtLine::PlacedCopy(const TPointPlace& place) const {
  auto Copy = CopyIdentity<TdgtLine>();
  Copy->StartPoint = StartPoint;
  Copy->EndPoint = EndPoint;
  Copy->Pen = Pen;
  const bool Ok = place(Copy->StartPoint) && place(Copy->EndPoint);
  return Placed(std::move(Copy), Ok);
}

bool TdgtBoxElement::PlaceBox(TdgtBoxElement& copy, const TPointPlace& place) const {
  copy.Corner1 = Corner1;
  copy.Corner2 = Corner2;
  copy.Pen = Pen;
  copy.Brush = Brush;
  return PlaceCorners(copy.Corner1, copy.Corner2, place);
}

std::unique_ptr<TdgtObject> TdgtRectangle::PlacedCopy(const TPointPlace& place) const {
  auto Copy = CopyIdentity<TdgtRectangle>();
  const bool Ok = PlaceBox(*Copy, place);
  return Placed(std::move(Copy), Ok);
}

std::unique_ptr<TdgtObject> TdgtRoundRect::PlacedCopy(const TPointPlace& place) const {
  auto Copy = CopyIdentity<TdgtRoundRect>();
  Copy->Angle = Angle;
  TPoint3D Centre;
  GetCenter(Centre);
  double Radius = 0;
  const bool Ok = PlacedLength(Centre, this->Radius, place, Radius) && PlaceBox(*Copy, place);
  Copy->Radius = static_cast<float>(Radius);
  return Placed(std::move(Copy), Ok);
}

std::unique_ptr<TdgtObject> TdgtEllipse::PlacedCopy(const TPointPlace& place) const {
  auto Copy = CopyIdentity<TdgtEllipse>();
  const bool Ok = PlaceBox(*Copy, place);
  return Placed(std::move(Copy), Ok);
}

std::unique_ptr<TdgtObject> TdgtArc::PlacedCopy(const TPointPlace& place) const {
  auto Copy = CopyIdentity<TdgtArc>();
  Copy->StartAngle = StartAngle;
  Copy->EndAngle = EndAngle;
  Copy->Filled = Filled;
  Copy->Pen = Pen;
  Copy->Brush = Brush;
  Copy->Center = Center;
  const bool Ok = PlacedLength(Center, Radius, place, Copy->Radius) && place(Copy->Center);
  return Placed(std::move(Copy), Ok);
}

std::unique_ptr<TdgtObject> TdgtPolyLine::PlacedCopy(const TPointPlace& place) const {
  auto Copy = CopyIdentity<TdgtPolyLine>();
  Copy->Points = Points;
  Copy->Closed = Closed;
  Copy->Pen = Pen;
  Copy->Brush = Brush;
  const bool Ok = PlaceAll(Copy->Points, place);
  return Placed(std::move(Copy), Ok);
}

std::unique_ptr<TdgtObject> TdgtPolygon::PlacedCopy(const TPointPlace& place) const {
  auto Copy = CopyIdentity<TdgtPolygon>();
  Copy->Points = Points;
  Copy->Pen = Pen;
  Copy->Brush = Brush;
  const bool Ok = PlaceAll(Copy->Points, place);
  return Placed(std::move(Copy), Ok);
}

std::unique_ptr<TdgtObject> TdgtText::PlacedCopy(const TPointPlace& place) const {
  auto Copy = CopyIdentity<TdgtText>();
  Copy->Text = Text;
  Copy->Position = Position;
  Copy->Font = Font;
  const bool Ok = place(Copy->Position);
  return Placed(std::move(Copy), Ok);
}

std::unique_ptr<TdgtObject> TdgtRectText::PlacedCopy(const TPointPlace& place) const {
  auto Copy = CopyIdentity<TdgtRectText>();
  Copy->Text = Text;
  Copy->Corner1 = Corner1;
  Copy->Corner2 = Corner2;
  Copy->Font = Font;
  const bool Ok = PlaceCorners(Copy->Corner1, Copy->Corner2, place);
  return Placed(std::move(Copy), Ok);
}

std::unique_ptr<TdgtObject> TdgtMultiPoints::PlacedCopy(const TPointPlace& place) const {
  auto Copy = CopyIdentity<TdgtMultiPoints>();
  static_cast<TdgtSymbols&>(*Copy) = *this;
  Copy->Points = Points;
  const bool Ok = PlaceAll(Copy->Points, place);
  return Placed(std::move(Copy), Ok);
}

bool TdgtPartsElement::PlaceParts(TdgtPartsElement& copy, const TPointPlace& place) const {
  copy.Pen = Pen;
  for (const auto& Part : Parts) {
    auto PlacedPart = std::make_unique<TdgtPolyLine>();
    PlacedPart->Points = Part->Points;
    PlacedPart->Closed = Part->Closed;
    PlacedPart->Pen = Part->Pen;
    PlacedPart->Brush = Part->Brush;
    if (!PlaceAll(PlacedPart->Points, place)) return false;
    copy.Parts.push_back(std::move(PlacedPart));
  }
  return true;
}

std::unique_ptr<TdgtObject> TdgtPLines::PlacedCopy(const TPointPlace& place) const {
  auto Copy = CopyIdentity<TdgtPLines>();
  const bool Ok = PlaceParts(*Copy, place);
  return Placed(std::move(Copy), Ok);
}

std::unique_ptr<TdgtObject> TdgtRegion::PlacedCopy(const TPointPlace& place) const {
  auto Copy = CopyIdentity<TdgtRegion>();
  Copy->Brush = Brush;
  const bool Ok = PlaceParts(*Copy, place);
  return Placed(std::move(Copy), Ok);
}

}  // namespace DigitalMapElements
