#include "core/ObjectList.h"

#include <algorithm>
#include <utility>

#include "core/Exceptions.h"
#include "core/Format.h"
#include "core/ListSupport.h"

ZEV_DEFINE_PLAIN_CLASS(TObjectList, TObject)

TObjectList::TObjectList(const TClassDescriptor* ItemClass, bool OwnsObjects)
    : FItemClass(ItemClass ? ItemClass : &TObject::StaticClass()), FOwnsObjects(OwnsObjects) {}

TObjectList::~TObjectList() { Clear(); }

void TObjectList::CheckIndex(int Index) const {
  if (Index < 0 || Index >= Count()) throw EListError(Format("List index out of bounds (%d)", {Index}));
}

void TObjectList::CheckClass(const TObject* Obj) const {
  if (Obj && !Obj->InheritsFrom(*FItemClass))
    throw EDPSClassTypeMismatch(Format("Class type mismatch %s with %s", {FItemClass->ClassName(), Obj->ClassName()}));
}

void TObjectList::FreeObject(TObject* Obj) const {
  if (FOwnsObjects) delete Obj;
}

TObject* TObjectList::Items(int Index) const {
  CheckIndex(Index);
  return FItems[Index];
}

void TObjectList::SetItem(int Index, TObject* Obj) {
  CheckIndex(Index);
  CheckClass(Obj);
  if (FItems[Index] != Obj) FreeObject(std::exchange(FItems[Index], Obj));
}

int TObjectList::Add(TObject* Obj) {
  CheckClass(Obj);
  FItems.push_back(Obj);
  return Count() - 1;
}

void TObjectList::Insert(int Index, TObject* Obj) {
  if (Index < 0 || Index > Count()) throw EListError(Format("List index out of bounds (%d)", {Index}));
  CheckClass(Obj);
  FItems.insert(FItems.begin() + Index, Obj);
}

int TObjectList::IndexOf(const TObject* Obj) const {
  const auto It = std::find(FItems.begin(), FItems.end(), Obj);
  return It == FItems.end() ? -1 : static_cast<int>(It - FItems.begin());
}

void TObjectList::Delete(int Index) {
  CheckIndex(Index);
  TObject* Obj = FItems[Index];
  FItems.erase(FItems.begin() + Index);
  FreeObject(Obj);
}

int TObjectList::Remove(const TObject* Obj) {
  const int Index = IndexOf(Obj);
  if (Index >= 0) Delete(Index);
  return Index;
}

TObject* TObjectList::Extract(TObject* Obj) {
  const int Index = IndexOf(Obj);
  if (Index < 0) return nullptr;
  FItems.erase(FItems.begin() + Index);
  return Obj;
}

bool TObjectList::FreeItem(int Index) {
  if (Index < 0 || Index >= Count()) return false;
  FreeObject(std::exchange(FItems[Index], nullptr));
  return true;
}

void TObjectList::Clear() {
  // Emptied first, so that a destructor that looks at the list finds no
  // entry that is being freed.
  std::vector<TObject*> Old = std::exchange(FItems, {});
  for (TObject* Obj : Old) FreeObject(Obj);
}

void TObjectList::Pack() { FItems.clear(); }

void TObjectList::Exchange(int Index1, int Index2) {
  CheckIndex(Index1);
  CheckIndex(Index2);
  std::swap(FItems[Index1], FItems[Index2]);
}

void TObjectList::Move(int CurIndex, int NewIndex) {
  if (CurIndex == NewIndex) return;
  CheckIndex(CurIndex);
  CheckIndex(NewIndex);
  TObject* Obj = FItems[CurIndex];
  FItems.erase(FItems.begin() + CurIndex);
  FItems.insert(FItems.begin() + NewIndex, Obj);
}

void TObjectList::Sort(const TCompare& Compare) {
  ListQuickSort(
      0, Count() - 1, [&](int I, int J) { return Compare(FItems[I], FItems[J]); },
      [&](int I, int J) { std::swap(FItems[I], FItems[J]); });
}
