/*
 * Imports a shapefile. Import first takes the ".prj" system and its metres per unit, then reads
 * the records and the attribute table and turns each record into an element, scaling its points
 * and growing the bounds along the way. It then numbers and writes the geometry blocks into
 * name.VEC and registers that file as a vector map. When there are columns, it also writes the
 * label maps and a field-value data set. TakeProjectionFile must run before ReadShapes, because
 * ReadShapes scales by FMetresPerUnit. AddMap comes after GeometryLines, so Bounds() already holds
 * every record's points.
 */
#include "import/ArcInfoFileReader.h"

#include "core/ByteStream.h"
#include "core/Exceptions.h"
#include "core/Format.h"
#include "core/Stream.h"
#include "import/AttributeOutputs.h"
#include "io/ShapeRecords.h"
#include "io/VectorFileSet.h"
#include "maps/ElementMaps.h"
#include "maps/MapFolder.h"
#include "projection/CoordSysLibrary.h"
#include "projection/CoordSysText.h"

namespace fs = std::filesystem;
using namespace DigitalMapElements;

namespace {

std::vector<TPoint3D> PartPoints(const TShapeRecord& record, const TShapePart& part) {
  std::vector<TPoint3D> Points;
  Points.reserve(part.Count);
  // A part with First 3 and Count 2 gives points 3 and 4, each with Z set to 0.
  for (uint32_t I = part.First; I < part.First + part.Count; ++I)
    Points.push_back({record.Points[I].X, record.Points[I].Y, 0});
  return Points;
}

std::string ReadProjectionText(const fs::path& file) {
  TFileStream Stream(file, TFileMode::OpenRead);
  const int64_t Size = Stream.Size();
  // The size is checked before any byte is read. The size in the message is clamped to INT32_MAX
  // because it is passed as an int.
  if (Size > static_cast<int64_t>(MaxCoordSysTextSize))
    throw EDPSInvalid(Format("%s holds %d bytes, more than a coordinate system takes",
                             {file.string(), static_cast<int>(std::min<int64_t>(Size, INT32_MAX))}));
  const std::vector<uint8_t> Bytes = TByteReader(Stream).ReadBytes(Size, "projection text");
  return std::string(Bytes.begin(), Bytes.end());
}

// The ring is closed by repeating its first corner, giving four points for three corners.
std::vector<TPoint3D> Triangle(const TPoint3D& a, const TPoint3D& b, const TPoint3D& c) { return {a, b, c, a}; }

// The closed rings of a multipatch part: a strip or fan gives one ring per
// triangle, a ring stays itself.
std::vector<std::vector<TPoint3D>> PatchRings(const TShapeRecord& record, const TShapePart& part) {
  std::vector<TPoint3D> Points = PartPoints(record, part);
  std::vector<std::vector<TPoint3D>> Rings;
  switch (static_cast<TPatchPartType>(part.PatchType)) {
    case TPatchPartType::TriangleStrip:
      // Five strip points give the triangles (0,1,2), (1,2,3) and (2,3,4); fewer than three points
      // give no ring.
      for (size_t I = 2; I < Points.size(); ++I) Rings.push_back(Triangle(Points[I - 2], Points[I - 1], Points[I]));
      break;
    case TPatchPartType::TriangleFan:
      // Every fan triangle shares point 0: five points give (0,1,2), (0,2,3) and (0,3,4).
      for (size_t I = 2; I < Points.size(); ++I) Rings.push_back(Triangle(Points[0], Points[I - 1], Points[I]));
      break;
    default:
      Rings.push_back(std::move(Points));
  }
  return Rings;
}

// Any value from TriangleStrip to Ring inclusive counts as known.
bool IsKnownPatchType(int32_t type) {
  return type >= static_cast<int32_t>(TPatchPartType::TriangleStrip) &&
         type <= static_cast<int32_t>(TPatchPartType::Ring);
}

}  // namespace

