/*
 * Checks how the model manager builds one group per registered model list, and how a group keeps
 * its models sorted by identity while its reader keeps its own order. Each test makes a fresh
 * manager over the seeds ModelTest sets. It then drives one group through creation, collision,
 * deletion, import, removal, positioning and its item menu, and reads the host log to see which
 * reader and settings calls were made. GroupIDs gives the group order that these expectations
 * compare with the reader's order.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ModelFixture.h"
#include "core/Exceptions.h"
#include "document/ItemMenu.h"
#include "models/ModelGroup.h"
#include "support/RaisedMessage.h"

namespace {

// Collects the identities in the group's own index order, to set against the reader order that
// HostReaderIDs gives.
std::vector<int32_t> GroupIDs(const TdgtModels& group) {
  std::vector<int32_t> ids;
  for (int i = 0; i < group.Count(); ++i) ids.push_back(group.Model(i).GetID());
  return ids;
}

using ModelGroups = ModelTest;

TEST_F(ModelGroups, OneGroupPerRegisteredReaderHoldingItsModelsByIdentity) {
  {
    auto manager = NewManager();
    ASSERT_EQ(manager->GroupCount(), 3);
    EXPECT_EQ(manager->Group(0).Code(), ListA);
    EXPECT_EQ(manager->Group(2).Code(), ListC);
    EXPECT_EQ(manager->Group(1).GetCaption(), "South sites");
    EXPECT_EQ(manager->GetCaption(), "Geo Models");
    EXPECT_EQ(manager->GeoItemCode(), 3);
    EXPECT_EQ(manager->FindGroup(999), nullptr);

    // The seeds give reader order 30, 10, 20 and the group sorts them to 10, 20, 30, so from here
    // on a group index and a reader index can name different objects.
    TdgtModels& north = *manager->FindGroup(ListA);
    EXPECT_EQ(GroupIDs(north), (std::vector<int32_t>{10, 20, 30}));
    EXPECT_EQ(HostReaderIDs(north.Reader()), (std::vector<int32_t>{30, 10, 20}));
    EXPECT_EQ(north.Model(0).GetCaption(), "Site 10");
    // 11 and 12 come from the AddModelIO call for ListA; ListB got no such call, so its Value1
    // stays 0.
    EXPECT_EQ(north.Value1(), 11);
    EXPECT_EQ(north.Value2(), 12);
    EXPECT_EQ(manager->Group(1).Value1(), 0);
    EXPECT_NE(north.Settings(), nullptr);
    EXPECT_EQ(manager->Group(2).Count(), 0);
    EXPECT_EQ(HostModelLog().Created, 3);
  }
  // Leaving the scope destroys the manager, which frees each of the three readers and releases
  // each group's settings once.
  EXPECT_EQ(HostModelLog().Freed, 3);
  EXPECT_EQ(HostModelLog().SettingsReleased, 3);
}

TEST_F(ModelGroups, AReaderIsFreedOnEveryFailedCreation) {
  struct TCase {
    THostFailure Failure;
    int32_t Code;
    const char* Message;
    int Freed;
  };
  // An unregistered code, and a list whose reader is never made, free nothing; a failure after the
  // reader exists frees it exactly once; no case releases settings.
  const TCase cases[] = {
      {THostFailure::None, 77, "Unsupport Model Type 77", 0},
      {THostFailure::NoReader, ListA, "Unsupport Model Type 101", 0},
      {THostFailure::FailAfterMaking, ListA, "Unsupport Model Type 101", 1},
      {THostFailure::SettingsRaise, ListB, "no settings", 1},
  };
  for (const TCase& c : cases) {
    HostModelLog() = {};
    HostFailure() = c.Failure;
    EXPECT_EQ(RaisedMessage([&] { TModelListHandle handle(c.Code); }), c.Message) << c.Message;
    EXPECT_EQ(HostModelLog().Freed, c.Freed) << c.Message;
    EXPECT_EQ(HostModelLog().SettingsReleased, 0) << c.Message;
  }
}

TEST_F(ModelGroups, AnIdentityAlreadyInTheGroupCollidesAndNamesItInDecimal) {
  HostModelSeeds()[ListA] = {{300, 1, 1}};
  auto manager = NewManager();
  TdgtModels& north = *manager->FindGroup(ListA);
  TModelListObjIO& reader = *north.Reader();
  // A second object of identity 300 (0x12c).
  HostImportSeeds() = {{300, 2, 2}};
  // The reader now holds two objects of identity 300, and the newcomer is at index 1.
  ASSERT_TRUE(reader.Import());
  TModelObjIO* twin = nullptr;
  reader.GetModel(1, &twin);
  EXPECT_EQ(RaisedMessage<EDPSIdentifierCollision>([&] { north.AddModel(TdgtModel::CreateModel(&north, twin)); }),
            "The Model ID Identifier '300' is already exists.");
  EXPECT_EQ(north.Count(), 1);

  // The object the group already wraps is taken in again, not added twice.
  EXPECT_EQ(north.AddModelCopy(north.Model(0)), 0);
  EXPECT_EQ(north.Count(), 1);
  EXPECT_EQ(north.AddModel(nullptr), -1);
}

TEST_F(ModelGroups, DeletingTellsTheReaderTheIndexOfTheSameIdentity) {
  auto manager = NewManager();
  TdgtModels& north = *manager->FindGroup(ListA);
  ASSERT_EQ(GroupIDs(north), (std::vector<int32_t>{10, 20, 30}));

  // Group index 0 is identity 10, which sits at reader index 1, so the reader is asked to delete
  // index 1, not 0.
  north.DeleteModel(0, true, true);  // identity 10, second in the reader
  EXPECT_EQ(HostModelLog().ReaderDeletes, (std::vector<int32_t>{1}));
  EXPECT_EQ(HostReaderIDs(north.Reader()), (std::vector<int32_t>{30, 20}));
  EXPECT_EQ(GroupIDs(north), (std::vector<int32_t>{20, 30}));

  // Through the model's own delete command, and out of range: nothing.
  north.Model(1).DoDelete();  // identity 30, first in the reader
  // With one model left, indexes 5 and -1 are out of range and delete nothing.
  north.DeleteModel(5, true, true);
  north.DeleteModel(-1, true, true);
  EXPECT_EQ(HostModelLog().DeletedIDs, (std::vector<int32_t>{10, 30}));
  EXPECT_EQ(GroupIDs(north), (std::vector<int32_t>{20}));

  // Without notifying, the reader keeps its object.
  north.DeleteModel(0, false, true);
  EXPECT_EQ(north.Count(), 0);
  EXPECT_EQ(HostReaderIDs(north.Reader()), (std::vector<int32_t>{20}));
}

TEST_F(ModelGroups, ImportWrapsTheObjectsPastTheReadersOwnCount) {
  auto manager = NewManager();
  TdgtModels& north = *manager->FindGroup(ListA);
  // The reader's last object leaves the group, not the reader.
  const int32_t dropped[] = {20};
  north.RemoveModelsByID(dropped);
  ASSERT_EQ(GroupIDs(north), (std::vector<int32_t>{10, 30}));

  north.DoImport();  // nothing to import: the reader answers false
  EXPECT_EQ(north.Count(), 2);

  HostImportSeeds() = {{5, 0, 0}, {40, 0, 0}};
  // The reader had three objects before, so only its indexes 3 and 4 (identities 5 and 40) are
  // wrapped; identity 20, dropped from the group but still at reader index 2, is not taken back.
  north.DoImport();
  EXPECT_EQ(GroupIDs(north), (std::vector<int32_t>{5, 10, 30, 40}));
  EXPECT_EQ(HostReaderIDs(north.Reader()).size(), 5u);
}

TEST_F(ModelGroups, RemovingAndReloadingLeaveTheReadersObjects) {
  auto manager = NewManager();
  TdgtModels& north = *manager->FindGroup(ListA);
  TdgtModel* second = &north.Model(1);
  TdgtModel* const some[] = {second};
  north.RemoveModels(some);
  EXPECT_EQ(GroupIDs(north), (std::vector<int32_t>{10, 30}));
  // With no argument every model leaves the group, and neither removal asks the reader to delete.
  north.RemoveModels();
  EXPECT_EQ(north.Count(), 0);
  EXPECT_TRUE(HostModelLog().ReaderDeletes.empty());

  // Loading wraps every reader object again, so 20 comes back.
  north.LoadModels();
  EXPECT_EQ(GroupIDs(north), (std::vector<int32_t>{10, 20, 30}));

  void* const items[] = {reinterpret_cast<void*>(intptr_t{15})};
  north.AddModelsFrom(items);
  // The model made from the item lands at index 3, after the three loaded ones.
  EXPECT_EQ(north.IndexOfID(15), 3);
}

TEST_F(ModelGroups, PositionsChangeOnlyWhenTheyDiffer) {
  auto manager = NewManager();
  TdgtModel& model = manager->FindGroup(ListA)->Model(0);
  // Committing marks the model clean, so the next steps can show whether a position change dirties
  // it.
  model.Commit();
  model.SetPosition(TPoint2D{200, 200});  // where it is
  EXPECT_TRUE(model.IsClean());
  EXPECT_TRUE(HostModelLog().Calls.empty());
  // A differing point makes exactly one host call and leaves the model unclean.
  model.SetPosition(TPoint2D{250, 200});
  EXPECT_EQ(model.GetPosition().X, 250);
  EXPECT_EQ(HostModelLog().Calls.size(), 1u);
  EXPECT_FALSE(model.IsClean());

  model.SetLabelPosition(TPoint2D{0, 0});
  const TRect2D label = model.GetLabelExtent();
  EXPECT_EQ(label.Left, -200);
  EXPECT_EQ(label.Top, 200);
}

TEST_F(ModelGroups, TheGroupMenuEditsSettingsAndDeletesModelsOnlyWhileEditable) {
  auto manager = NewManager();
  TdgtModels& north = *manager->FindGroup(ListA);
  TItemMenu menu;
  menu.BindItem(&north);
  EXPECT_TRUE(menu[ctImport].Visible);
  EXPECT_TRUE(menu[ctParams].Visible);
  EXPECT_FALSE(menu[ctDelete].Visible);

  // Delete is offered only while the manager is editable, and the menu reads that when it binds,
  // so it is bound again.
  manager->SetEditable(true);
  menu.BindItem(&north);
  // Deleting from the menu empties the group but leaves all three objects in the reader.
  menu.Click(ctDelete);
  EXPECT_EQ(north.Count(), 0);
  EXPECT_EQ(HostReaderIDs(north.Reader()).size(), 3u);
  // Params of kind 1: the reader edits the settings the group draws with.
  menu.Click(ctParams);
  EXPECT_EQ(HostModelLog().SettingsEdited, 1);
  EXPECT_EQ(north.Settings()->AntennaSize, 30);
  // Edit kind 1 edits the settings; kind 2 raises.
  EXPECT_THROW(north.EditParams(2), EDPSException);
}

}  // namespace
