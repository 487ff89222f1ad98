#pragma once
// The main file (".shp") of an ESRI shapefile read into plain records: the
// 100-byte header and one record per shape, in source units. Records that
// cannot be read (unknown type, counts that do not fit the content length)
// are skipped with a warning; a record running past the end of the file ends
// the reading with a warning, keeping the records before it.
#include <cstdint>
#include <filesystem>
#include <functional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "geometry/Geometry2D.h"

// The shape type numbers of the format.
enum class TShapeType : int32_t {
  Null = 0,
  Point = 1,
  PolyLine = 3,
  Polygon = 5,
  MultiPoint = 8,
  PointZ = 11,
  PolyLineZ = 13,
  PolygonZ = 15,
  MultiPointZ = 18,
  PointM = 21,
  PolyLineM = 23,
  PolygonM = 25,
  MultiPointM = 28,
  MultiPatch = 31,
};

// The part types of a multipatch.
enum class TPatchPartType : int32_t {
  TriangleStrip = 0,
  TriangleFan = 1,
  OuterRing = 2,
  InnerRing = 3,
  FirstRing = 4,
  Ring = 5,
};

// The geometry family of a shape type, with or without Z and M.
enum class TShapeKind { Null, Point, PolyLine, Polygon, MultiPoint, MultiPatch, Unknown };
TShapeKind ShapeKindOf(int32_t shapeType);
bool ShapeTypeHasZ(int32_t shapeType);  // Z types and the multipatch
// Whether the type may carry measures (M types, Z types and the multipatch).
bool ShapeTypeMayHaveM(int32_t shapeType);

struct TShapeHeader {
  int32_t FileCode = 0;         // 9994
  int64_t FileLengthBytes = 0;  // the header's length in 16-bit words, times 2
  int32_t Version = 0;          // 1000
  int32_t ShapeType = 0;        // of every non-null record
  double XMin = 0, YMin = 0, XMax = 0, YMax = 0;
  double ZMin = 0, ZMax = 0, MMin = 0, MMax = 0;
};

// A run of points of a record: Points[First] .. Points[First + Count - 1].
struct TShapePart {
  uint32_t First = 0;
  uint32_t Count = 0;
  // Only multipatch parts have a type; -1 for all others.
  int32_t PatchType = -1;
};

struct TShapeRecord {
  int32_t Number = 0;     // the record number stored in the file
  uint32_t Index = 0;     // position among all records (the attribute row)
  int32_t ShapeType = 0;  // as stored in the record
  // The record's bounding box; for a single point the point itself.
  double XMin = 0, YMin = 0, XMax = 0, YMax = 0;
  // Polylines, polygons and multipatches: one part per ring or line;
  // points and multipoints: none.
  std::vector<TShapePart> Parts;
  std::vector<TPoint2D> Points;
  // One value per point when the type has it, empty otherwise; M values
  // below -1e38 mean "no measure" in the format.
  std::vector<double> Z;
  std::vector<double> M;
};

struct TShapeReadOptions {
  // Percent of the file read, 0..100; called when the percentage changes.
  std::function<void(int percent)> OnProgress;
};

struct TShapeFile {
  TShapeHeader Header;
  // Records with geometry, in file order; null shapes are left out.
  std::vector<TShapeRecord> Records;
  // Every record header met, null and skipped records included.
  uint32_t RecordCount = 0;
  // Bytes of records left unread: content beyond what the shape needed, and
  // skipped records.
  int64_t SkippedBytes = 0;
  std::vector<std::string> Warnings;
};

// Raises EDPSInvalid when the bytes do not start with a shapefile header.
// Source names the file in warnings and messages.
TShapeFile ReadShapeRecords(std::span<const uint8_t> bytes, std::string_view source,
                            const TShapeReadOptions& options = {});
// Reads the whole file; a file that cannot be opened raises the stream's error.
TShapeFile ReadShapeFile(const std::filesystem::path& path, const TShapeReadOptions& options = {});

// Cheap identification: a ".shp" name and a head (the file's first bytes, at
// least the 100 of the header) with the file code and version of the format.
bool IsShapeFile(const std::filesystem::path& path, std::span<const uint8_t> head);
