#pragma once
// One PROJ operation with a context of its own, so that the errors of one
// never show in another.
#include <string>

#include "geometry/Geometry2D.h"
#include "projection/ProjHandles.h"

class TProjOperation {
public:
  // Raises EDPSInvalid with PROJ's reason when PROJ refuses the definition.
  explicit TProjOperation(const std::string& definition);

  bool HasInverse() const { return FHasInverse; }
  // Runs the operation forward, or backward when Backward is set. Angles are
  // degrees on the side marked angular (PROJ itself takes radians). A failure
  // raises EProjectionError naming What and the point as it was given.
  TPoint2D Run(bool backward, const TPoint2D& in, bool angularIn, bool angularOut, const char* what) const;

private:
  TProjContext FContext;
  TPJ FOperation;
  bool FHasInverse = false;
};
