#pragma once
// Import of an ASCII AutoCAD DXF file, split by layer: the lines, polylines,
// points, curves and hatches of a layer become one vector map, its texts one
// text map (see DxfElements.h for the translation, inserted blocks among
// it). The vector map has an attribute file, so points stay points and
// hatches regions with their holes; closed polylines, circles and ellipses
// are written as outlines (open, their first point repeated), as drawn.
//
// Coordinates are multiplied by DxfFactor (the metres per map unit times the
// unit scale). Layer names become parts of file names through a safe form,
// made unique per import.
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "import/ImportMapBase.h"
#include "io/DigitalMapElements.h"
#include "io/DxfRecords.h"

class TACADFileReader : public TMapFileReader {
public:
  // With InitializeNow also runs Initialize (ReadSections). Raises
  // EDPSFileNotExists for a missing file.
  TACADFileReader(TdgtGeoSet& geoSet, bool initializeNow, const std::filesystem::path& fileName);

  void Initialize() override { ReadSections(); }
  std::string GetDescription() const override { return "AutoCAD DXF"; }

  void SetDxfUnit(int32_t unit) { SetCoordUnit(unit); }
  // Raises "Unit Scale cannot be zero!!!" for |Scale| < 1e-12.
  void SetDxfScale(double scale) { SetUnitScale(scale); }
  // Keep coordinates as read when the unit has no known scale.
  void SetKeepRaw(bool keep) { FKeepRaw = keep; }
  double DxfFactor() const { return MetersPerUnit(); }
  bool KeepRaw() const { return FKeepRaw; }

  // Reads the whole file into Layers and Entities, scaled by DxfFactor.
  // Conversion errors raise EACADFile_Read_Error naming the line.
  void ReadSections();
  // Writes name + layer + ".VEC" with its ".VAF", and ".LBL", per layer into
  // TargetDir and holds back their maps; false, writing nothing, when there
  // are no elements, with FailureReason naming why. A write that fails
  // removes what this import wrote and registers nothing.
  bool Import() override;
  void DropParsed() override { DigitalMapElements::TElementList().swap(FEntities); }

  int32_t Version = 0;
  TPoint3D ExtMin{0, 0, 0};
  TPoint3D ExtMax{0, 0, 0};
  bool ColorByLayer = false;
  const std::vector<std::string>& Layers() const { return FLayers; }
  // The elements in file order, inserted blocks in place of their inserts;
  // each element's Name is its layer. Gone after DropParsed.
  const DigitalMapElements::TElementList& Entities() const { return FEntities; }
  // The file-name part of each layer, unique within this import.
  const std::vector<std::string>& LayerFileNames() const { return FLayerFileNames; }

private:
  struct TLayerOutput {
    DigitalMapElements::TLines Geometry;
    DigitalMapElements::TLines Attributes;
    DigitalMapElements::TLines Labels;
  };

  // The map unit's scale, or none with KeepRaw; raises for a unit without
  // a known scale otherwise.
  double Factor() const;
  void Count(const DigitalMapElements::TdgtObject& element);
  void ExpandBoundsBy(const DigitalMapElements::TdgtObject& element);
  std::vector<TLayerOutput> LayerOutputs();
  TRect2D Extent() const;

  bool FKeepRaw = false;
  bool FHasExtents = false;
  bool FRead = false;
  std::vector<std::string> FLayers;
  std::vector<std::string> FLayerFileNames;
  std::vector<int32_t> FLayerOfEntity;
  DigitalMapElements::TElementList FEntities;
};
