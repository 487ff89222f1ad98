/*
 * Reads a dBASE table from bytes into rows of decoded text. ReadDbfTable checks the 32-byte header
 * and chooses the code page: non-blank ".cpg" text first, then the language driver byte. It builds
 * one decoder, lets ReadFields lay out the field descriptors as offsets within a record, then cuts
 * every record into trimmed, decoded values stored row after row. Warnings from all steps gather
 * in one list that is logged and copied into the table. ReadDbfFile loads the whole file and
 * supplies the ".cpg" text from beside it.
 */
#include "io/DbfTable.h"

#include <algorithm>
#include <fstream>

#include "core/ByteStream.h"
#include "core/CodePage.h"
#include "core/Exceptions.h"
#include "core/Format.h"
#include "core/Stream.h"
#include "core/StringUtils.h"
#include "io/FileWarnings.h"
#include "io/VectorFileSet.h"

namespace {

constexpr size_t HeaderBytes = 32;
constexpr size_t DescriptorBytes = 32;
constexpr uint8_t DescriptorEnd = 0x0D;

// Text fields are padded on the right, the others may be padded on both sides.
std::string_view FieldText(std::string_view raw, char type) {
  // Text fields keep leading blanks and lose trailing blanks and NULs; other types are trimmed on
  // both sides. Example: "  ab \0" of type C gives "  ab".
  if (type != 'C') return TrimView(raw);
  const size_t Last = raw.find_last_not_of(std::string_view(" \0", 2));
  return raw.substr(0, Last == std::string_view::npos ? 0 : Last + 1);
}

[[noreturn]] void Refuse(std::string_view source, std::string_view why) {
  throw EDPSInvalid(Format("%s is no dBASE table: %s", {source, why}));
}

// Field descriptors up to their end mark; a field beyond the record length
// refuses the table.
// The code page of the ".cpg" text, else of the language driver; a name
// we cannot convert leaves neutral text, with a warning.
std::string TableCodePage(const TDbfReadOptions& options, uint8_t driver, TFileWarnings& warnings) {
  // A blank .cpg text does not count, so the driver byte decides then.
  if (!TrimView(options.CodePageText).empty()) return CodePageOfCpgText(options.CodePageText);
  const std::optional<std::string> CodePage = CodePageOfDbfLanguageDriver(driver);
  if (!CodePage) warnings.Add(0, Format("language driver %.2x is not known; texts are read as neutral text", {driver}));
  return CodePage.value_or(std::string());
}

void ReadFields(std::span<const uint8_t> bytes, size_t headerLength, size_t recordLength, std::string_view source,
                TDbfTable& t, TCodePageDecoder& decoder, TFileWarnings& warnings) {
  // Starts at 1 because byte 0 of each record is the deletion flag; F.Offset is stored without it.
  // Example: fields of 10 and 5 bytes get offsets 0 and 10, Offset ends at 16, so records must be
  // at least 16 bytes.
  uint32_t Offset = 1;
  // Stops at the end mark or when the next descriptor would pass the header length.
  for (size_t At = HeaderBytes; At + DescriptorBytes <= headerLength && bytes[At] != DescriptorEnd;
       At += DescriptorBytes) {
    TDbfField F;
    // Name in bytes 0..10 cut at the first NUL, type at 11, length at 16, decimals at 17.
    F.Name = decoder.Decode(CutAtZero(std::string_view(reinterpret_cast<const char*>(bytes.data() + At), 11)));
    F.Type = static_cast<char>(bytes[At + 11]);
    F.Length = bytes[At + 16];
    F.Decimals = bytes[At + 17];
    // Empty fields hold nothing; refused, they would let a tiny file ask
    // for millions of values.
    if (F.Length == 0) {
      warnings.Add(0, Format("field %s of length 0 ignored", {F.Name}));
      continue;
    }
    F.Offset = Offset - 1;
    Offset += F.Length;
    if (Offset > recordLength)
      Refuse(source, Format("field %s ends at byte %u of records of %u bytes", {F.Name, Offset, recordLength}));
    if (F.Type == 'M') warnings.Add(0, Format("memo field %s: only its block numbers are read", {F.Name}));
    t.Fields.push_back(std::move(F));
  }
  if (t.Fields.empty()) Refuse(source, "it has no fields");
}

// The text of the ".cpg" beside the table; empty when there is none. A
// code page name is a word: more than a line is not read.
std::string CpgTextBeside(const std::filesystem::path& dbf) {
  const std::filesystem::path Cpg = DigitalMapElements::FileBeside(dbf, ".cpg");
  std::ifstream In(Cpg, std::ios::binary);
  // At most 256 bytes are read; a missing file reads nothing and gives empty text, of which only
  // the first line is kept.
  std::string Text(256, '\0');
  In.read(Text.data(), static_cast<std::streamsize>(Text.size()));
  Text.resize(static_cast<size_t>(std::max<std::streamsize>(In.gcount(), 0)));
  std::string_view Rest = Text;
  return Trim(TakeLine(Rest));
}

}  // namespace

