#pragma once
// A map: a tree item that names a file in its group's folder and carries the
// file's extent and coordinate system. Its contents (a grid, a picture or
// elements) are loaded only while it is open, into a cell that every copy of
// the map and the layers showing it share.
//
// A map is new while its file lies outside the document: its SourcePath is
// that file, and the group's commit copies it, with its companion files, into
// the group folder. Afterwards the map is known by FileName alone.
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "document/GeoNodeItems.h"
#include "document/KindClasses.h"
#include "maps/MapQuery.h"
#include "projection/CoordRecords.h"

class TdgtMap;
class TdgtMaps;

// What an open map has loaded, asked through the one query of MapQuery.h.
class TMapContents {
public:
  virtual ~TMapContents() = default;
  // The extent of what was loaded, in the map's own coordinates;
  // EmptyRect2D when nothing was.
  virtual TRect2D Extent() const = 0;
  virtual void Query(const TMapQuery& query, TMapAnswer& answer) const = 0;
};

struct TMapContentsCell {
  std::unique_ptr<TMapContents> Contents;
};

// Class-level facts of the map kinds: the registry's questions and a factory
// that creates a map fully (state, then the stored block).
class TMapItemClass : public TMapClass {
public:
  using TMapClass::TMapClass;
  virtual std::unique_ptr<TdgtMap> CreateMap(TObject* owner, TStream* stream) const;
};

template <class T>
class TMapItemClassOf final : public TClassOf<T, TMapItemClass> {
public:
  using TClassOf<T, TMapItemClass>::TClassOf;
  int32_t MapKind() const override { return T::ClassMapKind(); }
  std::string MapKindName() const override { return T::ClassMapKindName(); }
  std::unique_ptr<TObject> CreateForOwner(TObject* owner) const override { return CreateMap(owner, nullptr); }
  std::unique_ptr<TdgtMap> CreateMap(TObject* owner, TStream* stream) const override {
    return NewItem<T>(owner, stream);
  }
};

#define ZEV_DEFINE_MAP_ITEM(Name, Parent) ZEV_DEFINE_CLASS(Name, Parent, TMapItemClass, TMapItemClassOf<Name>)

// A map of the class registered for `kind`, owned by `group` and read from
// `stream` when one is given. An unregistered kind raises EDPSType.
std::unique_ptr<TdgtMap> CreateMap(TObject* group, TStream* stream, int32_t kind);

// A file that travels with a map's file: where it lies and where it goes.
struct TFileCopy {
  std::filesystem::path From;
  std::filesystem::path To;
};

class TdgtMap : public TTVNItem {
  ZEV_CLASS(TMapItemClass)
  // The group copies maps without the change reports of the public setters.
  friend class TdgtMaps;

public:
  explicit TdgtMap(TObject* owner);
  ~TdgtMap() override;

  TdgtMaps* Group() const;
  int32_t MapKind() const { return FMapKind; }
  const std::string& FileName() const { return FFileName; }
  const std::filesystem::path& SourcePath() const { return FSourcePath; }
  const std::string& Caption() const { return FCaption; }
  const std::string& Description() const { return FDescription; }
  // The caption, or the description when there is none.
  const std::string& ShownCaption() const { return FCaption.empty() ? FDescription : FCaption; }
  const TMapCoordBlock& CoordBlock() const { return FCoordBlock; }
  const TRect2D& Extent() const { return FCoordBlock.Extent; }

  // Whether the map's file still lies outside the group folder.
  bool HasPendingSource() const { return !FSourcePath.empty(); }
  // SourcePath while pending, else FileName.
  std::filesystem::path SourceFile() const;
  // The file in the group folder (the source file for a map without group).
  std::filesystem::path FullFileName() const;
  // Where the contents are read from: SourcePath while pending.
  std::filesystem::path FileToOpen() const;

