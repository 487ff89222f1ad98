/*
 * Defines the integer-keyed list shared by TIntTagList and TIntTagStrList, and instantiates it for
 * both item types. FItems holds one slot per unit of capacity. Slots at and past FCount are kept
 * default-empty, which SetCount relies on when growing. Each mutation sits between Changing and
 * Changed, and the sort state steers Find, Add and IndexOf. Range faults go through the virtual
 * Error, so each list raises its own exception.
 */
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
void TIntKeyedList<TItem>::CheckIndex(int index) const {
  if (index < 0 || index >= FCount) Error("List index out of bounds (%d)", index);
}

template <class TItem>
int TIntKeyedList<TItem>::CompareKeys(const TItem& item1, const TItem& item2) {
  return CompareValues(item1.Value, item2.Value);
}

template <class TItem>
int TIntKeyedList<TItem>::Add(int32_t v) {
  int Index = FCount;
  // Find also sets Index to the insertion point when V is absent. On an unsorted list Index stays
  // at the end.
  if (Sorted() && Find(v, Index)) {
    if (FDuplicates == dupIgnore) return Index;
    // With dupAccept the new item goes in at Index, the first equal item, so it lands before the
    // existing equal items.
    if (FDuplicates == dupError) Error("Integer list does not allow duplicates", 0);
  }
  TItem Item;
  Item.Value = v;
  InsertItem(Index, std::move(Item));
  return Index;
}

template <class TItem>
int TIntKeyedList<TItem>::AddObject(int32_t v, TObject* tag) {
  const int Index = Add(v);
  SetTag(Index, tag);
  return Index;
}

template <class TItem>
void TIntKeyedList<TItem>::Clear() {
  if (FCount == 0) return;
  Changing();
  // Assigning an empty vector drops the capacity as well. An already empty list fires no events.
  FItems = {};
  FCount = 0;
  Changed();
}

template <class TItem>
void TIntKeyedList<TItem>::Delete(int index) {
  CheckIndex(index);
  Changing();
  std::move(FItems.begin() + index + 1, FItems.begin() + FCount, FItems.begin() + index);
  // Resetting the vacated last slot keeps every slot past the count empty.
  FItems[--FCount] = TItem();
  Changed();
}

template <class TItem>
void TIntKeyedList<TItem>::Exchange(int index1, int index2) {
  CheckIndex(index1);
  CheckIndex(index2);
  Changing();
  std::swap(FItems[index1], FItems[index2]);
  Changed();
}

template <class TItem>
bool TIntKeyedList<TItem>::Find(int32_t v, int& index) const {
  const bool Descending = FSortState == TSortState::Descending;
  // Reversing the operands on a descending list lets the ascending search work. For 9, 5, 1 and V
  // 5, index 1 is equal, then 9 at index 0 compares as below, so the answer is 1.
  return FindInSorted(
      FCount, [&](int i) { return Descending ? CompareValues(v, FItems[i].Value) : CompareValues(FItems[i].Value, v); },
      index);
}

template <class TItem>
int TIntKeyedList<TItem>::IndexOfObject(const TObject* tag) const {
  for (int I = 0; I < FCount; ++I)
    if (FItems[I].Tag == tag) return I;
  return -1;
}

template <class TItem>
void TIntKeyedList<TItem>::Insert(int index, int32_t v) {
  InsertObject(index, v, nullptr);
}

template <class TItem>
void TIntKeyedList<TItem>::InsertObject(int index, int32_t v, TObject* tag) {
  if (Sorted()) Error("Operation not allowed on sorted list", 0);
  if (index < 0 || index > FCount) Error("List index out of bounds (%d)", index);
  TItem Item;
  Item.Value = v;
  Item.Tag = tag;
  InsertItem(index, std::move(Item));
}

template <class TItem>
void TIntKeyedList<TItem>::InsertItem(int index, TItem item) {
  // Growing before Changing means a capacity error leaves no OnChanging without its OnChange.
  if (FCount == Capacity()) Grow();
  Changing();
  // Shifts the items from Index onward one slot right. The slot at FCount exists because of the
  // growth above.
  std::move_backward(FItems.begin() + index, FItems.begin() + FCount, FItems.begin() + FCount + 1);
  FItems[index] = std::move(item);
  ++FCount;
  Changed();
}

template <class TItem>
void TIntKeyedList<TItem>::Grow() {
  if (Capacity() >= MaxIntListSize) Error("List capacity out of bounds (%d)", Capacity() + 1);
  SetCapacity(GrowCapacity(Capacity()));
}

template <class TItem>
void TIntKeyedList<TItem>::LoadFromFile(const std::filesystem::path& fileName) {
  TFileStream Stream(fileName, TFileMode::OpenRead);
  LoadFromStream(Stream);
}

