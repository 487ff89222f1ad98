#include "core/IntTagList.h"

#include <algorithm>
#include <unordered_set>

#include "core/AtomicFile.h"
#include "core/ByteStream.h"
#include "core/Format.h"
#include "core/IntTagStrList.h"

template <class TItem>
void TIntKeyedList<TItem>::Changed() {
  if (OnChange) OnChange(this);
}

template <class TItem>
void TIntKeyedList<TItem>::Changing() {
  if (OnChanging) OnChanging(this);
}

template <class TItem>
void TIntKeyedList<TItem>::SetUpdateState(bool) {}

template <class TItem>
void TIntKeyedList<TItem>::CheckIndex(int Index) const {
  if (Index < 0 || Index >= FCount) Error("List index out of bounds (%d)", Index);
}

template <class TItem>
int TIntKeyedList<TItem>::CompareKeys(const TItem& Item1, const TItem& Item2) {
  return CompareValues(Item1.Value, Item2.Value);
}

template <class TItem>
int TIntKeyedList<TItem>::Add(int32_t V) {
  int Index = FCount;
  if (Sorted() && Find(V, Index)) {
    if (FDuplicates == dupIgnore) return Index;
    if (FDuplicates == dupError) Error("Integer list does not allow duplicates", 0);
  }
  TItem Item;
  Item.Value = V;
  InsertItem(Index, std::move(Item));
  return Index;
}

template <class TItem>
int TIntKeyedList<TItem>::AddObject(int32_t V, TObject* Tag) {
  const int Index = Add(V);
  SetTag(Index, Tag);
  return Index;
}

template <class TItem>
void TIntKeyedList<TItem>::Clear() {
  if (FCount == 0) return;
  Changing();
  FItems = {};
  FCount = 0;
  Changed();
}

template <class TItem>
void TIntKeyedList<TItem>::Delete(int Index) {
  CheckIndex(Index);
  Changing();
  std::move(FItems.begin() + Index + 1, FItems.begin() + FCount, FItems.begin() + Index);
  FItems[--FCount] = TItem();
  Changed();
}

template <class TItem>
void TIntKeyedList<TItem>::Exchange(int Index1, int Index2) {
  CheckIndex(Index1);
  CheckIndex(Index2);
  Changing();
  std::swap(FItems[Index1], FItems[Index2]);
  Changed();
}

template <class TItem>
bool TIntKeyedList<TItem>::Find(int32_t V, int& Index) const {
  const bool Descending = FSortState == TSortState::Descending;
  return FindInSorted(
      FCount, [&](int I) { return Descending ? CompareValues(V, FItems[I].Value) : CompareValues(FItems[I].Value, V); },
      Index);
}

template <class TItem>
int TIntKeyedList<TItem>::IndexOfObject(const TObject* Tag) const {
  for (int I = 0; I < FCount; ++I)
    if (FItems[I].Tag == Tag) return I;
  return -1;
}

template <class TItem>
void TIntKeyedList<TItem>::Insert(int Index, int32_t V) {
  InsertObject(Index, V, nullptr);
}

template <class TItem>
void TIntKeyedList<TItem>::InsertObject(int Index, int32_t V, TObject* Tag) {
  if (Sorted()) Error("Operation not allowed on sorted list", 0);
  if (Index < 0 || Index > FCount) Error("List index out of bounds (%d)", Index);
  TItem Item;
  Item.Value = V;
  Item.Tag = Tag;
  InsertItem(Index, std::move(Item));
}

template <class TItem>
void TIntKeyedList<TItem>::InsertItem(int Index, TItem Item) {
  if (FCount == Capacity()) Grow();
  Changing();
  std::move_backward(FItems.begin() + Index, FItems.begin() + FCount, FItems.begin() + FCount + 1);
  FItems[Index] = std::move(Item);
  ++FCount;
  Changed();
}

template <class TItem>
void TIntKeyedList<TItem>::Grow() {
  if (Capacity() >= MaxIntListSize) Error("List capacity out of bounds (%d)", Capacity() + 1);
  SetCapacity(GrowCapacity(Capacity()));
}

template <class TItem>
void TIntKeyedList<TItem>::LoadFromFile(const std::filesystem::path& FileName) {
  TFileStream Stream(FileName, TFileMode::OpenRead);
  LoadFromStream(Stream);
}

template <class TItem>
void TIntKeyedList<TItem>::LoadFromStream(TStream& Stream) {
  TByteReader Reader(Stream);
  const int32_t N = Reader.ReadInt32("list count");
  if (N < 0 || N > MaxIntListSize) Error("List count out of bounds (%d)", N);
  Reader.CheckCount(N, 4, "list values");
  BeginUpdate();
  try {
    SetCount(N);
    Changing();
    for (int I = N - 1; I >= 0; --I) FItems[I].Value = Reader.ReadInt32("list value");
    Changed();
  } catch (...) {
    EndUpdate();
    throw;
  }
  EndUpdate();
}

