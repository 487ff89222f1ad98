#pragma once
// The string list of the platform: lines with attached objects, an optional
// sorted order with a duplicates policy, case-insensitive comparison by
// default, "name=value" access and an update bracket around change events.
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "core/ClassDescriptor.h"
#include "core/Exceptions.h"
#include "core/ListSupport.h"
#include "core/Stream.h"

ZEV_DECLARE_EXCEPTION(EStringListError, EListError);

class TStringList : public TObject {
  ZEV_CLASS(TClassDescriptor)
public:
  // Compares the items at two indices three-way.
  using TCompare = std::function<int(const TStringList& list, int index1, int index2)>;

  TStringList() = default;
  TStringList(const TStringList&) = delete;
  TStringList& operator=(const TStringList&) = delete;
  ~TStringList() override;

  int Count() const { return static_cast<int>(FItems.size()); }
  const std::string& Strings(int index) const;
  const std::string& operator[](int index) const { return Strings(index); }
  // Replaces a line; refused on a sorted list.
  void Put(int index, std::string_view s);
  TObject* Objects(int index) const;
  // An owned object that is replaced is freed.
  void PutObject(int index, TObject* obj);

  // On a sorted list the line goes to its place and the duplicates policy
  // applies; otherwise it is appended. Answers its index.
  int Add(std::string_view s);
  int AddObject(std::string_view s, TObject* obj);
  void AddStrings(const TStringList& source);
  // Refused on a sorted list.
  void Insert(int index, std::string_view s);
  void InsertObject(int index, std::string_view s, TObject* obj);
  void Delete(int index);
  void Clear();
  void Exchange(int index1, int index2);
  // Refused on a sorted list, before anything changes.
  void Move(int curIndex, int newIndex);

  // Binary search of the sorted order; Index is the first equal line or the
  // insertion point.
  bool Find(std::string_view s, int& index) const;
  // Linear (unsorted) or binary (sorted) search; -1 when absent.
  virtual int IndexOf(std::string_view s) const;
  int IndexOfObject(const TObject* obj) const;

  // Sorting does nothing on a list that keeps itself sorted.
  virtual void Sort();
  void CustomSort(const TCompare& compare);

  bool Sorted() const { return FSorted; }
  // Turning the flag on sorts the list first.
  void SetSorted(bool value);
  TDuplicates Duplicates() const { return FDuplicates; }
  void SetDuplicates(TDuplicates value) { FDuplicates = value; }
  bool CaseSensitive() const { return FCaseSensitive; }
  // A sorted list is sorted again by the new comparison.
  void SetCaseSensitive(bool value);
  // Owned objects are freed when their line goes or the list is destroyed.
  bool OwnsObjects() const { return FOwnsObjects; }
  void SetOwnsObjects(bool value) { FOwnsObjects = value; }

  // Copies the lines and objects of Source. A list that owns its objects
  // takes the lines only: the objects still belong to Source.
  virtual void Assign(const TStringList& source);

  // "name=value" lines. Names are compared as lines are.
  std::string Names(int index) const;
  std::string ValueFromIndex(int index) const;
  int IndexOfName(std::string_view name) const;
  std::string Values(std::string_view name) const;
  // An empty value removes the line of that name.
  void SetValue(std::string_view name, std::string_view value);

  // Every line followed by CR LF.
  std::string Text() const;
  // Replaces the lines by those of Value, split at CR LF, LF or CR. On a
  // sorted list that refuses duplicates a duplicate raises before anything
  // changes.
  void SetText(std::string_view value);
  void LoadFromStream(TStream& stream);
  void LoadFromFile(const std::filesystem::path& fileName);
  void SaveToStream(TStream& stream) const;
  void SaveToFile(const std::filesystem::path& fileName) const;

  // Changes inside the outermost bracket give one OnChanging when it opens
  // and one OnChange when it closes.
  void BeginUpdate();
  void EndUpdate();
  int UpdateCount() const { return FUpdateCount; }
  TNotifyEvent OnChange;
  TNotifyEvent OnChanging;

  // Three-way comparison of two lines under the list's case rule.
  virtual int CompareStrings(std::string_view s1, std::string_view s2) const;

protected:
  virtual void Changed();
  virtual void Changing();
  virtual void SetUpdateState(bool updating);
  void InsertItem(int index, std::string_view s, TObject* obj);
  void CheckIndex(int index) const;
  [[noreturn]] static void Error(std::string_view msg, int data);

private:
  struct TItem {
    std::string Str;
    TObject* Obj = nullptr;
  };
  void QuickSortWith(const TCompare& compare);
  void FreeObject(TObject* obj) const;

  std::vector<TItem> FItems;
  bool FSorted = false;
  TDuplicates FDuplicates = dupIgnore;
  bool FCaseSensitive = false;
  bool FOwnsObjects = false;
  int FUpdateCount = 0;
};