template <class TItem>
void TIntKeyedList<TItem>::LoadFromStream(TStream& stream) {
  TByteReader Reader(stream);
  const int32_t N = Reader.ReadInt32("list count");
  if (N < 0 || N > MaxIntListSize) Error("List count out of bounds (%d)", N);
  // The count is bounded and passed to CheckCount before SetCount alters the list.
  Reader.CheckCount(N, 4, "list values");
  BeginUpdate();
  try {
    SetCount(N);
    Changing();
    // Keys are stored from the last item down, so they are read back into indexes N-1 down to 0.
    for (int I = N - 1; I >= 0; --I) FItems[I].Value = Reader.ReadInt32("list value");
    Changed();
  } catch (...) {
    // Keeps the update counter balanced when a read fails. The list then holds the new count with
    // only some of its keys replaced.
    EndUpdate();
    throw;
  }
  EndUpdate();
}

template <class TItem>
void TIntKeyedList<TItem>::Move(int curIndex, int newIndex) {
  if (curIndex == newIndex) return;
  if (Sorted()) Error("Operation not allowed on sorted list", 0);
  CheckIndex(curIndex);
  CheckIndex(newIndex);
  BeginUpdate();
  Changing();
  // Rotation carries the whole item. With A B C D, moving 1 to 3 gives A C D B, and moving 3 to 1
  // gives A D B C.
  const auto At = [&](int i) { return FItems.begin() + i; };
  if (curIndex < newIndex)
    std::rotate(At(curIndex), At(curIndex + 1), At(newIndex + 1));
  else
    std::rotate(At(newIndex), At(curIndex), At(curIndex + 1));
  Changed();
  EndUpdate();
}

template <class TItem>
void TIntKeyedList<TItem>::SaveToFile(const std::filesystem::path& fileName) const {
  ReplaceFile(fileName, [this](TStream& stream) { SaveToStream(stream); });
}

template <class TItem>
void TIntKeyedList<TItem>::SaveToStream(TStream& stream) const {
  TByteWriter Writer(stream);
  Writer.WriteInt32(FCount);
  // Mirrors LoadFromStream: the count, then the keys from the last index to the first.
  for (int I = FCount - 1; I >= 0; --I) Writer.WriteInt32(FItems[I].Value);
}

template <class TItem>
void TIntKeyedList<TItem>::Sort() {
  CustomSort(FCompare, true);
}

template <class TItem>
void TIntKeyedList<TItem>::CustomSort(const TCompare& compare, bool ascending) {
  const TSortState Target = ascending ? TSortState::Ascending : TSortState::Descending;
  // A list already marked with the target state is left as it is, even when the comparison
  // differs.
  if (FCount < 2 || FSortState == Target) return;
  Changing();
  FSortState = Target;
  const auto Cmp = [&](int i, int j) {
    // The result is brought to -1, 0 or 1 before being negated for descending order, so any int
    // result negates without overflow.
    const int C = CompareValues(compare ? compare(FItems[i], FItems[j]) : CompareKeys(FItems[i], FItems[j]), 0);
    return ascending ? C : -C;
  };
  ListQuickSort(0, FCount - 1, Cmp, [&](int i, int j) { std::swap(FItems[i], FItems[j]); });
  Changed();
}

template <class TItem>
void TIntKeyedList<TItem>::SetCapacity(int n) {
  if (n < FCount || n > MaxIntListSize) Error("List capacity out of bounds (%d)", n);
  // resize value-initializes new slots, which keeps them empty. Shrinking drops only slots past
  // the count.
  FItems.resize(static_cast<size_t>(n));
}

template <class TItem>
void TIntKeyedList<TItem>::SetCount(int n) {
  if (n < 0 || n > MaxIntListSize) Error("List count out of bounds (%d)", n);
  while (FCount > n) Delete(FCount - 1);
  // Shrinking went through Delete, which fires one pair of events per removed item. Growing only
  // moves the count.
  if (n == FCount) return;
  if (n > Capacity()) SetCapacity(n);
  Changing();
  FCount = n;  // entries past the count are already empty
  Changed();
}

template <class TItem>
const TItem& TIntKeyedList<TItem>::Items(int index) const {
  CheckIndex(index);
  return FItems[index];
}

template <class TItem>
void TIntKeyedList<TItem>::SetTag(int index, TObject* tag) {
  ChangeItem(index, [&](TItem& item) { item.Tag = tag; });
}

template <class TItem>
int TIntKeyedList<TItem>::IndexOf(int32_t v) const {
  if (Sorted()) {
    int Index;
    return Find(v, Index) ? Index : -1;
  }
  for (int I = 0; I < FCount; ++I)
    if (FItems[I].Value == v) return I;
  return -1;
}

template <class TItem>
void TIntKeyedList<TItem>::BeginUpdate() {
  // Only the outermost BeginUpdate and EndUpdate reach SetUpdateState. An extra EndUpdate at 0 is
  // ignored.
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

void TIntTagList::Error(std::string_view msg, int data) const { throw EIntTagListError(Format(msg, {data})); }

void TIntTagList::ClearAndFreeTags() {
  // A tag may stand at several items; it is freed once.
  std::unordered_set<TObject*> Freed;
  for (int I = Count() - 1; I >= 0; --I) {
    TObject* Tag = Tags(I);
    if (Tag && Freed.insert(Tag).second) delete Tag;
  }
  Clear();
}
