/*
 * Keeps a geo set's data sets, each a text file in the manager's data folder or, while new, an
 * outside source file that will be copied in. Commit makes the folder follow the list. Deleted
 * data sets have their files queued in FDroppedFiles, new ones are copied into the folder, and
 * deleted entries leave the list. RemoveDroppedFiles later recycles the queued files unless a live
 * data set uses the same path. Browse and field windows are plugged in through SetDataSetWindows,
 * and without them those actions throw. Writing to a stream commits first and keeps failed copies
 * pending.
 */
#include "document/DataSets.h"

#include <algorithm>

#include "core/AppLog.h"
#include "core/ByteStream.h"
#include "core/Format.h"
#include "core/RecycleBin.h"
#include "core/Stream.h"
#include "core/StringUtils.h"
#include "core/UserInterface.h"
#include "document/ItemMenu.h"
#include "document/MergeModes.h"

ZEV_DEFINE_TREE_ITEM(TdgtDataSet, TTVNItem)
ZEV_DEFINE_TREE_ITEM(TdgtDataSets, TdgtGeoSetItem)

namespace fs = std::filesystem;

namespace {

// Empty until SetDataSetWindows installs a set; shared by every data set.
std::unique_ptr<TDataSetWindows>& Windows() {
  static std::unique_ptr<TDataSetWindows> windows;
  return windows;
}

TDataSetWindows& RequireWindows(const char* window) {
  // Throws an Exception naming the window instead of doing anything when no windows are installed.
  if (!Windows()) throw Exception(Format("The %s window is not available in this version of the library", {window}));
  return *Windows();
}

[[noreturn]] void CopyFailed(const std::string& fileName) {
  // Always throws EDPSFile, so catch blocks that call it turn any failure into that one kind.
  throw EDPSFile(Format("Copy %s file %s fail.", {"DataSet", fileName}));
}

// Whether two paths name one file, also when either does not exist yet.
bool SamePath(const fs::path& a, const fs::path& b) {
  std::error_code error;
  // equivalent needs both files to exist; otherwise the error is set and the resolved forms are
  // compared.
  if (fs::equivalent(a, b, error)) return true;
  return fs::weakly_canonical(a, error) == fs::weakly_canonical(b, error) && !error;
}

// Lets the owner write the file, as copies of read-only sources would not be.
void ClearAttributes(const fs::path& file) {
  std::error_code error;
  // Adds owner read and write to the bits already set; a failure is ignored.
  fs::permissions(file, fs::perms::owner_read | fs::perms::owner_write, fs::perm_options::add, error);
}

}  // namespace

std::unique_ptr<TDataSetWindows> SetDataSetWindows(std::unique_ptr<TDataSetWindows> windows) {
  // Hands back the previous set, so a caller can put it back later.
  std::swap(Windows(), windows);
  return windows;
}

// --- TdgtDataSet ----------------------------------------------------------------

std::string TdgtDataSet::GetCaption() const {
  // A new data set with a source is named after that source, since its folder file does not exist
  // yet; the extension is dropped.
  return FileNameWithoutExt(IsNew() && !SourcePath.empty() ? SourcePath : FileName);
}

// Copies the five settings only, not Lines and not the item state.
void TdgtDataSet::CopyValues(const TdgtDataSet& source) {
  FileName = source.FileName;
  SourcePath = source.SourcePath;
  FieldDefs = source.FieldDefs;
  QuoteChar = source.QuoteChar;
  Delimiter = source.Delimiter;
}

void TdgtDataSet::AssignTo(TTVNodeItem& dest) const {
  TTVNItem::AssignTo(dest);
  // A reference dynamic_cast throws std::bad_cast when dest is not a data set.
  auto& dataSet = dynamic_cast<TdgtDataSet&>(dest);
  dataSet.CopyValues(*this);
  dataSet.Lines.Assign(Lines);
}

// The second argument is ignored.
void TdgtDataSet::AssignFromSame(const TTVNodeItem& source, int32_t) {
  CopyValues(dynamic_cast<const TdgtDataSet&>(source));
}

