#pragma once
// What the map tests share: the map kinds registered once per test program,
// the log in a temporary folder, deletions into a ".trash" folder beside the
// file, a document root with a chosen folder, and small file helpers.
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "document/GeoNodeItems.h"

class TMapTestRoot : public TTVRootItem {
  ZEV_CLASS(TTreeItemClass)
public:
  using TTVRootItem::TTVRootItem;
  std::filesystem::path GetBaseFolder() const override { return BaseFolder; }
  void Relocate(const std::filesystem::path& folder) override { BaseFolder = folder; }
  void BroadcastChange(int32_t) override {}
  void NotifyMapControls(uint32_t message, TObject* item, int32_t) override { Messages.push_back({message, item}); }
  void NotifyOwner(uint32_t, TObject*, int32_t) override {}
  void StateChanged() override { ++StateChangedCalls; }
  bool ContainsMap(const TTVNodeItem&) const override { return false; }

  struct TMessage {
    uint32_t Message;
    TObject* Item;
  };
  std::filesystem::path BaseFolder;
  std::vector<TMessage> Messages;
  int StateChangedCalls = 0;
};

// Registers, once per test program, the kinds a geo set needs besides the
// map manager (the terrain, data set and views managers).
void RegisterGeoSetKinds();

// The lines written to the log since `mark` (a size from LogSize()).
size_t LogSize();
std::string LogSince(size_t mark);

// Writes `contents` to `file`, creating its folder.
void WriteText(const std::filesystem::path& file, std::string_view contents);
std::string ReadText(const std::filesystem::path& file);
// A file of `size` zero bytes that takes no room on disk.
void WriteSparse(const std::filesystem::path& file, uintmax_t size);
