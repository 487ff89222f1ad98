/*
 * Wraps one PROJ operation built from a definition string and runs single points through it either
 * way, converting degrees to and from the radians PROJ takes on the angular sides.
 */
#include "projection/ProjOperation.h"

#include <cmath>
#include <numbers>

#include "projection/PlaneProjection.h"
#include "projection/Projection.h"

namespace {
constexpr double Deg2Rad = std::numbers::pi / 180;
}

// Logging is silenced so PROJ prints nothing; a refusal is reported from this context's error
// number instead.
TProjOperation::TProjOperation(const std::string& definition) : FContext(proj_context_create()) {
  proj_log_level(FContext.get(), PJ_LOG_NONE);
  FOperation.reset(proj_create(FContext.get(), definition.c_str()));
  if (!FOperation) {
    const int Error = proj_context_errno(FContext.get());
    throw EDPSInvalid(std::string("PROJ refuses the system: ") + proj_context_errno_string(FContext.get(), Error));
  }
  FHasInverse = proj_pj_info(FOperation.get()).has_inverse != 0;
}

TPoint2D TProjOperation::Run(bool backward, const TPoint2D& in, bool angularIn, bool angularOut,
                             const char* what) const {
  const double InFactor = angularIn ? Deg2Rad : 1.0, OutFactor = angularOut ? 1 / Deg2Rad : 1.0;
  PJ* P = FOperation.get();
  // Clearing the error first keeps an earlier point's error from being named for this one.
  proj_errno_reset(P);
  const PJ_COORD Out = proj_trans(P, backward ? PJ_INV : PJ_FWD, proj_coord(in.X * InFactor, in.Y * InFactor, 0, 0));
  // A failed point comes back as non-finite numbers, which is the test here.
  if (!std::isfinite(Out.xy.x) || !std::isfinite(Out.xy.y)) {
    const int Error = proj_errno(P);
    throw EProjectionError(std::string(what) + " " + PointText(in) +
                           " failed: " + (Error ? proj_context_errno_string(FContext.get(), Error) : "no result"));
  }
  return {Out.xy.x * OutFactor, Out.xy.y * OutFactor};
}