void TdgtDataSet::ReadData(TStream& stream) {
  TByteReader reader(stream);
  // Only the file name and the field definitions are stored, in this order, which WriteData must
  // match; source path, quote and delimiter are not stored.
  FileName = reader.ReadLongString("data set file name");
  FieldDefs = ReadFieldDefs(reader);
}

void TdgtDataSet::WriteData(TStream& stream) {
  TByteWriter writer(stream);
  writer.WriteLongString(FileName);
  WriteFieldDefs(writer, FieldDefs);
}

void TdgtDataSet::DoOpen() {
  TTVNItem::DoOpen();
  const fs::path file = FileToOpen();
  std::error_code error;
  // A new data set without an existing source opens with no lines; a stored one without its file
  // throws.
  if (fs::is_regular_file(file, error))
    Lines.LoadFromFile(file);
  else if (!IsNew())
    throw EDPSFileNotExists(Format("The %s file \n\r'%s' is not exists.", {"DataSet", file.string()}));
}

void TdgtDataSet::BindMenu(TItemMenu& menu) {
  TTVNItem::BindMenu(menu);
  menu.Show({ctBrowse, ctEdit, ctDelete});
}

void TdgtDataSet::Maintain(bool readOnly, int32_t mode) {
  // Browse shows the field names and the file that would open; every other mode opens the field
  // dialog.
  if (mode == ctBrowse) {
    RequireWindows("Browse Fields").BrowseFields(FieldNames(), FileToOpen());
    return;
  }
  TFieldDefs edited = FieldDefs;
  const bool confirmed = RequireWindows("Fields Define").DefineFields(edited, readOnly);
  // Only ctEdit keeps the dialog's result, and only when it was confirmed and differs; other modes
  // show the fields and discard them.
  if (mode == ctEdit && confirmed && edited != FieldDefs) {
    FieldDefs = std::move(edited);
    Changed();
  }
}

TdgtDataSets* TdgtDataSet::DataSets() const { return dynamic_cast<TdgtDataSets*>(GetOwner()); }

fs::path TdgtDataSet::FullFileName() const {
  const TdgtDataSets* manager = DataSets();
  // Only the name counts: a stored name must not lead out of the folder.
  return manager ? manager->DataFolder() / fs::path(FileName).filename() : fs::path(SourcePath);
}

// A new data set reads its source; a stored one reads its folder file.
fs::path TdgtDataSet::FileToOpen() const { return IsNew() ? fs::path(SourcePath) : FullFileName(); }

// Such a data set already lives in the folder, so deleting it queues no file.
bool TdgtDataSet::IsOwnSource() const { return !SourcePath.empty() && SamePath(FullFileName(), SourcePath); }

std::vector<std::string> TdgtDataSet::FieldNames() const {
  std::vector<std::string> names;
  for (const TFieldDef& fieldDef : FieldDefs) names.push_back(fieldDef.Name);
  return names;
}

// Fills dest in one of three ways: open lines are saved, so edits in memory win over the source;
// without a source dest must already exist; otherwise the source is copied over dest unless both
// are the same file.
void TdgtDataSet::CopyInto(const fs::path& dest) const {
  try {
    std::error_code error;
    if (IsOpen()) {
      Lines.SaveToFile(dest);
    } else if (SourcePath.empty()) {
      // No outside file: a data set that came back after being deleted
      // keeps the file it has in the folder.
      if (!fs::is_regular_file(dest, error)) CopyFailed(FileName);
    } else if (!SamePath(dest, SourcePath)) {
      if (!fs::is_regular_file(SourcePath, error)) CopyFailed(FileName);
      // copy_file throws on failure, which the handler below turns into CopyFailed.
      fs::copy_file(SourcePath, dest, fs::copy_options::overwrite_existing);
    }
  } catch (const EDPSFile&) {
    // EDPSFile from CopyFailed passes through unchanged.
    throw;
  } catch (const std::exception&) {
    CopyFailed(FileName);
  }
  // Reached only after a successful fill.
  ClearAttributes(dest);
}

