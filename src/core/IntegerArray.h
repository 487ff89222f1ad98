#pragma once
// An array of 32-bit integers with an optional sorted order, and the limits
// and growth rule that it shares with the integer-keyed tag lists.
#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

#include "core/ClassDescriptor.h"
#include "core/ListSupport.h"
#include "core/Stream.h"

class TArray : public TObject {
  ZEV_CLASS(TClassDescriptor)
public:
  // Raises EDPSArray with Msg formatted with Data.
  [[noreturn]] virtual void Error(std::string_view msg, int data) const;

protected:
  TArray() = default;
};

class TIntegerArray : public TArray {
  ZEV_CLASS(TClassDescriptor)
public:
  // Where V stands afterwards. Sorted: at its place in ascending order, an
  // existing V is kept (ignore), joined (accept) or refused (error).
  // Unsorted: appended unless present and ignored.
  int Add(int32_t v);
  // Index 0..Count; the sorted flag is not consulted.
  void Insert(int index, int32_t v);
  void Delete(int index);
  int32_t Get(int index) const;
  void Put(int index, int32_t v);
  // Linear search; -1 when absent.
  int IndexOf(int32_t v) const;
  // Binary search of ascending values; Index is the first equal value or the
  // insertion point.
  bool Find(int32_t v, int& index) const;
  // Ascending; the sorted flag is left as it is.
  void Sort();

  int Count() const { return FCount; }
  int Capacity() const { return static_cast<int>(FItems.size()); }
  void SetCapacity(int n);
  // Growing zero-fills.
  void SetCount(int n);
  // Count and capacity 0.
  void Clear();
  std::span<const int32_t> List() const { return {FItems.data(), static_cast<size_t>(FCount)}; }

  TDuplicates Duplicates() const { return FDuplicates; }
  void SetDuplicates(TDuplicates value) { FDuplicates = value; }
  bool Sorted() const { return FSorted; }
  void SetSorted(bool value) { FSorted = value; }

  // Capacity, count, duplicates policy and values; not the sorted flag.
  void Assign(const TIntegerArray& source);
  void AssignTo(TIntegerArray& dest) const { dest.Assign(*this); }

  // Count, then the values in index order.
  void LoadFromStream(TStream& stream);
  void SaveToStream(TStream& stream) const;

protected:
  virtual void Grow();

private:
  void CheckIndex(int index) const;

  std::vector<int32_t> FItems;  // one entry per unit of capacity
  int FCount = 0;
  TDuplicates FDuplicates = dupIgnore;
  bool FSorted = false;
};
