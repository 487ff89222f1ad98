/*
 * Implements a growable array of 32-bit integers in FItems, one slot per unit of capacity. FCount
 * marks the used prefix, and every slot past it is held at zero. Add picks a position from the
 * sorted flag and the duplicates policy. Insert does the shifting and first grows the capacity
 * with GrowCapacity. Range faults raise EDPSArray through TArray::Error.
 */
#include "core/IntegerArray.h"

#include <algorithm>

#include "core/ByteStream.h"
#include "core/Format.h"

ZEV_DEFINE_PLAIN_CLASS(TArray, TObject)
ZEV_DEFINE_PLAIN_CLASS(TIntegerArray, TArray)

void TArray::Error(std::string_view msg, int data) const { throw EDPSArray(Format(msg, {data})); }

void TIntegerArray::CheckIndex(int index) const {
  if (index < 0 || index >= FCount) Error("List index out of bounds (%d)", index);
}

int TIntegerArray::Add(int32_t v) {
  int Index;
  bool Present;
  if (FSorted) {
    Present = Find(v, Index);
  } else {
    // Unsorted, duplicates are found by a linear search, so dupIgnore and dupError still apply.
    Index = IndexOf(v);
    Present = Index >= 0;
  }
  if (Present) {
    if (FDuplicates == dupIgnore) return Index;
    if (FDuplicates == dupError) Error("Integer list does not allow duplicates", 0);
  }
  // An unsorted array appends. A sorted one inserts at the insertion point from Find, which comes
  // before any equal values under dupAccept.
  if (!FSorted) Index = FCount;
  Insert(Index, v);
  return Index;
}

void TIntegerArray::Insert(int index, int32_t v) {
  if (index < 0 || index > FCount) Error("List index out of bounds (%d)", index);
  if (FCount == Capacity()) Grow();
  std::copy_backward(FItems.begin() + index, FItems.begin() + FCount, FItems.begin() + FCount + 1);
  FItems[index] = v;
  ++FCount;
}

void TIntegerArray::Delete(int index) {
  CheckIndex(index);
  std::copy(FItems.begin() + index + 1, FItems.begin() + FCount, FItems.begin() + index);
  // Zeroing the vacated slot keeps the slots past the count at zero.
  FItems[--FCount] = 0;
}

int32_t TIntegerArray::Get(int index) const {
  CheckIndex(index);
  return FItems[index];
}

void TIntegerArray::Put(int index, int32_t v) {
  CheckIndex(index);
  FItems[index] = v;
}

int TIntegerArray::IndexOf(int32_t v) const {
  const auto End = FItems.begin() + FCount;
  const auto It = std::find(FItems.begin(), End, v);
  return It == End ? -1 : static_cast<int>(It - FItems.begin());
}

bool TIntegerArray::Find(int32_t v, int& index) const {
  return FindInSorted(
      FCount, [&](int i) { return CompareValues(FItems[i], v); }, index);
}

void TIntegerArray::Sort() {
  // Sorts only the used prefix, so the zero slots beyond it stay in place.
  ListQuickSort(
      0, FCount - 1, [&](int i, int j) { return CompareValues(FItems[i], FItems[j]); },
      [&](int i, int j) { std::swap(FItems[i], FItems[j]); });
}

void TIntegerArray::SetCapacity(int n) {
  if (n < FCount || n > MaxIntListSize) Error("List capacity out of bounds (%d)", n);
  FItems.resize(static_cast<size_t>(n));
}

void TIntegerArray::SetCount(int n) {
  if (n < 0 || n > MaxIntListSize) Error("List count out of bounds (%d)", n);
  if (n > Capacity()) SetCapacity(n);
  // Entries past the count are kept at zero, so growing needs no filling.
  std::fill(FItems.begin() + std::min(n, FCount), FItems.begin() + FCount, 0);
  // Shrinking from 5 to 2 zeroed indexes 2 to 4 above. When growing, the fill range was empty.
  FCount = n;
}

void TIntegerArray::Clear() {
  // Drops the storage too, leaving capacity 0.
  FItems = {};
  FCount = 0;
}

void TIntegerArray::Grow() {
  if (Capacity() >= MaxIntListSize) Error("List capacity out of bounds (%d)", Capacity() + 1);
  SetCapacity(GrowCapacity(Capacity()));
}

void TIntegerArray::Assign(const TIntegerArray& source) {
  // Copying the vector copies the capacity along with the values.
  FItems = source.FItems;
  FCount = source.FCount;
  FDuplicates = source.FDuplicates;
}

void TIntegerArray::LoadFromStream(TStream& stream) {
  TByteReader Reader(stream);
  const int32_t N = Reader.ReadInt32("integer list count");
  if (N < 0 || N > MaxIntListSize) Error("List count out of bounds (%d)", N);
  Reader.CheckCount(N, 4, "integer list values");
  SetCount(N);
  // Unlike the tag lists, the values are read in index order.
  for (int I = 0; I < N; ++I) FItems[I] = Reader.ReadInt32("integer list value");
}

void TIntegerArray::SaveToStream(TStream& stream) const {
  TByteWriter Writer(stream);
  Writer.WriteInt32(FCount);
  for (int I = 0; I < FCount; ++I) Writer.WriteInt32(FItems[I]);
}
