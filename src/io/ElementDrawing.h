#pragma once
// Drawing elements whose points are longitude/latitude onto a view in map
// units: while a TGeographicDrawingScope lives, the Draw of every element on
// this thread takes each point through the projection's forward conversion
// first. A point that the projection cannot convert is skipped; an element
// that needs it whole (a point, a line, a box) is not drawn.

class TProjection;

namespace DigitalMapElements {

class TGeographicDrawingScope {
public:
  // Null keeps points as they are (map units).
  explicit TGeographicDrawingScope(const TProjection* Projection);
  ~TGeographicDrawingScope();
  TGeographicDrawingScope(const TGeographicDrawingScope&) = delete;
  TGeographicDrawingScope& operator=(const TGeographicDrawingScope&) = delete;

private:
  const TProjection* FPrevious;
};

}  // namespace DigitalMapElements
