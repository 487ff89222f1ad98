/*
 * Turns a MapInfo CoordSys clause into coordinate parameters, reads a MIF into elements and writes
 * them as a vector map. Parse resets the reader's state, then ReadObjects reads the file on the
 * calling thread while a worker thread builds and stores each object through TakeObject, ElementOf
 * and Keep. The header (coordinate system, then columns) is taken before the first object reaches
 * the worker. Keep files each element in one of two stores, FKept and FOthers, and FParsed records
 * both in reading order. Import needs a prior Parse: it writes the kept store's blocks into the
 * VEC and VAF files, builds the spatial index alongside, and then adds the map, its label maps and
 * its field values.
 */
#include "import/MapinfoMifReader.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <future>
#include <mutex>
#include <numbers>
#include <optional>

#include "core/AtomicFile.h"
#include "core/Exceptions.h"
#include "core/Format.h"
#include "core/Stream.h"
#include "core/WorkerQueue.h"
#include "import/AttributeOutputs.h"
#include "import/MapInfoDatums.h"
#include "io/PropertyFields.h"
#include "io/VectorFileSet.h"
#include "maps/ElementMaps.h"
#include "projection/CoordSysLibrary.h"
#include "projection/GeoTables.h"
#include "projection/Projection.h"

namespace fs = std::filesystem;
using namespace DigitalMapElements;
using namespace MapInfoMif;

