/*
 * Implements the test item's copying, stream form and menu hooks, and the root's tree refresh. The
 * root adds a tree node for each listed manager once the base refresh succeeds.
 */
#include "document/TestItems.h"

#include "core/ByteStream.h"
#include "document/ItemMenu.h"

ZEV_DEFINE_TREE_ITEM(TTestItem, TTVNItem)
ZEV_DEFINE_TREE_ITEM(TTestDerivedItem, TTestItem)
ZEV_DEFINE_TREE_ITEM(TTestOtherItem, TTVNItem)
ZEV_DEFINE_TREE_ITEM(TTestRoot, TTVRootItem)
ZEV_DEFINE_TREE_ITEM(TTestManager, TdgtGeoSetItem)

void TTestItem::AssignTo(TTVNodeItem& dest) const {
  // Copies the base fields first. The reference cast throws std::bad_cast if dest is not a
  // TTestItem.
  TTVNItem::AssignTo(dest);
  auto& item = dynamic_cast<TTestItem&>(dest);
  item.Name = Name;
  item.Value = Value;
}

// Reads the name and then the value, the same order WriteData writes them.
void TTestItem::ReadData(TStream& stream) {
  TByteReader reader(stream);
  Name = reader.ReadShortString("name");
  Value = reader.ReadInt32("value");
}

void TTestItem::WriteData(TStream& stream) {
  TByteWriter writer(stream);
  writer.WriteShortString(Name);
  writer.WriteInt32(Value);
}

void TTestItem::BindMenu(TItemMenu& menu) {
  TTVNItem::BindMenu(menu);
  menu.Show({ctNew, ctDelete});
}

void TTestItem::Maintain(bool readOnly, int32_t mode) {
  Calls.push_back("Maintain " + std::to_string(readOnly) + " " + std::to_string(mode));
}

void TTestItem::AssignFromSame(const TTVNodeItem& source, int32_t mode) {
  // Only Value is taken from the source. The mode is recorded in Calls, so a test can check which
  // mode arrived.
  Value = dynamic_cast<const TTestItem&>(source).Value;
  Calls.push_back("AssignFromSame " + std::to_string(mode));
}

bool TTestRoot::RefreshChildren() {
  // If the base refresh fails, no manager nodes are added and false is passed on.
  if (!TTVRootItem::RefreshChildren()) return false;
  for (TdgtGeoSetItem* manager : Managers)
    if (manager->ShowInTree()) manager->AddToTree(nullptr, Node());
  return true;
}
