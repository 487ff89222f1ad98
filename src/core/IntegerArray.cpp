#include "core/IntegerArray.h"

#include <algorithm>

#include "core/ByteStream.h"
#include "core/Format.h"

ZEV_DEFINE_PLAIN_CLASS(TArray, TObject)
ZEV_DEFINE_PLAIN_CLASS(TIntegerArray, TArray)

void TArray::Error(std::string_view Msg, int Data) const { throw EDPSArray(Format(Msg, {Data})); }

void TIntegerArray::CheckIndex(int Index) const {
  if (Index < 0 || Index >= FCount) Error("List index out of bounds (%d)", Index);
}

int TIntegerArray::Add(int32_t V) {
  int Index;
  bool Present;
  if (FSorted) {
    Present = Find(V, Index);
  } else {
    Index = IndexOf(V);
    Present = Index >= 0;
  }
  if (Present) {
    if (FDuplicates == dupIgnore) return Index;
    if (FDuplicates == dupError) Error("Integer list does not allow duplicates", 0);
  }
  if (!FSorted) Index = FCount;
  Insert(Index, V);
  return Index;
}

void TIntegerArray::Insert(int Index, int32_t V) {
  if (Index < 0 || Index > FCount) Error("List index out of bounds (%d)", Index);
  if (FCount == Capacity()) Grow();
  std::copy_backward(FItems.begin() + Index, FItems.begin() + FCount, FItems.begin() + FCount + 1);
  FItems[Index] = V;
  ++FCount;
}

void TIntegerArray::Delete(int Index) {
  CheckIndex(Index);
  std::copy(FItems.begin() + Index + 1, FItems.begin() + FCount, FItems.begin() + Index);
  FItems[--FCount] = 0;
}

int32_t TIntegerArray::Get(int Index) const {
  CheckIndex(Index);
  return FItems[Index];
}

void TIntegerArray::Put(int Index, int32_t V) {
  CheckIndex(Index);
  FItems[Index] = V;
}

int TIntegerArray::IndexOf(int32_t V) const {
  const auto End = FItems.begin() + FCount;
  const auto It = std::find(FItems.begin(), End, V);
  return It == End ? -1 : static_cast<int>(It - FItems.begin());
}

bool TIntegerArray::Find(int32_t V, int& Index) const {
  return FindInSorted(
      FCount, [&](int I) { return CompareValues(FItems[I], V); }, Index);
}

void TIntegerArray::Sort() {
  ListQuickSort(
      0, FCount - 1, [&](int I, int J) { return CompareValues(FItems[I], FItems[J]); },
      [&](int I, int J) { std::swap(FItems[I], FItems[J]); });
}

void TIntegerArray::SetCapacity(int N) {
  if (N < FCount || N > MaxIntListSize) Error("List capacity out of bounds (%d)", N);
  FItems.resize(static_cast<size_t>(N));
}

void TIntegerArray::SetCount(int N) {
  if (N < 0 || N > MaxIntListSize) Error("List count out of bounds (%d)", N);
  if (N > Capacity()) SetCapacity(N);
  // Entries past the count are kept at zero, so growing needs no filling.
  std::fill(FItems.begin() + std::min(N, FCount), FItems.begin() + FCount, 0);
  FCount = N;
}

void TIntegerArray::Clear() {
  FItems = {};
  FCount = 0;
}

void TIntegerArray::Grow() {
  if (Capacity() >= MaxIntListSize) Error("List capacity out of bounds (%d)", Capacity() + 1);
  SetCapacity(GrowCapacity(Capacity()));
}

void TIntegerArray::Assign(const TIntegerArray& Source) {
  FItems = Source.FItems;
  FCount = Source.FCount;
  FDuplicates = Source.FDuplicates;
}

void TIntegerArray::LoadFromStream(TStream& Stream) {
  TByteReader Reader(Stream);
  const int32_t N = Reader.ReadInt32("integer list count");
  if (N < 0 || N > MaxIntListSize) Error("List count out of bounds (%d)", N);
  Reader.CheckCount(N, 4, "integer list values");
  SetCount(N);
  for (int I = 0; I < N; ++I) FItems[I] = Reader.ReadInt32("integer list value");
}

void TIntegerArray::SaveToStream(TStream& Stream) const {
  TByteWriter Writer(Stream);
  Writer.WriteInt32(FCount);
  for (int I = 0; I < FCount; ++I) Writer.WriteInt32(FItems[I]);
}