namespace {

// The projection number given to a table whose MapInfo projection type is 1 (longitude/latitude);
// MifCoordParams sets it together with ctLongLat.
constexpr uint8_t LongLatProjection = 44;
// "Sphere (R=6378137m)" of the ellipsoid list and its datum, which has no
// shift: the pseudo-Mercator of web maps.
constexpr uint8_t WebMapSphere = 82;
constexpr int32_t WebMapSphereDatum = 224;

double Radians(double degrees) { return degrees * std::numbers::pi / 180; }

// A parameter the clause does not give reads as 0, so a short clause never reads past the vector:
// with Params {3, 0, 500000}, index 3 gives 0.
double Param(const TMifCoordSys& coordSys, size_t index) {
  return index < coordSys.Params.size() ? coordSys.Params[index] : 0;
}

// Datum 999 takes three values and datum 9999 takes up to eight. Given values beyond that count
// are ignored, and missing ones stay 0 from the zero-initialised array. An unknown ellipsoid
// number falls back to DefaultEllipsoidIndex with a warning.
void TakeCustomDatum(const TMifCoordSys& coordSys, TCoordParams& params, std::vector<std::string>& warnings) {
  const std::optional<uint8_t> Ellipsoid = MifEllipsoidIndex(coordSys.Ellipsoid);
  if (!Ellipsoid) warnings.push_back(Format("MapInfo ellipsoid %d is taken as WGS 84", {coordSys.Ellipsoid}));
  params.EllipsoidIndex = Ellipsoid.value_or(DefaultEllipsoidIndex);
  std::array<float, 8> Custom{};
  // Example: datum 999 with DatumParams {-87, -98, -121} fills Custom[0] to Custom[2]; datum 9999
  // with five values fills Custom[0] to Custom[4] and leaves the last three at 0.
  const size_t Count = coordSys.Datum == 999 ? 3 : 8;
  for (size_t I = 0; I < Count && I < coordSys.DatumParams.size(); ++I)
    Custom[I] = static_cast<float>(coordSys.DatumParams[I]);
  params.SetCustomDatum(Custom);
  params.DatumNumber = coordSys.Datum == 999 ? DatumCustomShift : DatumCustomBursaWolf;
}

// The defaults are set first, so every early return leaves a complete datum. A non-earth table
// returns before any lookup, and ctProjected is set here; MifCoordParams later changes it to
// ctLongLat for type 1.
void TakeDatum(const TMifCoordSys& coordSys, TCoordParams& params, std::vector<std::string>& warnings) {
  params.EllipsoidIndex = DefaultEllipsoidIndex;
  params.DatumNumber = DatumWGS84;
  if (!coordSys.Earth) {
    params.CoordType = ctNonEarth;
    return;
  }
  params.CoordType = ctProjected;
  if (coordSys.Datum == 999 || coordSys.Datum == 9999) return TakeCustomDatum(coordSys, params, warnings);
  // The web map datum gets the sphere only under Mercator (type 10); under any other projection it
  // goes through the ordinary lookup below.
  if (coordSys.Datum == MifWebMapDatum && coordSys.ProjectionType == 10) {
    params.EllipsoidIndex = WebMapSphere;
    params.DatumNumber = WebMapSphereDatum;
    return;
  }
  const std::optional<uint8_t> Ellipsoid = MifDatumEllipsoid(coordSys.Datum);
  // An unknown datum keeps the default ellipsoid and DatumWGS84 set above.
  if (!Ellipsoid) {
    warnings.push_back(Format("MapInfo datum %d is taken as WGS 84", {coordSys.Datum}));
    return;
  }
  params.EllipsoidIndex = *Ellipsoid;
  // The ellipsoid is right; only the shift to WGS 84 is missing.
  if (const std::optional<int32_t> Datum = MifDatumNumber(coordSys.Datum))
    params.DatumNumber = *Datum;
  else
    warnings.push_back(Format("MapInfo datum %d has no shift to WGS 84 here; none is applied", {coordSys.Datum}));
}

// Without a unit name, UnitIndex keeps the TCoordParams default. An unknown name gives index 0,
// the metre, with a warning.
void TakeUnit(const TMifCoordSys& coordSys, TCoordParams& params, std::vector<std::string>& warnings) {
  if (coordSys.Unit.empty()) return;
  const std::optional<uint8_t> Unit = MifUnitIndex(coordSys.Unit);
  if (!Unit) warnings.push_back(Format("MapInfo unit \"%s\" is taken as metres", {coordSys.Unit}));
  params.UnitIndex = Unit.value_or(0);
}

// Projection parameters by MapInfo projection type; p1 to p6 in order.
void TakeProjectionParams(const TMifCoordSys& c, TCoordParams& p) {
  // Angle reads a parameter as degrees and gives radians; CentreAndOrigin takes the first two
  // parameters as central meridian and origin latitude.
  const auto Angle = [&c](size_t i) { return Radians(Param(c, i)); };
  const auto CentreAndOrigin = [&] {
    p.CentralMeridian = Angle(0);
    p.OriginLatitude = Angle(1);
  };
  // Each case reads the parameter positions its type's list holds, and types 0 and 1 take none. An
  // unknown type throws, which ends the whole conversion in MifCoordParams.
  switch (const int Type = c.ProjectionType) {
    case 0:
    case 1:
      return;
    case 2:
    case 10:
    case 11:
    case 12:
    case 13:
    case 14:
    case 15:
    case 16:
    case 17:
      p.CentralMeridian = Angle(0);
      return;
    // Example: type 3 with parameters 10, 20, 30, 40, 500000, 0 gives meridian 10°, origin 20°,
    // parallels 30° and 40°, and a false easting of 500000 in the clause's unit; types 3 and 19
    // also get scale 1.
    case 3:
    case 19:
    case 6:
    case 9:
      CentreAndOrigin();
      p.StandardParallel1 = Angle(2);
      p.StandardParallel2 = Angle(3);
      p.FalseEasting = Param(c, 4);
      p.FalseNorthing = Param(c, 5);
      if (Type == 3 || Type == 19) p.ScaleFactor = 1;
      return;
    // The third parameter goes through SetExtraParameter, and no false origin is set for these
    // types.
    case 4:
    case 5:
    case 28:
    case 29:
      CentreAndOrigin();
      p.SetExtraParameter(Param(c, 2));
      return;
    case 7:
      CentreAndOrigin();
      p.StandardParallel1 = Angle(2);
      p.ScaleFactor = Param(c, 3);
      p.FalseEasting = Param(c, 4);
      p.FalseNorthing = Param(c, 5);
      return;
    // Scale factor third, false easting and northing fourth and fifth.
    case 8:
    case 20:
    case 21:
    case 22:
    case 23:
    case 24:
      CentreAndOrigin();
      p.ScaleFactor = Param(c, 2);
      p.FalseEasting = Param(c, 3);
      p.FalseNorthing = Param(c, 4);
      return;
    case 18:
    case 25:
      CentreAndOrigin();
      p.ScaleFactor = 1;
      p.FalseEasting = Param(c, 2);
      p.FalseNorthing = Param(c, 3);
      return;
    case 26:
      p.StandardParallel1 = Angle(0);
      p.StandardParallel2 = Angle(1);
      return;
    case 27:
    case 30:
      CentreAndOrigin();
      p.FalseEasting = Param(c, 2);
      p.FalseNorthing = Param(c, 3);
      return;
    // Index 2 is not read here; scale and false origin come from indices 3 to 5.
    case 31:
      CentreAndOrigin();
      p.ScaleFactor = Param(c, 3);
      p.FalseEasting = Param(c, 4);
      p.FalseNorthing = Param(c, 5);
      return;
    default:
      throw EDPSException("Unknown Mapinfo Projection Type");
  }
}

// The midpoint of two points in the plane, with Z set to 0.
TPoint3D Mid(const TPoint3D& a, const TPoint3D& b) { return {(a.X + b.X) / 2, (a.Y + b.Y) / 2, 0}; }

}  // namespace

