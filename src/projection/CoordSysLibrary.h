#pragma once
// The coordinate-system functions the rest of the library calls besides the
// projection object (CreateProjection, Projection.h): coordinate files, the
// default systems and the axes of the ellipsoid list.
#include <cstdint>
#include <filesystem>

#include "projection/CoordRecords.h"

// A coordinate file holds a 1116-byte system, a 372-byte map coordinate block
// (a ".CSF" file) or 296 bytes of parameters; the latter two give a system
// whose further fields are zero. A projection file may hold text instead: a
// WKT definition, a PROJ string or an EPSG code (CoordSysText.h), told from
// a record by its first bytes. The record changes only on success: a
// missing file raises EDPSFileNotExists; text that cannot be mapped, bytes
// of no record's size that are no such text, and files longer than
// MaxCoordSysTextSize raise EDPSInvalid saying why.
void ReadCoordSys(const std::filesystem::path& fileName, TCoordSys& coordSys);
// Writes the 1116-byte form that ReadCoordSys reads.
void WriteCoordSys(const std::filesystem::path& fileName, const TCoordSys& coordSys);

// A plain plane: non-earth on the WGS 84 ellipsoid, datum 221, scale 1.
void FillNoneEarthCoord(TCoordSys& coordSys);
// The system of a new geo set: longitude/latitude on WGS 84.
void FillDefaultCoordSys(TCoordSys& coordSys);
// Where every new map, model group and importer starts: a custom
// Gauss-Krueger zone on WGS 84 (central meridian 0, false easting 500000).
void FillDefaultCoordParam(TCoordParams& params);

// Axes of entry Index of the ellipsoid list (0 is "Custom"); an index beyond
// the list raises EDPSOutOfRange.
double QueryGeoEllipsoid_A(uint8_t index);
double QueryGeoEllipsoid_B(uint8_t index);
