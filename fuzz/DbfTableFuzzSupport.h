#pragma once
// Writes a dBASE table back as bytes, for the dbf_table harness and its seeds.
#include <cstdint>
#include <vector>

#include "core/ByteStream.h"
#include "io/DbfTable.h"

namespace DbfFuzz {

// Fields in their order; values left-aligned and padded with blanks.
inline std::vector<uint8_t> DbfFileBytes(const TDbfTable& t) {
  uint16_t RecordLength = 1;
  for (const TDbfField& F : t.Fields) RecordLength = static_cast<uint16_t>(RecordLength + F.Length);
  std::vector<uint8_t> Out(32, 0);
  Out[0] = t.Version;
  Out[29] = t.LanguageDriver;
  PutLE(Out.data() + 4, t.RowCount);
  PutLE(Out.data() + 8, static_cast<uint16_t>(32 + 32 * t.Fields.size() + 1));
  PutLE(Out.data() + 10, RecordLength);
  for (const TDbfField& F : t.Fields) {
    uint8_t D[32] = {};
    std::copy(F.Name.begin(), F.Name.begin() + std::min<size_t>(F.Name.size(), 11), D);
    D[11] = static_cast<uint8_t>(F.Type);
    D[16] = F.Length;
    D[17] = F.Decimals;
    Out.insert(Out.end(), D, D + 32);
  }
  Out.push_back(0x0D);
  for (uint32_t Row = 0; Row < t.RowCount; ++Row) {
    Out.push_back(t.Deleted[Row] ? '*' : ' ');
    for (size_t I = 0; I < t.Fields.size(); ++I) {
      std::string Cell = t.Value(Row, I);
      Cell.resize(t.Fields[I].Length, ' ');
      Out.insert(Out.end(), Cell.begin(), Cell.end());
    }
  }
  Out.push_back(0x1A);
  return Out;
}

}  // namespace DbfFuzz