// Several MapInfo types share one projection number: 7, 8, 18, 21 to 24 and 31 all give 7. Types 0
// and 1 throw here, so MifCoordParams calls this only for type 2 and above.
int MifProjectionNumber(int type) {
  switch (type) {
    case 2:
      return 12;
    case 3:
    case 19:
      return 71;
    case 4:
    case 29:
      return 58;
    case 5:
    case 28:
      return 56;
    case 6:
      return 67;
    case 7:
    case 8:
    case 18:
    case 21:
    case 22:
    case 23:
    case 24:
    case 31:
      return 7;
    case 9:
      return 65;
    case 10:
    case 26:
      return 5;
    case 11:
      return 16;
    case 12:
      return 44;
    case 13:
      return 39;
    case 14:
      return 25;
    case 15:
      return 27;
    case 16:
      return 45;
    case 17:
      return 9;
    case 20:
      return 52;
    case 25:
      return 6;
    case 27:
      return 72;
    case 30:
      return 4;
    default:
      throw EDPSException("Unknown Mapinfo Projection Type");
  }
}

// The order matters. The datum picks the ellipsoid, and the axes are read from that ellipsoid. A
// non-earth table returns with axes and unit but no projection parameters.
TCoordParams MifCoordParams(const TMifCoordSys& coordSys, std::vector<std::string>& warnings) {
  TCoordParams Params;
  TakeDatum(coordSys, Params, warnings);
  TakeUnit(coordSys, Params, warnings);
  Params.SemiMajorAxis = QueryGeoEllipsoid_A(Params.EllipsoidIndex);
  Params.SemiMinorAxis = QueryGeoEllipsoid_B(Params.EllipsoidIndex);
  if (!coordSys.Earth) return Params;
  TakeProjectionParams(coordSys, Params);
  // The false origin is given in the clause's unit; map coordinates are
  // metres.
  const double Metres = MetresPerDistanceUnit(Params.UnitIndex);
  // Example: a false easting of 1000 in a unit of 0.3048 m becomes 304.8.
  Params.FalseEasting *= Metres;
  Params.FalseNorthing *= Metres;
  // Type 1 replaces the ctProjected set by TakeDatum. An earth table of type 0 stays ctProjected
  // and gets no projection number.
  if (coordSys.ProjectionType == 1) {
    Params.CoordType = ctLongLat;
    Params.ProjectionNumber = LongLatProjection;
  } else if (coordSys.ProjectionType >= 2) {
    Params.ProjectionNumber = static_cast<uint8_t>(MifProjectionNumber(coordSys.ProjectionType));
  }
  return Params;
}

