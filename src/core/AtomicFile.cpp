/*
 * Replaces a file by writing its new contents to a sibling ".writing" file and renaming that over
 * the target. The steps run in a fixed order: resolve a symbolic link, copy the old file's
 * permissions, run the caller's writer, sync, close, rename, then sync the folder. Any exception
 * before the rename removes the partial file and propagates. The string overload wraps its bytes
 * in a writer.
 */
#include "core/AtomicFile.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>

#include "core/Exceptions.h"
#include "core/Stream.h"

namespace fs = std::filesystem;

namespace {

std::string Quoted(const fs::path& path) { return "\"" + path.string() + "\""; }

// The message reads as the action, the quoted path, then the system's text for the errno value,
// for example: Cannot open "a.txt": followed by that text.
[[noreturn]] void Fail(const std::string& action, const fs::path& path, int reason) {
  throw EInOutError(action + " " + Quoted(path) + ": " + std::strerror(reason));
}

// The file a save replaces: for a symbolic link, the file it points to.
fs::path Destination(const fs::path& fileName) {
  std::error_code error;
  // A path that is not a link, or whose check fails, is used as given; a link whose target cannot
  // be resolved also falls back to the link itself.
  if (!fs::is_symlink(fileName, error)) return fileName;
  const fs::path target = fs::weakly_canonical(fileName, error);
  return error ? fileName : target;
}

}  // namespace

void SyncToDisk(const fs::path& path) {
  std::error_code error;
  const bool folder = fs::is_directory(path, error);
  const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC | (folder ? O_DIRECTORY : 0));
  if (fd < 0) Fail("Cannot open", path, errno);
  const int result = fsync(fd);
  // Saved before close, which may overwrite errno.
  const int reason = errno;
  close(fd);
  // Some file systems cannot sync a folder (EINVAL); they have nothing to lose.
  if (result != 0 && !(folder && reason == EINVAL)) Fail("Cannot sync", path, reason);
}

void ReplaceFile(const fs::path& fileName, const std::function<void(TStream&)>& write) {
  if (fileName.empty()) throw EInvalidArgument("No file name to write to");
  const fs::path file = Destination(fileName);
  const bool replacing = RegularFileExists(file);
  fs::path partial = file;
  partial += ".writing";
  try {
    TFileStream stream(partial, TFileMode::Create);
    if (replacing) {
      std::error_code error;
      const fs::perms mode = fs::status(file, error).permissions();
      if (!error) fs::permissions(partial, mode, error);
      // Also reached when reading the old mode failed, so a save never goes ahead with permissions
      // it could not copy.
      if (error) Fail("Cannot set the permissions of", partial, error.value());
    }
    write(stream);
    // Synced before the rename, so the name never points at a file whose bytes are still only in
    // memory.
    stream.Sync();
    stream.Close();
    // The partial file sits beside the target so that the rename stays within one folder.
    if (std::rename(partial.c_str(), file.c_str()) != 0) Fail("Cannot replace file", file, errno);
  } catch (...) {
    // Removal errors are ignored, so the original exception is the one rethrown.
    std::error_code ignored;
    fs::remove(partial, ignored);
    throw;
  }
  // Makes the rename itself survive a crash.
  SyncToDisk(file.has_parent_path() ? file.parent_path() : fs::path("."));
}

void ReplaceFile(const fs::path& fileName, std::string_view contents) {
  ReplaceFile(fileName, [contents](TStream& stream) {
    stream.WriteBuffer(contents.data(), static_cast<int64_t>(contents.size()));
  });
}
