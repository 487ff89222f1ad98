#pragma once
// MapInfo's datum, ellipsoid and unit numbers and names turned into the
// entries of our own lists: the ellipsoid list and datum codes of the
// coordinate library (src/projection/geoEllipsoids.txt, geodatums.txt) and
// the distance units of the unit converter.
//
// Where MapInfo's ellipsoid differs slightly from our entry (the semi-major
// axis of War Office by 0.6 m, of Struve 1860 by 1.3 m) our entry is taken;
// datum shifts are those of our list, never MapInfo's.
#include <cstdint>
#include <optional>
#include <string_view>

// The ellipsoid index of a MapInfo datum's ellipsoid; none for a datum we
// have no row for.
std::optional<uint8_t> MifDatumEllipsoid(int mapInfoDatum);

// The datum code of a MapInfo datum. Datums that coincide with WGS 84
// (ETRS 89, GDA 94, NAD 83 and the like) take a zero shift. None when our
// list has no such datum, even if the ellipsoid is known.
std::optional<int32_t> MifDatumNumber(int mapInfoDatum);

// The ellipsoid index of a MapInfo ellipsoid number (the ellipsoid of a
// custom datum 999 or 9999); none for a number we have no row for.
std::optional<uint8_t> MifEllipsoidIndex(int mapInfoEllipsoid);

// MapInfo's datum of web maps: with the Mercator projection (type 10) it
// means the Popular Visualisation pseudo-Mercator, which projects WGS 84
// longitudes and latitudes as they are onto a sphere of WGS 84's semi-major
// axis.
inline constexpr int MifWebMapDatum = 157;

// The distance unit index of a MapInfo unit name ("m", "ft", "survey ft",
// ...; case ignored); none for an unknown name. "degree", the unit of
// longitude/latitude tables, leaves the distance unit at metres.
std::optional<uint8_t> MifUnitIndex(std::string_view mapInfoUnit);

// Metres in one unit of the distance unit list (0 is the metre).
double MetresPerDistanceUnit(uint8_t unitIndex);
