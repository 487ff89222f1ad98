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
  using TCompare = std::function<int(const TStringList& List, int Index1, int Index2)>;

  TStringList() = default;
  TStringList(const TStringList&) = delete;
  TStringList& operator=(const TStringList&) = delete;
  ~TStringList() override;

  int Count() const { return static_cast<int>(FItems.size()); }
  const std::string& Strings(int Index) const;
  const std::string& operator[](int Index) const { return Strings(Index); }
  // Replaces a line; refused on a sorted list.
  void Put(int Index, std::string_view S);
  TObject* Objects(int Index) const;
  // An owned object that is replaced is freed.
  void PutObject(int Index, TObject* Obj);

  // On a sorted list the line goes to its place and the duplicates policy
  // applies; otherwise it is appended. Answers its index.
  int Add(std::string_view S);
  int AddObject(std::string_view S, TObject* Obj);
  void AddStrings(const TStringList& Source);
  // Refused on a sorted list.
  void Insert(int Index, std::string_view S);
  void InsertObject(int Index, std::string_view S, TObject* Obj);
  void Delete(int Index);
  void Clear();
  void Exchange(int Index1, int Index2);
  // Refused on a sorted list, before anything changes.
  void Move(int CurIndex, int NewIndex);

  // Binary search of the sorted order; Index is the first equal line or the
  // insertion point.
  bool Find(std::string_view S, int& Index) const;
  // Linear (unsorted) or binary (sorted) search; -1 when absent.
  virtual int IndexOf(std::string_view S) const;
  int IndexOfObject(const TObject* Obj) const;

  // Sorting does nothing on a list that keeps itself sorted.
  virtual void Sort();
  void CustomSort(const TCompare& Compare);

  bool Sorted() const { return FSorted; }
  // Turning the flag on sorts the list first.
  void SetSorted(bool Value);
  TDuplicates Duplicates() const { return FDuplicates; }
  void SetDuplicates(TDuplicates Value) { FDuplicates = Value; }
  bool CaseSensitive() const { return FCaseSensitive; }
  // A sorted list is sorted again by the new comparison.
  void SetCaseSensitive(bool Value);
  // Owned objects are freed when their line goes or the list is destroyed.
  bool OwnsObjects() const { return FOwnsObjects; }
  void SetOwnsObjects(bool Value) { FOwnsObjects = Value; }

  // Copies the lines and objects of Source. A list that owns its objects
  // takes the lines only: the objects still belong to Source.
  virtual void Assign(const TStringList& Source);

  // "name=value" lines. Names are compared as lines are.
  std::string Names(int Index) const;
  std::string ValueFromIndex(int Index) const;
  int IndexOfName(std::string_view Name) const;
  std::string Values(std::string_view Name) const;
  // An empty value removes the line of that name.
  void SetValue(std::string_view Name, std::string_view Value);

  // Every line followed by CR LF.
  std::string Text() const;
  // Replaces the lines by those of Value, split at CR LF, LF or CR. On a
  // sorted list that refuses duplicates a duplicate raises before anything
  // changes.
  void SetText(std::string_view Value);
  void LoadFromStream(TStream& Stream);
  void LoadFromFile(const std::filesystem::path& FileName);
  void SaveToStream(TStream& Stream) const;
  void SaveToFile(const std::filesystem::path& FileName) const;

  // Changes inside the outermost bracket give one OnChanging when it opens
  // and one OnChange when it closes.
  void BeginUpdate();
  void EndUpdate();
  int UpdateCount() const { return FUpdateCount; }
  TNotifyEvent OnChange;
  TNotifyEvent OnChanging;

  // Three-way comparison of two lines under the list's case rule.
  virtual int CompareStrings(std::string_view S1, std::string_view S2) const;

protected:
  virtual void Changed();
  virtual void Changing();
  virtual void SetUpdateState(bool Updating);
  void InsertItem(int Index, std::string_view S, TObject* Obj);
  void CheckIndex(int Index) const;
  [[noreturn]] static void Error(std::string_view Msg, int Data);

private:
  struct TItem {
    std::string Str;
    TObject* Obj = nullptr;
  };
  void QuickSortWith(const TCompare& Compare);
  void FreeObject(TObject* Obj) const;

  std::vector<TItem> FItems;
  bool FSorted = false;
  TDuplicates FDuplicates = dupIgnore;
  bool FCaseSensitive = false;
  bool FOwnsObjects = false;
  int FUpdateCount = 0;
};
