#pragma once
// The theme readers the theme manager harness and its seeds register: one of
// each data type a group can have. Their functions make no reader, as the
// harness opens no theme.
#include <cstdint>

#include "document/zirORIDataBase.h"

inline constexpr int32_t FuzzPointsThemeCode = 0x02000010;
inline constexpr int32_t FuzzRasterThemeCode = 0x01000010;
inline constexpr int32_t FuzzGridThemeCode = 0x03000010;

inline int32_t FuzzCreateNoReader(int32_t, void** reader) {
  *reader = nullptr;
  return 0;
}

inline int32_t FuzzFreeNoReader(int32_t, void** reader) {
  *reader = nullptr;
  return 1;
}

inline void RegisterFuzzThemeReaders() {
  if (TzirORIDataBase::ThemeIODataType(FuzzPointsThemeCode) != -1) return;
  TzirORIDataBase::AddThemeIO(FuzzPointsThemeCode, 0, "Fuzz points", FuzzCreateNoReader, FuzzFreeNoReader);
  TzirORIDataBase::AddThemeIO(FuzzRasterThemeCode, 1, "Fuzz raster", FuzzCreateNoReader, FuzzFreeNoReader);
  TzirORIDataBase::AddThemeIO(FuzzGridThemeCode, 2, "Fuzz grid", FuzzCreateNoReader, FuzzFreeNoReader);
}
