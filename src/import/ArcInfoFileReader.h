#pragma once
// Import of the main file (".shp") of an ESRI shapefile into the geometry
// file of one new vector map, with the attribute table (".dbf") as field
// values. The index file is not read; no style file is written, so the map
// loads every block as an open polyline.
//
// Our choices where the format leaves room:
// - a multi-point is written as one point block per point;
// - a multipatch becomes a region: its rings are taken as they are, and
//   each triangle of its strips and fans becomes a closed ring of its own;
// - the ".prj" beside the file (any case) gives the map its coordinate
//   system, with points in feet or another unit turned into metres; one
//   the library cannot map leaves the shapes in a plane (non-earth), with
//   a warning. Without a ".prj" the map takes the importers' default
//   system.
#include <filesystem>
#include <memory>
#include <vector>

#include "import/ImportMapBase.h"
#include "import/ShapeAttributes.h"
#include "io/DigitalMapElements.h"

struct TShapeRecord;
class TAttributeOutputs;

class TArcInfoFileReader : public TMapFileReader {
public:
  TArcInfoFileReader(TdgtGeoSet& geoSet, std::filesystem::path sourceFile);

  // Reads the shapes and the ".dbf" beside them, then writes name.VEC into
  // TargetDir and adds it as a vector map whose extent is the box of the
  // points read; with attributes also a text map per text column and the
  // field values as a data set. A file that cannot be opened, is no
  // shapefile or has no shape with a geometry block raises; damaged
  // records are skipped with a warning and the rest is imported.
  bool Import() override;
  void DropParsed() override { DigitalMapElements::TElementList().swap(FShapes); }

  // The elements read, in file order, until DropParsed.
  const DigitalMapElements::TElementList& Shapes() const { return FShapes; }
  // Bytes of records that were not read.
  int64_t SkippedBytes() const { return FSkippedBytes; }

private:
  // The system of the ".prj" beside the source, when there is one.
  void TakeProjectionFile();
  void ReadShapes();
  // The element of a record; null for a record without geometry.
  std::unique_ptr<DigitalMapElements::TdgtObject> ElementOf(const TShapeRecord& record);
  // The geometry blocks of all shapes, numbered as the map expects, with
  // their field-value lines and labels.
  DigitalMapElements::TLines GeometryLines(TAttributeOutputs& labels, DigitalMapElements::TLines& values);

  DigitalMapElements::TElementList FShapes;
  TShapeAttributes FAttributes;
  uint32_t FRecordCount = 0;
  int64_t FSkippedBytes = 0;
  double FMetresPerUnit = 1;
};
