#include "projection/CoordSysWkt.h"

#include <gtest/gtest.h>

#include <string>

// The datum's shift reaches the WKT in the position-vector form that TOWGS84
// takes: for OSGB 1936 the numbers of EPSG transformation 1314 as published
// (rotations +0.150, +0.247, +0.842 arc-seconds, scale -20.489 ppm).
TEST(CoordSysWkt, ADatumShiftIsWrittenAsPublished) {
  TCoordSys System;
  System.Params.CoordType = ctLongLat;
  System.Params.DatumNumber = 153;
  System.Params.SemiMajorAxis = 6377563.396;
  System.Params.SemiMinorAxis = 6356256.909;
  const std::string Wkt = CoordSysWkt(System, TWktFlavour::Gdal);
  EXPECT_NE(Wkt.find("TOWGS84[446.448,-125.157,542.06,0.15,0.247,0.842,-20.489]"), std::string::npos) << Wkt;
  EXPECT_NE(Wkt.find("SPHEROID[\"unknown\",6377563.396,299.32496"), std::string::npos) << Wkt;
}

// WGS 84 is named so; a system without earth coordinates has no WKT.
TEST(CoordSysWkt, Wgs84IsNamedAndNonEarthHasNone) {
  TCoordSys System;
  System.Params.CoordType = ctLongLat;
  System.Params.SemiMajorAxis = 6378137;
  System.Params.SemiMinorAxis = 6356752.314245;
  System.Params.DatumNumber = 221;  // WGS 84 in the datum list
  const std::string Wkt = CoordSysWkt(System, TWktFlavour::Esri);
  EXPECT_NE(Wkt.find("DATUM[\"D_WGS_1984\",SPHEROID[\"WGS_1984\""), std::string::npos) << Wkt;
  System.Params.CoordType = ctNonEarth;
  EXPECT_EQ(CoordSysWkt(System, TWktFlavour::Gdal), "");
}
