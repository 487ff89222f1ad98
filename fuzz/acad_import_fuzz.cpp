// The DXF import: any text as a ".dxf", in metres. Only EACADFile_Read_Error
// is raised. Import answers false, writing nothing, holding no map and
// naming why, exactly when no element was made. Otherwise every output lies
// directly in the target folder, one waiting map per main file; a layer has
// a ".VEC" with its ".VAF" exactly when it holds another element than a
// text, and a ".LBL" exactly when it holds a text; block numbers over all
// layers are 0, 1, 2, ... once each, and with finite coordinates the vector
// map reads back with its attribute file as elements of the same kinds
// (closed polylines as open ones repeating their first point) and point
// counts, the labels as its texts.

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>

#include "FuzzSupport.h"
#include "ImportFuzzFolder.h"
#include "document/GeoSetManager.h"
#include "import/ACADFileReader.h"
#include "io/VectorFileSet.h"

namespace fs = std::filesystem;
using namespace DigitalMapElements;

namespace {

fs::path Folder;

bool Finite(const TPoint3D& p) { return std::isfinite(p.X) && std::isfinite(p.Y); }

// The kind an element reads back as, and the number of coordinate lines of
// its block (a closed polyline repeats its first point); AllFinite turns
// false at a point that is not finite.
struct TBlockExpect {
  int Kind;
  size_t Points;
};

TBlockExpect BlockOf(const TdgtObject& element, bool& allFinite) {
  std::vector<TPoint3D> Points;
  if (const auto* Line = dynamic_cast<const TdgtLine*>(&element))
    Points = {Line->StartPoint, Line->EndPoint};
  else if (const auto* Point = dynamic_cast<const TdgtPoint*>(&element))
    Points = {Point->Position};
  else if (const auto* Poly = dynamic_cast<const TdgtPolyLine*>(&element))
    Points = Poly->CountedPoints();
  else
    for (const auto& Part : dynamic_cast<const TdgtRegion&>(element).Parts)
      Points.insert(Points.end(), Part->Points.begin(), Part->Points.end());
  for (const TPoint3D& P : Points) allFinite = allFinite && Finite(P);
  return {element.GetObjType(), Points.size()};
}

size_t PointsOf(const TdgtObject& element) {
  bool Ignored = true;
  return BlockOf(element, Ignored).Points;
}

struct TLayerExpect {
  std::vector<TBlockExpect> Blocks;
  std::vector<std::string> Texts;
};

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  MakeImportFuzzFolder("acad-import");
  Folder = ImportFuzzFolder();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const fs::path Source = Folder / "in.dxf", Target = Folder / "out";
  std::ofstream(Source, std::ios::binary | std::ios::trunc)
      .write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
  fs::remove_all(Target);
  fs::create_directories(Target);

  std::unique_ptr<TdgtGeoSet> GeoSet = NewItem<TdgtGeoSet>(nullptr);
  TACADFileReader Reader(*GeoSet, false, Source);
  Reader.SetTargetDir(Target);
  bool Imported = false;
  if (!Succeeds<EACADFile_Read_Error>([&] { Imported = Reader.Import(); })) {
    FUZZ_CHECK(fs::is_empty(Target) && Reader.PendingCount() == 0);
    return 0;
  }
  FUZZ_CHECK(Imported == !Reader.Entities().empty());
  if (!Imported) {
    FUZZ_CHECK(fs::is_empty(Target) && Reader.PendingCount() == 0 && !Reader.FailureReason.empty());
    return 0;
  }

  std::vector<TLayerExpect> Layers(Reader.Layers().size());
  bool AllFinite = true;
  for (const auto& Element : Reader.Entities()) {
    const auto Layer = std::find(Reader.Layers().begin(), Reader.Layers().end(), Element->Name);
    FUZZ_CHECK(Layer != Reader.Layers().end());
    TLayerExpect& Expect = Layers[static_cast<size_t>(Layer - Reader.Layers().begin())];
    if (const auto* Text = dynamic_cast<const TdgtText*>(Element.get()))
      Expect.Texts.push_back(Text->Text);
    else
      Expect.Blocks.push_back(BlockOf(*Element, AllFinite));
  }

  size_t Files = 0, Maps = 0;
  std::vector<int> Numbers;
  for (size_t I = 0; I < Layers.size(); ++I) {
    const fs::path Base = Target / ("in" + Reader.LayerFileNames()[I]);
    const fs::path Vec = Base.string() + ".VEC", Vaf = Base.string() + ".VAF", Lbl = Base.string() + ".LBL";
    FUZZ_CHECK(fs::exists(Vec) == !Layers[I].Blocks.empty() && fs::exists(Vaf) == fs::exists(Vec));
    FUZZ_CHECK(fs::exists(Lbl) == !Layers[I].Texts.empty());
    Files += 2 * fs::exists(Vec) + fs::exists(Lbl);
    Maps += fs::exists(Vec) + fs::exists(Lbl);
    if (fs::exists(Vec)) {
      const TLines Lines = FileLines(Vec);
      size_t Line = 0;
      for (const TBlockExpect& Block : Layers[I].Blocks) {
        FUZZ_CHECK(Line < Lines.size());
        Numbers.push_back(std::stoi(Lines[Line]));
        Line += 1 + Block.Points;
      }
      FUZZ_CHECK(Line == Lines.size());
      if (AllFinite) {
        TFileWarnings Warnings;
        const TLines Attributes = FileLines(Vaf);
        const TVectorMapContents Loaded = ReadVectorMapLines(Lines, &Attributes, TVectorMapKind::Vector, Warnings);
        FUZZ_CHECK(Loaded.Elements.size() == Layers[I].Blocks.size());
        for (size_t B = 0; B < Layers[I].Blocks.size(); ++B) {
          FUZZ_CHECK(Loaded.Elements[B]->GetObjType() == Layers[I].Blocks[B].Kind);
          FUZZ_CHECK(PointsOf(*Loaded.Elements[B]) == Layers[I].Blocks[B].Points);
        }
      }
    }
    if (fs::exists(Lbl) && AllFinite) {
      TFileWarnings Warnings;
      const TVectorMapContents Loaded = ReadVectorMapLines(FileLines(Lbl), nullptr, TVectorMapKind::Text, Warnings);
      FUZZ_CHECK(Loaded.Elements.size() == Layers[I].Texts.size());
      for (size_t T = 0; T < Layers[I].Texts.size(); ++T)
        FUZZ_CHECK(dynamic_cast<const TdgtText&>(*Loaded.Elements[T]).Text == Layers[I].Texts[T]);
    }
  }
  size_t InFolder = 0;
  for ([[maybe_unused]] const auto& Entry : fs::directory_iterator(Target)) ++InFolder;
  FUZZ_CHECK(InFolder == Files);
  FUZZ_CHECK(Reader.PendingCount() == Maps);
  std::sort(Numbers.begin(), Numbers.end());
  for (size_t I = 0; I < Numbers.size(); ++I) FUZZ_CHECK(Numbers[I] == static_cast<int>(I));
  return 0;
}
