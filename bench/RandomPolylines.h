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
inline DigitalMapElements::TVectorMapContents RandomPolylines(const TRect2D& area, int count, int segmentsPerLine,
                                                              double maxStep, std::span<const uint32_t> colours) {
  using DigitalMapElements::TdgtPolyLine;
  std::mt19937 Random(20261213);
  std::uniform_real_distribution<double> X(area.Left, area.Right), Y(area.Bottom, area.Top);
  std::uniform_real_distribution<double> Step(-maxStep, maxStep);
  DigitalMapElements::TVectorMapContents Contents;
  Contents.Bounds = area;
  Contents.Elements.reserve(size_t(count));
  for (int I = 0; I < count; ++I) {
    auto Line = std::make_unique<TdgtPolyLine>();
    Line->HasStyle = true;
    Line->Pen = {int32_t(colours[size_t(I) % colours.size()]), 1, 1};
    TPoint3D P{X(Random), Y(Random), 0};
    Line->Points.push_back(P);
    for (int S = 0; S < segmentsPerLine; ++S) {
      P.X += Step(Random);
      P.Y += Step(Random);
      Line->Points.push_back(P);
    }
    Contents.Elements.push_back(std::move(Line));
  }
  return Contents;
}
