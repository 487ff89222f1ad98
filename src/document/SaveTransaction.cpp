/*
 * Saves as a transaction. Files are staged in a hidden folder beside the record. On commit that
 * folder is renamed to a commit folder in one step, and its files are moved into place with the
 * record last. RecoverSave runs when a transaction starts and when a file opens: it finishes a
 * commit folder that a killed save left and throws away a leftover staging folder. A transaction
 * destroyed before the rename runs its undo steps. Commit steps run after the rename.
 */
#include "document/SaveTransaction.h"

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "core/AppLog.h"
#include "core/AtomicFile.h"
#include "core/Exceptions.h"
#include "core/Format.h"

namespace fs = std::filesystem;

namespace {

// For a record /d/Maps.gsf these are /d/.Maps.gsf.staging and /d/.Maps.gsf.commit.
fs::path StagingFolder(const fs::path& record) {
  return record.parent_path() / ("." + record.filename().string() + ".staging");
}
fs::path CommitFolder(const fs::path& record) {
  return record.parent_path() / ("." + record.filename().string() + ".commit");
}

// `reason` is an errno value; strerror turns it into the message of the EInOutError.
[[noreturn]] void Fail(const std::string& action, const fs::path& path, int reason) {
  throw EInOutError(Format("%s \"%s\": %s", {action, path.string(), std::string(std::strerror(reason))}));
}

// The files below `folder`, and its folders, deepest first.
void ListTree(const fs::path& folder, std::vector<fs::path>& files, std::vector<fs::path>& folders) {
  std::error_code ec;
  for (auto it = fs::recursive_directory_iterator(folder, ec); !ec && it != fs::recursive_directory_iterator();
       it.increment(ec)) {
    // An error from a type check ends the loop as an iterator error does, and both are raised
    // after it.
    if (it->is_directory(ec))
      folders.push_back(it->path());
    else if (it->is_regular_file(ec))
      files.push_back(it->path());
  }
  if (ec) Fail("Cannot list", folder, ec.value());
  // Sorting by component count puts each folder before its parent, and the root is added last, so
  // syncing goes from the deepest folder up.
  std::sort(folders.begin(), folders.end(), [](const fs::path& a, const fs::path& b) {
    return std::distance(a.begin(), a.end()) > std::distance(b.begin(), b.end());
  });
  folders.push_back(folder);
}

// Moves the files of a commit folder to their places below `target`, the
// record (a file directly in the commit folder named as the record) last,
// then removes the folder.
void FinishCommit(const fs::path& commit, const fs::path& target, const fs::path& record) {
  std::vector<fs::path> files, folders;
  ListTree(commit, files, folders);
  // stable_partition keeps the other files in order and moves the record behind them, so the
  // record is replaced only after the files it may name are in place.
  std::stable_partition(files.begin(), files.end(),
                        [&](const fs::path& file) { return file != commit / record.filename(); });
  std::vector<fs::path> touched;
  for (const fs::path& file : files) {
    const fs::path place = target / file.lexically_relative(commit);
    std::error_code ec;
    fs::create_directories(place.parent_path(), ec);
    fs::rename(file, place, ec);
    if (ec) Fail("Cannot move into place", place, ec.value());
    if (std::find(touched.begin(), touched.end(), place.parent_path()) == touched.end())
      touched.push_back(place.parent_path());
  }
  for (const fs::path& folder : touched) SyncToDisk(folder);
  std::error_code ec;
  // Errors here are ignored because every file has already been moved.
  fs::remove_all(commit, ec);
  SyncToDisk(target);
}

}  // namespace

