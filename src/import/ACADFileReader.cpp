/*
 * Reads a DXF drawing into map elements and writes them out as per-layer vector, attribute and
 * label files. The constructor checks that the file exists and sets a non-earth coordinate system.
 * ReadSections parses the records, scales them by Factor, counts element kinds, grows the bounds
 * and records each element's layer. Import reads on demand, groups the output by layer through
 * LayerOutputs, writes the files and registers each written map with the extent.
 */
#include "import/ACADFileReader.h"

#include <algorithm>
#include <cmath>

#include "core/AppLog.h"
#include "core/Exceptions.h"
#include "core/Format.h"
#include "import/DxfElements.h"
#include "import/OutputNames.h"
#include "io/VectorFileSet.h"
#include "maps/ElementMaps.h"
#include "projection/CoordSysLibrary.h"

namespace fs = std::filesystem;
using namespace DigitalMapElements;

namespace {

// A failed removal is only logged, so cleanup after a failed write never throws over the first
// error.
void RemoveQuietly(const fs::path& file) {
  std::error_code Error;
  fs::remove(file, Error);
  if (Error) WriteLog("Cannot remove " + file.string() + ": " + Error.message());
}

}  // namespace

TACADFileReader::TACADFileReader(TdgtGeoSet& geoSet, bool initializeNow, const fs::path& fileName)
    : TMapFileReader(geoSet, fileName) {
  std::error_code Error;
  // With the error_code overload an unreadable path does not throw a filesystem error; it is
  // reported as a missing file like any other.
  if (!fs::is_regular_file(fileName, Error))
    throw EDPSFileNotExists(Format("File %s is not existing!", {fileName.string()}));
  TCoordSys NoneEarth;
  FillNoneEarthCoord(NoneEarth);
  CoordParams = NoneEarth.Params;
  if (initializeNow) Initialize();
}

// A scale near zero is taken as no known unit: with FKeepRaw the coordinates are kept as they are,
// otherwise reading stops.
double TACADFileReader::Factor() const {
  const double Factor = DxfFactor();
  if (std::abs(Factor) > 1e-12) return Factor;
  if (FKeepRaw) return 1;
  throw EACADFile_Read_Error("The map unit has no known scale");
}

void TACADFileReader::ReadSections() {
  TDxfReadOptions Options;
  Options.Source = SourceFile().filename().string();
  Options.Progress = [this](int percent) { DoProgressChange(percent); };
  DoStatus("Reading " + SourceFile().filename().string());
  const TDxfRecords Records = ReadDxfFile(SourceFile(), Options);
  // The same scaling applies to the elements and to the header extents, so the bounds and the
  // extent share units.
  const TDxfPlacement Scale = TDxfPlacement::Scaling(Factor());
  TFileWarnings Warnings;
  Warnings.SetSource(Options.Source);
  std::vector<TDxfElement> Elements = DxfElements(Records, Scale, Warnings);
  // The reader has logged its own warnings.
  Warnings.Log();
  TakeReaderWarnings(Records.Warnings.Items());
  TakeReaderWarnings(Warnings.Items());

  // Whatever an earlier read left is cleared first, so a second read replaces it instead of
  // appending.
  FEntities.clear();
  Counts = {};
  FLayerOfEntity.clear();
  Version = Records.Version;
  ColorByLayer = Records.ColorByLayer;
  FHasExtents = Records.HasExtents;
  if (FHasExtents) {
    ExtMin = Scale.Apply(Records.ExtMin);
    ExtMax = Scale.Apply(Records.ExtMax);
  }
  FLayers = Records.Layers;
  FLayerFileNames = DistinctFileNames(FLayers);
  for (TDxfElement& Element : Elements) {
    // at() throws when an element names a layer beyond the layer table.
    Element.Element->Name = FLayers.at(static_cast<size_t>(Element.Layer));
    Count(*Element.Element);
    ExpandBoundsBy(*Element.Element);
    // FLayerOfEntity stays parallel to FEntities, index for index, which LayerOutputs relies on.
    FLayerOfEntity.push_back(Element.Layer);
    FEntities.push_back(std::move(Element.Element));
  }
  FailureReason.clear();
  if (FEntities.empty()) {
    FailureReason = "Nothing to import from " + Options.Source;
    std::vector<std::string> Why = Records.Warnings.Items();
    Why.insert(Why.end(), Warnings.Items().begin(), Warnings.Items().end());
    // At most the first three warnings explain an empty import, the reader's before the element
    // pass's: two warnings give "Nothing to import from a.dxf: w1; w2".
    for (size_t I = 0; I < std::min<size_t>(Why.size(), 3); ++I) FailureReason += (I == 0 ? ": " : "; ") + Why[I];
  }
  FRead = true;
}

void TACADFileReader::Count(const TdgtObject& element) {
  switch (element.GetObjType()) {
    case otText:
      ++Counts.Texts;
      break;
    case otPoint:
      ++Counts.Points;
      break;
    case otRegion:
      ++Counts.Polygons;
      break;
    default:
      ++Counts.Polylines;
  }
}

