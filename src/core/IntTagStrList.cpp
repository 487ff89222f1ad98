#include "core/IntTagStrList.h"

#include "core/Format.h"

ZEV_DEFINE_PLAIN_CLASS(TIntTagStrList, TObject)

void TIntTagStrList::Error(std::string_view Msg, int Data) const { throw EIntTagStrListError(Format(Msg, {Data})); }

void TIntTagStrList::SetString(int Index, std::string_view S) {
  ChangeItem(Index, [&](TIntTagStrItem& Item) { Item.Str = S; });
}

void TIntTagStrList::SetData(int Index, int32_t Data) {
  ChangeItem(Index, [&](TIntTagStrItem& Item) { Item.Data = Data; });
}
