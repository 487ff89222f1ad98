// The coordinate system of a MapInfo table's ".MAP" header block. Nothing is
// raised. None for fewer bytes than the block's fields or without the magic
// number; a system read is earth exactly when its projection is not 0, has
// six projection parameters and a unit, and a custom datum (999 or 9999)
// has three or eight shift values. Bytes outside the fields read change
// nothing.
//
// Input: the header block.
#include <cstring>
#include <vector>

#include "FuzzSupport.h"
#include "io/TabMapHeader.h"

using namespace MapInfoTab;

namespace {

bool SameBits(const std::vector<double>& a, const std::vector<double>& b) {
  return a.size() == b.size() && (a.empty() || std::memcmp(a.data(), b.data(), a.size() * sizeof(double)) == 0);
}

bool Same(const MapInfoMif::TMifCoordSys& a, const MapInfoMif::TMifCoordSys& b) {
  return a.Earth == b.Earth && a.ProjectionType == b.ProjectionType && a.Datum == b.Datum &&
         a.Ellipsoid == b.Ellipsoid && a.Unit == b.Unit && SameBits(a.Params, b.Params) &&
         SameBits(a.DatumParams, b.DatumParams);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::optional<MapInfoMif::TMifCoordSys> read;
  FUZZ_CHECK(Succeeds<Exception>([&] { read = ReadTabMapCoordSys({data, size}); }));
  if (size < TabMapHeaderSize) FUZZ_CHECK(!read);
  if (!read) return 0;

  FUZZ_CHECK(read->Earth == (read->ProjectionType != 0));
  FUZZ_CHECK(read->ProjectionType >= 0 && read->ProjectionType <= 255);
  FUZZ_CHECK(read->Params.size() == 6);
  FUZZ_CHECK(!read->Unit.empty());
  const bool custom = read->Datum == 999 || read->Datum == 9999;
  FUZZ_CHECK(read->DatumParams.size() == (custom ? (read->Datum == 999 ? 3u : 8u) : 0u));
  FUZZ_CHECK(read->Ellipsoid >= 0 && read->Ellipsoid <= 255);

  // The scales, counts and unknown bytes between the fields do not matter.
  std::vector<uint8_t> other(data, data + size);
  for (size_t at : {size_t{0}, size_t{0x10c}, size_t{0x16c}, size_t{0x170}, size_t{0x188}})
    other[at] = static_cast<uint8_t>(other[at] ^ 0x5a);
  const std::optional<MapInfoMif::TMifCoordSys> again = ReadTabMapCoordSys(other);
  FUZZ_CHECK(again && Same(*read, *again));
  return 0;
}