TMapinfoMifReader::TMapinfoMifReader(TdgtGeoSet& geoSet, fs::path sourceFile)
    : TMapFileReader(geoSet, std::move(sourceFile)) {}

TMapinfoMifReader::~TMapinfoMifReader() = default;

// An object as read, with its field values, which the reading thread
// makes.
struct TMapinfoMifReader::TReadObject {
  TMifObject Object;
  TFieldEntries Fields;
};

// The reader's own warnings come first, so a skipped object's warning waits
// in Warnings until the file is read.
void TMapinfoMifReader::TakeObject(TReadObject& read, std::vector<std::string>& warnings) {
  const TMifObject& Object = read.Object;
  std::unique_ptr<TdgtObject> Element;
  try {
    Element = ElementOf(Object);
  } catch (const EProjectionError& Error) {
    // A point the table's projection cannot take: only its object is lost.
    warnings.push_back(Format("line %d: object skipped: %s", {Object.LineNumber, std::string(Error.what())}));
    return;
  }
  // Null for NONE objects and for lines or regions whose parts are all empty; such an object is
  // not counted, kept or given a field value line.
  if (!Element) return;
  Element->ID = Object.Number;
  Element->HasStyle = Object.HasStyle();
  // The element's field value line is added FieldValueLineCount times, so the value set has as
  // many lines as the element asks for. The fields are moved into the element so that Keep can
  // make its labels from them.
  if (!FColumns.empty()) {
    FFieldValueLines.insert(FFieldValueLines.end(), static_cast<size_t>(Element->FieldValueLineCount()),
                            FieldValueLine(read.Fields));
    Element->Fields.Groups.push_back(std::move(read.Fields));
  }
  Keep(std::move(Element));
}

namespace {

// Arcs, ellipses and rounded rectangles have no block in a vector map.
bool IsKept(const TdgtObject& element) {
  const int Type = element.GetObjType();
  return Type != otArc && Type != otEllipse && Type != otRoundRect;
}

}  // namespace

// An element the vector map keeps gives its labels before its field values
// go; every element is kept compactly, without them.
void TMapinfoMifReader::Keep(std::unique_ptr<TdgtObject> element) {
  // Every element goes to a store, but only kept ones give labels, part counts and extents for the
  // vector map.
  const bool Kept = IsKept(*element);
  // Text objects give no labels.
  if (Kept && element->GetObjType() != otRectText) FOutputs->AddLabels(*element);
  element->Fields = {};
  TElementStore& Store = Kept ? FKept : FOthers;
  // The count is taken before Append, so Index is the position the element is about to get.
  const auto Index = static_cast<uint32_t>(Store.Count());
  if (!Store.Append(*element)) return;  // no class of the files: nothing to keep it as
  // FParsed keeps each stored element's store and position in reading order; Object(index)
  // resolves through it.
  FParsed.push_back({Kept, Index});
  if (!Kept) return;
  const auto* Parts = dynamic_cast<const TdgtPartsElement*>(element.get());
  // The part count of a parts element, or 1 for any other; WriteKept numbers the kept elements by
  // it.
  FKeptNumbers.push_back(Parts ? static_cast<uint32_t>(Parts->Parts.size()) : 1);
  FKeptExtents.push_back(ElementExtent(*element));
}

// Throws std::out_of_range for an index at or past the number of stored elements.
std::unique_ptr<TdgtObject> TMapinfoMifReader::Object(size_t index) const {
  const TParsedObject& Parsed = FParsed.at(index);
  return (Parsed.Kept ? FKept : FOthers).Element(Parsed.Index);
}

