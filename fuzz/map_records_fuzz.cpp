// The map manager's block in a geo set file: the manager's fields, its
// groups, each with its maps (a kind, then the map's block with the kind's
// own record). The maps' files "a.<extension of the kind>" lie in the group
// folders, so that maps naming them load. A load must
// - raise only the library's errors;
// - leave the stream after a block that is all there;
// - give a manager whose saved block reads back as a manager that saves the
//   same bytes, holding no two maps of one file name in a group.
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "FuzzSupport.h"
#include "core/AppLog.h"
#include "core/ByteStream.h"
#include "document/zirORIDataBase.h"
#include "maps/GeoMapFiles.h"

namespace fs = std::filesystem;

namespace {

class TFuzzMapRoot : public TTVRootItem {
  ZEV_CLASS(TTreeItemClass)
public:
  using TTVRootItem::TTVRootItem;
  fs::path GetBaseFolder() const override { return Folder; }
  void Relocate(const fs::path&) override {}
  void BroadcastChange(int32_t) override {}
  void NotifyMapControls(uint32_t, TObject*, int32_t) override {}
  void NotifyOwner(uint32_t, TObject*, int32_t) override {}
  void StateChanged() override {}
  bool ContainsMap(const TTVNodeItem&) const override { return false; }
  fs::path Folder;
};

TFuzzMapRoot* Root = nullptr;

std::vector<uint8_t> Saved(TTVNodeItem& item) {
  TMemoryStream stream;
  item.SaveToStream(&stream);
  return stream.Bytes();
}

}  // namespace

ZEV_DEFINE_TREE_ITEM(TFuzzMapRoot, TTVRootItem)

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  static TFuzzMapRoot root(nullptr);
  Root = &root;
  root.Folder = fs::temp_directory_path() / ("zev-map-records-fuzz-" + std::to_string(getpid()));
  fs::create_directories(root.Folder);
  AppLog().FileName = (root.Folder / "debug.log").string();
  std::atexit([] {
    std::error_code ignored;
    fs::remove_all(Root->Folder, ignored);
  });
  RegisterMapKinds();
  for (int32_t kind = 0; kind < 8; ++kind) {
    const fs::path folder = root.Folder / "gis" / TzirORIDataBase::MapKindName(kind);
    fs::create_directories(folder);
    std::ofstream(folder / ("a" + TzirORIDataBase::MapKindExtension(kind)));
  }
  std::ofstream(root.Folder / "gis" / "buildvec" / "a.TXT");
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  TMemoryStream stream(std::vector<uint8_t>(data, data + size));
  auto manager = NewItem<TdgtMapManager>(Root);
  if (!Succeeds([&] { manager->LoadFromStream(&stream); })) return 0;
  FUZZ_CHECK(size >= 4 && stream.Position() == 4 + int64_t{GetLE<uint32_t>(data)});

  for (int g = 0; g < manager->GroupCount(); ++g) {
    const TdgtMaps& group = manager->Group(g);
    for (int i = 0; i < group.Count(); ++i) FUZZ_CHECK(group.FindFileName(group.Map(i).FileName()) == i);
  }
  const std::vector<uint8_t> saved = Saved(*manager);
  TMemoryStream again(saved);
  auto reread = NewItem<TdgtMapManager>(Root);
  reread->LoadFromStream(&again);
  FUZZ_CHECK(Saved(*reread) == saved);
  return 0;
}
