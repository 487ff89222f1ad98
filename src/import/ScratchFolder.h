#pragma once
// A new folder of its own for files an import writes on the way, removed
// with everything in it when the object goes, unless kept.
#include <filesystem>
#include <string>
#include <string_view>

class TScratchFolder {
public:
  // Parent/<Prefix><process id>- and six random characters. Raises
  // EDPSException with `Failure` when it cannot be made.
  TScratchFolder(const std::filesystem::path& parent, std::string_view prefix, const std::string& failure);
  ~TScratchFolder();
  TScratchFolder(const TScratchFolder&) = delete;
  TScratchFolder& operator=(const TScratchFolder&) = delete;

  const std::filesystem::path& Path() const { return FPath; }
  void Keep() { FKept = true; }

private:
  std::filesystem::path FPath;
  bool FKept = false;
};

// Removes the folders Parent/<Prefix><process id>-... of processes that no
// longer run: a host killed, or gone without freeing what it imported,
// leaves them behind. Folders of running processes, and names without a
// process id, stay. Answers how many went.
int RemoveStaleScratchFolders(const std::filesystem::path& parent, std::string_view prefix);
