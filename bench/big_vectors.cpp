// Big vector maps through the host's interface, one job per process so that
// each reports its own peak memory: a million small styled polygons (four
// corners each) and a million line segments (100,000 polylines of 10), as
// MapInfo MIF/MID files (whose rows give each object's colour by number) and
// as a map folder of our own, drawn whole into a 1920 x 1080 report picture.
//
//   bench_big_vectors prepare <folder>   writes polygons.mif/.mid, lines.mif/.mid
//                                        and the map folders own-polygons/ and
//                                        own-lines/ (vector/index.txt and files)
//   bench_big_vectors load <prefix> <picture.bmp>
//   bench_big_vectors import <file.mif> <picture.bmp>
//
// load and import print one line: "<job> <seconds> <peak MB>", the time from
// creating the overlay to the written picture. bench/peers/big-vectors.sh runs
// them beside MapServer's map2img on the same data.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <random>
#include <stdexcept>
#include <string>

#include <zevAveveve.h>

#include "PeakMemory.h"
#include "RandomPolylines.h"
#include "core/WinColor.h"
#include "io/VectorFileSet.h"
#include "maps/IndexFile.h"

namespace fs = std::filesystem;
using namespace DigitalMapElements;

namespace {

constexpr int PolygonCount = 1000000;
constexpr int Polylines = 100000, SegmentsPerLine = 10;
// 19.2 x 10.8 km of UTM zone 33: 10 m a pixel of the picture.
const TRect2D Area{500000, 3410800, 519200, 3400000};
constexpr const char* Projection = "+proj=utm +zone=33 +datum=WGS84 +units=m +no_defs";
constexpr const char* MifHeader =
    "Version 300\nCharset \"WindowsLatin1\"\nDelimiter \",\"\n"
    "CoordSys Earth Projection 8, 104, \"m\", 15, 0, 0.9996, 500000, 0\n"
    "Columns 2\n  id Integer\n  colour Integer\nData\n";
constexpr uint32_t Colours[] = {clRed, clGreen, clBlue, clNavy, clMaroon, clTeal, clPurple, clOlive};

void Check(int32_t result) {
  if (!result) throw std::runtime_error(GetLastErrorText());
}

// Quadrilaterals of up to 30 m (3 pixels) a side anywhere in the area.
TVectorMapContents Polygons() {
  std::mt19937 Random(20261213);
  std::uniform_real_distribution<double> X(Area.Left, Area.Right - 30), Y(Area.Bottom, Area.Top - 30), Side(4, 30);
  TVectorMapContents Contents;
  Contents.Elements.reserve(PolygonCount);
  for (int I = 0; I < PolygonCount; ++I) {
    auto Polygon = std::make_unique<TdgtPolygon>();
    const double Left = X(Random), Bottom = Y(Random), W = Side(Random), H = Side(Random);
    Polygon->Points = {
        {Left, Bottom, 0}, {Left + W, Bottom + H / 4, 0}, {Left + W, Bottom + H, 0}, {Left, Bottom + H, 0}};
    const auto Colour = int32_t(Colours[size_t(I) % std::size(Colours)]);
    Polygon->Pen = {Colour, 1, 1};
    Polygon->Brush = {Colour, Colour, 2};
    Polygon->HasStyle = true;
    Polygon->ID = I + 1;
    Polygon->ExpandBounds(Contents.Bounds);
    Contents.Elements.push_back(std::move(Polygon));
  }
  return Contents;
}

// A Windows colour (0xBBGGRR) as MapInfo's 0xRRGGBB.
uint32_t MapInfoColour(int32_t colour) {
  const auto C = uint32_t(colour);
  return (C & 0xFF) << 16 | (C & 0xFF00) | (C >> 16 & 0xFF);
}

void WriteMif(const fs::path& mif, const TElementList& elements) {
  std::ofstream Out(mif, std::ios::binary), Rows(fs::path(mif).replace_extension(".mid"), std::ios::binary);
  Out << MifHeader;
  char Line[96];
  for (const auto& Element : elements) {
    const std::vector<TPoint3D>* Points = nullptr;
    int32_t Colour = 0;
    if (const auto* Polygon = dynamic_cast<const TdgtPolygon*>(Element.get())) {
      Points = &Polygon->Points;
      Colour = Polygon->Pen.Color;
      Out << "Region 1\n  " << Points->size() << "\n";
    } else {
      const auto& Polyline = static_cast<const TdgtPolyLine&>(*Element);
      Points = &Polyline.Points;
      Colour = Polyline.Pen.Color;
      Out << "Pline " << Points->size() << "\n";
    }
    for (const TPoint3D& P : *Points) Out.write(Line, std::snprintf(Line, sizeof Line, "%.2f %.2f\n", P.X, P.Y));
    const uint32_t RGB = MapInfoColour(Colour);
    Out << "    Pen (1,2," << RGB << ")\n";
    if (Element->GetObjType() == otPolygon) Out << "    Brush (2," << RGB << "," << RGB << ")\n";
    // The colour's number: a text column would become a label map.
    const auto Number = std::find(std::begin(Colours), std::end(Colours), uint32_t(Colour)) - std::begin(Colours);
    Rows.write(Line, std::snprintf(Line, sizeof Line, "%d,%d\n", Element->ID, int(Number)));
  }
  if (!Out.flush() || !Rows.flush()) throw std::runtime_error("Cannot write " + mif.string());
}

// <folder>/vector/ with the map's files, its index line and the projection.
void WriteOwnFolder(const fs::path& folder, const std::string& name, const TVectorMapContents& contents) {
  const fs::path Kind = folder / "vector";
  fs::create_directories(Kind);
  const fs::path Main = Kind / (name + ".VEC");
  SaveVectorMap(TVectorFileSetPaths::Beside(Main), contents.Elements, TVectorMapKind::Vector, TMapCoordBlock{});
  const TRect2D& B = contents.Bounds;
  std::ofstream(Kind / "index.txt") << FormatIndexLine({name + ".VEC", {}, B.Left, B.Right, B.Bottom, B.Top, name},
                                                       false)
                                    << "\n";
  std::ofstream(Kind / "projection.txt") << Projection << "\n";
}

void Prepare(const fs::path& folder) {
  fs::create_directories(folder);
  {
    const TVectorMapContents Quads = Polygons();
    WriteMif(folder / "polygons.mif", Quads.Elements);
    WriteOwnFolder(folder / "own-polygons", "polygons", Quads);
  }
  TVectorMapContents Lines = RandomPolylines(Area, Polylines, SegmentsPerLine, 100, Colours);
  for (size_t I = 0; I < Lines.Elements.size(); ++I) Lines.Elements[I]->ID = int32_t(I + 1);
  WriteMif(folder / "lines.mif", Lines.Elements);
  WriteOwnFolder(folder / "own-lines", "lines", Lines);
}

// Creates the overlay, lets Add bring in the maps, draws them whole and
// writes the picture; prints the time and the peak memory.
template <class TAdd>
void Draw(const char* job, const std::string& picture, TAdd&& add) {
  const auto Start = std::chrono::steady_clock::now();
  TVirtualOverlay* Overlay = nullptr;
  Check(CreateOverlay(0, &Overlay));
  Check(Overlay->SetSize(1920, 1080));
  add(*Overlay);
  Check(Overlay->ShowAllLayers());
  Check(Overlay->ZoomToMaps());
  Check(Overlay->SaveSnapshot(picture.c_str()));
  Check(FreeOverlay(&Overlay));
  const std::chrono::duration<double> Seconds = std::chrono::steady_clock::now() - Start;
  std::printf("%s %.3f %.1f\n", job, Seconds.count(), PeakMegabytes());
}

int Usage() {
  std::fprintf(stderr,
               "usage: bench_big_vectors prepare <folder>\n"
               "       bench_big_vectors load <prefix> <picture.bmp>\n"
               "       bench_big_vectors import <file.mif> <picture.bmp>\n");
  return 2;
}

}  // namespace

int main(int Argc, char** Argv) {
  const std::string Mode = Argc > 1 ? Argv[1] : "";
  try {
    if (Mode == "prepare" && Argc == 3) {
      Prepare(Argv[2]);
    } else if (Mode == "load" && Argc == 4) {
      Draw("load", Argv[3], [&](TVirtualOverlay& overlay) { Check(overlay.LoadMapFolder(Argv[2])); });
    } else if (Mode == "import" && Argc == 4) {
      Draw("import", Argv[3], [&](TVirtualOverlay& overlay) { Check(overlay.ImportMapFile(Argv[2])); });
    } else {
      return Usage();
    }
  } catch (const std::exception& E) {
    std::fprintf(stderr, "bench_big_vectors %s: %s\n", Mode.c_str(), E.what());
    return 1;
  }
  return 0;
}
