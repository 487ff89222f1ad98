/*
 * Tests an object list that admits only its item class (or null) and may own its objects. The
 * checks cover the class check on Add, Insert and SetItem; freeing on Delete, FreeItem, SetItem,
 * Remove and destruction when owning; freeing nothing when not owning; and Pack, Extract, Sort,
 * Move and typed access. TCounted counts its destructions, so each test can tell exactly which
 * operations deleted objects.
 */
#include "core/ObjectList.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "core/Exceptions.h"

namespace {

class TCounted : public TObject {
  ZEV_CLASS(TClassDescriptor)
public:
  // The destroyed pointer is dereferenced in the destructor without a check, so it must not be
  // null; Key is used for sorting.
  explicit TCounted(int* destroyed, int key = 0) : Key(key), FDestroyed(destroyed) {}
  ~TCounted() override { ++*FDestroyed; }
  int Key;

private:
  int* FDestroyed;
};

class TOther : public TObject {
  ZEV_CLASS(TClassDescriptor)
};

ZEV_DEFINE_PLAIN_CLASS(TCounted, TObject)
ZEV_DEFINE_PLAIN_CLASS(TOther, TObject)

}  // namespace

TEST(ObjectListTest, AcceptsNullAndItemClassOnly) {
  // The false argument makes the list non-owning; null is accepted despite the item class.
  TObjectList L(&TCounted::StaticClass(), false);
  EXPECT_EQ(L.Add(nullptr), 0);
  TOther Other;
  try {
    L.Add(&Other);
    FAIL() << "no error";
  } catch (const EDPSClassTypeMismatch& E) {
    EXPECT_EQ(E.Message(), "Class type mismatch TCounted with TOther");
  }
  EXPECT_THROW(L.Insert(0, &Other), EDPSClassTypeMismatch);
  EXPECT_THROW(L.SetItem(0, &Other), EDPSClassTypeMismatch);
  EXPECT_EQ(L.Count(), 1);
  // The defaults are item class TObject and an owning list.
  TObjectList Any;
  EXPECT_EQ(Any.ItemClass(), &TObject::StaticClass());
  EXPECT_TRUE(Any.OwnsObjects());
}

// Trace: five objects; Delete frees item 0, FreeItem frees another and leaves a null slot, SetItem
// frees the object it replaces, and Remove frees item 2 and returns 2. That is 4 destroyed, and
// the destructor frees the remaining two of the six created.
TEST(ObjectListTest, OwningListFreesWhatItRemoves) {
  int Destroyed = 0;
  {
    TObjectList L;
    for (int I = 0; I < 5; ++I) L.Add(new TCounted(&Destroyed, I));
    L.Delete(0);
    EXPECT_EQ(Destroyed, 1);
    EXPECT_TRUE(L.FreeItem(0));
    EXPECT_EQ(L.Items(0), nullptr);
    EXPECT_EQ(Destroyed, 2);
    // FreeItem with an index out of range returns false rather than raising.
    EXPECT_FALSE(L.FreeItem(9));
    L.SetItem(1, new TCounted(&Destroyed));
    EXPECT_EQ(Destroyed, 3);
    EXPECT_EQ(L.Remove(L.Items(2)), 2);
    EXPECT_EQ(Destroyed, 4);
  }
  EXPECT_EQ(Destroyed, 6) << "the destructor frees the rest";
}

// The objects live on the stack; Delete, FreeItem, Clear and the list's destruction must not
// delete them.
TEST(ObjectListTest, NonOwningListFreesNothing) {
  int Destroyed = 0;
  TCounted A(&Destroyed), B(&Destroyed);
  {
    TObjectList L(&TObject::StaticClass(), false);
    L.Add(&A);
    L.Add(&B);
    L.Delete(0);
    L.FreeItem(0);
    L.Add(&A);
    L.Clear();
    L.Add(&B);
  }
  EXPECT_EQ(Destroyed, 0);
}

// The objects have gone to another owner, which frees them.
TEST(ObjectListTest, PackEmptiesAnOwningListWithoutFreeing) {
  int Destroyed = 0;
  std::vector<std::unique_ptr<TCounted>> NewOwner;
  TObjectList L;
  for (int i = 0; i < 2; ++i) {
    NewOwner.push_back(std::make_unique<TCounted>(&Destroyed));
    L.Add(NewOwner.back().get());
  }
  // Pack here leaves the list empty and destroys neither object.
  L.Add(nullptr);
  L.Pack();
  EXPECT_EQ(L.Count(), 0);
  EXPECT_EQ(Destroyed, 0);
  NewOwner.clear();
  EXPECT_EQ(Destroyed, 2);
}

// Extract removes the object without freeing it and returns it; the second call finds nothing and
// returns null.
TEST(ObjectListTest, ExtractHandsTheObjectBack) {
  int Destroyed = 0;
  TCounted* Obj = new TCounted(&Destroyed);
  {
    TObjectList L;
    L.Add(Obj);
    EXPECT_EQ(L.Extract(Obj), Obj);
    EXPECT_EQ(L.Extract(Obj), nullptr);
    EXPECT_EQ(L.Count(), 0);
  }
  EXPECT_EQ(Destroyed, 0);
  delete Obj;
}

// Sorts by Key. ItemAs returns null when the item is not of the requested class, and Items raises
// EListError past the end.
TEST(ObjectListTest, SortMoveAndTypedAccess) {
  int Destroyed = 0;
  TObjectList L(&TCounted::StaticClass());
  for (int Key : {3, 1, 2}) L.Add(new TCounted(&Destroyed, Key));
  L.Sort([](TObject* a, TObject* b) { return static_cast<TCounted*>(a)->Key - static_cast<TCounted*>(b)->Key; });
  EXPECT_EQ(L.ItemAs<TCounted>(0)->Key, 1);
  EXPECT_EQ(L.ItemAs<TCounted>(2)->Key, 3);
  L.Move(2, 0);
  EXPECT_EQ(L.ItemAs<TCounted>(0)->Key, 3);
  EXPECT_EQ(L.IndexOf(L.Items(1)), 1);
  EXPECT_EQ(L.ItemAs<TOther>(0), nullptr);
  EXPECT_THROW(L.Items(3), EListError);
}
