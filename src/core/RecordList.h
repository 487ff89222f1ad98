#pragma once
// A list of fixed-size records, each a heap block of RecordSize bytes that the
// list owns. Entries may be null (FreeRecord). Records are bytes: fields are
// read and written at their offsets with GetLE/PutLE.
//
// Stream form: the count, then the records in index order; Name and the two
// free values are not stored.
#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "core/ClassDescriptor.h"
#include "core/Stream.h"

class TRecordList : public TObject {
  ZEV_CLASS(TClassDescriptor)
public:
  using TBlock = std::unique_ptr<uint8_t[]>;
  // Three-way comparison of two entries (null for a freed one).
  using TCompare = std::function<int(const uint8_t* record1, const uint8_t* record2)>;

  // A size below 1 raises EListError.
  explicit TRecordList(int32_t recordSize);
  TRecordList(const TRecordList&) = delete;
  TRecordList& operator=(const TRecordList&) = delete;

  int32_t RecordSize() const { return FRecordSize; }
  std::string Name;
  // Free for the owner's use; copied by Assign.
  int32_t Tag1 = 0;
  int32_t Tag2 = 0;

  int Count() const { return static_cast<int>(FItems.size()); }
  // The record's bytes; empty for a freed entry.
  std::span<uint8_t> Items(int index);
  std::span<const uint8_t> Items(int index) const;
  bool IsNull(int index) const;

  // A zero-filled block of RecordSize bytes, for AddPointer.
  TBlock NewRecord() const;
  // Copies Rec into a new record (a shorter Rec is zero-filled to RecordSize,
  // a longer one cut). A Rec without data adds nothing and answers -1.
  int Add(std::span<const uint8_t> rec);
  // The value's little-endian bytes, as many as fit in RecordSize, zero-filled.
  int AddValue(int32_t v);
  // Appends Block as it is, null included; it must hold RecordSize bytes.
  int AddPointer(TBlock block);
  // A copy of Rec (as Add) at Index 0..Count.
  void Insert(int index, std::span<const uint8_t> rec);
  void Delete(int index);
  // Frees the record and leaves a null entry; false for a bad index.
  bool FreeRecord(int index);
  // Empties Name too.
  void Clear();
  void Exchange(int index1, int index2);
  void Move(int curIndex, int newIndex);
  void Sort(const TCompare& compare);

  // RecordSize, Name, the free values and a copy of every record.
  void Assign(const TRecordList* source);
  // Same size and count, and each pair of entries the same block or two
  // records of equal bytes (a null entry equals only a null entry).
  bool Equals(const TRecordList& other) const;

  // Loading clears the list (Name included) and adds a copy of each record.
  void LoadFromStream(TStream& stream);
  void SaveToStream(TStream& stream) const;

private:
  void CheckIndex(int index) const;
  TBlock CopyOf(std::span<const uint8_t> rec) const;

  int32_t FRecordSize;
  std::vector<TBlock> FItems;
};
