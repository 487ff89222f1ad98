// The style records of entities and layers: line, region, text and symbol.
// A record is read exactly when its bytes are all there, every byte is kept
// (written again it gives the same bytes), and the region record's outline
// is its first eight bytes read as a line style.
//
// Input: one byte choosing the record, then its bytes.
#include "FuzzSupport.h"
#include "core/ByteStream.h"
#include "entities/StyleRecords.h"

namespace {

using TBytes = std::vector<uint8_t>;

template <class TRecord>
void CheckRecord(const TBytes& data) {
  TMemoryStream stream(data);
  TByteReader reader(stream);
  TRecord record;
  const bool read = Succeeds<EReadError>([&] { record = TRecord::Read(reader); });
  FUZZ_CHECK(read == (static_cast<int64_t>(data.size()) >= TRecord::Size));
  if (!read) return;
  FUZZ_CHECK(stream.Position() == TRecord::Size);
  TMemoryStream out;
  TByteWriter writer(out);
  record.Write(writer);
  FUZZ_CHECK(out.Bytes() == TBytes(data.begin(), data.begin() + TRecord::Size));

  if constexpr (std::is_same_v<TRecord, TRegionStyleRec>) {
    TMemoryStream head(data);
    TByteReader headReader(head);
    FUZZ_CHECK(record.Outline() == TLineStyleRec::Read(headReader));
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  TFuzzInput in(data, size);
  const uint8_t choice = in.Byte();
  const TBytes bytes = in.Rest();
  switch (choice % 4) {
    case 0:
      CheckRecord<TLineStyleRec>(bytes);
      break;
    case 1:
      CheckRecord<TRegionStyleRec>(bytes);
      break;
    case 2:
      CheckRecord<TTextStyleRec>(bytes);
      break;
    default:
      CheckRecord<TSymbolStyleRec>(bytes);
      break;
  }
  return 0;
}
