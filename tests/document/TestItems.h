/*
 * Each hook that TTestItem overrides only bumps a counter or appends a line to Calls, so a test
 * can check which hooks ran, in what order and how often. TTestDerivedItem gives a subclass of the
 * test item and TTestOtherItem gives an unrelated class with no fields of its own. TTestRoot turns
 * the root's notifications into no-ops except StateChanged, which it counts, and builds tree nodes
 * for the managers listed in Managers. TTestManager counts its resets.
 */
#pragma once
// Small tree item classes for the tests: an item with one persisted field
// that counts its hooks, a root, a manager and an unrelated item class.
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "document/GeoNodeItems.h"

class TTestItem : public TTVNItem {
  ZEV_CLASS(TTreeItemClass)
public:
  using TTVNItem::TTVNItem;
  // Calls BeforeDestruction while this object is still a complete TTestItem.
  ~TTestItem() override { BeforeDestruction(); }

  // An empty Name falls back to the base class's caption.
  std::string GetCaption() const override { return Name.empty() ? TTVNItem::GetCaption() : Name; }
  void AssignTo(TTVNodeItem& dest) const override;
  void ReadData(TStream& stream) override;
  void WriteData(TStream& stream) override;
  void DoChanged() override { ++ChangedCalls; }
  void DoReset() override { ++ResetCalls; }
  void DoValidate() override { ++ValidateCalls; }
  void DoOpen() override { ++OpenCalls; }
  void DoClose() override { ++CloseCalls; }
  void BindMenu(TItemMenu& menu) override;
  void EditParams() override { Calls.push_back("EditParams"); }
  void Maintain(bool readOnly, int32_t mode) override;
  void DoDelete() override { Calls.push_back("DoDelete"); }
  void DoShow() override { Calls.push_back("DoShow"); }
  void DoImport() override { Calls.push_back("DoImport"); }
  void DoExport() override { Calls.push_back("DoExport"); }
  void AssignFromSame(const TTVNodeItem& source, int32_t mode) override;

  std::string Name;
  // Value is copied by AssignTo and AssignFromSame, and stored after Name in the stream form.
  int32_t Value = 0;
  int ChangedCalls = 0;
  int ResetCalls = 0;
  int ValidateCalls = 0;
  int OpenCalls = 0;
  int CloseCalls = 0;
  // Holds the name hooks in call order, with Maintain and AssignFromSame adding their arguments.
  std::vector<std::string> Calls;
};

class TTestDerivedItem : public TTestItem {
  ZEV_CLASS(TTreeItemClass)
public:
  using TTestItem::TTestItem;
};

class TTestOtherItem : public TTVNItem {
  ZEV_CLASS(TTreeItemClass)
public:
  using TTVNItem::TTVNItem;
};

class TTestRoot : public TTVRootItem {
  ZEV_CLASS(TTreeItemClass)
public:
  using TTVRootItem::TTVRootItem;
  // Has no base folder, and Relocate ignores the new path.
  std::filesystem::path GetBaseFolder() const override { return {}; }
  void Relocate(const std::filesystem::path&) override {}
  void BroadcastChange(int32_t) override {}
  void NotifyMapControls(uint32_t, TObject*, int32_t) override {}
  void NotifyOwner(uint32_t, TObject*, int32_t) override {}
  void StateChanged() override { ++StateChangedCalls; }
  bool ContainsMap(const TTVNodeItem&) const override { return false; }
  bool RefreshChildren() override;

  // RefreshChildren walks this list, so each pointer must stay valid while the root is refreshed.
  std::vector<TdgtGeoSetItem*> Managers;  // not owned
  int StateChangedCalls = 0;
};

class TTestManager : public TdgtGeoSetItem {
  ZEV_CLASS(TTreeItemClass)
public:
  using TdgtGeoSetItem::TdgtGeoSetItem;
  // Replaces the base reset with a count of calls.
  void DoReset() override { ++ResetCalls; }
  int ResetCalls = 0;
};
