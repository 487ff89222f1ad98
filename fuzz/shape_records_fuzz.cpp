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

bool SameBits(double A, double B) { return std::bit_cast<uint64_t>(A) == std::bit_cast<uint64_t>(B); }

bool SameValues(const std::vector<double>& A, const std::vector<double>& B) {
  if (A.size() != B.size()) return false;
  for (size_t I = 0; I < A.size(); ++I)
    if (!SameBits(A[I], B[I])) return false;
  return true;
}

bool SameRecord(const TShapeRecord& A, const TShapeRecord& B) {
  if (A.Number != B.Number || A.Index != B.Index || A.ShapeType != B.ShapeType) return false;
  if (!SameBits(A.XMin, B.XMin) || !SameBits(A.YMin, B.YMin) || !SameBits(A.XMax, B.XMax) || !SameBits(A.YMax, B.YMax))
    return false;
  if (A.Parts.size() != B.Parts.size() || A.Points.size() != B.Points.size()) return false;
  for (size_t I = 0; I < A.Parts.size(); ++I)
    if (A.Parts[I].First != B.Parts[I].First || A.Parts[I].Count != B.Parts[I].Count ||
        A.Parts[I].PatchType != B.Parts[I].PatchType)
      return false;
  for (size_t I = 0; I < A.Points.size(); ++I)
    if (!SameBits(A.Points[I].X, B.Points[I].X) || !SameBits(A.Points[I].Y, B.Points[I].Y)) return false;
  return SameValues(A.Z, B.Z) && SameValues(A.M, B.M);
}

void CheckRecord(const TShapeRecord& R) {
  const TShapeKind Kind = ShapeKindOf(R.ShapeType);
  FUZZ_CHECK(Kind != TShapeKind::Null && Kind != TShapeKind::Unknown);
  const bool Multi = Kind == TShapeKind::PolyLine || Kind == TShapeKind::Polygon || Kind == TShapeKind::MultiPatch;
  FUZZ_CHECK(Multi || R.Parts.empty());
  FUZZ_CHECK(Kind != TShapeKind::Point || R.Points.size() == 1);
  size_t Next = 0;
  for (const TShapePart& P : R.Parts) {
    FUZZ_CHECK(P.First == Next);
    FUZZ_CHECK(Kind == TShapeKind::MultiPatch || P.PatchType == -1);
    Next += P.Count;
  }
  FUZZ_CHECK(!Multi || Next == R.Points.size());
  FUZZ_CHECK(R.Z.size() == (ShapeTypeHasZ(R.ShapeType) ? R.Points.size() : 0));
  FUZZ_CHECK(R.M.empty() || (ShapeTypeMayHaveM(R.ShapeType) && R.M.size() == R.Points.size()));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size) {
  const std::span<const uint8_t> Bytes(Data, Size);
  TShapeFile F;
  const bool Read = Succeeds([&] { F = ReadShapeRecords(Bytes, "fuzz.shp"); });
  const bool Framed = Size >= 100 && Data[0] == 0 && Data[1] == 0 && Data[2] == 0x27 && Data[3] == 0x0A;
  FUZZ_CHECK(Read == Framed);
  if (!Read) return 0;

  FUZZ_CHECK(F.SkippedBytes >= 0 && F.SkippedBytes <= static_cast<int64_t>(Size));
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
