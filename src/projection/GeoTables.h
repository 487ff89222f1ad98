#pragma once
// The ellipsoid and datum lists, read from the text resources compiled into
// the library ("geoEllipsoids" and "geodatums", type "TEMPLATE"). Both are
// tab-separated, one record a line after a header line, each field trimmed.
#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

struct TGeoEllipsoid {
  std::string Name;
  double SemiMajorAxis = 0;
  double SemiMinorAxis = 0;
};

struct TGeoDatum {
  int32_t Code = 0;
  double SemiMajorAxis = 0;         // of the datum's ellipsoid
  double Flattening = 0;            // (a - b) / a of the datum's ellipsoid
  double DX = 0, DY = 0, DZ = 0;    // metres, from the datum to WGS 84
  std::array<double, 4> Further{};  // rotations and scale; all 0 in our table
};

// The index read for a datum whose ellipsoid field is not a number; the
// WGS 84 entry of our list.
inline constexpr int DefaultEllipsoidIndex = 89;

// Text of the TEMPLATE resource Name. Raises EDPSException "Resource not
// Exist!!" when the library holds no such resource.
std::string ReadTemplateResource(std::string_view name);

// Entry 0 is "Custom" (6378137, 6356863); entries 1 on come from
// "geoEllipsoids". Loaded on first use.
const std::vector<TGeoEllipsoid>& GeoEllipsoids();
// One entry per data line of "geodatums", in file order.
const std::vector<TGeoDatum>& GeoDatums();
// The datum with Code, or null.
const TGeoDatum* FindGeoDatum(int32_t code);

// The parsers behind the lists. Numbers that do not convert read as 0; a
// datum's ellipsoid index that is not a number reads as
// DefaultEllipsoidIndex, and one outside the list gives axes of 0.
std::vector<TGeoEllipsoid> ParseGeoEllipsoids(std::string_view text);
std::vector<TGeoDatum> ParseGeoDatums(std::string_view text, const std::vector<TGeoEllipsoid>& ellipsoids);
