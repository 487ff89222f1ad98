#pragma once
// The map manager: the geo set's background maps, one group per registered
// map kind, kept below the geo set's folder in "gis/<kind name>/".
//
// Saving is atomic: writing the manager's record commits the groups, which
// only adds files to the folders; the files of deleted maps are recycled by
// RemoveDroppedFiles once the new document file has replaced the old one.
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string_view>
#include <vector>

#include "document/GeoNodeItems.h"
#include "document/GeoSetManager.h"
#include "maps/MapGroup.h"

class TdgtMapManager : public TdgtGeoSetItem, public TGeoSetMapCatalog {
  ZEV_CLASS(TTreeItemClass)
public:
  static constexpr int32_t Code = 0;
  // Makes one group per registered map kind, in registry order.
  explicit TdgtMapManager(TObject* owner);
  ~TdgtMapManager() override;

  int GroupCount() const { return static_cast<int>(FGroups.size()); }
  TdgtMaps& Group(int index) const;
  TdgtMaps* GroupOfKind(int32_t kind) const;
  // The geo set's base folder followed by "gis".
  std::filesystem::path Folder() const;

  // Loads the maps of a folder prefix: for every group, the first folder
  // (by name) below the prefix's folder whose name begins with the prefix's
  // last part followed by the group's kind name, ignoring case ("area/" finds
  // "area/heights" for the height group). Such a folder is read when it holds
  // a file whose name begins with "index", with the first file beginning with
  // "projection". A prefix that names a folder without a trailing separator
  // is taken as that folder when nothing matches it as a prefix. Answers the
  // number of groups that read an index file. A prefix that adds no map fails with the reason
  // and changes nothing: no folder with an index file (EDPSFileNotExists),
  // every map named already loaded (EDPSIdentifierCollision), or every line
  // skipped (EDPSFileNotExists). A projection file that cannot be read
  // refuses the prefix before any group changes (ReadProjectionFile).
  int LoadMapFolder(std::string_view prefix);
  // Removes every map from the document without touching any file.
  void RemoveAllMaps();
  // Marks every map deleted: their files go at the next commit.
  void DeleteAllMaps();

  // Tree item and manager.
  std::string GetCaption() const override;
  int32_t GeoItemCode() const override { return Code; }
  bool NeedsSave() const override;
  void ReadFromStream(TStream& stream) override;
  // Commits first, then writes the groups.
  void WriteToStream(TStream& stream) override;
  void Commit() override;
  void DoReset() override { RemoveAllMaps(); }
  bool RefreshChildren() override;
  // For each map of this manager, the map of the same file name in the
  // target's group of its kind (TMergeMode). Errors on one map are logged
  // and the merge goes on.
  void MergeInto(TdgtGeoSetItem& target, int32_t mode) const override;
  // Replacing (mode 0) first deletes every map of this manager.
  void MergeFrom(const TObject* source, int32_t mode) override;
  void PrepareFolders() override;
  void RemoveDroppedFiles() override;
  void CopyFilesTo(const std::filesystem::path& baseFolder) const override;

  // The geo set's questions about its maps.
  bool HoldsMap(const TTVNodeItem& map) const override;
  // Ignoring case and extension, as the graphic files of one name go together.
  TTVNodeItem* FindMapByFile(const std::filesystem::path& fileName) const override;
  // Deletes the map: its files go at the next commit.
  void RemoveMap(TTVNodeItem& map) override;

private:
  struct TFolderLoad {
    int Folders = 0;      // kind folders with an index file
    int Added = 0;        // maps added
    int HeldAlready = 0;  // lines whose map was loaded before
  };
  TFolderLoad LoadKindFolders(const std::filesystem::path& folder, const std::string& namePrefix);

  std::vector<std::unique_ptr<TdgtMaps>> FGroups;
};