// --- TdgtDataSets ---------------------------------------------------------------

TdgtDataSets::~TdgtDataSets() { BeforeDestruction(); }

std::string TdgtDataSets::GetCaption() const { return Caption().empty() ? "Data Sets" : Caption(); }

bool TdgtDataSets::NeedsSave() const {
  // Modified counts also once the last data set is gone and the manager is
  // no longer active.
  return GetState() == isModified || TdgtGeoSetItem::NeedsSave() ||
         std::any_of(FDataSets.begin(), FDataSets.end(), [](const auto& dataSet) { return dataSet->NeedsSave(); });
}

bool TdgtDataSets::RefreshChildren() {
  // When the base refresh fails, no children are added.
  if (!TdgtGeoSetItem::RefreshChildren()) return false;
  for (const auto& dataSet : FDataSets)
    if (!dataSet->IsDeleted()) dataSet->AddToTree(nullptr, Node());
  return true;
}

fs::path TdgtDataSets::DataFolder() const {
  const TTVRootItem* root = GetRootItem();
  // The empty last part gives a trailing separator; without a root item the folder is relative.
  return (root ? root->GetBaseFolder() : fs::path()) / SubFolder / "";
}

void TdgtDataSets::PrepareFolders() { fs::create_directories(DataFolder()); }

void TdgtDataSets::DropFileOf(TdgtDataSet& dataSet) {
  dataSet.CloseAll();
  // Files are only queued here; RemoveDroppedFiles removes them later.
  if (!dataSet.IsOwnSource()) FDroppedFiles.push_back(dataSet.FullFileName());
  WriteLog("Delete Dataset " + dataSet.FileName);
}

void TdgtDataSets::CommitDataSet(TdgtDataSet& dataSet) {
  // Only new data sets copy a file; stored ones just commit their state.
  if (dataSet.IsNew()) {
    try {
      std::error_code error;
      fs::create_directories(DataFolder(), error);
      dataSet.CopyInto(dataSet.FullFileName());
    } catch (const EDPSException& e) {
      // The user chooses: yes deletes the data set, no leaves it new and uncommitted, so a later
      // commit tries the copy again.
      if (AskConfirm(std::string(e.what()) + "\nDelete the data set " + dataSet.FileName + "?")) dataSet.Delete();
      return;
    } catch (const std::exception& e) {
      WriteLog("Data set " + dataSet.FileName + " deleted: " + e.what());
      // Any other failure deletes the data set without asking, and the reason goes to the log.
      dataSet.Delete();
      return;
    }
    dataSet.CloseAll();
    WriteLog("Add Dataset " + dataSet.FileName);
  }
  dataSet.Commit();
}

void TdgtDataSets::Commit() {
  // Deletions are queued before new files are copied in, so a replacement under the same name
  // copies over the old file, and RemoveDroppedFiles then spares it through IsLiveFile.
  for (const auto& dataSet : FDataSets)
    if (dataSet->IsDeleted()) DropFileOf(*dataSet);
  for (const auto& dataSet : FDataSets)
    if (!dataSet->IsDeleted()) CommitDataSet(*dataSet);
  // Data sets deleted by CommitDataSet leave the list here too.
  std::erase_if(FDataSets, [](const auto& dataSet) { return dataSet->IsDeleted(); });
  TdgtGeoSetItem::Commit();
}

bool TdgtDataSets::IsLiveFile(const fs::path& file) const {
  return std::any_of(FDataSets.begin(), FDataSets.end(), [&](const auto& dataSet) {
    return !dataSet->IsDeleted() && SamePath(dataSet->FullFileName(), file);
  });
}

