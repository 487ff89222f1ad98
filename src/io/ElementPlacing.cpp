// The elements' copies in another coordinate system (PlacedCopy).
#include <algorithm>
#include <cmath>

#include "io/DigitalMapElements.h"

namespace DigitalMapElements {

namespace {

bool PlaceAll(std::vector<TPoint3D>& Points, const TdgtObject::TPointPlace& Place) {
  for (TPoint3D& P : Points)
    if (!Place(P)) return false;
  return true;
}

// How long a length at Centre becomes once placed: the placed distance
// between Centre and a point Length to its east. False when either has no
// place.
bool PlacedLength(const TPoint3D& Centre, double Length, const TdgtObject::TPointPlace& Place, double& Placed) {
  TPoint3D A = Centre, B = Centre;
  B.X += Length;
  if (!Place(A) || !Place(B)) return false;
  Placed = std::hypot(B.X - A.X, B.Y - A.Y);
  return std::isfinite(Placed);
}

// The box of two corners once placed, kept upright.
bool PlaceCorners(TPoint3D& Corner1, TPoint3D& Corner2, const TdgtObject::TPointPlace& Place) {
  TPoint3D C1 = Corner1, C2 = Corner2, C3 = Corner1, C4 = Corner2;
  C3.Y = Corner2.Y;
  C4.Y = Corner1.Y;
  if (!Place(C1) || !Place(C2) || !Place(C3) || !Place(C4)) return false;
  Corner1.X = std::min({C1.X, C2.X, C3.X, C4.X});
  Corner2.X = std::max({C1.X, C2.X, C3.X, C4.X});
  Corner1.Y = std::max({C1.Y, C2.Y, C3.Y, C4.Y});
  Corner2.Y = std::min({C1.Y, C2.Y, C3.Y, C4.Y});
  return true;
}

template <class T>
std::unique_ptr<TdgtObject> Placed(std::unique_ptr<T> Copy, bool Ok) {
  return Ok ? std::move(Copy) : nullptr;
}

}  // namespace

std::unique_ptr<TdgtObject> TdgtObject::PlacedCopy(const TPointPlace&) const { return nullptr; }

std::unique_ptr<TdgtObject> TdgtPoint::PlacedCopy(const TPointPlace& Place) const {
  auto Copy = CopyIdentity<TdgtPoint>();
  static_cast<TdgtSymbols&>(*Copy) = *this;
  Copy->Position = Position;
  const bool Ok = Place(Copy->Position);
  return Placed(std::move(Copy), Ok);
}

std::unique_ptr<TdgtObject> TdgtLine::PlacedCopy(const TPointPlace& Place) const {
  auto Copy = CopyIdentity<TdgtLine>();
  Copy->StartPoint = StartPoint;
  Copy->EndPoint = EndPoint;
  Copy->Pen = Pen;
  const bool Ok = Place(Copy->StartPoint) && Place(Copy->EndPoint);
  return Placed(std::move(Copy), Ok);
}

bool TdgtBoxElement::PlaceBox(TdgtBoxElement& Copy, const TPointPlace& Place) const {
  Copy.Corner1 = Corner1;
  Copy.Corner2 = Corner2;
  Copy.Pen = Pen;
  Copy.Brush = Brush;
  return PlaceCorners(Copy.Corner1, Copy.Corner2, Place);
}

std::unique_ptr<TdgtObject> TdgtRectangle::PlacedCopy(const TPointPlace& Place) const {
  auto Copy = CopyIdentity<TdgtRectangle>();
  const bool Ok = PlaceBox(*Copy, Place);
  return Placed(std::move(Copy), Ok);
}

std::unique_ptr<TdgtObject> TdgtRoundRect::PlacedCopy(const TPointPlace& Place) const {
  auto Copy = CopyIdentity<TdgtRoundRect>();
  Copy->Angle = Angle;
  TPoint3D Centre;
  GetCenter(Centre);
  double Radius = 0;
  const bool Ok = PlacedLength(Centre, this->Radius, Place, Radius) && PlaceBox(*Copy, Place);
  Copy->Radius = static_cast<float>(Radius);
  return Placed(std::move(Copy), Ok);
}

std::unique_ptr<TdgtObject> TdgtEllipse::PlacedCopy(const TPointPlace& Place) const {
  auto Copy = CopyIdentity<TdgtEllipse>();
  const bool Ok = PlaceBox(*Copy, Place);
  return Placed(std::move(Copy), Ok);
}

std::unique_ptr<TdgtObject> TdgtArc::PlacedCopy(const TPointPlace& Place) const {
  auto Copy = CopyIdentity<TdgtArc>();
  Copy->StartAngle = StartAngle;
  Copy->EndAngle = EndAngle;
  Copy->Filled = Filled;
  Copy->Pen = Pen;
  Copy->Brush = Brush;
  Copy->Center = Center;
  const bool Ok = PlacedLength(Center, Radius, Place, Copy->Radius) && Place(Copy->Center);
  return Placed(std::move(Copy), Ok);
}

std::unique_ptr<TdgtObject> TdgtPolyLine::PlacedCopy(const TPointPlace& Place) const {
  auto Copy = CopyIdentity<TdgtPolyLine>();
  Copy->Points = Points;
  Copy->Closed = Closed;
  Copy->Pen = Pen;
  Copy->Brush = Brush;
  const bool Ok = PlaceAll(Copy->Points, Place);
  return Placed(std::move(Copy), Ok);
}

std::unique_ptr<TdgtObject> TdgtPolygon::PlacedCopy(const TPointPlace& Place) const {
  auto Copy = CopyIdentity<TdgtPolygon>();
  Copy->Points = Points;
  Copy->Pen = Pen;
  Copy->Brush = Brush;
  const bool Ok = PlaceAll(Copy->Points, Place);
  return Placed(std::move(Copy), Ok);
}

std::unique_ptr<TdgtObject> TdgtText::PlacedCopy(const TPointPlace& Place) const {
  auto Copy = CopyIdentity<TdgtText>();
  Copy->Text = Text;
  Copy->Position = Position;
  Copy->Font = Font;
  const bool Ok = Place(Copy->Position);
  return Placed(std::move(Copy), Ok);
}

std::unique_ptr<TdgtObject> TdgtRectText::PlacedCopy(const TPointPlace& Place) const {
  auto Copy = CopyIdentity<TdgtRectText>();
  Copy->Text = Text;
  Copy->Corner1 = Corner1;
  Copy->Corner2 = Corner2;
  Copy->Font = Font;
  const bool Ok = PlaceCorners(Copy->Corner1, Copy->Corner2, Place);
  return Placed(std::move(Copy), Ok);
}

std::unique_ptr<TdgtObject> TdgtMultiPoints::PlacedCopy(const TPointPlace& Place) const {
  auto Copy = CopyIdentity<TdgtMultiPoints>();
  static_cast<TdgtSymbols&>(*Copy) = *this;
  Copy->Points = Points;
  const bool Ok = PlaceAll(Copy->Points, Place);
  return Placed(std::move(Copy), Ok);
}

bool TdgtPartsElement::PlaceParts(TdgtPartsElement& Copy, const TPointPlace& Place) const {
  Copy.Pen = Pen;
  for (const auto& Part : Parts) {
    auto PlacedPart = std::make_unique<TdgtPolyLine>();
    PlacedPart->Points = Part->Points;
    PlacedPart->Closed = Part->Closed;
    PlacedPart->Pen = Part->Pen;
    PlacedPart->Brush = Part->Brush;
    if (!PlaceAll(PlacedPart->Points, Place)) return false;
    Copy.Parts.push_back(std::move(PlacedPart));
  }
  return true;
}

std::unique_ptr<TdgtObject> TdgtPLines::PlacedCopy(const TPointPlace& Place) const {
  auto Copy = CopyIdentity<TdgtPLines>();
  const bool Ok = PlaceParts(*Copy, Place);
  return Placed(std::move(Copy), Ok);
}

std::unique_ptr<TdgtObject> TdgtRegion::PlacedCopy(const TPointPlace& Place) const {
  auto Copy = CopyIdentity<TdgtRegion>();
  Copy->Brush = Brush;
  const bool Ok = PlaceParts(*Copy, Place);
  return Placed(std::move(Copy), Ok);
}

}  // namespace DigitalMapElements
