/*
 * Assign copies an order-compatible sorted source with sorting off and FAssigning set, so that
 * switching sorting back on calls a Sort that does nothing.
 */
#include "core/FastStringList.h"

#include "core/StringUtils.h"

ZEV_DEFINE_PLAIN_CLASS(TFastStringList, TStringList)

bool TFastStringList::KeepsOrderOf(const TStringList& source) const {
  // A list that accepts duplicates takes any such source; otherwise the source must refuse them
  // too. Assigning a list to itself takes the plain path.
  return Sorted() && source.Sorted() && &source != this && source.CaseSensitive() == CaseSensitive() &&
         (Duplicates() == dupAccept || source.Duplicates() != dupAccept);
}

void TFastStringList::Assign(const TStringList& source) {
  if (!KeepsOrderOf(source)) {
    TStringList::Assign(source);
    return;
  }
  BeginUpdate();
  SetSorted(false);
  FAssigning = true;
  try {
    TStringList::Assign(source);
  } catch (...) {
    // Clearing the flag before sorting is switched back on lets a real sort run, and EndUpdate
    // balances BeginUpdate before the rethrow.
    FAssigning = false;
    SetSorted(true);
    EndUpdate();
    throw;
  }
  SetSorted(true);  // no sorting: Assigning is still set
  FAssigning = false;
  EndUpdate();
}

int TFastStringList::IndexOf(std::string_view s) const {
  if (Sorted()) {
    int Index;
    return Find(s, Index) ? Index : -1;
  }
  for (int I = 0; I < Count(); ++I)
    if (CompareText(Strings(I), s) == 0) return I;
  return -1;
}

void TFastStringList::Sort() {
  if (!FAssigning) TStringList::Sort();
}