  // Setters report a change only when the value differs.
  void SetCaption(std::string_view caption);
  virtual void SetDescription(std::string_view description);
  // Also copies the coordinate type into the block.
  void SetCoordParams(const TCoordParams& params);
  void SetCoordType(uint8_t coordType);
  void SetExtent(const TRect2D& extent);
  void SetProperty(int32_t value);
  // A new file outside the document; FileName becomes its name.
  virtual void SetSourcePath(const std::filesystem::path& path);
  // Takes the files of `source` as this map's pending source.
  virtual void SetSourceFromMap(const TdgtMap& source);

  // Copies every field of `source` (of this map's class or a derived one),
  // without sharing its state. Raises for a missing source.
  void AssignMap(const TdgtMap* source);
  // Runs after an index line has set FileName, extent and description.
  virtual void AfterIndexLine() {}

  // Copies the map's file (and its companions) over `dest` unless it is the
  // file itself; raises "Copy %s file %s fail." when that fails.
  void CopyFileTo(const std::filesystem::path& dest) const;
  // Saves what the map holds to `dest`; kinds without an own writer copy.
  virtual void SaveContentsTo(const std::filesystem::path& dest) const;
  // Files that travel with the map's file when it is stored as `mainFile`.
  virtual std::vector<TFileCopy> CompanionFiles(const std::filesystem::path& mainFile) const;
  // The map's line of an index file in its group folder.
  virtual std::string IndexLine() const;

  std::shared_ptr<TMapContentsCell> ContentsCell() const { return FContents; }
  const TMapContents* Contents() const { return FContents ? FContents->Contents.get() : nullptr; }
  // Contents that whoever just wrote the map's files holds already (an
  // import): the next open takes them instead of reading the files again,
  // so they never exist twice.
  void HandOverContents(std::unique_ptr<TMapContents> contents) { FHandedContents = std::move(contents); }

  // The map kind's caption in messages: its group's, else the kind name.
  std::string GroupCaption() const;

  // Tree item.
  std::string GetCaption() const override;
  TTVRootItem* GetRoot() override;
  void AssignTo(TTVNodeItem& dest) const override;
  void AssignFromSame(const TTVNodeItem& source, int32_t mode) override;
  void AllocState() override;
  void DetachState() override;
  void ReadData(TStream& stream) override;
  void WriteData(TStream& stream) override;
  void DoOpen() override;
  void DoClose() override;
  void BindMenu(TItemMenu& menu) override;
  void DoDelete() override;
  // A pending map copies its files into the group folder; a deleted one
  // hands its files to the group, which recycles them once the document no
  // longer names them. Then the map is clean.
  void Commit() override;

protected:
  void SetMapKind(int32_t kind) { FMapKind = kind; }
  // For values derived while the record is read, which report no change.
  TMapCoordBlock& MutableCoordBlock() { return FCoordBlock; }
  // Kinds copy their own fields after the inherited ones.
  virtual void CopyFields(const TdgtMap& source);
  // Loads the contents of the file to open into `cell`; the file may be
  // missing for a new map.
  virtual void LoadContents(TMapContentsCell& /*cell*/) {}
  // The map's files reached the group folder: companions go by name now.
  virtual void CompanionsCommitted() {}
  // A companion path as stored: a full path while pending, else a name in
  // the group folder.
  std::filesystem::path StoredCompanionPath(const std::string& stored) const;

private:
  void CommitPendingSource();
  int32_t FMapKind = -1;
  std::string FFileName;
  std::filesystem::path FSourcePath;
  std::string FCaption;
  std::string FDescription;
  TMapCoordBlock FCoordBlock;
  std::shared_ptr<TMapContentsCell> FContents;
  std::unique_ptr<TMapContents> FHandedContents;
};

// Copies `from` over `to` through a file beside it, so that `to` is never
// seen half written; false (and `to` untouched) on failure.
bool ReplaceFileWithCopy(const std::filesystem::path& from, const std::filesystem::path& to);
// Lets the owner write the file, as a copied read-only file would refuse it.
void MakeWritable(const std::filesystem::path& file);
// The file name part of a stored name, refusing names that would leave the
// group folder; raises EReadError.
std::string CheckedMapFileName(std::string_view stored);