TArcInfoFileReader::TArcInfoFileReader(TdgtGeoSet& geoSet, fs::path sourceFile)
    : TMapFileReader(geoSet, std::move(sourceFile)) {}

bool TArcInfoFileReader::Import() {
  // Clearing these lets a repeated Import start from nothing; FRecordCount is overwritten by
  // ReadShapes.
  FShapes.clear();
  FSkippedBytes = 0;
  TakeProjectionFile();
  ReadShapes();
  TAttributeOutputs Labels(FAttributes.Columns);
  TLines Values;
  const TLines Lines = GeometryLines(Labels, Values);
  // Nothing is written when no shape gave a block.
  if (Lines.empty())
    throw EDPSFile(Format("%s has no shapes to import (%u records)", {SourceFile().string(), FRecordCount}));
  const std::string Name = SourceFile().stem().string();
  const fs::path File = TargetDir() / (Name + ".VEC");
  // A stale attribute file beside it would be paired with these blocks.
  DeleteVectorFileSet(File);
  WriteFileLines(File, Lines);
  AddMap(TdgtVectorMap::ClassMapKind(), File, Name, {}, Bounds(), {});
  if (FAttributes.Columns.empty()) return true;
  Labels.WriteLabelMaps(*this, TargetDir() / Name);
  WriteFieldValueDataSet(*this, TargetDir() / (Name + ".VFV"), FAttributes.Columns, Values);
  return true;
}

void TArcInfoFileReader::TakeProjectionFile() {
  // A source without a ".prj" keeps its points unscaled.
  FMetresPerUnit = 1;
  const fs::path Prj = TFolderNames().ResolveFile(SourceFile().parent_path(), SourceFile().stem().string() + ".prj");
  if (Prj.empty()) return;
  try {
    const TCoordSysInUnit Read = CoordSysFromTextInUnit(ReadProjectionText(Prj), Prj.filename().string());
    CoordParams = Read.System.Params;
    FMetresPerUnit = Read.MetresPerUnit;
  } catch (const EDPSException& Error) {
    // Points kept as they are, in a plane, rather than placed by a system
    // the file does not have.
    Warn(Error.Message() + "; the shapes are imported without a coordinate system");
    TCoordSys Plane;
    FillNoneEarthCoord(Plane);
    CoordParams = Plane.Params;
  }
  // This is reached only when a ".prj" was found; otherwise CoordKind is left as it was.
  CoordKind = CoordParams.CoordType;
}

void TArcInfoFileReader::ReadShapes() {
  TShapeReadOptions Options;
  Options.OnProgress = [this](int percent) { DoProgressChange(percent); };
  DoStatus("Process read Shape file");
  TShapeFile File = ReadShapeFile(SourceFile(), Options);
  // The reader names the record before the status text.
  for (const std::string& Warning : File.Warnings)
    if (const size_t At = Warning.find("Skipping "); At != std::string::npos) DoStatus(Warning.substr(At));
  TakeReaderWarnings(File.Warnings);
  FSkippedBytes = File.SkippedBytes;
  FRecordCount = File.RecordCount;
  FAttributes = ReadShapeAttributes(SourceFile());
  TakeReaderWarnings(FAttributes.Warnings);
  for (TShapeRecord& Record : File.Records) {
    // Maps hold metres.
    if (FMetresPerUnit != 1)
      for (TPoint2D& P : Record.Points) P = {P.X * FMetresPerUnit, P.Y * FMetresPerUnit};
    // Records that give no element are dropped, so a position in FShapes need not match the
    // record's index.
    if (std::unique_ptr<TdgtObject> Element = ElementOf(Record)) {
      // A record beyond the end of the table gets no field values.
      if (Record.Index < FAttributes.Rows.size()) Element->Fields.Groups.push_back(FAttributes.Rows[Record.Index]);
      FShapes.push_back(std::move(Element));
    }
  }
}

