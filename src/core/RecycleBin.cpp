#include "core/RecycleBin.h"

#include <QDir>
#include <QFile>
#include <QStandardPaths>
#include <string>
#include <system_error>

namespace fs = std::filesystem;

namespace {

// Qt (6.4) answers success even when it cannot set up the home trash, having
// put the file into "files" of the current directory and reported a relative
// path. Such a move is undone and counts as a failure.
void UndoStrayTrash(const fs::path& original, const fs::path& stray) {
  std::error_code ec;
  fs::rename(stray, original, ec);
  const fs::path filesDir = stray.parent_path();
  const fs::path infoDir = filesDir.parent_path() / "info";
  fs::remove(infoDir / (stray.filename().string() + ".trashinfo"), ec);
  fs::remove(filesDir, ec);  // only when empty
  fs::remove(infoDir, ec);
}

bool SystemTrash(const fs::path& file, fs::path& trashedAs) {
  // Without a data folder there is no home trash; do not let Qt improvise.
  if (!QDir(QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation)).exists()) return false;
  QString inTrash;
  if (!QFile::moveToTrash(QFile::decodeName(file.c_str()), &inTrash)) return false;
  const fs::path where(QFile::encodeName(inTrash).toStdString());
  if (where.is_relative()) {
    UndoStrayTrash(file, where);
    return false;
  }
  trashedAs = where;
  return true;
}

TTrashStrategy& Strategy() {
  static TTrashStrategy strategy = SystemTrash;
  return strategy;
}

// "name.ext" in `folder`, else "name (2).ext", "name (3).ext", ...
fs::path FreeName(const fs::path& folder, const fs::path& name) {
  fs::path target = folder / name;
  std::error_code ec;
  for (int n = 2; fs::exists(fs::symlink_status(target, ec)); ++n)
    target = folder / (name.stem().string() + " (" + std::to_string(n) + ")" + name.extension().string());
  return target;
}

fs::path TrashFolderOf(const fs::path& folder) { return folder / ".trash"; }

bool MoveToTrashFolder(const fs::path& file, fs::path& trashedAs) {
  std::error_code ec;
  const fs::path folder = TrashFolderOf(file.parent_path());
  fs::create_directories(folder, ec);
  if (ec) return false;
  const fs::path target = FreeName(folder, file.filename());
  fs::rename(file, target, ec);
  if (ec) return false;
  trashedAs = target;
  return true;
}

}  // namespace

bool RecycleFile(const fs::path& file, fs::path& recycledTo) {
  std::error_code ec;
  const fs::path absolute = fs::absolute(file, ec).lexically_normal();
  if (ec || absolute.filename().empty() || !fs::exists(fs::symlink_status(absolute, ec))) return false;
  return Strategy()(absolute, recycledTo) || MoveToTrashFolder(absolute, recycledTo);
}

bool RecycleFile(const fs::path& file) {
  fs::path recycledTo;
  return RecycleFile(file, recycledTo);
}

void EmptyTrashFolder(const fs::path& folder) {
  std::error_code ec;
  fs::remove_all(TrashFolderOf(folder), ec);
}

TTrashStrategy SetTrashStrategy(TTrashStrategy strategy) {
  if (!strategy) strategy = SystemTrash;
  Strategy().swap(strategy);
  return strategy;
}
