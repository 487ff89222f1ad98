#pragma once
// The vector maps the drawing benchmarks draw: random walks of styled
// polylines over an area, the same on every run.
#include <memory>
#include <random>
#include <span>

#include "io/DigitalMapElements.h"
#include "maps/ElementMaps.h"

// Count polylines of SegmentsPerLine segments each, starting anywhere in
// Area and stepping up to MaxStep each way, pens taking Colours in turn.
inline DigitalMapElements::TVectorMapContents RandomPolylines(const TRect2D& Area, int Count, int SegmentsPerLine,
                                                              double MaxStep, std::span<const uint32_t> Colours) {
  using DigitalMapElements::TdgtPolyLine;
  std::mt19937 Random(20261213);
  std::uniform_real_distribution<double> X(Area.Left, Area.Right), Y(Area.Bottom, Area.Top);
  std::uniform_real_distribution<double> Step(-MaxStep, MaxStep);
  DigitalMapElements::TVectorMapContents Contents;
  Contents.Bounds = Area;
  Contents.Elements.reserve(size_t(Count));
  for (int I = 0; I < Count; ++I) {
    auto Line = std::make_unique<TdgtPolyLine>();
    Line->HasStyle = true;
    Line->Pen = {int32_t(Colours[size_t(I) % Colours.size()]), 1, 1};
    TPoint3D P{X(Random), Y(Random), 0};
    Line->Points.push_back(P);
    for (int S = 0; S < SegmentsPerLine; ++S) {
      P.X += Step(Random);
      P.Y += Step(Random);
      Line->Points.push_back(P);
    }
    Contents.Elements.push_back(std::move(Line));
  }
  return Contents;
}
