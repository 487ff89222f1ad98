#pragma once
// A document save as one transaction. Every file the save writes below the
// document's folder (map files, folder indexes, the record itself) is first
// written to the same place in a staging folder beside the record,
// ".<record name>.staging". When all of them are written and on disk, the
// staging folder is renamed ".<record name>.commit": from that moment the
// new state exists. Its files are then moved to their places, the record
// last, and the folder goes.
//
// A save killed before that rename leaves the old state, every file as it
// was; one killed after it leaves a commit folder that RecoverSave finishes
// the next time the document is opened or saved. Files the old state needs
// are removed only by the caller, once Commit has returned.
#include <filesystem>
#include <functional>
#include <vector>

class TSaveTransaction {
public:
  // Cleans what an earlier save of `recordFile` left (RecoverSave) and
  // starts a new staging folder.
  explicit TSaveTransaction(const std::filesystem::path& recordFile);
  // Without Commit, the staging folder goes and the undo steps run, last
  // first.
  ~TSaveTransaction();
  TSaveTransaction(const TSaveTransaction&) = delete;
  TSaveTransaction& operator=(const TSaveTransaction&) = delete;

  // Where to write a file meant for `target`, its folders made: its place in
  // the staging folder, or `target` itself when it lies outside the
  // record's folder.
  std::filesystem::path WritePath(const std::filesystem::path& target) const;
  // A step that puts back what the save changed in memory, run when the
  // save does not commit.
  void OnAbort(std::function<void()> undo);
  // A step run once the new state is in place.
  void OnCommit(std::function<void()> step);
  // Puts the staged files on disk, makes the new state visible in one
  // rename and moves the files to their places. Raises EInOutError, with
  // the system's reason, when the new state could not be made visible.
  void Commit();

private:
  void PreparePlaces(const std::vector<std::filesystem::path>& files) const;

  std::filesystem::path FFolder, FRecord, FStaging;
  std::vector<std::function<void()>> FUndo, FCommitted;
  bool FCommittedState = false;
};

// Finishes a save of `recordFile` that was committed but not completed, and
// removes what an uncommitted one left (its staging folder, a partial
// record). Failures go to the log: the document as it stands still opens.
void RecoverSave(const std::filesystem::path& recordFile);
