#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/Exceptions.h"
#include "core/Stream.h"
#include "document/GeoNodeItems.h"
#include "document/TestItems.h"
#include "support/RaisedMessage.h"

namespace {

TEST(TreeItemState, NewItemsHaveFreshStateOfTheirOwn) {
  auto item = NewItem<TTestItem>(nullptr);
  EXPECT_EQ(item->GetRefCount(), 1);
  EXPECT_EQ(item->GetState(), isNew);
  EXPECT_FALSE(item->IsValid());
  EXPECT_FALSE(item->IsActive());
  EXPECT_TRUE(item->GetFlag2());
  EXPECT_TRUE(item->GetChecked());
  EXPECT_EQ(item->GetStateIndex(), 2);
  EXPECT_EQ(item->GetCaption(), "Unknown");
}

TEST(TreeItemState, ItemsWithoutStateAnswerDefaults) {
  TTestItem bare(nullptr);  // never given its state
  EXPECT_EQ(bare.GetState(), isNew);
  EXPECT_EQ(bare.GetRefCount(), 0);
  EXPECT_TRUE(bare.IsValid());
  EXPECT_TRUE(bare.IsActive());
  bare.Changed();
  bare.Open();
  EXPECT_EQ(bare.GetOpenCount(), 0);
}

TEST(TreeItemState, CopiesShareStateThroughAssign) {
  auto first = NewItem<TTestItem>(nullptr);
  first->Value = 42;
  auto second = NewItem<TTestItem>(nullptr);
  second->Assign(first.get());
  EXPECT_EQ(second->Value, 42);
  EXPECT_EQ(first->GetRefCount(), 2);

  first->Delete();
  EXPECT_TRUE(second->IsDeleted());
  first.reset();
  EXPECT_EQ(second->GetRefCount(), 1);
  EXPECT_TRUE(second->IsDeleted());
}

TEST(TreeItemState, ReleaseGivesBackOnlyTheInstancesOwnReferences) {
  auto holder = NewItem<TTestItem>(nullptr);
  auto viewer = NewItem<TTestItem>(nullptr);
  holder->AssignTo(*viewer);  // shares the cells without holding them
  viewer->Release();
  viewer->ReleaseAll();
  EXPECT_EQ(holder->GetRefCount(), 1);
  holder->Commit();
  EXPECT_TRUE(viewer->IsClean());
}

TEST(TreeItemState, AssigningAnItemToItselfKeepsItsStateAndContents) {
  auto item = NewItem<TTestItem>(nullptr);
  item->Value = 7;
  item->Commit();
  item->Changed();
  ASSERT_EQ(item->GetState(), isModified);
  item->Assign(item.get());
  EXPECT_EQ(item->GetState(), isModified);
  EXPECT_TRUE(item->IsActive());
  EXPECT_EQ(item->Value, 7);
  EXPECT_EQ(item->GetRefCount(), 1);

  // A copy that shares the state assigned back keeps it as well.
  auto copy = item->Clone(nullptr);
  item->Assign(copy.get());
  EXPECT_EQ(item->GetState(), isModified);
  EXPECT_EQ(item->GetRefCount(), 2);
}

TEST(TreeItemState, AssignAcceptsTheSameClassOrADerivedOne) {
  auto base = NewItem<TTestItem>(nullptr);
  auto derived = NewItem<TTestDerivedItem>(nullptr);
  derived->Value = 3;
  base->Assign(derived.get());
  EXPECT_EQ(base->Value, 3);

  auto other = NewItem<TTestOtherItem>(nullptr);
  base->Commit();
  EXPECT_EQ(RaisedMessage<Exception>([&] { base->Assign(other.get()); }),
            "Cannot assign a TTestOtherItem to a TTestItem");
  EXPECT_EQ(RaisedMessage<Exception>([&] { base->Assign(nullptr); }), "Cannot assign a  to a TTestItem");
  EXPECT_THROW(derived->Assign(NewItem<TTestItem>(nullptr).get()), EConvertError);
  // A refused source leaves the item as it was.
  EXPECT_EQ(base->GetState(), isClean);
  EXPECT_EQ(base->GetRefCount(), 2);
}

TEST(TreeItemState, AssignWithCopiesContentsWithoutSharingState) {
  auto target = NewItem<TTestItem>(nullptr);
  auto source = NewItem<TTestDerivedItem>(nullptr);
  source->Value = 5;
  target->AssignWith(source.get(), mmAddAndUpdate);
  EXPECT_EQ(target->Value, 5);
  // The copy always runs in the plain mode, whatever the caller asked for.
  EXPECT_EQ(target->Calls, std::vector<std::string>{"AssignFromSame 0"});
  EXPECT_EQ(source->GetRefCount(), 1);

  auto other = NewItem<TTestOtherItem>(nullptr);
  EXPECT_EQ(RaisedMessage<Exception>([&] { target->AssignWith(other.get(), 0); }),
            "Cannot assign a TTestOtherItem to a TTestItem");
}

// Puts a fresh item into `state` by the operations that lead there.
std::unique_ptr<TTestItem> ItemIn(TItemState state) {
  auto item = NewItem<TTestItem>(nullptr);
  switch (state) {
    case isClean:
      item->Commit();
      break;
    case isModified:
      item->Commit();
      item->Changed();
      break;
    case isDeleted:
      item->Delete();
      break;
    case isNew:
      break;
  }
  EXPECT_EQ(item->GetState(), state);
  return item;
}

TEST(TreeItemState, SetStateFollowsTheTransitionTable) {
  struct TCase {
    TItemState From, To, Expected;
  };
  const TCase cases[] = {
      {isNew, isClean, isClean},          {isNew, isModified, isNew}, {isNew, isDeleted, isNew},
      {isClean, isModified, isModified},  {isClean, isNew, isNew},    {isClean, isDeleted, isDeleted},
      {isModified, isClean, isClean},     {isModified, isNew, isNew}, {isDeleted, isClean, isDeleted},
      {isDeleted, isModified, isDeleted},
  };
  for (const TCase& c : cases) {
    auto item = ItemIn(c.From);
    item->SetState(c.To);
    EXPECT_EQ(item->GetState(), c.Expected) << int(c.From) << " -> " << int(c.To);
  }
}

TEST(TreeItemState, LifecycleOfAnItem) {
  auto item = NewItem<TTestItem>(nullptr);
  item->Changed();
  EXPECT_TRUE(item->IsNew());
  EXPECT_TRUE(item->NeedsSave());
  TMemoryStream stream;
  item->SaveToStream(&stream);
  EXPECT_TRUE(item->IsClean());
  EXPECT_FALSE(item->NeedsSave());
  item->Changed();
  EXPECT_EQ(item->GetState(), isModified);
  item->Commit();
  EXPECT_TRUE(item->IsClean());

  item->Delete();
  EXPECT_TRUE(item->IsDeleted());
  EXPECT_FALSE(item->IsActive());
  item->Commit();
  item->Changed();
  EXPECT_TRUE(item->IsDeleted());
}

TEST(TreeItemState, DeletingAnItemTellsItsOwner) {
  auto owner = NewItem<TTestItem>(nullptr);
  auto child = NewItem<TTestItem>(owner.get());
  child->Delete();
  EXPECT_EQ(owner->ChangedCalls, 1);
}

TEST(TreeItemState, NestedUpdateBracketsGiveOneChanged) {
  auto root = NewItem<TTestRoot>(nullptr);
  root->SetActive(true);
  auto manager = NewItem<TTestManager>(root.get());
  auto item = NewItem<TTestItem>(manager.get());
  item->Commit();

  item->BeginUpdate();
  item->BeginUpdate();
  item->Changed();
  item->Changed();
  item->EndUpdate();
  EXPECT_TRUE(item->IsUpdating());
  EXPECT_EQ(item->ChangedCalls, 0);
  EXPECT_TRUE(item->IsClean());
  item->EndUpdate();
  EXPECT_FALSE(item->IsUpdating());
  EXPECT_EQ(item->ChangedCalls, 1);
  EXPECT_EQ(item->GetState(), isModified);
  EXPECT_EQ(root->StateChangedCalls, 1);

  // An unbalanced EndUpdate does not silence the next bracket's Changed.
  item->EndUpdate();
  item->BeginUpdate();
  item->EndUpdate();
  EXPECT_EQ(item->ChangedCalls, 3);
}

TEST(TreeItemState, ChangedReachesOnlyAnActiveRoot) {
  auto root = NewItem<TTestRoot>(nullptr);
  auto manager = NewItem<TTestManager>(root.get());
  auto item = NewItem<TTestItem>(manager.get());
  EXPECT_EQ(item->GetRoot(), root.get());
  EXPECT_EQ(manager->GetRoot(), root.get());
  EXPECT_EQ(root->GetRoot(), root.get());
  item->Changed();
  EXPECT_EQ(root->StateChangedCalls, 0);
  root->SetActive(true);
  item->Changed();
  EXPECT_EQ(root->StateChangedCalls, 1);

  // An item outside any document has no root.
  EXPECT_EQ(NewItem<TTestItem>(nullptr)->GetRoot(), nullptr);
}

TEST(TreeItemState, OpenCountsAreSharedAndReleasedWithTheirHolder) {
  auto first = NewItem<TTestItem>(nullptr);
  auto second = first->Clone(nullptr);
  auto& copy = dynamic_cast<TTestItem&>(*second);
  first->Open();
  copy.Open();
  EXPECT_EQ(first->GetOpenCount(), 2);
  EXPECT_EQ(first->OpenCalls, 1);
  EXPECT_EQ(copy.OpenCalls, 0);
  first->Close();
  first->Close();  // no opens of its own left: nothing
  EXPECT_TRUE(copy.IsOpen());
  first->Open();
  second.reset();  // its open goes with it
  EXPECT_EQ(first->GetOpenCount(), 1);
  first->CloseAll();
  EXPECT_FALSE(first->IsOpen());
  EXPECT_EQ(first->CloseCalls, 1);
}

TEST(TreeItemState, ResetGivesTheItemFreshStateOfItsOwn) {
  auto item = NewItem<TTestItem>(nullptr);
  item->Commit();
  auto copy = item->Clone(nullptr);
  item->Reset();
  EXPECT_TRUE(item->IsNew());
  EXPECT_EQ(item->GetRefCount(), 1);
  EXPECT_TRUE(copy->IsClean());
  EXPECT_EQ(copy->GetRefCount(), 1);

  item->Commit();
  item->Reload();
  EXPECT_TRUE(item->IsNew());
  EXPECT_TRUE(item->IsActive());
  EXPECT_EQ(item->ResetCalls, 1);
}

TEST(TreeItemState, CheckMarkDependsOnTheOwnerItem) {
  auto owner = NewItem<TTestItem>(nullptr);
  auto child = NewItem<TTestItem>(owner.get());
  auto manager = NewItem<TTestManager>(owner.get());
  owner->SetChecked(false);
  EXPECT_FALSE(child->GetChecked());
  EXPECT_TRUE(manager->GetChecked());
  EXPECT_EQ(child->GetStateIndex(), 2);  // the image shows the item's own mark

  // An owner that is no item does not count.
  auto root = NewItem<TTestRoot>(owner.get());
  EXPECT_FALSE(root->GetChecked());
  TObject window;
  EXPECT_TRUE(NewItem<TTestRoot>(&window)->GetChecked());
}

TEST(TreeItemState, ClassesCreateFullItems) {
  auto root = NewItem<TTestRoot>(nullptr);
  std::unique_ptr<TObject> made = TTestManager::StaticClass().CreateForOwner(root.get());
  auto* manager = dynamic_cast<TTestManager*>(made.get());
  ASSERT_NE(manager, nullptr);
  EXPECT_EQ(manager->GetOwner(), root.get());
  EXPECT_EQ(manager->GetRefCount(), 1);
  EXPECT_TRUE(manager->IsNew());
  EXPECT_THROW(TTVRootItem::StaticClass().CreateItem(nullptr, nullptr), EDPSType);

  auto item = NewItem<TTestDerivedItem>(nullptr);
  item->Value = 9;
  auto clone = item->Clone(root.get());
  EXPECT_EQ(clone->ClassName(), "TTestDerivedItem");
  EXPECT_EQ(clone->GetOwner(), root.get());
  EXPECT_EQ(dynamic_cast<TTestItem&>(*clone).Value, 9);
  EXPECT_EQ(item->GetRefCount(), 2);
}

TEST(TreeItemState, ManagersMergeByMode) {
  auto source = NewItem<TTestManager>(nullptr);
  source->Commit();
  auto target = NewItem<TTestManager>(nullptr);

  target->MergeFrom(source.get(), mmRemove);
  EXPECT_TRUE(target->IsNew());
  target->MergeFrom(source.get(), mmAddMissing);
  EXPECT_TRUE(target->IsClean());  // shares the source's state
  EXPECT_EQ(target->ResetCalls, 0);
  target->MergeFrom(source.get(), mmReplace);
  EXPECT_EQ(target->ResetCalls, 1);

  source->Changed();
  source->MergeFrom(source.get(), mmReplace);  // merging into itself changes nothing
  EXPECT_EQ(source->GetState(), isModified);
  EXPECT_EQ(source->ResetCalls, 0);

  auto other = NewItem<TTestOtherItem>(nullptr);
  EXPECT_EQ(RaisedMessage<Exception>([&] { target->MergeFrom(other.get(), mmAddMissing); }),
            "Cannot assign a TTestOtherItem to a TTestManager");
  EXPECT_EQ(RaisedMessage<Exception>([&] { target->GeoItemCode(); }), "TdgtGeoSetItem");
}

TEST(TreeItemState, GeoSetItemCaptionChangesOnlyOnADifference) {
  auto manager = NewItem<TTestManager>(nullptr);
  manager->Commit();
  EXPECT_EQ(manager->GetCaption(), "Unknown");
  manager->SetCaption("");
  EXPECT_TRUE(manager->IsClean());
  manager->SetCaption("Geo Maps");
  EXPECT_EQ(manager->GetCaption(), "Geo Maps");
  EXPECT_EQ(manager->GetState(), isModified);
  EXPECT_EQ(manager->GetImageIndex(), 1);
}

}  // namespace
