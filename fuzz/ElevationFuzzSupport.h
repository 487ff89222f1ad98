#pragma once
// Builders of small elevation files for the seeds of the DEM and terrain
// harnesses: a DEM in 1024-byte blocks, and terrain tiles in each header
// layout.
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "core/ByteStream.h"

namespace ElevationFuzz {

struct TProfile {
  double X = 0, Y = 0;
  std::vector<int> Elevations;
};

inline void Put(std::string& text, size_t at, size_t width, const std::string& field) {
  if (text.size() < at + width) text.resize(at + width, ' ');
  text.replace(at, width, std::string(width - std::min(width, field.size()), ' ') + field.substr(0, width));
}

inline std::string Real(double value, int width, int digits, char exponent) {
  char buffer[64];
  std::snprintf(buffer, sizeof buffer, "%*.*E", width, digits, value);
  std::string text = buffer;
  text[text.find('E')] = exponent;
  return text;
}

// The A record's coordinate system: planimetric system, zone, ground
// units and horizontal datum (UTM 33 north in metres on WGS 84 unless set),
// and a y resolution other than the x one when above 0.
struct TDemSystem {
  int System = 1;
  int Zone = 33;
  int GroundUnits = 2;
  int Datum = 3;
  double ResolutionY = 0;
};

// Corners from (x0, y0) to (x1, y1); a profile per column, each on its own
// blocks.
inline std::string DemText(double x0, double y0, double x1, double y1, double res, char exponent,
                           const std::vector<TProfile>& profiles, const TDemSystem& system = {}) {
  std::string text(1024, ' ');
  Put(text, 144, 6, "1");
  Put(text, 156, 6, std::to_string(system.System));
  Put(text, 162, 6, std::to_string(system.Zone));
  Put(text, 528, 6, std::to_string(system.GroundUnits));
  Put(text, 534, 6, "2");
  Put(text, 890, 2, std::to_string(system.Datum));
  const double corners[8] = {x0, y0, x0, y1, x1, y1, x1, y0};
  for (int i = 0; i < 8; ++i) Put(text, 546 + 24 * i, 24, Real(corners[i], 24, 15, exponent));
  Put(text, 816, 12, Real(res, 12, 6, exponent));
  Put(text, 828, 12, Real(system.ResolutionY > 0 ? system.ResolutionY : res, 12, 6, exponent));
  Put(text, 840, 12, Real(1, 12, 6, exponent));
  Put(text, 852, 6, "1");
  Put(text, 858, 6, std::to_string(profiles.size()));
  for (size_t c = 0; c < profiles.size(); ++c) {
    const size_t start = text.size();
    Put(text, start, 6, "1");
    Put(text, start + 6, 6, std::to_string(c + 1));
    Put(text, start + 12, 6, std::to_string(profiles[c].Elevations.size()));
    Put(text, start + 18, 6, "1");
    Put(text, start + 24, 24, Real(profiles[c].X, 24, 15, exponent));
    Put(text, start + 48, 24, Real(profiles[c].Y, 24, 15, exponent));
    Put(text, start + 72, 72, "");
    for (int value : profiles[c].Elevations) {
      if (1024 - (text.size() - start) % 1024 < 7) text.resize((text.size() + 1023) / 1024 * 1024, ' ');
      Put(text, text.size(), 6, std::to_string(value));
    }
    text.resize((text.size() + 1023) / 1024 * 1024, ' ');
  }
  return text;
}

// A terrain tile of `columns` x `rows` heights in header layout `variant`
// (layout 1 is square: rows are ignored).
inline std::vector<uint8_t> TerrainBytes(int variant, uint16_t columns, uint16_t rows) {
  if (variant == 1) rows = columns;
  const size_t header = variant == 0 ? 68 : variant == 1 ? 98 : 140;
  const uint32_t dataSize = uint32_t{columns} * rows * 2;
  std::vector<uint8_t> b(header + dataSize);
  uint8_t* p = b.data();
  if (variant == 0) {
    PutLE<uint32_t>(p, 68);
    PutLE<uint32_t>(p + 4, dataSize);
    PutLE<float>(p + 12, 25.f);
    PutLE<float>(p + 16, 25.f);
    PutLE<uint16_t>(p + 20, columns);
    PutLE<uint16_t>(p + 22, rows);
    PutLE<float>(p + 32, 1000.f);
    PutLE<float>(p + 36, 500.f);
    PutLE<float>(p + 40, 1000.f - 25.f * rows);
    PutLE<float>(p + 44, 500.f + 25.f * columns);
    PutLE<uint16_t>(p + 66, 2);
  } else if (variant == 1) {
    std::memcpy(p + 70, "  45", 4);
    std::memcpy(p + 76, "-120", 4);
  } else {
    PutLE<uint16_t>(p + 4, 140);
    PutLE<uint32_t>(p + 8, dataSize);
    PutLE<int16_t>(p + 18, 25);
    PutLE<int16_t>(p + 20, 25);
    PutLE<uint16_t>(p + 22, columns);
    PutLE<uint16_t>(p + 24, rows);
    p[31] = 2;
  }
  for (size_t i = 0; i < size_t{columns} * rows; ++i)
    PutLE<int16_t>(p + header + 2 * i, static_cast<int16_t>(i % 7 == 3 ? -9999 : i * 13 - 40));
  return b;
}

}  // namespace ElevationFuzz
