#pragma once
// Import of an ASCII AutoCAD DXF file, split by layer: the lines and
// polylines of a layer become one vector map (geometry only, so every block
// loads as an open polyline), its texts one text map. Entities inside block
// definitions are taken as drawn; arcs, circles, inserts and points are not
// imported.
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
  TACADFileReader(TdgtGeoSet& GeoSet, bool InitializeNow, const std::filesystem::path& FileName);

  void Initialize() override { ReadSections(); }
  std::string GetDescription() const override { return "AutoCAD DXF"; }

  void SetDxfUnit(int32_t Unit) { SetCoordUnit(Unit); }
  // Raises "Unit Scale cannot be zero!!!" for |Scale| < 1e-12.
  void SetDxfScale(double Scale) { SetUnitScale(Scale); }
  // Keep coordinates as read when the unit has no known scale.
  void SetKeepRaw(bool Keep) { FKeepRaw = Keep; }
  double DxfFactor() const { return MetersPerUnit(); }
  bool KeepRaw() const { return FKeepRaw; }

  // Reads the whole file into Layers and Entities, scaled by DxfFactor.
  // Conversion errors raise EACADFile_Read_Error naming the line.
  void ReadSections();
  // Writes name + layer + ".VEC" / ".LBL" per layer into TargetDir and holds
  // back their maps; false, writing nothing, when there are no entities. A
  // write that fails removes what this import wrote and registers nothing.
  bool Import() override;

  int32_t Version = 0;
  TPoint3D ExtMin{0, 0, 0};
  TPoint3D ExtMax{0, 0, 0};
  bool ColorByLayer = false;
  const std::vector<std::string>& Layers() const { return FLayers; }
  // Lines, polylines and texts in file order; each element's Name is its
  // layer.
  const DigitalMapElements::TElementList& Entities() const { return FEntities; }
  // The file-name part of each layer, unique within this import.
  const std::vector<std::string>& LayerFileNames() const { return FLayerFileNames; }

private:
  struct TLayerOutput {
    DigitalMapElements::TLines Geometry;
    DigitalMapElements::TLines Labels;
  };

  TPoint3D Scaled(const TPoint3D& P) const;
  std::unique_ptr<DigitalMapElements::TdgtObject> ElementOf(const TDxfEntity& Entity);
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