void RecoverSave(const fs::path& recordFile) {
  const fs::path record = fs::absolute(recordFile).lexically_normal();
  std::error_code ec;
  try {
    // A commit folder exists only after the rename succeeded, so it holds the new state and is
    // finished. A failure is only logged, and the folder stays for a later attempt.
    if (fs::is_directory(CommitFolder(record), ec)) {
      FinishCommit(CommitFolder(record), record.parent_path(), record);
      WriteLog("Finished the interrupted save of " + record.string());
    }
  } catch (const Exception& e) {
    WriteLog("Cannot finish the interrupted save of " + record.string() + ": " + e.Message());
  }
  // A staging folder never reached the rename, so it is simply discarded.
  if (fs::exists(StagingFolder(record), ec)) {
    fs::remove_all(StagingFolder(record), ec);
    WriteLog("Removed what an unfinished save of " + record.string() + " left");
  }
  fs::path partial = record;
  partial += ".saving";
  fs::remove(partial, ec);
}

TSaveTransaction::TSaveTransaction(const fs::path& recordFile) : FRecord(fs::absolute(recordFile).lexically_normal()) {
  FFolder = FRecord.parent_path();
  FStaging = StagingFolder(FRecord);
  // Recovery runs first, so a pending commit is finished before new files are staged next to it.
  RecoverSave(FRecord);
  std::error_code ec;
  fs::create_directories(FStaging, ec);
  if (ec) Fail("Cannot create", FStaging, ec.value());
}

// Undo steps run newest first. One that raises is logged and the rest still run.
TSaveTransaction::~TSaveTransaction() {
  if (FCommittedState) return;
  std::error_code ec;
  fs::remove_all(FStaging, ec);
  for (auto undo = FUndo.rbegin(); undo != FUndo.rend(); ++undo) {
    try {
      (*undo)();
    } catch (const std::exception& e) {
      WriteLog(std::string("Putting back the state before a failed save: ") + e.what());
    }
  }
}

fs::path TSaveTransaction::WritePath(const fs::path& target) const {
  const fs::path normal = fs::absolute(target).lexically_normal();
  const fs::path relative = normal.lexically_relative(FFolder);
  // Targets outside the record's folder are written directly. With the record in /d/maps,
  // /d/maps/a/x.vec becomes <staging>/a/x.vec, while /d/other/x.vec stays as it is.
  if (relative.empty() || *relative.begin() == "..") return target;
  const fs::path staged = FStaging / relative;
  std::error_code ec;
  fs::create_directories(staged.parent_path(), ec);
  if (ec) Fail("Cannot create", staged.parent_path(), ec.value());
  return staged;
}

void TSaveTransaction::OnAbort(std::function<void()> undo) { FUndo.push_back(std::move(undo)); }

void TSaveTransaction::OnCommit(std::function<void()> step) { FCommitted.push_back(std::move(step)); }

// Every staged file must be able to take its place once committed: its
// folders are made now, and a folder standing in its place refuses the save.
void TSaveTransaction::PreparePlaces(const std::vector<fs::path>& files) const {
  for (const fs::path& file : files) {
    const fs::path place = FFolder / file.lexically_relative(FStaging);
    std::error_code ec;
    fs::create_directories(place.parent_path(), ec);
    if (ec) Fail("Cannot create", place.parent_path(), ec.value());
    if (fs::is_directory(place, ec)) Fail("Cannot replace", place, EISDIR);
  }
}

void TSaveTransaction::Commit() {
  std::vector<fs::path> files, folders;
  ListTree(FStaging, files, folders);
  PreparePlaces(files);
  // Everything is synced before the rename, so the commit folder is complete on disk when it
  // appears.
  for (const fs::path& file : files) SyncToDisk(file);
  for (const fs::path& folder : folders) SyncToDisk(folder);
  const fs::path commit = CommitFolder(FRecord);
  std::error_code ec;
  // If this rename fails the save has not taken effect, and the destructor undoes it.
  fs::rename(FStaging, commit, ec);
  if (ec) Fail("Cannot commit the save of", FRecord, ec.value());
  FCommittedState = true;
  try {
    SyncToDisk(FFolder);
    FinishCommit(commit, FFolder, FRecord);
  } catch (const Exception& e) {
    // The new state is on disk in the commit folder; opening finishes it.
    WriteLog("The save of " + FRecord.string() + " is finished at the next opening: " + e.Message());
  }
  // These steps run even when moving the files into place was left to the next opening.
  for (const auto& step : FCommitted) step();
}