std::unique_ptr<TdgtObject> TArcInfoFileReader::ElementOf(const TShapeRecord& record) {
  // Every record widens the bounds, even one that gives no element, and the points are already in
  // metres here.
  for (const TPoint2D& P : record.Points) ExpandBounds(P);
  const TShapeKind Kind = ShapeKindOf(record.ShapeType);
  // A point record with no points falls through to the null return below.
  if (Kind == TShapeKind::Point && !record.Points.empty()) {
    auto Point = std::make_unique<TdgtPoint>();
    Point->Position = {record.Points[0].X, record.Points[0].Y, 0};
    ++Counts.Points;
    return Point;
  }
  if (Kind == TShapeKind::MultiPoint) {
    auto Multi = std::make_unique<TdgtMultiPoints>();
    Multi->Points = PartPoints(record, {0, static_cast<uint32_t>(record.Points.size())});
    // Each point of a multi-point counts once.
    Counts.Points += static_cast<int>(Multi->Points.size());
    return Multi;
  }
  std::unique_ptr<TdgtPartsElement> Parts;
  if (Kind == TShapeKind::PolyLine)
    Parts = std::make_unique<TdgtPLines>();
  else if (Kind == TShapeKind::Polygon || Kind == TShapeKind::MultiPatch)
    Parts = std::make_unique<TdgtRegion>();
  else
    return nullptr;
  // Empty parts are not kept; a shape without points writes no block.
  const auto Add = [&Parts](std::vector<TPoint3D> points) {
    if (!points.empty()) Parts->AddPart(std::move(points));
  };
  for (const TShapePart& Part : record.Parts) {
    if (Kind != TShapeKind::MultiPatch)
      Add(PartPoints(record, Part));
    else if (IsKnownPatchType(Part.PatchType))
      for (std::vector<TPoint3D>& Ring : PatchRings(record, Part)) Add(std::move(Ring));
    else
      Warn(Format("record %d: multipatch part of unknown type %d left out", {record.Number, Part.PatchType}));
  }
  // A shape whose parts were all empty gives null and is not counted.
  if (Parts->Parts.empty()) return nullptr;
  // A multipatch is counted as a polygon.
  ++(Kind == TShapeKind::PolyLine ? Counts.Polylines : Counts.Polygons);
  return Parts;
}

// Every block takes the number of the first geometry it holds: a multi-part
// shape counts one per part, a point one; a multi-point writes one point
// block per point. Each geometry gets its field-value line.
TLines TArcInfoFileReader::GeometryLines(TAttributeOutputs& labels, TLines& values) {
  TLines Lines;
  int32_t Number = 0;
  for (const std::unique_ptr<TdgtObject>& Shape : FShapes) {
    if (const auto* Multi = dynamic_cast<const TdgtMultiPoints*>(Shape.get())) {
      for (const TPoint3D& Position : Multi->Points) {
        TdgtPoint Point;
        // Each point takes its own number and block, with its own copy of the shape's field-value
        // line.
        Point.ID = Number++;
        Point.Position = Position;
        Point.WriteGeometry(Lines);
        Shape->WriteFieldValues(values);
      }
      // The labels are added once per multi-point, not once per point.
      labels.AddLabels(*Shape);
      continue;
    }
    Shape->ID = Number;
    // A shape that fails to write uses up no number and gets no values or labels.
    if (!Shape->WriteGeometry(Lines)) {
      Warn(Format("shape %d could not be written", {Number}));
      continue;
    }
    Shape->WriteFieldValues(values);
    labels.AddLabels(*Shape);
    const auto* Parts = dynamic_cast<const TdgtPartsElement*>(Shape.get());
    // A polygon with 3 parts and ID 10 leaves the next shape with ID 13.
    Number += Parts ? static_cast<int32_t>(Parts->Parts.size()) : 1;
  }
  return Lines;
}
