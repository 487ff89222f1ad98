// The option file "kestoption.dat": the blocks of the eight display options
// in ascending code order. Reading must
// - raise nothing: a block that cannot be read ends the reading, and that
//   option and those after it take their defaults;
// - never stand past the end of the bytes;
// - give options whose blocks, saved, are the bytes they were read from;
// - give a collection that saves as a file which reads back whole and saves
//   the same bytes again.
#include "FuzzSupport.h"
#include "core/AppLog.h"
#include "core/ByteStream.h"
#include "document/zirORIDataBase.h"
#include "options/DisplayOptions.h"
#include "options/OptionCollect.h"

namespace {

// The terrain features live in one process-wide list that every collection
// shares, so only the other options compare.
constexpr int FixedDefaults = 7;

std::vector<uint8_t> Saved(const TdgtBaseOption& option) {
  TMemoryStream stream;
  option.SaveToStream(stream);
  return stream.Bytes();
}

std::vector<uint8_t> Saved(const TdgtOptionCollect& collect) {
  TMemoryStream stream;
  collect.SaveToStream(stream);
  return stream.Bytes();
}

TdgtOptionCollect& Defaults() {
  static TdgtOptionCollect collect("");
  return collect;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const bool ready = [] {
    AppLog().Enabled = false;
    if (TzirORIDataBase::OptionCount() == 0) RegisterOptionKinds();
    return true;
  }();
  (void)ready;

  TdgtOptionCollect collect("");
  FUZZ_CHECK(collect.Count() == 8);
  TMemoryStream stream(std::vector<uint8_t>(data, data + size));
  int read = -1;
  FUZZ_CHECK(Succeeds([&] { read = collect.LoadFromStream(stream); }));
  FUZZ_CHECK(read >= 0 && read <= collect.Count());
  FUZZ_CHECK(stream.Position() <= static_cast<int64_t>(size));

  std::vector<uint8_t> prefix;
  for (int i = 0; i < std::min(read, FixedDefaults); ++i) {
    const std::vector<uint8_t> block = Saved(collect.Options(i));
    prefix.insert(prefix.end(), block.begin(), block.end());
  }
  FUZZ_CHECK(prefix.size() <= size && std::equal(prefix.begin(), prefix.end(), data));
  for (int i = read; i < FixedDefaults; ++i) FUZZ_CHECK(Saved(collect.Options(i)) == Saved(Defaults().Options(i)));

  const std::vector<uint8_t> file = Saved(collect);
  TdgtOptionCollect again("");
  TMemoryStream fileStream(file);
  FUZZ_CHECK(again.LoadFromStream(fileStream) == again.Count());
  FUZZ_CHECK(fileStream.Position() == fileStream.Size());
  FUZZ_CHECK(Saved(again) == file);
  return 0;
}
