// The dBASE table reader: any bytes. Only EDPSInvalid is raised, always for
// bytes shorter than the header. A table read has fields back to back from
// the record's start, one value per field and row, no value longer than its
// field nor blank at a trimmed end, and no more rows than the header counts
// or the bytes hold. Written back and read again it gives the same fields,
// values and deletion flags.
#include <span>

#include "DbfTableFuzzSupport.h"
#include "FuzzSupport.h"
#include "io/DbfTable.h"

namespace {

bool BlankAt(char C) { return C == ' ' || C == '\0'; }

void CheckTable(const TDbfTable& T, size_t Size) {
  FUZZ_CHECK(T.Values.size() == size_t{T.RowCount} * T.Fields.size());
  FUZZ_CHECK(T.Deleted.size() == T.RowCount);
  size_t Offset = 0;
  for (const TDbfField& F : T.Fields) {
    FUZZ_CHECK(F.Offset == Offset);
    FUZZ_CHECK(F.Name.size() <= 11);
    Offset += F.Length;
  }
  FUZZ_CHECK(size_t{T.RowCount} * (Offset + 1) <= Size);
  for (uint32_t Row = 0; Row < T.RowCount; ++Row)
    for (size_t I = 0; I < T.Fields.size(); ++I) {
      const std::string& V = T.Value(Row, I);
      FUZZ_CHECK(V.size() <= T.Fields[I].Length);
      FUZZ_CHECK(V.empty() || !BlankAt(V.back()));
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size) {
  TDbfTable T;
  const bool Read = Succeeds<EDPSInvalid>([&] { T = ReadDbfTable(std::span<const uint8_t>(Data, Size), "fuzz.dbf"); });
  if (Size < 32) FUZZ_CHECK(!Read);
  if (!Read) return 0;
  FUZZ_CHECK(T.RowCount <= (Data[4] | Data[5] << 8 | Data[6] << 16 | uint32_t{Data[7]} << 24));
  CheckTable(T, Size);

  const TDbfTable Again = ReadDbfTable(DbfFuzz::DbfFileBytes(T), "again.dbf");
  FUZZ_CHECK(Again.RowCount == T.RowCount);
  FUZZ_CHECK(Again.Fields.size() == T.Fields.size());
  for (size_t I = 0; I < T.Fields.size(); ++I) {
    FUZZ_CHECK(Again.Fields[I].Name == T.Fields[I].Name && Again.Fields[I].Type == T.Fields[I].Type);
    FUZZ_CHECK(Again.Fields[I].Length == T.Fields[I].Length && Again.Fields[I].Decimals == T.Fields[I].Decimals);
  }
  FUZZ_CHECK(Again.Values == T.Values);
  FUZZ_CHECK(Again.Deleted == T.Deleted);
  return 0;
}
