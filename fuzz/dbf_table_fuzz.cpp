// The dBASE table reader: any bytes, in the code page of their language
// driver byte. Only EDPSInvalid is raised, always for bytes shorter than
// the header. A table read has fields back to back from the record's start,
// one value per field and row, names and values in UTF-8 of no more
// characters than their fields have bytes, no value blank at a trimmed
// end, and no more rows than the header counts or the bytes hold. Written
// back as UTF-8 (fields widened to the values' bytes) and read again it
// gives the same fields, values and deletion flags.
#include <algorithm>
#include <span>

#include "DbfTableFuzzSupport.h"
#include "FuzzSupport.h"
#include "core/CodePage.h"
#include "io/DbfTable.h"

namespace {

bool BlankAt(char c) { return c == ' ' || c == '\0'; }

size_t Characters(const std::string& text) {
  size_t Count = 0;
  for (const char C : text) Count += (static_cast<unsigned char>(C) & 0xC0) != 0x80;
  return Count;
}

void CheckTable(const TDbfTable& t, size_t size) {
  FUZZ_CHECK(t.Values.size() == size_t{t.RowCount} * t.Fields.size());
  FUZZ_CHECK(t.Deleted.size() == t.RowCount);
  size_t Offset = 0;
  for (const TDbfField& F : t.Fields) {
    FUZZ_CHECK(F.Offset == Offset);
    FUZZ_CHECK(IsValidUtf8(F.Name) && Characters(F.Name) <= 11);
    Offset += F.Length;
  }
  FUZZ_CHECK(size_t{t.RowCount} * (Offset + 1) <= size);
  for (uint32_t Row = 0; Row < t.RowCount; ++Row)
    for (size_t I = 0; I < t.Fields.size(); ++I) {
      const std::string& V = t.Value(Row, I);
      FUZZ_CHECK(IsValidUtf8(V) && Characters(V) <= t.Fields[I].Length);
      FUZZ_CHECK(V.empty() || !BlankAt(V.back()));
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  TDbfTable T;
  const bool Read = Succeeds<EDPSInvalid>([&] { T = ReadDbfTable(std::span<const uint8_t>(data, size), "fuzz.dbf"); });
  if (size < 32) FUZZ_CHECK(!Read);
  if (!Read) return 0;
  FUZZ_CHECK(T.RowCount <= (data[4] | data[5] << 8 | data[6] << 16 | uint32_t{data[7]} << 24));
  CheckTable(T, size);

  // UTF-8 takes more bytes than the code page did: the fields widen.
  TDbfTable Wide = T;
  Wide.LanguageDriver = 0;
  size_t Record = 1;
  for (size_t I = 0; I < T.Fields.size(); ++I) {
    size_t Bytes = T.Fields[I].Length;
    for (uint32_t Row = 0; Row < T.RowCount; ++Row) Bytes = std::max(Bytes, T.Value(Row, I).size());
    if (Bytes > 255 || T.Fields[I].Name.size() > 11) return 0;
    Wide.Fields[I].Length = static_cast<uint8_t>(Bytes);
    Record += Bytes;
  }
  if (Record > 0xFFFF) return 0;
  TDbfReadOptions AsUtf8;
  AsUtf8.CodePageText = "UTF-8";
  const TDbfTable Again = ReadDbfTable(DbfFuzz::DbfFileBytes(Wide), "again.dbf", AsUtf8);
  FUZZ_CHECK(Again.RowCount == T.RowCount);
  FUZZ_CHECK(Again.Fields.size() == T.Fields.size());
  for (size_t I = 0; I < T.Fields.size(); ++I) {
    FUZZ_CHECK(Again.Fields[I].Name == T.Fields[I].Name && Again.Fields[I].Type == T.Fields[I].Type);
    FUZZ_CHECK(Again.Fields[I].Length == Wide.Fields[I].Length && Again.Fields[I].Decimals == T.Fields[I].Decimals);
  }
  FUZZ_CHECK(Again.Values == T.Values);
  FUZZ_CHECK(Again.Deleted == T.Deleted);
  return 0;
}