// Everything is cleared first so that a second Parse starts afresh. FOutputs is made for no
// columns here and rebuilt once TakeColumns has run.
void TMapinfoMifReader::Parse() {
  FParsed.clear();
  FKept = {};
  FKeptExtents.clear();
  FKeptNumbers.clear();
  FOthers = {};
  FFieldValueLines.clear();
  FColumns.clear();
  FOutputs = std::make_unique<TAttributeOutputs>(FColumns);
  DoStatus("Reading file.");
  std::vector<std::string> ObjectWarnings;
  const TMifFile File = ReadObjects(ObjectWarnings);
  TakeReaderWarnings(File.Warnings);
  for (const std::string& Message : ObjectWarnings) Warn(Message);
  FObjectCount = File.ObjectCount;
  FNoneCount = File.NoneCount;
  // For a longitude/latitude table with bounds not inverted, the central meridian comes from the
  // midpoint of the extent: bounds from 10 to 20 pass 15 to LongLatCentralMeridian.
  if (FLongLat && Bounds().Right >= Bounds().Left)
    CoordParams.CentralMeridian = Radians(LongLatCentralMeridian((Bounds().Left + Bounds().Right) / 2));
  DoProgressChange(100);
}

// The file is read on this thread while another makes and keeps the
// elements, each as soon as its object is read. The header is taken here,
// before the first object goes; progress reports the counts the other
// thread has reached.
TMifFile TMapinfoMifReader::ReadObjects(std::vector<std::string>& objectWarnings) {
  // HeaderTaken ensures the header is taken exactly once: at the first object, or after reading
  // for a file with no objects. The ".MAP" system in FTableCoordSys wins over the file's clause.
  bool HeaderTaken = false;
  const auto TakeHeader = [&](const TMifFile& header) {
    if (HeaderTaken) return;
    HeaderTaken = true;
    if (FTableCoordSys)
      TakeCoordSys(*FTableCoordSys);
    else if (header.CoordSys)
      TakeCoordSys(*header.CoordSys);
    TakeColumns(header.Columns);
  };
  std::mutex CountsMutex;
  TImportCounts CountsReached;
  size_t Taken = 0;
  // The worker thread alone writes Counts. Every 1024th object (1024, 2048, ...) it copies Counts
  // under the mutex, so the progress callback on the reading thread reads a whole snapshot without
  // a lock per object.
  TWorkerQueue<TReadObject> Objects([&](TReadObject& read) {
    TakeObject(read, objectWarnings);
    if (++Taken % 1024 != 0) return;
    std::lock_guard Lock(CountsMutex);
    CountsReached = Counts;
  });
  TMifReadOptions Options;
  Options.OnProgress = [&](int percent) {
    std::unique_lock Lock(CountsMutex);
    const TImportCounts Reached = CountsReached;
    Lock.unlock();
    DoProgressChange(percent, Reached);
  };
  Options.OnObject = [&](const TMifFile& header, TMifObject&& object) {
    TakeHeader(header);
    TReadObject Read{std::move(object), {}};
    // Fields are made on the reading thread; FColumns was settled by TakeHeader just before.
    if (!FColumns.empty()) Read.Fields = FieldsOf(Read.Object);
    Objects.Push(std::move(Read));
  };
  TMifFile File = ReadMifFile(SourceFile(), Options);
  // Finish must come before returning, so every object is taken before Parse reads the counts and
  // objectWarnings, which the worker writes.
  Objects.Finish();
  TakeHeader(File);
  return File;
}

// Unsupported columns are skipped, and FColumnSources keeps each remaining column's position in
// the MID row: columns A (unsupported), B and C give sources 1 and 2. FColumns is cleared by
// Parse, not here.
void TMapinfoMifReader::TakeColumns(const std::vector<TMifColumn>& columns) {
  FColumnSources.clear();
  for (size_t I = 0; I < columns.size(); ++I) {
    if (columns[I].Type == mctUnsupported) continue;
    TFieldDef Def;
    Def.SetName(columns[I].Name);
    Def.Type = static_cast<uint8_t>(columns[I].Type);
    FColumns.push_back(Def);
    FColumnSources.push_back(I);
  }
  FOutputs = std::make_unique<TAttributeOutputs>(FColumns);
}

