// The shapefile import: any bytes as a ".shp". Refused, with EDPSInvalid,
// exactly when the bytes are shorter than the header or lack the file code.
// Otherwise every shape gives elements of its kind: a point one point, a
// multi-point its points, a line, region or multipatch its non-empty parts.
// The ".VEC" exists, and one map waits, exactly when some shape wrote a
// block (else the import is refused with EDPSFile); block numbers rise from 0, and the blocks read back (geometry only)
// as one polyline per block with the shape's point count, when all
// coordinates are finite.

#include <cmath>
#include <filesystem>
#include <fstream>

#include "FuzzSupport.h"
#include "ImportFuzzFolder.h"
#include "document/GeoSetManager.h"
#include "import/ArcInfoFileReader.h"
#include "io/VectorFileSet.h"

namespace fs = std::filesystem;
using namespace DigitalMapElements;

namespace {

fs::path Folder;

bool AllFinite(const std::vector<TPoint3D>& points) {
  for (const TPoint3D& P : points)
    if (!std::isfinite(P.X) || !std::isfinite(P.Y)) return false;
  return true;
}

// The blocks a shape writes: (point count of each block, all finite).
void ExpectedBlocks(const TdgtObject& shape, std::vector<size_t>& counts, bool& finite) {
  if (const auto* Multi = dynamic_cast<const TdgtMultiPoints*>(&shape)) {
    counts.insert(counts.end(), Multi->Points.size(), 1);
    finite = finite && AllFinite(Multi->Points);
  } else if (const auto* Point = dynamic_cast<const TdgtPoint*>(&shape)) {
    counts.push_back(1);
    finite = finite && AllFinite({Point->Position});
  } else {
    const auto& Parts = dynamic_cast<const TdgtPartsElement&>(shape);
    FUZZ_CHECK(!Parts.Parts.empty());
    size_t Sum = 0;
    for (const auto& Part : Parts.Parts) {
      FUZZ_CHECK(!Part->Points.empty() && !Part->Closed);
      Sum += Part->Points.size();
      finite = finite && AllFinite(Part->Points);
    }
    counts.push_back(Sum);
  }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  MakeImportFuzzFolder("shape-import");
  Folder = ImportFuzzFolder();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const fs::path Source = Folder / "input.shp", Vec = Folder / "input.VEC";
  std::ofstream(Source, std::ios::binary | std::ios::trunc)
      .write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
  std::error_code Ignored;
  fs::remove(Vec, Ignored);

  std::unique_ptr<TdgtGeoSet> GeoSet = NewItem<TdgtGeoSet>(nullptr);
  TArcInfoFileReader Reader(*GeoSet, Source);
  bool Empty = false;  // refused for having no shape to import
  const bool Imported = Succeeds<EDPSInvalid>([&] {
    try {
      FUZZ_CHECK(Reader.Import());
    } catch (const EDPSFile&) {
      Empty = true;
    }
  });
  const bool Framed = size >= 100 && data[0] == 0 && data[1] == 0 && data[2] == 0x27 && data[3] == 0x0A;
  FUZZ_CHECK(Imported == Framed);
  if (!Imported) return 0;

  std::vector<size_t> Counts;
  bool Finite = true;
  for (const auto& Shape : Reader.Shapes()) ExpectedBlocks(*Shape, Counts, Finite);
  FUZZ_CHECK(Empty == Counts.empty());
  FUZZ_CHECK(fs::exists(Vec) == !Counts.empty());
  FUZZ_CHECK(Reader.PendingCount() == (Counts.empty() ? 0u : 1u));
  if (Counts.empty()) return 0;

  const TLines Lines = FileLines(Vec);
  int Previous = -1;
  for (size_t Line = 0, Block = 0; Line < Lines.size(); ++Block) {
    FUZZ_CHECK(Block < Counts.size());
    const int Number = std::stoi(Lines[Line]);
    FUZZ_CHECK(Number > Previous);
    Previous = Number;
    Line += 1 + Counts[Block];
  }
  if (!Finite) return 0;
  TFileWarnings Warnings;
  const TVectorMapContents Loaded = ReadVectorMapLines(Lines, nullptr, TVectorMapKind::Vector, Warnings);
  FUZZ_CHECK(Warnings.Empty());
  FUZZ_CHECK(Loaded.Elements.size() == Counts.size());
  for (size_t I = 0; I < Counts.size(); ++I)
    FUZZ_CHECK(dynamic_cast<const TdgtPolyLine&>(*Loaded.Elements[I]).Points.size() == Counts[I]);
  return 0;
}
