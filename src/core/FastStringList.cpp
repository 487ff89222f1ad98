#include "core/FastStringList.h"

#include "core/StringUtils.h"

ZEV_DEFINE_PLAIN_CLASS(TFastStringList, TStringList)

bool TFastStringList::KeepsOrderOf(const TStringList& Source) const {
  return Sorted() && Source.Sorted() && &Source != this && Source.CaseSensitive() == CaseSensitive() &&
         (Duplicates() == dupAccept || Source.Duplicates() != dupAccept);
}

void TFastStringList::Assign(const TStringList& Source) {
  if (!KeepsOrderOf(Source)) {
    TStringList::Assign(Source);
    return;
  }
  BeginUpdate();
  SetSorted(false);
  FAssigning = true;
  try {
    TStringList::Assign(Source);
  } catch (...) {
    FAssigning = false;
    SetSorted(true);
    EndUpdate();
    throw;
  }
  SetSorted(true);  // no sorting: Assigning is still set
  FAssigning = false;
  EndUpdate();
}

int TFastStringList::IndexOf(std::string_view S) const {
  if (Sorted()) {
    int Index;
    return Find(S, Index) ? Index : -1;
  }
  for (int I = 0; I < Count(); ++I)
    if (CompareText(Strings(I), S) == 0) return I;
  return -1;
}

void TFastStringList::Sort() {
  if (!FAssigning) TStringList::Sort();
}