void TMapinfoMifReader::TakeCoordSys(const TMifCoordSys& coordSys) {
  std::vector<std::string> Warnings;
  CoordParams = MifCoordParams(coordSys, Warnings);
  for (const std::string& Warning : Warnings) Warn(Warning);
  CoordKind = CoordParams.CoordType;
  // Longitude/latitude points stay in degrees (factor 1); all others are scaled from the clause's
  // unit to metres.
  FLongLat = coordSys.Earth && coordSys.ProjectionType == 1;
  FMetresPerUnit = FLongLat ? 1 : MetresPerDistanceUnit(CoordParams.UnitIndex);
  // A projected table keeps its points in its own system, which CoordParams
  // describe, and its layer projects them for display: turned into
  // longitude/latitude under projected parameters they would all be
  // misplaced. The system must still be one the projections can use.
  if (coordSys.Earth && coordSys.ProjectionType >= 2) {
    const std::unique_ptr<TProjection> projection = CreateProjection();
    projection->SetFromMapInfo(CoordParams);
    // The exception leaves TakeHeader and so the reading.
    if (!projection->IsSet()) throw EProjectionError("The coordinate system cannot be used: " + projection->Problem());
  }
}

// Example: with FMetresPerUnit 0.3048, the point (100, 200) becomes (30.48, 60.96), and the bounds
// grow in metres.
TPoint3D TMapinfoMifReader::Take(const TPoint2D& p) {
  const TPoint2D InMetres{p.X * FMetresPerUnit, p.Y * FMetresPerUnit};
  ExpandBounds(InMetres);
  return {InMetres.X, InMetres.Y, 0};
}

// A value missing at the end of a shorter MID row is read from an empty text.
TFieldEntries TMapinfoMifReader::FieldsOf(const TMifObject& object) const {
  TFieldEntries Group;
  Group.reserve(FColumns.size());
  for (size_t I = 0; I < FColumns.size(); ++I) {
    const auto Type = static_cast<TFieldEntryType>(FColumns[I].Type);
    // An object without a MID row has no values: empty, not zero.
    if (object.Values.empty()) {
      Group.emplace_back(FColumns[I].Name, Type, std::string());
      continue;
    }
    TFieldEntry Entry;
    const size_t Value = FColumnSources[I];
    TFieldEntry::FromText(FColumns[I].Name, Type,
                          Value < object.Values.size() ? object.Values[Value] : std::string_view(), Entry);
    Group.push_back(std::move(Entry));
  }
  return Group;
}