void TdgtDataSets::RemoveDroppedFiles() {
  if (!FDroppedFiles.empty()) EmptyTrashFolder(DataFolder());
  for (const fs::path& file : FDroppedFiles) {
    std::error_code error;
    // A data set added since under the same name owns the file now.
    if (IsLiveFile(file) || !fs::is_regular_file(file, error)) continue;
    ClearAttributes(file);
    // A file that cannot be recycled is only logged; the queue is cleared either way.
    if (!RecycleFile(file)) WriteLog("Cannot move " + file.string() + " to the recycle bin");
  }
  FDroppedFiles.clear();
}

void TdgtDataSets::CopyFilesTo(const fs::path& baseFolder) const {
  // Copies stored data sets' files into another base folder, overwriting what is there; the first
  // failure throws EDPSFile and stops the loop.
  const fs::path folder = baseFolder / SubFolder;
  for (const auto& dataSet : FDataSets) {
    // New data sets have no folder file and deleted ones are about to lose theirs.
    if (dataSet->IsNew() || dataSet->IsDeleted()) continue;
    const fs::path source = dataSet->FullFileName();
    const fs::path dest = folder / source.filename();
    if (SamePath(source, dest)) continue;
    try {
      fs::create_directories(folder);
      fs::copy_file(source, dest, fs::copy_options::overwrite_existing);
    } catch (const std::exception&) {
      CopyFailed(dataSet->FileName);
    }
    ClearAttributes(dest);
  }
}

void TdgtDataSets::DoValidate() {
  // Sorted by file name with CompareText; the stable sort keeps data sets of equal names in their
  // order.
  std::stable_sort(FDataSets.begin(), FDataSets.end(),
                   [](const auto& a, const auto& b) { return CompareText(a->FileName, b->FileName) < 0; });
}

void TdgtDataSets::ReadFromStream(TStream& stream) {
  TdgtGeoSetItem::ReadFromStream(stream);
  TByteReader reader(stream);
  // The list is emptied before reading, so reading replaces rather than adds.
  Clear();
  const int32_t count = reader.ReadInt32("data set count");
  reader.CheckCount(count, 4, "data sets");
  // Each data set reads its own record from the same stream, in the order WriteToStream wrote
  // them.
  for (int32_t i = 0; i < count; ++i) FDataSets.push_back(NewItem<TdgtDataSet>(this, &stream));
}

void TdgtDataSets::WriteToStream(TStream& stream) {
  // Commit first: deleted entries leave, so Count matches the records written below.
  Commit();
  TdgtGeoSetItem::WriteToStream(stream);
  TByteWriter(stream).WriteInt32(Count());
  for (const auto& dataSet : FDataSets) {
    // A data set whose file could not be copied in stays new, so that the
    // next write copies it again.
    const bool pending = dataSet->IsNew();
    dataSet->SaveToStream(&stream);
    if (pending) dataSet->SetState(isNew);
  }
}

void TdgtDataSets::MergeInto(TdgtGeoSetItem& target, int32_t mode) const {
  auto* other = dynamic_cast<TdgtDataSets*>(&target);
  if (!other) target.AssignError(this);
  for (const auto& dataSet : FDataSets) {
    if (dataSet->IsDeleted()) continue;
    MergeItem(dataSet->FileName, [&] {
      // FindDataSet matches names with SameTextTrimmed, so a target name that differs in case or
      // surrounding blanks still counts as present.
      const int present = other->FindDataSet(dataSet->FileName);
      switch (MergeStep(mode, present >= 0)) {
        case TMergeStep::Add: {
          auto copy = other->NewDataSet();
          copy->AssignFromSame(*dataSet, 0);
          // The copy is new with the source's file as its source, so the target's commit copies it
          // into its own folder.
          copy->SourcePath = dataSet->FileToOpen().string();
          other->InsertDataSet(std::move(copy));
          break;
        }
        case TMergeStep::Update: {
          TdgtDataSet& existing = other->DataSets(present);
          const std::string fileName = existing.FileName;
          existing.AssignFromSame(*dataSet, 0);
          // The target keeps its own spelling of the name and so its own folder file.
          existing.FileName = fileName;
          existing.SourcePath = dataSet->FileToOpen().string();
          existing.Changed();
          break;
        }
        case TMergeStep::Remove:
          other->DataSets(present).Delete();
          break;
        case TMergeStep::Skip:
          break;
      }
    });
  }
}