template <class TItem>
void TIntKeyedList<TItem>::Move(int CurIndex, int NewIndex) {
  if (CurIndex == NewIndex) return;
  if (Sorted()) Error("Operation not allowed on sorted list", 0);
  CheckIndex(CurIndex);
  CheckIndex(NewIndex);
  BeginUpdate();
  Changing();
  const auto At = [&](int I) { return FItems.begin() + I; };
  if (CurIndex < NewIndex)
    std::rotate(At(CurIndex), At(CurIndex + 1), At(NewIndex + 1));
  else
    std::rotate(At(NewIndex), At(CurIndex), At(CurIndex + 1));
  Changed();
  EndUpdate();
}

template <class TItem>
void TIntKeyedList<TItem>::SaveToFile(const std::filesystem::path& FileName) const {
  ReplaceFile(FileName, [this](TStream& Stream) { SaveToStream(Stream); });
}

template <class TItem>
void TIntKeyedList<TItem>::SaveToStream(TStream& Stream) const {
  TByteWriter Writer(Stream);
  Writer.WriteInt32(FCount);
  for (int I = FCount - 1; I >= 0; --I) Writer.WriteInt32(FItems[I].Value);
}

template <class TItem>
void TIntKeyedList<TItem>::Sort() {
  CustomSort(FCompare, true);
}

template <class TItem>
void TIntKeyedList<TItem>::CustomSort(const TCompare& Compare, bool Ascending) {
  const TSortState Target = Ascending ? TSortState::Ascending : TSortState::Descending;
  if (FCount < 2 || FSortState == Target) return;
  Changing();
  FSortState = Target;
  const auto Cmp = [&](int I, int J) {
    const int C = CompareValues(Compare ? Compare(FItems[I], FItems[J]) : CompareKeys(FItems[I], FItems[J]), 0);
    return Ascending ? C : -C;
  };
  ListQuickSort(0, FCount - 1, Cmp, [&](int I, int J) { std::swap(FItems[I], FItems[J]); });
  Changed();
}

template <class TItem>
void TIntKeyedList<TItem>::SetCapacity(int N) {
  if (N < FCount || N > MaxIntListSize) Error("List capacity out of bounds (%d)", N);
  FItems.resize(static_cast<size_t>(N));
}

template <class TItem>
void TIntKeyedList<TItem>::SetCount(int N) {
  if (N < 0 || N > MaxIntListSize) Error("List count out of bounds (%d)", N);
  while (FCount > N) Delete(FCount - 1);
  if (N == FCount) return;
  if (N > Capacity()) SetCapacity(N);
  Changing();
  FCount = N;  // entries past the count are already empty
  Changed();
}

template <class TItem>
const TItem& TIntKeyedList<TItem>::Items(int Index) const {
  CheckIndex(Index);
  return FItems[Index];
}

template <class TItem>
void TIntKeyedList<TItem>::SetTag(int Index, TObject* Tag) {
  ChangeItem(Index, [&](TItem& Item) { Item.Tag = Tag; });
}

template <class TItem>
int TIntKeyedList<TItem>::IndexOf(int32_t V) const {
  if (Sorted()) {
    int Index;
    return Find(V, Index) ? Index : -1;
  }
  for (int I = 0; I < FCount; ++I)
    if (FItems[I].Value == V) return I;
  return -1;
}

template <class TItem>
void TIntKeyedList<TItem>::BeginUpdate() {
  if (FUpdateCount++ == 0) SetUpdateState(true);
}

template <class TItem>
void TIntKeyedList<TItem>::EndUpdate() {
  if (FUpdateCount == 0) return;
  if (--FUpdateCount == 0) SetUpdateState(false);
}

template class TIntKeyedList<TIntTagItem>;
template class TIntKeyedList<TIntTagStrItem>;

ZEV_DEFINE_PLAIN_CLASS(TIntTagList, TObject)

void TIntTagList::Error(std::string_view Msg, int Data) const { throw EIntTagListError(Format(Msg, {Data})); }

void TIntTagList::ClearAndFreeTags() {
  // A tag may stand at several items; it is freed once.
  std::unordered_set<TObject*> Freed;
  for (int I = Count() - 1; I >= 0; --I) {
    TObject* Tag = Tags(I);
    if (Tag && Freed.insert(Tag).second) delete Tag;
  }
  Clear();
}
