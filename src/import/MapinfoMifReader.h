#pragma once
// Import of a MapInfo interchange pair (MIF graphics, MID attribute rows)
// into one vector map, one text map per text column (its values placed at
// the elements' centres) and a data set of all attribute rows.
//
// Our choices where the format leaves room:
// - with point conversion on, projected coordinates are turned into
//   longitude/latitude by the table's own system;
// - points and the false origin in another unit than the metre (feet, US
//   survey feet, kilometres, ...) are turned into metres; the map keeps the
//   unit for display;
// - the Mercator of MapInfo's web-map datum is the spherical pseudo-Mercator;
// - datums and ellipsoids we have no row for (MapInfoDatums) fall back to
//   WGS 84, with a warning; a datum whose ellipsoid we know but whose shift
//   we lack keeps its ellipsoid, with a warning.
#include <filesystem>
#include <memory>
#include <optional>

#include "document/FieldDefs.h"
#include "import/ImportMapBase.h"
#include "io/DigitalMapElements.h"
#include "io/ElementStore.h"
#include "io/ElementTranslation.h"
#include "io/MifRecords.h"

class TAttributeOutputs;
class TStream;

class TMapinfoMifReader : public TMapFileReader {
public:
  TMapinfoMifReader(TdgtGeoSet& geoSet, std::filesystem::path sourceFile);
  ~TMapinfoMifReader() override;

  // Reads the MIF, its MID when there is one, and all objects. Raises
  // "The file have no data!" without a "Data" line or without objects, and
  // "Unknown Mapinfo Projection Type" for a projection we cannot take, and
  // EProjectionError for a system the projection object cannot use; an
  // object with a point outside the projection is skipped with a warning.
  void Parse();
  // Writes name.VEC/.VAF, the ".LBL" text maps and name.VFV into TargetDir
  // and registers them. Raises, writing nothing, when no object gives a
  // geometry block (all NONE, say), so that such a file fails with its
  // reason instead of importing nothing.
  bool Import() override;

  // The objects parsed, in file order and numbered as in the file, made
  // anew from where they are kept compactly; Import writes the kept ones and
  // hands them to the new map. Their field values are kept as the lines of
  // the field-value file: one per object, or per part of a parts element
  // (WriteFieldValues); none without columns.
  size_t ObjectCount() const { return FParsed.size(); }
  std::unique_ptr<DigitalMapElements::TdgtObject> Object(size_t index) const;
  const DigitalMapElements::TLines& FieldValueLines() const { return FFieldValueLines; }
  const TFieldDefs& Columns() const { return FColumns; }

protected:
  // Taken instead of the MIF's CoordSys clause when set: a table's own
  // record of its system.
  std::optional<MapInfoMif::TMifCoordSys> FTableCoordSys;

private:
  MapInfoMif::TMifFile ReadObjects(std::vector<std::string>& objectWarnings);
  void TakeColumns(const std::vector<MapInfoMif::TMifColumn>& columns);
  void TakeCoordSys(const MapInfoMif::TMifCoordSys& coordSys);
  std::unique_ptr<DigitalMapElements::TdgtObject> ElementOf(const MapInfoMif::TMifObject& object);
  struct TReadObject;
  void TakeObject(TReadObject& read, std::vector<std::string>& warnings);
  void Keep(std::unique_ptr<DigitalMapElements::TdgtObject> element);
  void WriteKept(TStream& geometryFile, TStream& attributeFile, bool& abort);
  TPoint3D Take(const TPoint2D& p);
  std::string NothingToImport() const;
  DigitalMapElements::TFieldEntries FieldsOf(const MapInfoMif::TMifObject& object) const;

  // Where each parsed object is: in FKept when the vector map keeps it,
  // with its extent and the numbers its blocks take (one, or one a part),
  // else (arcs, ellipses, rounded rectangles) in FOthers.
  struct TParsedObject {
    bool Kept;
    uint32_t Index;
  };
  std::vector<TParsedObject> FParsed;
  DigitalMapElements::TElementStore FKept;
  std::vector<TRect2D> FKeptExtents;
  std::vector<uint32_t> FKeptNumbers;
  DigitalMapElements::TElementStore FOthers;
  DigitalMapElements::TLines FFieldValueLines;
  std::unique_ptr<TAttributeOutputs> FOutputs;
  TFieldDefs FColumns;
  // The MIF column of each kept column (columns of other types are left out).
  std::vector<size_t> FColumnSources;
  int FObjectCount = 0;
  int FNoneCount = 0;
  bool FLongLat = false;
  // Points are kept in metres, whatever unit the CoordSys clause names.
  double FMetresPerUnit = 1;
  // The style records carried from object to object.
  DigitalMapElements::TdgtPenAttrib FPen;
  DigitalMapElements::TdgtBrushAttrib FBrush;
  DigitalMapElements::TdgtFontAttrib FFont;
  DigitalMapElements::TSymbolClause FSymbol;
};

// The coordinate parameters of a CoordSys clause: coordinate type, ellipsoid
// and axes, datum and projection parameters (angles in radians, the false
// origin in metres; the unit index keeps the clause's unit). Raises
// "Unknown Mapinfo Projection Type" for a type without a projection.
// Warnings name what could not be mapped.
TCoordParams MifCoordParams(const MapInfoMif::TMifCoordSys& coordSys, std::vector<std::string>& warnings);
// The projection number of a MapInfo projection type of 2 or more.
int MifProjectionNumber(int projectionType);
