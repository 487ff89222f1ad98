#pragma once
// An integer-keyed tag list whose items also carry a string and a data
// integer (see TIntKeyedList).
#include <cstdint>
#include <string>
#include <string_view>

#include "core/IntTagList.h"

ZEV_DECLARE_EXCEPTION(EIntTagStrListError, Exception);

struct TIntTagStrItem {
  std::string Str;
  TObject* Tag = nullptr;
  int32_t Data = 0;
  int32_t Value = 0;
};

class TIntTagStrList : public TIntKeyedList<TIntTagStrItem> {
  ZEV_CLASS(TClassDescriptor)
public:
  TIntTagStrList() = default;
  const std::string& Strings(int Index) const { return Items(Index).Str; }
  void SetString(int Index, std::string_view S);
  int32_t DataOf(int Index) const { return Items(Index).Data; }
  void SetData(int Index, int32_t Data);

protected:
  [[noreturn]] void Error(std::string_view Msg, int Data) const override;
};
