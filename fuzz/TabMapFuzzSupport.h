#pragma once
// A MapInfo ".MAP" header block with the fields of its coordinate system,
// for the seeds of the table header harness.
#include <array>
#include <cstdint>
#include <string>

#include "core/ByteStream.h"

namespace TabMapFuzz {

struct TFields {
  int16_t Version = 500;
  int16_t Datum = 104;
  uint8_t Projection = 8;
  uint8_t Ellipsoid = 28;
  uint8_t Unit = 7;
  std::array<double, 6> Params{};
  std::array<double, 8> Shift{};
  uint8_t Affine = 0;
};

inline std::string Header(const TFields& f) {
  std::string bytes(0x201, '\0');
  auto* p = reinterpret_cast<uint8_t*>(bytes.data());
  PutLE<int32_t>(p + 0x100, 42424242);
  PutLE<int16_t>(p + 0x104, f.Version);
  PutLE<int16_t>(p + 0x16a, f.Datum);
  p[0x16d] = f.Projection;
  p[0x16e] = f.Ellipsoid;
  p[0x16f] = f.Unit;
  for (size_t i = 0; i < 6; ++i) PutLE<double>(p + 0x190 + 8 * i, f.Params[i]);
  for (size_t i = 0; i < 8; ++i) PutLE<double>(p + 0x1c0 + 8 * i, f.Shift[i]);
  p[0x200] = f.Affine;
  return bytes;
}

}  // namespace TabMapFuzz
