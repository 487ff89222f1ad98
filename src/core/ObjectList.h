#pragma once
// A list of objects of one class (ItemClass or a descendant) or null, which
// frees its objects when it owns them.
#include <functional>
#include <vector>

#include "core/ClassDescriptor.h"

class TObjectList : public TObject {
  ZEV_CLASS(TClassDescriptor)
public:
  // Three-way comparison of two entries (either may be null).
  using TCompare = std::function<int(TObject* item1, TObject* item2)>;

  explicit TObjectList(const TClassDescriptor* itemClass = &TObject::StaticClass(), bool ownsObjects = true);
  TObjectList(const TObjectList&) = delete;
  TObjectList& operator=(const TObjectList&) = delete;
  ~TObjectList() override;

  const TClassDescriptor* ItemClass() const { return FItemClass; }
  bool OwnsObjects() const { return FOwnsObjects; }
  void SetOwnsObjects(bool value) { FOwnsObjects = value; }

  int Count() const { return static_cast<int>(FItems.size()); }
  TObject* Items(int index) const;
  // The entry as T, or null when it is null or of another class.
  template <class T>
  T* ItemAs(int index) const {
    return dynamic_cast<T*>(Items(index));
  }
  // An owned object that is replaced is freed.
  void SetItem(int index, TObject* obj);

  // Null or an object of ItemClass; any other object raises
  // EDPSClassTypeMismatch and stays with the caller. An owning list takes
  // the object over.
  int Add(TObject* obj);
  void Insert(int index, TObject* obj);
  int IndexOf(const TObject* obj) const;
  // Removes the entry, freeing the object when owned.
  void Delete(int index);
  // Delete of the first entry holding Obj; answers its index or -1.
  int Remove(const TObject* obj);
  // Removes the first entry holding Obj without freeing it; answers Obj, or
  // null when it is not in the list.
  TObject* Extract(TObject* obj);
  // Sets the entry to null, freeing the object when owned; false for a bad
  // index.
  bool FreeItem(int index);
  void Clear();
  // Empties the list without freeing anything, even when it owns its
  // objects: a caller uses it after handing every object to another owner,
  // who frees them from then on.
  void Pack();
  void Exchange(int index1, int index2);
  void Move(int curIndex, int newIndex);
  void Sort(const TCompare& compare);

private:
  void CheckIndex(int index) const;
  void CheckClass(const TObject* obj) const;
  void FreeObject(TObject* obj) const;

  const TClassDescriptor* FItemClass;
  bool FOwnsObjects;
  std::vector<TObject*> FItems;
};
