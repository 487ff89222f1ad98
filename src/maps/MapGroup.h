#pragma once
// A map group: the maps of one kind, kept in the kind's folder below the map
// manager's ("gis/<kind name>/"). Maps come in from index files, importers
// and merges; the group's commit brings their files into its folder and
// writes the folder's "index.txt".
#include <cstdint>
#include <filesystem>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "document/GeoNodeItems.h"
#include "projection/CoordRecords.h"

class TdgtMap;
class TdgtMapManager;

// The coordinate system of a map folder's projection file, a plane without
// one. A file that cannot be read, or whose text names a system the library
// does not have, raises EDPSInvalid saying why: maps placed on a plane
// instead would lie somewhere else.
TCoordSys ReadProjectionFile(const std::filesystem::path& file, const std::string& groupCaption);

class TdgtMaps : public TTVNItem {
  ZEV_CLASS(TTreeItemClass)
  friend class TMapIndexReader;

public:
  explicit TdgtMaps(TObject* owner);
  ~TdgtMaps() override;

  // A group of maps of `kind`, owned by `owner` (its manager, or none).
  static std::unique_ptr<TdgtMaps> CreateGroup(TObject* owner, int32_t kind);

  int32_t MapKind() const { return FMapKind; }
  // Every map of the list, deleted ones (until the commit) included.
  int Count() const { return static_cast<int>(FMaps.size()); }
  TdgtMap& Map(int index) const;
  TdgtMapManager* Manager() const;
  // The manager's folder and the kind name; "gis/<kind name>" below the
  // working folder for a group without manager.
  std::filesystem::path Folder() const;
  // The index file and projection file the group last read.
  const std::filesystem::path& IndexFile() const { return FIndexFile; }
  const std::filesystem::path& ProjectionFile() const { return FProjectionFile; }
  // Title of the maps list's name column.
  std::string ColumnTitle() const;

  // Adds a copy of `map` (a new map of the same kind with the same fields
  // and a state of its own), or `map` itself, which must have been made with
  // this group as owner. A live map of the group with the same file name
  // (or, while pending, the same source file) raises the identifier
  // collision. Answers the index.
  int AddMap(const TdgtMap& map);
  int AddMap(std::unique_ptr<TdgtMap> map);
  // A map of this group's kind with the fields of `map` and a state of its
  // own, owned by the group but not yet in it (see PutMap).
  std::unique_ptr<TdgtMap> NewMapLike(const TdgtMap& map);
  // Adds `map` (made with this group as owner) in place of the live map of
  // its file name or source file, if any: the map controls drop the old
  // map's layers first; a pending old map leaves the list, a committed one
  // is deleted, so its files go at the next commit. Answers the new map.
  TdgtMap& PutMap(std::unique_ptr<TdgtMap> map);
  // The first map whose source file (while pending) or FileName equals
  // `name` ignoring case; deleted maps only when asked for; -1 if none.
  int FindMap(std::string_view name, bool includeDeleted = false) const;
  // The first live map whose FileName equals `fileName` ignoring case.
  int FindFileName(std::string_view fileName) const;

  // Reads the maps of an index file (see IndexFile.h) with the coordinate
  // system of `projectionFile` (a plane without one); a projection file that
  // cannot be read refuses the whole file (ReadProjectionFile), before
  // anything changes. New lines are added
  // with `append`; lines of maps the group holds update them with `update`.
  // Lines naming missing files, lines that cannot be read and lines whose
  // map collides with one of the group are skipped and logged. Answers the
  // number of maps added or updated; a missing index file reads nothing.
  // `heldAlready`, when given, receives the number of lines whose map the
  // group held and kept.
  int LoadIndexFile(const std::filesystem::path& indexFile, const std::filesystem::path& projectionFile, bool append,
                    bool update, int* heldAlready = nullptr);

  // Marks every map deleted: their files go at the next commit.
  void DeleteAllMaps();
  // Removes every map from the document, leaving all files as they are.
  void RemoveAllMaps();

  // Files of deleted maps, kept until the document no longer names them.
  void DropFiles(const std::vector<std::filesystem::path>& files);
  // Recycles the dropped files that lie in the group folder and that no
  // live map uses.
  void RemoveDroppedFiles();
  // Copies the committed maps' files with their companions into `folder`.
  void CopyFilesTo(const std::filesystem::path& folder) const;

  // Tree item.
  std::string GetCaption() const override;
  bool NeedsSave() const override;
  void DoValidate() override;
  void ReadData(TStream& stream) override;
  // Live maps only: a count, then per map its kind and its block.
  void WriteData(TStream& stream) override;
  // Creates the folder, commits deleted maps, then the others, drops the
  // deleted ones from the list and writes the folder's index file. A map
  // whose commit fails stays as it was unless the user agrees to remove it;
  // otherwise the error passes on.
  void Commit() override;
  bool RefreshChildren() override;
  void BindMenu(TItemMenu& menu) override;
  void DoDelete() override;
  void DoImport() override;

  // Takes the class list ("menu" beside the index file) of a clutter or
  // vector folder into the geo set's terrain group of that kind.
  void ImportTerrainClasses(const std::filesystem::path& indexFile);

private:
  // The document the group belongs to, through its manager; null without.
  const TTVRootItem* DocumentRoot() const;
  void SetMapKind(int32_t kind) { FMapKind = kind; }
  int Append(std::unique_ptr<TdgtMap> map);
  int AppendCopy(const TdgtMap& map);
  void CheckCollision(const TdgtMap& map) const;
  void CommitMap(TdgtMap& map);
  void DropDeletedMaps();
  void WriteFolderIndex() const;
  // Where the live maps' files and companions lie, normalised.
  std::set<std::filesystem::path> FilesInUse() const;

  int32_t FMapKind = -1;
  std::vector<std::unique_ptr<TdgtMap>> FMaps;
  std::filesystem::path FIndexFile;
  std::filesystem::path FProjectionFile;
  std::vector<std::filesystem::path> FDroppedFiles;
};
