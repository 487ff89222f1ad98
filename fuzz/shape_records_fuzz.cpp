// The shapefile main file reader: any bytes. Refused, with EDPSInvalid,
// exactly when the bytes are shorter than the header or lack the file code.
// Every record kept has a known, non-null type; its parts run back to back
// over all its points from point 0, and only multipatch parts have a type;
// Z values exactly for Z types, M values for all points or none; positions
// rise and stay below the record count; skipped bytes never exceed the file.
// Writing the records back and reading again gives the same records without
// skipping a byte.
#include <bit>
#include <span>

#include "FuzzSupport.h"
#include "ShapeRecordsFuzzSupport.h"
#include "io/ShapeRecords.h"

namespace {

bool SameBits(double a, double b) { return std::bit_cast<uint64_t>(a) == std::bit_cast<uint64_t>(b); }

bool SameValues(const std::vector<double>& a, const std::vector<double>& b) {
  if (a.size() != b.size()) return false;
  for (size_t I = 0; I < a.size(); ++I)
    if (!SameBits(a[I], b[I])) return false;
  return true;
}

bool SameRecord(const TShapeRecord& a, const TShapeRecord& b) {
  if (a.Number != b.Number || a.Index != b.Index || a.ShapeType != b.ShapeType) return false;
  if (!SameBits(a.XMin, b.XMin) || !SameBits(a.YMin, b.YMin) || !SameBits(a.XMax, b.XMax) || !SameBits(a.YMax, b.YMax))
    return false;
  if (a.Parts.size() != b.Parts.size() || a.Points.size() != b.Points.size()) return false;
  for (size_t I = 0; I < a.Parts.size(); ++I)
    if (a.Parts[I].First != b.Parts[I].First || a.Parts[I].Count != b.Parts[I].Count ||
        a.Parts[I].PatchType != b.Parts[I].PatchType)
      return false;
  for (size_t I = 0; I < a.Points.size(); ++I)
    if (!SameBits(a.Points[I].X, b.Points[I].X) || !SameBits(a.Points[I].Y, b.Points[I].Y)) return false;
  return SameValues(a.Z, b.Z) && SameValues(a.M, b.M);
}

void CheckRecord(const TShapeRecord& r) {
  const TShapeKind Kind = ShapeKindOf(r.ShapeType);
  FUZZ_CHECK(Kind != TShapeKind::Null && Kind != TShapeKind::Unknown);
  const bool Multi = Kind == TShapeKind::PolyLine || Kind == TShapeKind::Polygon || Kind == TShapeKind::MultiPatch;
  FUZZ_CHECK(Multi || r.Parts.empty());
  FUZZ_CHECK(Kind != TShapeKind::Point || r.Points.size() == 1);
  size_t Next = 0;
  for (const TShapePart& P : r.Parts) {
    FUZZ_CHECK(P.First == Next);
    FUZZ_CHECK(Kind == TShapeKind::MultiPatch || P.PatchType == -1);
    Next += P.Count;
  }
  FUZZ_CHECK(!Multi || Next == r.Points.size());
  FUZZ_CHECK(r.Z.size() == (ShapeTypeHasZ(r.ShapeType) ? r.Points.size() : 0));
  FUZZ_CHECK(r.M.empty() || (ShapeTypeMayHaveM(r.ShapeType) && r.M.size() == r.Points.size()));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::span<const uint8_t> Bytes(data, size);
  TShapeFile F;
  const bool Read = Succeeds([&] { F = ReadShapeRecords(Bytes, "fuzz.shp"); });
  const bool Framed = size >= 100 && data[0] == 0 && data[1] == 0 && data[2] == 0x27 && data[3] == 0x0A;
  FUZZ_CHECK(Read == Framed);
  if (!Read) return 0;

  FUZZ_CHECK(F.SkippedBytes >= 0 && F.SkippedBytes <= static_cast<int64_t>(size));
  FUZZ_CHECK(F.Records.size() <= F.RecordCount);
  for (size_t I = 0; I < F.Records.size(); ++I) {
    CheckRecord(F.Records[I]);
    FUZZ_CHECK(F.Records[I].Index < F.RecordCount);
    FUZZ_CHECK(I == 0 || F.Records[I].Index > F.Records[I - 1].Index);
  }

  const std::vector<uint8_t> Again = ShapeFuzz::ShapeFileBytes(F.Header, F.Records);
  TShapeFile G = ReadShapeRecords(Again, "again.shp");
  FUZZ_CHECK(G.SkippedBytes == 0);
  FUZZ_CHECK(G.Records.size() == F.Records.size());
  for (size_t I = 0; I < F.Records.size(); ++I) {
    G.Records[I].Index = F.Records[I].Index;  // null and skipped records are not written
    FUZZ_CHECK(SameRecord(F.Records[I], G.Records[I]));
  }
  return 0;
}