// Pen, brush, font and symbol carry over. An object that gives none keeps the last one read before
// it, and symbol form 0 keeps the previous symbol. Because the worker takes objects in file order,
// the carry-over follows the file.
std::unique_ptr<TdgtObject> TMapinfoMifReader::ElementOf(const TMifObject& object) {
  if (object.Pen) FPen = *object.Pen;
  if (object.Brush) FBrush = *object.Brush;
  if (object.Font) FFont = *object.Font;
  if (object.Symbol.Form != 0) FSymbol = object.Symbol;
  const auto Box = [&](TdgtBoxElement& e) {
    e.Corner1 = Take(object.P1);
    e.Corner2 = Take(object.P2);
    e.Pen = FPen;
    e.Brush = FBrush;
  };
  switch (object.Kind) {
    case TMifObjectKind::Point: {
      auto E = std::make_unique<TdgtPoint>();
      E->Position = Take(object.P1);
      E->SymbolForm = FSymbol.Form;
      E->Symbol1 = FSymbol.Symbol1;
      E->Symbol2 = FSymbol.Symbol2;
      E->Symbol3 = FSymbol.Symbol3;
      ++Counts.Points;
      return E;
    }
    case TMifObjectKind::Line: {
      auto E = std::make_unique<TdgtLine>();
      E->StartPoint = Take(object.P1);
      E->EndPoint = Take(object.P2);
      E->Pen = FPen;
      ++Counts.Polylines;
      return E;
    }
    case TMifObjectKind::PLine:
    case TMifObjectKind::Region: {
      const bool IsRegion = object.Kind == TMifObjectKind::Region;
      std::unique_ptr<TdgtPartsElement> E;
      if (IsRegion) {
        auto Region = std::make_unique<TdgtRegion>();
        Region->Brush = FBrush;
        E = std::move(Region);
      } else {
        E = std::make_unique<TdgtPLines>();
      }
      E->Pen = FPen;
      // Empty parts are dropped; when none is left, the object gives null and is not counted.
      for (const std::vector<TPoint2D>& Part : object.Parts) {
        std::vector<TPoint3D> Points;
        Points.reserve(Part.size());
        for (const TPoint2D& P : Part) Points.push_back(Take(P));
        if (!Points.empty()) E->AddPart(std::move(Points));
      }
      if (E->Parts.empty()) return nullptr;
      ++(IsRegion ? Counts.Polygons : Counts.Polylines);
      return E;
    }
    case TMifObjectKind::Rect: {
      auto E = std::make_unique<TdgtRectangle>();
      Box(*E);
      ++Counts.Polygons;
      return E;
    }
    case TMifObjectKind::RoundRect: {
      auto E = std::make_unique<TdgtRoundRect>();
      Box(*E);
      // The corner value is read as degrees and stored as a float in radians.
      E->Angle = static_cast<float>(Radians(object.Corner));
      ++Counts.Others;
      return E;
    }
    case TMifObjectKind::Ellipse: {
      auto E = std::make_unique<TdgtEllipse>();
      Box(*E);
      ++Counts.Others;
      return E;
    }
    case TMifObjectKind::Arc: {
      auto E = std::make_unique<TdgtArc>();
      // Example: a box from (0, 0) to (10, 4) gives centre (5, 2) and radius 5. Only the box's
      // width sets the radius, and FirstAngle goes to EndAngle.
      const TPoint3D A = Take(object.P1), B = Take(object.P2);
      E->Center = Mid(A, B);
      E->Radius = std::abs(B.X - A.X) / 2;
      E->EndAngle = Radians(object.FirstAngle);
      E->StartAngle = Radians(object.SecondAngle);
      E->Filled = false;
      E->Pen = FPen;
      ++Counts.Others;
      return E;
    }
    case TMifObjectKind::Text: {
      auto E = std::make_unique<TdgtRectText>();
      E->Text = object.Text;
      E->Corner1 = Take(object.P1);
      E->Corner2 = Take(object.P2);
      E->Font = FFont;
      ++Counts.Texts;
      return E;
    }
    case TMifObjectKind::None:
      break;
  }
  return nullptr;
}

namespace {

// Writes Append(I, Text) for I from 0 to Count - 1 to File, a piece at a
// time, calling Step(I + 1) after each.
template <class TAppend, class TStep>
void WriteInPieces(TStream& file, size_t count, TAppend append, TStep step) {
  // The text is flushed whenever it passes 1 MiB, and the last write sends the rest. For count 0
  // that is an empty buffer.
  constexpr size_t Piece = size_t(1) << 20;
  std::string Text;
  for (size_t I = 0; I < count; ++I) {
    append(I, Text);
    if (Text.size() > Piece) {
      file.WriteBuffer(Text.data(), static_cast<int64_t>(Text.size()));
      Text.clear();
    }
    step(I + 1);
  }
  file.WriteBuffer(Text.data(), static_cast<int64_t>(Text.size()));
}

}  // namespace