int TDbfTable::FieldIndex(std::string_view name) const {
  for (size_t I = 0; I < Fields.size(); ++I)
    if (SameText(Fields[I].Name, name)) return static_cast<int>(I);
  return -1;
}

TDbfTable ReadDbfTable(std::span<const uint8_t> bytes, std::string_view source, const TDbfReadOptions& options) {
  if (bytes.size() < HeaderBytes) Refuse(source, "it is shorter than the 32-byte header");
  TDbfTable T;
  TFileWarnings Warnings;
  Warnings.SetSource(std::string(source));
  T.Version = bytes[0];
  T.LanguageDriver = bytes[29];
  T.CodePage = TableCodePage(options, T.LanguageDriver, Warnings);
  TCodePageDecoder Decoder(T.CodePage);
  // Clearing CodePage makes the table report neutral text, which is what the decoder then gives.
  if (!Decoder.Available()) {
    Warnings.Add(0, Format("code page %s cannot be converted here; texts are read as neutral text", {T.CodePage}));
    T.CodePage.clear();
  }
  // Record count, header length and record length are little-endian at bytes 4, 8 and 10.
  const uint32_t Stated = GetLE<uint32_t>(bytes.data() + 4);
  const size_t HeaderLength = GetLE<uint16_t>(bytes.data() + 8);
  const size_t RecordLength = GetLE<uint16_t>(bytes.data() + 10);
  // The header must hold its 32 bytes plus at least the end mark, and fit in the file.
  if (HeaderLength < HeaderBytes + 1 || HeaderLength > bytes.size())
    Refuse(source, Format("its header length %u does not fit the file of %u bytes", {HeaderLength, bytes.size()}));
  // A record needs its flag byte and at least one data byte.
  if (RecordLength < 2) Refuse(source, Format("its records are %u bytes long", {RecordLength}));
  ReadFields(bytes, HeaderLength, RecordLength, source, T, Decoder, Warnings);

  // Only whole records after the header are read. Example: 1000 bytes, header 97, records of 50:
  // 903 / 50 gives 18 rows, however many the header states.
  const size_t Room = (bytes.size() - HeaderLength) / RecordLength;
  T.RowCount = static_cast<uint32_t>(std::min<size_t>(Stated, Room));
  if (T.RowCount < Stated)
    Warnings.Add(0, Format("the header counts %u records, the file holds %u", {Stated, T.RowCount}));
  T.Values.reserve(size_t{T.RowCount} * T.Fields.size());
  T.Deleted.reserve(T.RowCount);
  int LastPercent = -1;
  for (uint32_t Row = 0; Row < T.RowCount; ++Row) {
    const uint8_t* Record = bytes.data() + HeaderLength + size_t{Row} * RecordLength;
    // A '*' flag marks a deleted record; its values are still read.
    T.Deleted.push_back(Record[0] == '*');
    for (const TDbfField& F : T.Fields) {
      const std::string_view Raw(reinterpret_cast<const char*>(Record + 1 + F.Offset), F.Length);
      T.Values.push_back(Decoder.Decode(FieldText(Raw, F.Type)));
    }
    // Computed in 64 bits so the product cannot overflow; each percent is reported once, e.g. 3
    // rows report 33, 66 and 100.
    const int Percent = static_cast<int>(uint64_t{Row + 1} * 100 / T.RowCount);
    if (options.OnProgress && Percent != LastPercent) options.OnProgress(LastPercent = Percent);
  }
  if (Decoder.Replaced() > 0)
    Warnings.Add(
        0, Format("%u bytes that are no character of the code page were replaced by U+FFFD", {Decoder.Replaced()}));
  Warnings.Log();
  T.Warnings = Warnings.Items();
  return T;
}

TDbfTable ReadDbfFile(const std::filesystem::path& path, TDbfReadOptions options) {
  // The options arrive by value, so the .cpg text filled in here stays with this call.
  if (options.CodePageText.empty()) options.CodePageText = CpgTextBeside(path);
  TFileStream Stream(path, TFileMode::OpenRead);
  const std::vector<uint8_t> Bytes = TByteReader(Stream).ReadBytes(Stream.Size(), "dBASE table");
  return ReadDbfTable(Bytes, path.string(), options);
}
