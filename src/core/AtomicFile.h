#pragma once
// Replacing a file all at once. The new contents go to "<file>.writing" in
// the same folder; every write and the closing are checked, the bytes are
// synced to the disk, and only then does the new file take the old one's
// name, after which the folder is synced too. A save that fails at any
// step, or a process killed at any moment, leaves the old file as it was (or
// the new one, complete); a failed save removes its ".writing" file.
//
// Failures raise EInOutError with the system's reason ("No space left on
// device"); a target that is a folder or a device is refused before anything
// is written (EDPSFile, see RegularFileExists). A target reached through a
// symbolic link is replaced where the link points, and a replaced file keeps
// its permissions.
#include <filesystem>
#include <functional>
#include <string_view>

class TStream;

// Hands what the system holds of a file or a folder (its names) to the
// disk; raises EInOutError with the reason. A file system that cannot sync
// a folder has nothing to lose and is not an error.
void SyncToDisk(const std::filesystem::path& path);

// Writes the contents through `write`, which may raise to give up.
void ReplaceFile(const std::filesystem::path& fileName, const std::function<void(TStream&)>& write);
void ReplaceFile(const std::filesystem::path& fileName, std::string_view contents);
