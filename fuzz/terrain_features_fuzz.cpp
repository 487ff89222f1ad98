// Terrain feature lists in their stream form (the option file): a 32-bit
// count, then per feature a long-form name and an integer array of colours.
// A load must
// - raise only the library's errors, and then leave the list as it was;
// - keep the list for a stored count of 0;
// - otherwise give a list that saves as a stream which reads back the same,
//   and whose features colour a class named after them with their colours.
#include "FuzzSupport.h"
#include "core/ByteStream.h"
#include "document/TerrainFeatures.h"

namespace {

std::vector<uint8_t> Saved(const TTerrainFeatures& features) {
  TMemoryStream stream;
  features.SaveToStream(stream);
  return stream.Bytes();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  TTerrainFeatures features;
  const std::vector<uint8_t> before = Saved(features);
  TMemoryStream stream(std::vector<uint8_t>(data, data + size));
  const bool loaded = Succeeds([&] { features.LoadFromStream(stream); });
  const std::vector<uint8_t> after = Saved(features);
  if (!loaded || (size >= 4 && GetLE<int32_t>(data) == 0)) {
    FUZZ_CHECK(after == before);
    return 0;
  }

  TTerrainFeatures again;
  TMemoryStream savedStream(after);
  again.LoadFromStream(savedStream);
  FUZZ_CHECK(savedStream.Position() == savedStream.Size());
  FUZZ_CHECK(Saved(again) == after);

  // The first feature whose name a class holds gives its colour; a feature
  // of several colours never gives its last.
  const TFeatureColors& first = features.Items(0);
  const uint32_t color = features.ColorForClass(first.Name);
  const auto colors = first.Colors.List();
  if (colors.size() == 1) FUZZ_CHECK(color == static_cast<uint32_t>(colors[0]));
  if (colors.size() > 1)
    FUZZ_CHECK(std::find(colors.begin(), colors.end() - 1, static_cast<int32_t>(color)) != colors.end() - 1);
  return 0;
}
