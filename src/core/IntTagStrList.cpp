/*
 * Gives the string-and-data tag list its own exception class, plus setters that change one field
 * of an item through ChangeItem.
 */
#include "core/IntTagStrList.h"

#include "core/Format.h"

ZEV_DEFINE_PLAIN_CLASS(TIntTagStrList, TObject)

void TIntTagStrList::Error(std::string_view msg, int data) const { throw EIntTagStrListError(Format(msg, {data})); }

void TIntTagStrList::SetString(int index, std::string_view s) {
  ChangeItem(index, [&](TIntTagStrItem& item) { item.Str = s; });
}

void TIntTagStrList::SetData(int index, int32_t data) {
  ChangeItem(index, [&](TIntTagStrItem& item) { item.Data = data; });
}
