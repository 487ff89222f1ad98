/*
 * Wraps a PROJ operation built from a definition string as a TPlaneProjection. Inverse runs the
 * operation backwards when it has an inverse; otherwise it searches with Newton iteration on
 * Forward within the stored frame.
 */
#include "projection/PlaneProjection.h"

#include "core/Format.h"
#include "projection/NewtonInverse.h"
#include "projection/ProjOperation.h"

namespace {

class TProjPlaneProjection final : public TPlaneProjection {
public:
  TProjPlaneProjection(const std::string& definition, const TMapFrame& frame)
      : FOperation(definition), FDefinition(definition), FFrame(frame) {}

  TPoint2D Forward(const TPoint2D& longLat) const override {
    return FOperation.Run(false, longLat, true, false, "Projecting");
  }

  TPoint2D Inverse(const TPoint2D& mapPoint) const override {
    if (FOperation.HasInverse()) return FOperation.Run(true, mapPoint, false, true, "Unprojecting");
    // The lambda routes each trial position through the PROJ forward, and FFrame supplies the
    // starting point and the search bounds.
    return InverseByNewton([this](const TPoint2D& longLat) { return Forward(longLat); }, mapPoint, FFrame);
  }

  const std::string& Definition() const override { return FDefinition; }

private:
  TProjOperation FOperation;
  std::string FDefinition;
  TMapFrame FFrame;
};

}  // namespace

std::unique_ptr<TPlaneProjection> CreateProjPlaneProjection(const std::string& definition, const TMapFrame& frame) {
  return std::make_unique<TProjPlaneProjection>(definition, frame);
}

// Six decimals in whatever unit the point holds.
std::string PointText(const TPoint2D& point) { return Format("(%.6f, %.6f)", {point.X, point.Y}); }
