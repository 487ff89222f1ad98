/*
 * Creates scratch folders whose names carry the creating process id, and removes each one when its
 * owner goes unless Keep was called. RemoveStaleScratchFolders parses that id back out of folder
 * names and deletes the folders whose process has ended, so the constructor's naming scheme is
 * what the scan depends on.
 */
#include "import/ScratchFolder.h"

#include <signal.h>
#include <stdlib.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>

#include "core/AppLog.h"
#include "core/Exceptions.h"

namespace fs = std::filesystem;

TScratchFolder::TScratchFolder(const fs::path& parent, std::string_view prefix, const std::string& failure) {
  // mkdtemp replaces the trailing XXXXXX in place, so Pattern becomes the path that was created.
  std::string Pattern = (parent / (std::string(prefix) + std::to_string(getpid()) + "-XXXXXX")).string();
  if (!mkdtemp(Pattern.data())) throw EDPSException(failure);
  FPath = Pattern;
}

TScratchFolder::~TScratchFolder() {
  if (FKept) return;
  std::error_code Error;
  fs::remove_all(FPath, Error);
  if (Error) WriteLog("Cannot remove the folder " + FPath.string() + ": " + Error.message());
}

namespace {

// The process id in a scratch folder's name after Prefix, or 0.
pid_t OwnerOf(std::string_view name, std::string_view prefix) {
  if (!name.starts_with(prefix)) return 0;
  name.remove_prefix(prefix.size());
  pid_t Pid = 0;
  const auto [End, Error] = std::from_chars(name.data(), name.data() + name.size(), Pid);
  // The digits must be followed by '-', as the constructor writes them, so a name such as
  // prefix123 with nothing after it is not taken.
  if (Error != std::errc() || End == name.data() || End == name.data() + name.size() || *End != '-') return 0;
  return Pid > 0 ? Pid : 0;
}

// Signal 0 only probes. EPERM means the process exists under another user, so only ESRCH counts as
// ended.
bool ProcessRuns(pid_t pid) { return kill(pid, 0) == 0 || errno != ESRCH; }

}  // namespace

int RemoveStaleScratchFolders(const fs::path& parent, std::string_view prefix) {
  int Removed = 0;
  std::error_code Error;
  for (const fs::directory_entry& Entry : fs::directory_iterator(parent, Error)) {
    const pid_t Owner = OwnerOf(Entry.path().filename().string(), prefix);
    if (Owner == 0 || ProcessRuns(Owner) || !Entry.is_directory(Error)) continue;
    fs::remove_all(Entry.path(), Error);
    if (Error)
      WriteLog("Cannot remove the folder " + Entry.path().string() + ": " + Error.message());
    else
      ++Removed;
  }
  return Removed;
}