void TACADFileReader::ExpandBoundsBy(const TdgtObject& element) {
  TRect2D Box = EmptyRect2D;
  element.ExpandBounds(Box);
  // An element that added no point leaves the start box inside out and is skipped.
  if (Box.Left > Box.Right) return;
  // Two opposite corners are enough for the bounds to cover the whole box.
  ExpandBounds({Box.Left, Box.Top});
  ExpandBounds({Box.Right, Box.Bottom});
}

// A header without $EXTMIN and $EXTMAX leaves the box of the points read.
TRect2D TACADFileReader::Extent() const {
  if (!FHasExtents) return Bounds();
  // Rectangle2 takes the top before the right; with Y growing upwards the top is ExtMax.Y.
  return Rectangle2(ExtMin.X, ExtMax.Y, ExtMax.X, ExtMin.Y);
}

namespace {

// A closed polyline of a drawing is an outline: it is written open, its
// first point repeated, so that no layer fills it.
std::unique_ptr<TdgtPolyLine> OutlineOf(const TdgtObject& element) {
  const auto* Poly = dynamic_cast<const TdgtPolyLine*>(&element);
  // Open polylines and other element kinds keep their own geometry.
  if (!Poly || !Poly->Closed) return nullptr;
  auto Outline = std::make_unique<TdgtPolyLine>();
  Outline->ID = Poly->ID;
  Outline->Name = Poly->Name;
  Outline->Points = Poly->CountedPoints();
  return Outline;
}

}  // namespace

// Geometry blocks are numbered across all layers in file order; texts take
// no number.
std::vector<TACADFileReader::TLayerOutput> TACADFileReader::LayerOutputs() {
  std::vector<TLayerOutput> Outputs(FLayers.size());
  int32_t Number = 0;
  TLines Block;
  for (size_t I = 0; I < FEntities.size(); ++I) {
    TdgtObject& Element = *FEntities[I];
    TLayerOutput& Output = Outputs.at(static_cast<size_t>(FLayerOfEntity[I]));
    if (Element.GetObjType() == otText) {
      Element.WriteGeometry(Output.Labels);
      continue;
    }
    // The ID is set before writing. A failed write does not advance Number, so the next element
    // takes the same ID.
    Element.ID = Number;
    const std::unique_ptr<TdgtPolyLine> Outline = OutlineOf(Element);
    const TdgtObject& Written = Outline ? *Outline : Element;
    // Each element is written into an empty block first, so a failed write adds nothing partial to
    // the layer's geometry.
    Block.clear();
    if (!Written.WriteGeometry(Block)) {
      Warn(Format("element %d of layer %s could not be written", {Number, Element.Name}));
      continue;
    }
    Output.Geometry.insert(Output.Geometry.end(), Block.begin(), Block.end());
    // Attributes are written only for kept geometry, so attribute records stay paired with
    // geometry blocks.
    Written.WriteAttributes(Output.Attributes);
    ++Number;
  }
  return Outputs;
}

bool TACADFileReader::Import() {
  // Parsing happens on the first call only; later calls reuse the elements already read.
  if (!FRead) ReadSections();
  if (FEntities.empty()) return false;
  const std::vector<TLayerOutput> Outputs = LayerOutputs();
  const std::string Name = SourceFile().stem().string();
  struct TWritten {
    int32_t Kind;
    fs::path File;
    std::string Description;
    fs::path Attributes;
  };
  std::vector<TWritten> Written;
  std::vector<fs::path> Files;
  // Each file is recorded before it is written, so a file left half written by an error is removed
  // too.
  const auto Write = [&](const fs::path& file, const TLines& lines) {
    Files.push_back(file);
    WriteFileLines(file, lines);
  };
  try {
    DoStatus("Writing maps");
    for (size_t I = 0; I < Outputs.size(); ++I) {
      // A stale attribute file would be paired with the new blocks. The
      // vector and text map of a layer share the file set's name, so both
      // are cleared before either is written.
      for (const char* Extension : {".VEC", ".LBL"})
        DeleteVectorFileSet(TargetDir() / (Name + FLayerFileNames[I] + Extension));
      const std::string Base = Name + FLayerFileNames[I];
      if (!Outputs[I].Geometry.empty()) {
        const fs::path Vec = TargetDir() / (Base + ".VEC"), Vaf = TargetDir() / (Base + ".VAF");
        Write(Vaf, Outputs[I].Attributes);
        Write(Vec, Outputs[I].Geometry);
        Written.push_back({TdgtVectorMap::ClassMapKind(), Vec, Base, Vaf});
      }
      if (!Outputs[I].Labels.empty()) {
        const fs::path Lbl = TargetDir() / (Base + ".LBL");
        Write(Lbl, Outputs[I].Labels);
        Written.push_back({TdgtTexterMap::ClassMapKind(), Lbl, Base, {}});
      }
    }
  } catch (...) {
    // On any failure, every file this call wrote is removed before rethrowing, and no map is
    // registered.
    for (const fs::path& File : Files) RemoveQuietly(File);
    throw;
  }
  const TRect2D MapBounds = Extent();
  // Maps are registered only after all files are written, and each gets the same extent.
  for (const TWritten& File : Written) AddMap(File.Kind, File.File, File.Description, {}, MapBounds, File.Attributes);
  return true;
}
