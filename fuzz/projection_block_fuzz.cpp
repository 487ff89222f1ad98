// The projection object's block in a geo set file. A damaged block raises
// the library's error and leaves the object as it was; a block that reads
// writes back as the same bytes, and the object then holds exactly the
// system it carried.
#include <cmath>

#include "FuzzSupport.h"
#include "core/ByteStream.h"
#include "projection/CoordSysLibrary.h"
#include "projection/Projection.h"

namespace {

using TBytes = std::vector<uint8_t>;

// What the object holds, down to where a known point lands.
struct TState {
  TBytes System;
  bool IsSet;
  std::string Problem, Definition, DatumDefinition;
  double X = NAN, Y = NAN;

  explicit TState(const TProjection& p)
      : System(p.CoordSys().ToBytes()),
        IsSet(p.IsSet()),
        Problem(p.Problem()),
        Definition(p.Definition()),
        DatumDefinition(p.DatumDefinition()) {
    Succeeds([&] {
      const TPoint2D at = p.Forward({3, 45});
      X = at.X;
      Y = at.Y;
    });
  }
  bool operator==(const TState& o) const {
    const auto same = [](double a, double b) { return a == b || (std::isnan(a) && std::isnan(b)); };
    return System == o.System && IsSet == o.IsSet && Problem == o.Problem && Definition == o.Definition &&
           DatumDefinition == o.DatumDefinition && same(X, o.X) && same(Y, o.Y);
  }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  TProjection projection;
  TCoordSys start;
  FillDefaultCoordParam(start.Params);
  projection.SetCoordSys(start);
  FUZZ_CHECK(projection.IsSet());
  const TState before(projection);

  const TBytes bytes(data, data + size);
  TMemoryStream stream(bytes);
  if (!Succeeds<EDPSException>([&] { projection.ReadFromStream(stream); })) {
    FUZZ_CHECK(TState(projection) == before);
    return 0;
  }
  const TBytes block(bytes.begin(), bytes.begin() + stream.Position());
  TMemoryStream out;
  projection.WriteToStream(out);
  FUZZ_CHECK(out.Bytes() == block);
  const TBytes system(block.end() - TCoordSys::Size, block.end());
  FUZZ_CHECK(projection.CoordSys().ToBytes() == system);
  return 0;
}
