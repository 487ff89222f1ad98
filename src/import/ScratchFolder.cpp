#include "import/ScratchFolder.h"

#include <signal.h>
#include <stdlib.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>

#include "core/AppLog.h"
#include "core/Exceptions.h"

namespace fs = std::filesystem;

TScratchFolder::TScratchFolder(const fs::path& Parent, std::string_view Prefix, const std::string& Failure) {
  std::string Pattern = (Parent / (std::string(Prefix) + std::to_string(getpid()) + "-XXXXXX")).string();
  if (!mkdtemp(Pattern.data())) throw EDPSException(Failure);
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
pid_t OwnerOf(std::string_view Name, std::string_view Prefix) {
  if (!Name.starts_with(Prefix)) return 0;
  Name.remove_prefix(Prefix.size());
  pid_t Pid = 0;
  const auto [End, Error] = std::from_chars(Name.data(), Name.data() + Name.size(), Pid);
  if (Error != std::errc() || End == Name.data() || End == Name.data() + Name.size() || *End != '-') return 0;
  return Pid > 0 ? Pid : 0;
}

bool ProcessRuns(pid_t Pid) { return kill(Pid, 0) == 0 || errno != ESRCH; }

}  // namespace

int RemoveStaleScratchFolders(const fs::path& Parent, std::string_view Prefix) {
  int Removed = 0;
  std::error_code Error;
  for (const fs::directory_entry& Entry : fs::directory_iterator(Parent, Error)) {
    const pid_t Owner = OwnerOf(Entry.path().filename().string(), Prefix);
    if (Owner == 0 || ProcessRuns(Owner) || !Entry.is_directory(Error)) continue;
    fs::remove_all(Entry.path(), Error);
    if (Error)
      WriteLog("Cannot remove the folder " + Entry.path().string() + ": " + Error.message());
    else
      ++Removed;
  }
  return Removed;
}
