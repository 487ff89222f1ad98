#pragma once
// Coordinate systems written as text, as map folders often carry them: a WKT
// definition (WKT1 as GDAL or an ESRI ".prj" file writes it, or WKT2), a PROJ
// string ("+proj=..."), or an EPSG code ("EPSG:32633"). PROJ reads the text;
// what it finds is then put into the library's coordinate parameters where
// the library has an equivalent, and refused with the reason otherwise.
//
// Mapped:
//  - geographic systems in degrees: longitude/latitude (type 1, projection 44);
//  - projected systems in metres, by method (table in CoordSysText.cpp):
//    Transverse Mercator is a UTM zone (type 3, zone width 6) when it has a
//    zone's exact parameters and projection 7 otherwise; Lambert Conic
//    Conformal 1SP and 2SP are projection 71 (1SP with both parallels at the
//    latitude of origin); Mercator, pseudo Mercator, Cassini, the
//    stereographics, Lambert azimuthal, Albers, polyconic, orthographic,
//    equidistant conic and a few world projections follow.
//  - the ellipsoid: the entry of the ellipsoid list with the same axes (the
//    one of the same name first), else custom axes;
//  - the datum: WGS 84 is datum 221. Any other datum becomes a custom datum
//    (10001 translations only, 10002 with rotations and scale) holding its
//    shift to WGS 84: the one the text gives (TOWGS84, +towgs84), else the
//    first Helmert transformation that PROJ's database lists for the
//    system's area of use. A datum without such a shift is taken as WGS 84
//    when it lies on the WGS 84 ellipsoid (as "+ellps=WGS84" means), and
//    refused otherwise.
//
// Refused, with a message naming what was not understood: other kinds of
// system (geocentric, vertical, ...), other methods or parameters, a prime
// meridian other than Greenwich, map units other than the metre (but see
// CoordSysFromTextInUnit) and geographic units other than the degree. Feet
// are not converted: the maps of the folder hold coordinates in the text's
// unit, and the library's map coordinates are metres. Axis order is not looked at: map files hold
// easting before northing, longitude before latitude.
#include <cstddef>
#include <string_view>

#include "projection/CoordRecords.h"

// Longer text is refused unread; real definitions stay well below it.
inline constexpr size_t MaxCoordSysTextSize = 64 * 1024;

// Whether Text begins, after a byte-order mark and blanks, like one of the
// three forms: a WKT keyword of a system followed by "[" or "(", a PROJ
// string whose first token starts with "+" and that holds "+proj=" or
// "+init=", or "EPSG:" with a number. Text with a zero byte or longer than
// MaxCoordSysTextSize is none of them.
bool IsCoordSysText(std::string_view text);

// The coordinate system that Text defines, with the longitude/latitude
// limits for type 1. Raises EDPSInvalid when Text is none of the forms or
// cannot be mapped; the message starts with Subject ("The projection text
// names the method 'Krovak', which the library does not have").
TCoordSys CoordSysFromText(std::string_view text, std::string_view subject = "The projection text");

// A system read from text whose map coordinates may be in any linear unit,
// for sources whose coordinates the reader converts (a shapefile's ".prj"):
// the parameters are in metres as always, the unit index names the text's
// unit where the distance unit list has it, and MetresPerUnit is what turns
// the source's coordinates into the metres the library's maps hold.
struct TCoordSysInUnit {
  TCoordSys System;
  double MetresPerUnit = 1;
};
TCoordSysInUnit CoordSysFromTextInUnit(std::string_view text, std::string_view subject = "The projection text");

// A US State Plane zone by its FIPS number (as USGS DEMs name it) on NAD 27
// or NAD 83, in metres, from PROJ's database. Raises EDPSInvalid, starting
// with Subject, when the database has no such zone.
TCoordSys StatePlaneCoordSys(int zone, bool naD83, std::string_view subject = "The State Plane zone");
