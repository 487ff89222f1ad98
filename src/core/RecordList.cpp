#include "core/RecordList.h"

#include <algorithm>
#include <cstring>

#include "core/ByteStream.h"
#include "core/Exceptions.h"
#include "core/Format.h"
#include "core/ListSupport.h"

ZEV_DEFINE_PLAIN_CLASS(TRecordList, TObject)

TRecordList::TRecordList(int32_t RecordSize) : FRecordSize(RecordSize) {
  // Zero-byte records would let a stream's count go unchecked against its data.
  if (RecordSize < 1) throw EListError(Format("Invalid record size (%d)", {RecordSize}));
}

void TRecordList::CheckIndex(int Index) const {
  if (Index < 0 || Index >= Count()) throw EListError(Format("List index out of bounds (%d)", {Index}));
}

std::span<uint8_t> TRecordList::Items(int Index) {
  CheckIndex(Index);
  return FItems[Index] ? std::span<uint8_t>(FItems[Index].get(), FRecordSize) : std::span<uint8_t>();
}

std::span<const uint8_t> TRecordList::Items(int Index) const {
  CheckIndex(Index);
  return FItems[Index] ? std::span<const uint8_t>(FItems[Index].get(), FRecordSize) : std::span<const uint8_t>();
}

bool TRecordList::IsNull(int Index) const {
  CheckIndex(Index);
  return !FItems[Index];
}

TRecordList::TBlock TRecordList::NewRecord() const {
  return std::make_unique<uint8_t[]>(static_cast<size_t>(FRecordSize));  // zero-filled
}

TRecordList::TBlock TRecordList::CopyOf(std::span<const uint8_t> Rec) const {
  TBlock Block = NewRecord();
  std::copy_n(Rec.begin(), std::min<size_t>(Rec.size(), FRecordSize), Block.get());
  return Block;
}

int TRecordList::Add(std::span<const uint8_t> Rec) {
  if (!Rec.data()) return -1;
  return AddPointer(CopyOf(Rec));
}

int TRecordList::AddValue(int32_t V) {
  uint8_t Bytes[4];
  PutLE(Bytes, V);
  return AddPointer(CopyOf(Bytes));
}

int TRecordList::AddPointer(TBlock Block) {
  FItems.push_back(std::move(Block));
  return Count() - 1;
}

void TRecordList::Insert(int Index, std::span<const uint8_t> Rec) {
  if (Index < 0 || Index > Count()) throw EListError(Format("List index out of bounds (%d)", {Index}));
  FItems.insert(FItems.begin() + Index, CopyOf(Rec));
}

void TRecordList::Delete(int Index) {
  CheckIndex(Index);
  FItems.erase(FItems.begin() + Index);
}

bool TRecordList::FreeRecord(int Index) {
  if (Index < 0 || Index >= Count()) return false;
  FItems[Index].reset();
  return true;
}

void TRecordList::Clear() {
  Name.clear();
  FItems.clear();
}

void TRecordList::Exchange(int Index1, int Index2) {
  CheckIndex(Index1);
  CheckIndex(Index2);
  std::swap(FItems[Index1], FItems[Index2]);
}

void TRecordList::Move(int CurIndex, int NewIndex) {
  if (CurIndex == NewIndex) return;
  CheckIndex(CurIndex);
  CheckIndex(NewIndex);
  TBlock Block = std::move(FItems[CurIndex]);
  FItems.erase(FItems.begin() + CurIndex);
  FItems.insert(FItems.begin() + NewIndex, std::move(Block));
}

void TRecordList::Sort(const TCompare& Compare) {
  ListQuickSort(
      0, Count() - 1, [&](int I, int J) { return Compare(FItems[I].get(), FItems[J].get()); },
      [&](int I, int J) { std::swap(FItems[I], FItems[J]); });
}

void TRecordList::Assign(const TRecordList* Source) {
  if (!Source || Source == this) return;
  Clear();
  FRecordSize = Source->FRecordSize;
  Name = Source->Name;
  Tag1 = Source->Tag1;
  Tag2 = Source->Tag2;
  FItems.reserve(Source->FItems.size());
  for (const TBlock& Block : Source->FItems)
    FItems.push_back(Block ? CopyOf({Block.get(), static_cast<size_t>(FRecordSize)}) : nullptr);
}

bool TRecordList::Equals(const TRecordList& Other) const {
  if (FRecordSize != Other.FRecordSize || Count() != Other.Count()) return false;
  for (int I = 0; I < Count(); ++I) {
    const uint8_t* A = FItems[I].get();
    const uint8_t* B = Other.FItems[I].get();
    if (A == B) continue;
    if (!A || !B || std::memcmp(A, B, static_cast<size_t>(FRecordSize)) != 0) return false;
  }
  return true;
}

void TRecordList::LoadFromStream(TStream& Stream) {
  TByteReader Reader(Stream);
  const int32_t N = Reader.ReadInt32("record count");
  if (N < 0 || N > MaxIntListSize) throw EReadError(Format("Invalid record count (%d)", {N}));
  Reader.CheckCount(N, FRecordSize, "records");
  Clear();
  FItems.reserve(static_cast<size_t>(N));
  for (int I = 0; I < N; ++I) {
    TBlock Block = NewRecord();
    Reader.ReadInto(std::span<uint8_t>(Block.get(), FRecordSize), "record");
    FItems.push_back(std::move(Block));
  }
}

void TRecordList::SaveToStream(TStream& Stream) const {
  TByteWriter Writer(Stream);
  Writer.WriteInt32(Count());
  const std::vector<uint8_t> Zeros(static_cast<size_t>(FRecordSize));
  for (const TBlock& Block : FItems)
    Writer.WriteBytes(Block ? std::span<const uint8_t>(Block.get(), FRecordSize) : std::span<const uint8_t>(Zeros));
}
