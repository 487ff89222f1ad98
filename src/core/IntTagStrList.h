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
  const std::string& Strings(int index) const { return Items(index).Str; }
  void SetString(int index, std::string_view s);
  int32_t DataOf(int index) const { return Items(index).Data; }
  void SetData(int index, int32_t data);

protected:
  [[noreturn]] void Error(std::string_view msg, int data) const override;
};
