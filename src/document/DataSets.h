#pragma once
// Data sets of a geo set: delimited text data files that importers make
// beside the maps, each with its field definitions. Their files live in the
// geo set's "Data/" folder: a new data set's file is copied in when the
// manager commits, and a deleted one's file goes to the recycle bin once the
// geo set file that no longer names it has been written.
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "core/StringList.h"
#include "document/FieldDefs.h"
#include "document/GeoNodeItems.h"

class TdgtDataSets;

class TdgtDataSet : public TTVNItem {
  ZEV_CLASS(TTreeItemClass)
public:
  using TTVNItem::TTVNItem;
  ~TdgtDataSet() override { BeforeDestruction(); }

  // The source file's name while new, else the file name; without folder
  // and extension.
  std::string GetCaption() const override;
  void AssignTo(TTVNodeItem& dest) const override;
  // Copies the values (files, field definitions, quote and delimiter), not
  // the state or the loaded lines.
  void AssignFromSame(const TTVNodeItem& source, int32_t mode) override;
  // Record: the file name (long form), then the field definitions.
  void ReadData(TStream& stream) override;
  void WriteData(TStream& stream) override;
  // Loads the lines of the file to open; a missing file raises unless the
  // data set is new.
  void DoOpen() override;
  void DoClose() override { Lines.Clear(); }
  // Browse, Edit and Delete.
  void BindMenu(TItemMenu& menu) override;
  // New (mode 0) shows the field definitions, Browse (1) the data, Edit (2)
  // edits the field definitions and keeps them when confirmed.
  void Maintain(bool readOnly, int32_t mode) override;
  void DoDelete() override { Delete(); }

  // The manager that holds the data set, or null.
  TdgtDataSets* DataSets() const;
  // The file in the data folder (the source file when there is no manager).
  std::filesystem::path FullFileName() const;
  // SourcePath while new, else the file in the data folder.
  std::filesystem::path FileToOpen() const;
  // Whether the file in the data folder is the data set's own source.
  bool IsOwnSource() const;
  std::vector<std::string> FieldNames() const;
  // Puts the data into `dest`: the loaded lines while open, else a copy of
  // the source file. Raises "Copy DataSet file <name> fail." on failure.
  void CopyInto(const std::filesystem::path& dest) const;

  std::string FileName;    // the file's name inside the data folder
  std::string SourcePath;  // the outside file of a new data set
  TFieldDefs FieldDefs;
  TStringList Lines;  // the file's lines while open
  char QuoteChar = '"';
  char Delimiter = ',';

private:
  void CopyValues(const TdgtDataSet& source);
};

class TdgtDataSets : public TdgtGeoSetItem {
  ZEV_CLASS(TTreeItemClass)
public:
  using TdgtGeoSetItem::TdgtGeoSetItem;
  ~TdgtDataSets() override;

  static constexpr int32_t Code = 2;
  static constexpr const char* SubFolder = "Data";
  int32_t GeoItemCode() const override { return Code; }
  // "Data Sets" unless the manager has a caption of its own.
  std::string GetCaption() const override;
  // Active exactly while it holds a data set.
  bool IsActive() const override { return !FDataSets.empty(); }
  bool NeedsSave() const override;
  bool RefreshChildren() override;
  // Deleted data sets first (their files are noted for RemoveDroppedFiles),
  // then the new ones copy their files into the data folder; deleted ones
  // are dropped.
  void Commit() override;
  void DoReset() override { Clear(); }
  // Sorts by file name, ignoring case.
  void DoValidate() override;
  void PrepareFolders() override;
  void RemoveDroppedFiles() override;
  void CopyFilesTo(const std::filesystem::path& baseFolder) const override;
  // Record: the manager's, the number of data sets, then each one's block.
  // Writing commits first.
  void ReadFromStream(TStream& stream) override;
  void WriteToStream(TStream& stream) override;
  // Merges the data sets by file name; added ones are new and copy their
  // file from the source document's.
  void MergeInto(TdgtGeoSetItem& target, int32_t mode) const override;
  // Replacing first deletes every data set, so that their files go when the
  // document is written.
  void MergeFrom(const TObject* source, int32_t mode) override;

  // The document's base folder followed by "Data/".
  std::filesystem::path DataFolder() const;
  int Count() const { return static_cast<int>(FDataSets.size()); }
  TdgtDataSet& DataSets(int index) const;
  // A new data set owned by this manager, not yet in it.
  std::unique_ptr<TdgtDataSet> NewDataSet();
  // Adds a copy of `dataSet` (sharing its state); a deleted data set of
  // this manager comes back instead, as a new one. A file name that a data
  // set has (deleted ones aside) raises EDPSIdentifierCollision. Answers
  // the index.
  int InsertDataSet(const TdgtDataSet& dataSet);
  // Adds `dataSet`, which must be owned by this manager (NewDataSet).
  int InsertDataSet(std::unique_ptr<TdgtDataSet> dataSet);
  // Adds `dataSet` (made by NewDataSet) in place of the live data set of its
  // file name, if any: a new old one leaves the list, a committed one is
  // deleted, so its file goes once the document is written. Answers the
  // index.
  int PutDataSet(std::unique_ptr<TdgtDataSet> dataSet);
  // By file name, trimmed, ignoring case; -1 if none.
  int FindDataSet(std::string_view name, bool includeDeleted = false) const;
  void Clear() { FDataSets.clear(); }

private:
  void CheckNameFree(const TdgtDataSet& dataSet) const;
  int Place(std::unique_ptr<TdgtDataSet> dataSet);
  void DropFileOf(TdgtDataSet& dataSet);
  void CommitDataSet(TdgtDataSet& dataSet);
  bool IsLiveFile(const std::filesystem::path& file) const;

  std::vector<std::unique_ptr<TdgtDataSet>> FDataSets;
  // Files of dropped data sets, removed once the document is written.
  std::vector<std::filesystem::path> FDroppedFiles;
};

// The windows that data sets open, installed by the windows module.
class TDataSetWindows {
public:
  virtual ~TDataSetWindows() = default;
  // "Browse Fields": the data of `fileName` in columns named `fieldNames`.
  virtual void BrowseFields(const std::vector<std::string>& fieldNames, const std::filesystem::path& fileName) = 0;
  // "Fields Define": edits `fieldDefs`; true when the user confirms.
  virtual bool DefineFields(TFieldDefs& fieldDefs, bool readOnly) = 0;
};

// Installs `windows` and returns the previous ones; null uninstalls.
std::unique_ptr<TDataSetWindows> SetDataSetWindows(std::unique_ptr<TDataSetWindows> windows);
