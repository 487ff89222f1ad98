#pragma once
// Integer-keyed lists whose items carry a tag object (not owned). They keep
// the string list's manners with integers as keys: a sort state, a duplicates
// policy, an update bracket and change events.
//
// Stream form: the count, then the keys from the last item to the first; tags
// (and the strings and data of TIntTagStrList) are not stored.
#include <cstdint>
#include <filesystem>
#include <functional>
#include <string_view>
#include <utility>
#include <vector>

#include "core/ClassDescriptor.h"
#include "core/Exceptions.h"
#include "core/ListSupport.h"
#include "core/Stream.h"

ZEV_DECLARE_EXCEPTION(EIntTagListError, Exception);

enum class TSortState : uint8_t { Unsorted = 0, Ascending = 1, Descending = 2 };

// What TIntTagList and TIntTagStrList share; TItem has an int32_t Value (the
// key) and a TObject* Tag. Index, count and capacity errors go through Error,
// which each list raises with its own exception class.
//
// Searching and adding follow the sort state: on a descending list Find, Add
// and IndexOf work in descending order.
template <class TItem>
class TIntKeyedList : public TObject {
public:
  // Three-way comparison of two items; the default compares the keys.
  using TCompare = std::function<int(const TItem& item1, const TItem& item2)>;

  TIntKeyedList(const TIntKeyedList&) = delete;
  TIntKeyedList& operator=(const TIntKeyedList&) = delete;

protected:
  TIntKeyedList() = default;
  // Change events fire whatever the update counter says.
  virtual void Changed();
  virtual void Changing();
  // Called when the update counter leaves 0 (true) and returns to it (false).
  virtual void SetUpdateState(bool updating);
  [[noreturn]] virtual void Error(std::string_view msg, int data) const = 0;

public:
  // Unsorted: appended. Sorted: at its place; an existing key is kept
  // (ignore: its index is answered), joined (accept) or refused (error).
  virtual int Add(int32_t v);
  // Add, then the tag of the answered index (with duplicates ignored, the
  // tag of the existing item is replaced).
  virtual int AddObject(int32_t v, TObject* tag);
  // Count and capacity 0.
  virtual void Clear();
  virtual void Delete(int index);
  virtual void Exchange(int index1, int index2);
  // Binary search; Index is the first item of key V or the insertion point.
  virtual bool Find(int32_t v, int& index) const;
  virtual int IndexOfObject(const TObject* tag) const;
  // Refused on a sorted list; Index 0..Count.
  virtual void Insert(int index, int32_t v);
  virtual void InsertObject(int index, int32_t v, TObject* tag);
  virtual void LoadFromFile(const std::filesystem::path& fileName);
  // Replaces the keys in place (SetCount, then the keys from the last index
  // down); tags of surviving items stay, the sort state is kept.
  virtual void LoadFromStream(TStream& stream);
  // Moves an item with everything it carries. Refused on a sorted list,
  // before anything changes.
  virtual void Move(int curIndex, int newIndex);
  virtual void SaveToFile(const std::filesystem::path& fileName) const;
  virtual void SaveToStream(TStream& stream) const;
  // CustomSort with the list's Compare, ascending.
  virtual void Sort();
  // Nothing with fewer than two items or when already sorted that way.
  virtual void CustomSort(const TCompare& compare, bool ascending);

  int Count() const { return FCount; }
  int Capacity() const { return static_cast<int>(FItems.size()); }
  void SetCapacity(int n);
  // Growing adds zero keys without tags; shrinking deletes from the end one
  // item at a time.
  void SetCount(int n);
  const TItem& Items(int index) const;
  int32_t Values(int index) const { return Items(index).Value; }
  TObject* Tags(int index) const { return Items(index).Tag; }
  void SetTag(int index, TObject* tag);
  // Find when sorted, else a linear search; -1 when absent.
  int IndexOf(int32_t v) const;

  void BeginUpdate();
  void EndUpdate();
  int UpdateCount() const { return FUpdateCount; }

  TSortState SortState() const { return FSortState; }
  // Stores the state without sorting.
  void SetSorted(TSortState state) { FSortState = state; }
  bool Sorted() const { return FSortState != TSortState::Unsorted; }
  TDuplicates Duplicates() const { return FDuplicates; }
  void SetDuplicates(TDuplicates value) { FDuplicates = value; }
  // An empty function restores the key comparison.
  void SetCompare(TCompare compare) { FCompare = std::move(compare); }
  int32_t UserValue() const { return FUserValue; }
  TIntKeyedList& SetUserValue(int32_t value) {
    FUserValue = value;
    return *this;
  }

  TNotifyEvent OnChange;
  TNotifyEvent OnChanging;

protected:
  void CheckIndex(int index) const;
  // Runs Change on the item at Index between Changing and Changed.
  template <class TChange>
  void ChangeItem(int index, TChange&& change) {
    CheckIndex(index);
    Changing();
    change(FItems[index]);
    Changed();
  }

private:
  void InsertItem(int index, TItem item);
  void Grow();
  static int CompareKeys(const TItem& item1, const TItem& item2);

  std::vector<TItem> FItems;  // one entry per unit of capacity; unused ones empty
  int FCount = 0;
  int FUpdateCount = 0;
  TCompare FCompare;
  TSortState FSortState = TSortState::Unsorted;
  TDuplicates FDuplicates = dupError;
  int32_t FUserValue = 0;
};

struct TIntTagItem {
  int32_t Value = 0;
  TObject* Tag = nullptr;
};

class TIntTagList : public TIntKeyedList<TIntTagItem> {
  ZEV_CLASS(TClassDescriptor)
public:
  TIntTagList() = default;
  // Frees each distinct tag object once, from the last item to the first,
  // then clears the list.
  void ClearAndFreeTags();

protected:
  [[noreturn]] void Error(std::string_view msg, int data) const override;
};