void TdgtDataSets::MergeFrom(const TObject* source, int32_t mode) {
  // Only replacing from another manager takes this path; every other case goes to the base merge.
  if (mode != mmReplace || source == this) return TdgtGeoSetItem::MergeFrom(source, mode);
  const auto* other = dynamic_cast<const TdgtDataSets*>(source);
  if (!other) AssignError(source);
  for (const auto& dataSet : FDataSets)
    if (!dataSet->IsDeleted()) dataSet->Delete();
  other->MergeInto(*this, mode);
}

TdgtDataSet& TdgtDataSets::DataSets(int index) const {
  // Indexes also count deleted entries until Commit removes them.
  if (index < 0 || index >= Count()) throw EListError(Format("List index out of bounds (%d)", {index}));
  return *FDataSets[static_cast<size_t>(index)];
}

std::unique_ptr<TdgtDataSet> TdgtDataSets::NewDataSet() { return NewItem<TdgtDataSet>(this); }

void TdgtDataSets::CheckNameFree(const TdgtDataSet& dataSet) const {
  if (FindDataSet(dataSet.FileName) >= 0)
    throw EDPSIdentifierCollision(
        Format("The %s Identifier '%s' is already exists.", {"Data Set Name", dataSet.FileName}));
}

int TdgtDataSets::Place(std::unique_ptr<TdgtDataSet> dataSet) {
  FDataSets.push_back(std::move(dataSet));
  Changed();
  // The new entry goes last; its index is the new count minus one.
  return Count() - 1;
}

int TdgtDataSets::InsertDataSet(const TdgtDataSet& dataSet) {
  CheckNameFree(dataSet);
  const auto held =
      std::find_if(FDataSets.begin(), FDataSets.end(), [&](const auto& d) { return d.get() == &dataSet; });
  // The object is one of this manager's entries, kept in place at its old index.
  if (held != FDataSets.end()) {
    // A deleted data set of this manager: deleted is final for its state, so
    // it comes back with a fresh one.
    (*held)->Reset();
    Changed();
    return static_cast<int>(held - FDataSets.begin());
  }
  // Any other data set is copied, the original staying with its caller.
  auto copy = NewDataSet();
  copy->Assign(&dataSet);
  return Place(std::move(copy));
}

int TdgtDataSets::InsertDataSet(std::unique_ptr<TdgtDataSet> dataSet) {
  // Only data sets made through NewDataSet, with this manager as owner, may join.
  if (!dataSet || dataSet->GetOwner() != this)
    throw EInvalidArgument("A data set must be made by the manager it joins");
  CheckNameFree(*dataSet);
  return Place(std::move(dataSet));
}

int TdgtDataSets::PutDataSet(std::unique_ptr<TdgtDataSet> dataSet) {
  if (!dataSet || dataSet->GetOwner() != this)
    throw EInvalidArgument("A data set must be made by the manager it joins");
  if (const int found = FindDataSet(dataSet->FileName); found >= 0) {
    TdgtDataSet& old = DataSets(found);
    // A new data set has no file in the data folder yet.
    if (old.IsNew())
      FDataSets.erase(FDataSets.begin() + found);
    else
      old.Delete();
  }
  const int index = InsertDataSet(std::move(dataSet));
  // The tree node is rebuilt to show the change.
  RefreshNode();
  return index;
}

int TdgtDataSets::FindDataSet(std::string_view name, bool includeDeleted) const {
  for (int i = 0; i < Count(); ++i) {
    const TdgtDataSet& dataSet = *FDataSets[static_cast<size_t>(i)];
    // The first match wins, and -1 means none; names are compared with SameTextTrimmed.
    if ((includeDeleted || !dataSet.IsDeleted()) && SameTextTrimmed(dataSet.FileName, name)) return i;
  }
  return -1;
}
