#pragma once
// The process-wide list of description functions: texts for the value ranges
// of theme fields. The library brings five; hosts add their own by code.
#include <zevAveveve.h>

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

class TgisThemeFieldFuncList {
public:
  static constexpr size_t NameSize = 16;

  static TgisThemeFieldFuncList& Instance();

  // Raises "Theme Type code %.4x already exist!" for a code already listed.
  void Add(int32_t code, std::string_view name, TZevFieldDescripFunc func);
  TZevFieldDescripFunc FuncByCode(int32_t code) const;
  int Count() const { return static_cast<int>(FEntries.size()); }
  TZevFieldDescripFunc Func(int index) const;
  std::string Name(int index) const;

private:
  struct TEntry {
    int32_t Code;
    TZevFieldDescripFunc Func;
    char Name[NameSize];
  };
  TgisThemeFieldFuncList();
  const TEntry& At(int index) const;

  std::vector<TEntry> FEntries;
};
