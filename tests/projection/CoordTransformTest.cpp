/*
 * Checks how two coordinate systems relate and how points move between them. RelateCoordSystems
 * classifies a pair as Same, Transformable or Unrelated by meaning rather than by record bytes.
 * TCoordTransform converts points and rectangles and must agree with PROJ's reference values. A
 * refused point leaves its output untouched, and pairing a plane with an earth system throws at
 * construction.
 */
#include "projection/CoordTransform.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "projection/CoordSysLibrary.h"
#include "projection/CoordSysText.h"
#include "projection/Projection.h"

namespace {

TCoordSys System(const char* text) { return CoordSysFromText(text); }

// UTM zone 50 north spelt out as a transverse Mercator, as a MapInfo table
// states it ("CoordSys Earth Projection 8, 104, "m", 117, 0, 0.9996,
// 500000, 0").
TCoordSys Zone50AsTransverseMercator() {
  // Keeps the datum, the ellipsoid and the zone's parameters from EPSG:32650: central meridian 6 *
  // 49 - 177 = 117, scale 0.9996 and false easting 500000. It then clears the zone fields, so only
  // projection 7 describes the system.
  TCoordSys S = System("EPSG:32650");
  S.Params.CoordType = ctProjected;
  S.Params.ProjectionNumber = 7;
  S.Params.ZoneWidth = 0;
  S.Params.ZoneIndex = 0;
  return S;
}

TCoordSys Plane() {
  TCoordSys S;
  FillNoneEarthCoord(S);
  return S;
}

}  // namespace

TEST(CoordTransformTest, SystemsCompareByWhatTheyMean) {
  TCoordSys OtherPlane = Plane();
  // Planes compare as Same even with different false eastings.
  OtherPlane.Params.FalseEasting = 1234;
  const struct {
    const char* Case;
    TCoordSys A, B;
    TSystemRelation Expected;
  } Cases[] = {
      {"zone record and spelt-out transverse Mercator", System("EPSG:32650"), Zone50AsTransverseMercator(),
       TSystemRelation::Same},
      {"EPSG code and PROJ text", System("EPSG:32650"), System("+proj=utm +zone=50 +datum=WGS84"),
       TSystemRelation::Same},
      {"two spellings of WGS 84", System("EPSG:4326"), System("+proj=longlat +datum=WGS84"), TSystemRelation::Same},
      {"neighbouring zones", System("EPSG:32650"), System("EPSG:32651"), TSystemRelation::Transformable},
      {"zone and longitude/latitude", System("EPSG:32650"), System("EPSG:4326"), TSystemRelation::Transformable},
      {"same zone on another datum", System("EPSG:32650"),
       System("+proj=utm +zone=50 +ellps=intl +towgs84=-87,-98,-121"), TSystemRelation::Transformable},
      {"two planes", Plane(), OtherPlane, TSystemRelation::Same},
      {"plane beside an earth system", Plane(), System("EPSG:32650"), TSystemRelation::Unrelated},
      {"earth system beside a plane", System("EPSG:4326"), Plane(), TSystemRelation::Unrelated},
  };
  for (const auto& C : Cases) {
    EXPECT_EQ(RelateCoordSystems(C.A, C.B), C.Expected) << C.Case;
    // Every pair is checked both ways, so the relation must be symmetric.
    EXPECT_EQ(RelateCoordSystems(C.B, C.A), C.Expected) << C.Case << ", the other way round";
  }
}

// Reference values from PROJ's cs2cs (EPSG:32650 to EPSG:32651 and to
// EPSG:4326; EPSG:27700 to EPSG:4326 through its Helmert shift).
TEST(CoordTransformTest, PointsLandWherePROJPutsThem) {
  const struct {
    const char* From;
    const char* To;
    TPoint2D In, Out;
    double Tolerance;
  } Cases[] = {
      {"EPSG:32650", "EPSG:32651", {500000, 4000000}, {-40077.9296, 4016714.8793}, 0.001},
      {"EPSG:32650", "EPSG:4326", {500000, 4000000}, {117, 36.144718099}, 1e-8},
      {"EPSG:27700", "EPSG:4326", {400000, 100000}, {-2.0013671, 50.7995606}, 2e-7},
  };
  for (const auto& C : Cases) {
    const TCoordTransform Transform(System(C.From), System(C.To));
    // None of these pairs may be treated as identity, not even neighbouring zones on one datum.
    EXPECT_FALSE(Transform.IsIdentity());
    TPoint2D Out, Back;
    ASSERT_TRUE(Transform.Forward(C.In, Out)) << C.From;
    EXPECT_NEAR(Out.X, C.Out.X, C.Tolerance) << C.From << " to " << C.To;
    EXPECT_NEAR(Out.Y, C.Out.Y, C.Tolerance) << C.From << " to " << C.To;
    // All inputs here are in metres, so the round trip must return within a millimetre.
    ASSERT_TRUE(Transform.Inverse(Out, Back));
    EXPECT_NEAR(Back.X, C.In.X, 0.001);
    EXPECT_NEAR(Back.Y, C.In.Y, 0.001);
  }
}

TEST(CoordTransformTest, PlacesWithoutAPlaceAndUnrelatedSystemsAreRefused) {
  const TCoordTransform ToZone(System("EPSG:4326"), System("EPSG:32631"));
  TPoint2D Out{7, 7};
  EXPECT_FALSE(ToZone.Forward({3, 95}, Out)) << "no latitude beyond the pole";
  EXPECT_FALSE(ToZone.Forward({std::nan(""), 0}, Out));
  // Out still holds its starting value, so a refused point writes nothing.
  EXPECT_EQ(Out.X, 7);
  // A plane and an earth system cannot be paired at all, so the constructor throws instead of
  // failing point by point.
  EXPECT_THROW(TCoordTransform Unrelated(Plane(), System("EPSG:32631")), EProjectionError);
  // Systems that mean the same give an identity transform, the same pairing that
  // RelateCoordSystems calls Same.
  EXPECT_TRUE(TCoordTransform(System("EPSG:32650"), Zone50AsTransverseMercator()).IsIdentity());
}

// The box of (0..3 E, 1 S..0) in UTM 31 north: its west edge bulges, so
// the lowest northing is at 0 E, 1 S, not at a corner of the box's image
// taken from two corners (cs2cs: 166072.0629, -110682.8378).
TEST(CoordTransformTest, RectanglesTakeTheirBentEdges) {
  const TCoordTransform Transform(System("EPSG:4326"), System("EPSG:32631"));
  // Rectangle2(0, 0, 3, -1) spans longitude 0 to 3 and latitude -1 to 0. Left is the easting of
  // the equator at 0 E, and Bottom the northing at 0 E, 1 S. A box built only from the corners (0,
  // 0) and (3, -1) would miss that Bottom.
  const TRect2D R = Transform.ForwardRect(Rectangle2(0, 0, 3, -1));
  EXPECT_NEAR(R.Left, 166021.44, 0.01);
  EXPECT_NEAR(R.Right, 500000, 0.01);
  EXPECT_NEAR(R.Top, 0, 0.01);
  EXPECT_NEAR(R.Bottom, -110682.8378, 0.01);
  // An empty rectangle passes through unchanged instead of being projected.
  EXPECT_EQ(Transform.ForwardRect(EmptyRect2D).Left, EmptyRect2D.Left);
}
