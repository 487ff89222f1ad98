#include "core/ObjectList.h"

#include <algorithm>
#include <utility>

#include "core/Exceptions.h"
#include "core/Format.h"
#include "core/ListSupport.h"

ZEV_DEFINE_PLAIN_CLASS(TObjectList, TObject)

TObjectList::TObjectList(const TClassDescriptor* itemClass, bool ownsObjects)
    : FItemClass(itemClass ? itemClass : &TObject::StaticClass()), FOwnsObjects(ownsObjects) {}

TObjectList::~TObjectList() { Clear(); }

void TObjectList::CheckIndex(int index) const {
  if (index < 0 || index >= Count()) throw EListError(Format("List index out of bounds (%d)", {index}));
}

void TObjectList::CheckClass(const TObject* obj) const {
  if (obj && !obj->InheritsFrom(*FItemClass))
    throw EDPSClassTypeMismatch(Format("Class type mismatch %s with %s", {FItemClass->ClassName(), obj->ClassName()}));
}

void TObjectList::FreeObject(TObject* obj) const {
  if (FOwnsObjects) delete obj;
}

TObject* TObjectList::Items(int index) const {
  CheckIndex(index);
  return FItems[index];
}

void TObjectList::SetItem(int index, TObject* obj) {
  CheckIndex(index);
  CheckClass(obj);
  if (FItems[index] != obj) FreeObject(std::exchange(FItems[index], obj));
}

int TObjectList::Add(TObject* obj) {
  CheckClass(obj);
  FItems.push_back(obj);
  return Count() - 1;
}

void TObjectList::Insert(int index, TObject* obj) {
  if (index < 0 || index > Count()) throw EListError(Format("List index out of bounds (%d)", {index}));
  CheckClass(obj);
  FItems.insert(FItems.begin() + index, obj);
}

int TObjectList::IndexOf(const TObject* obj) const {
  const auto It = std::find(FItems.begin(), FItems.end(), obj);
  return It == FItems.end() ? -1 : static_cast<int>(It - FItems.begin());
}

void TObjectList::Delete(int index) {
  CheckIndex(index);
  TObject* Obj = FItems[index];
  FItems.erase(FItems.begin() + index);
  FreeObject(Obj);
}

int TObjectList::Remove(const TObject* obj) {
  const int Index = IndexOf(obj);
  if (Index >= 0) Delete(Index);
  return Index;
}

TObject* TObjectList::Extract(TObject* obj) {
  const int Index = IndexOf(obj);
  if (Index < 0) return nullptr;
  FItems.erase(FItems.begin() + Index);
  return obj;
}

bool TObjectList::FreeItem(int index) {
  if (index < 0 || index >= Count()) return false;
  FreeObject(std::exchange(FItems[index], nullptr));
  return true;
}

void TObjectList::Clear() {
  // Emptied first, so that a destructor that looks at the list finds no
  // entry that is being freed.
  std::vector<TObject*> Old = std::exchange(FItems, {});
  for (TObject* Obj : Old) FreeObject(Obj);
}

void TObjectList::Pack() { FItems.clear(); }

void TObjectList::Exchange(int index1, int index2) {
  CheckIndex(index1);
  CheckIndex(index2);
  std::swap(FItems[index1], FItems[index2]);
}

void TObjectList::Move(int curIndex, int newIndex) {
  if (curIndex == newIndex) return;
  CheckIndex(curIndex);
  CheckIndex(newIndex);
  TObject* Obj = FItems[curIndex];
  FItems.erase(FItems.begin() + curIndex);
  FItems.insert(FItems.begin() + newIndex, Obj);
}

void TObjectList::Sort(const TCompare& compare) {
  ListQuickSort(
      0, Count() - 1, [&](int i, int j) { return compare(FItems[i], FItems[j]); },
      [&](int i, int j) { std::swap(FItems[i], FItems[j]); });
}
