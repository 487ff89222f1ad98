#include "core/RecordList.h"

#include <algorithm>
#include <cstring>

#include "core/ByteStream.h"
#include "core/Exceptions.h"
#include "core/Format.h"
#include "core/ListSupport.h"

ZEV_DEFINE_PLAIN_CLASS(TRecordList, TObject)

TRecordList::TRecordList(int32_t recordSize) : FRecordSize(recordSize) {
  // Zero-byte records would let a stream's count go unchecked against its data.
  if (recordSize < 1) throw EListError(Format("Invalid record size (%d)", {recordSize}));
}

void TRecordList::CheckIndex(int index) const {
  if (index < 0 || index >= Count()) throw EListError(Format("List index out of bounds (%d)", {index}));
}

std::span<uint8_t> TRecordList::Items(int index) {
  CheckIndex(index);
  return FItems[index] ? std::span<uint8_t>(FItems[index].get(), FRecordSize) : std::span<uint8_t>();
}

std::span<const uint8_t> TRecordList::Items(int index) const {
  CheckIndex(index);
  return FItems[index] ? std::span<const uint8_t>(FItems[index].get(), FRecordSize) : std::span<const uint8_t>();
}

bool TRecordList::IsNull(int index) const {
  CheckIndex(index);
  return !FItems[index];
}

TRecordList::TBlock TRecordList::NewRecord() const {
  return std::make_unique<uint8_t[]>(static_cast<size_t>(FRecordSize));  // zero-filled
}

TRecordList::TBlock TRecordList::CopyOf(std::span<const uint8_t> rec) const {
  TBlock Block = NewRecord();
  std::copy_n(rec.begin(), std::min<size_t>(rec.size(), FRecordSize), Block.get());
  return Block;
}

int TRecordList::Add(std::span<const uint8_t> rec) {
  if (!rec.data()) return -1;
  return AddPointer(CopyOf(rec));
}

int TRecordList::AddValue(int32_t v) {
  uint8_t Bytes[4];
  PutLE(Bytes, v);
  return AddPointer(CopyOf(Bytes));
}

int TRecordList::AddPointer(TBlock block) {
  FItems.push_back(std::move(block));
  return Count() - 1;
}

void TRecordList::Insert(int index, std::span<const uint8_t> rec) {
  if (index < 0 || index > Count()) throw EListError(Format("List index out of bounds (%d)", {index}));
  FItems.insert(FItems.begin() + index, CopyOf(rec));
}

void TRecordList::Delete(int index) {
  CheckIndex(index);
  FItems.erase(FItems.begin() + index);
}

bool TRecordList::FreeRecord(int index) {
  if (index < 0 || index >= Count()) return false;
  FItems[index].reset();
  return true;
}

void TRecordList::Clear() {
  Name.clear();
  FItems.clear();
}

void TRecordList::Exchange(int index1, int index2) {
  CheckIndex(index1);
  CheckIndex(index2);
  std::swap(FItems[index1], FItems[index2]);
}

void TRecordList::Move(int curIndex, int newIndex) {
  if (curIndex == newIndex) return;
  CheckIndex(curIndex);
  CheckIndex(newIndex);
  TBlock Block = std::move(FItems[curIndex]);
  FItems.erase(FItems.begin() + curIndex);
  FItems.insert(FItems.begin() + newIndex, std::move(Block));
}

void TRecordList::Sort(const TCompare& compare) {
  ListQuickSort(
      0, Count() - 1, [&](int i, int j) { return compare(FItems[i].get(), FItems[j].get()); },
      [&](int i, int j) { std::swap(FItems[i], FItems[j]); });
}

void TRecordList::Assign(const TRecordList* source) {
  if (!source || source == this) return;
  Clear();
  FRecordSize = source->FRecordSize;
  Name = source->Name;
  Tag1 = source->Tag1;
  Tag2 = source->Tag2;
  FItems.reserve(source->FItems.size());
  for (const TBlock& Block : source->FItems)
    FItems.push_back(Block ? CopyOf({Block.get(), static_cast<size_t>(FRecordSize)}) : nullptr);
}

bool TRecordList::Equals(const TRecordList& other) const {
  if (FRecordSize != other.FRecordSize || Count() != other.Count()) return false;
  for (int I = 0; I < Count(); ++I) {
    const uint8_t* A = FItems[I].get();
    const uint8_t* B = other.FItems[I].get();
    if (A == B) continue;
    if (!A || !B || std::memcmp(A, B, static_cast<size_t>(FRecordSize)) != 0) return false;
  }
  return true;
}

void TRecordList::LoadFromStream(TStream& stream) {
  TByteReader Reader(stream);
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

void TRecordList::SaveToStream(TStream& stream) const {
  TByteWriter Writer(stream);
  Writer.WriteInt32(Count());
  const std::vector<uint8_t> Zeros(static_cast<size_t>(FRecordSize));
  for (const TBlock& Block : FItems)
    Writer.WriteBytes(Block ? std::span<const uint8_t>(Block.get(), FRecordSize) : std::span<const uint8_t>(Zeros));
}