// Numbers the kept objects as the geometry numbers go (by parts), then
// writes their attribute blocks on another thread while this one writes
// their geometry blocks and reports progress.
void TMapinfoMifReader::WriteKept(TStream& geometryFile, TStream& attributeFile, bool& abort) {
  // IDs advance by part count: kept elements with 1, 3 and 1 parts get 0, 1 and 4.
  int32_t Number = 0;
  for (size_t I = 0; I < FKept.Count(); ++I) {
    FKept.SetID(I, Number);
    Number += static_cast<int32_t>(FKeptNumbers[I]);
  }
  // Both threads read FKept while neither changes it. Attributes.get() waits for this thread and
  // rethrows any exception it raised.
  std::future<void> Attributes = std::async(std::launch::async, [&] {
    WriteInPieces(
        attributeFile, FKept.Count(), [&](size_t i, std::string& text) { FKept.AppendAttributeBlock(i, text); },
        [](size_t) {});
  });
  // About fifty steps of 2%: 120 elements give Step 3 and forty reports, so 80% here; Import
  // reports 100 at its end.
  const size_t Step = std::max<size_t>(1, (FKept.Count() + 49) / 50);
  int Percent = 0;
  WriteInPieces(
      geometryFile, FKept.Count(), [&](size_t i, std::string& text) { FKept.AppendGeometryBlock(i, text); },
      [&](size_t done) {
        if (done % Step != 0) return;
        Percent = std::min(100, Percent + 2);
        DoProgress(Percent, abort);
        // Abort only marks the import as aborted; the geometry still goes to the end, and the
        // field values are then skipped.
        if (abort) Aborted = true;
      });
  Attributes.get();
}

bool TMapinfoMifReader::Import() {
  // The message from NothingToImport tells which case left nothing.
  if (FParsed.empty() || FKept.Count() == 0) throw EDPSFile(NothingToImport());
  DoStatus("Importing file...");
  bool Abort = false;
  DoProgress(0, Abort);
  const std::string Name = SourceFile().stem().string();
  const fs::path Base = TargetDir() / Name;
  const fs::path Vec = TargetDir() / (Name + ".VEC");
  const fs::path Vaf = TargetDir() / (Name + ".VAF");
  // The old vector file set is deleted before the new files are written.
  DeleteVectorFileSet(Vec);
  // The new map's index is built while the blocks go straight into the two
  // files, a piece at a time: the text of a large map is never held whole.
  std::future<TSpatialIndex> Index = std::async(std::launch::async, [this] { return TSpatialIndex(FKeptExtents); });
  // The attribute file is opened around the geometry file, and WriteKept writes both in one pass.
  ReplaceFile(Vaf, [&](TStream& attributeFile) {
    ReplaceFile(Vec, [&](TStream& geometryFile) { WriteKept(geometryFile, attributeFile, Abort); });
  });
  // The new map opens with the store the blocks were written from.
  AddMap(TdgtVectorMap::ClassMapKind(), Vec, Name, {}, Bounds(), Vaf,
         std::make_unique<TElementMapContents>(std::move(FKept), FKeptExtents, Index.get()));
  // The store has been moved into the map's contents and is reset here, so a second Import finds
  // no kept element and throws.
  FKept = {};
  FKeptExtents = {};
  FOutputs->WriteLabelMaps(*this, Base);
  // Field values are written only when there are columns and the writing was not aborted.
  if (!FColumns.empty() && !Aborted)
    WriteFieldValueDataSet(*this, TargetDir() / (Name + ".VFV"), FColumns, FFieldValueLines);
  DoProgress(100, Abort);
  return true;
}

// The cases are checked in order. All objects NONE (including a file of 0 objects) gives the first
// message; nothing stored gives the second; otherwise every stored element was one the vector map
// does not keep.
std::string TMapinfoMifReader::NothingToImport() const {
  const std::string File = SourceFile().string();
  if (FNoneCount == FObjectCount)
    return Format("%s has nothing to import: its %d objects are all NONE", {File, FObjectCount});
  if (FParsed.empty())
    return Format("%s has nothing to import: of its %d objects, %d are NONE and the others could not be read",
                  {File, FObjectCount, FNoneCount});
  return Format(
      "%s has nothing to import: none of its %d objects is a kind the vector map keeps (arcs, ellipses and "
      "rounded rectangles are not kept)",
      {File, FObjectCount});
}
