#pragma once
// Deletion that can be undone: files go to the desktop trash, and where there
// is none into a ".trash" folder beside them. Nothing is ever deleted outright.
#include <filesystem>
#include <functional>

// Moves `file` (or folder) to the trash; false when it does not exist or
// could not be moved, and then it is left where it was.
bool RecycleFile(const std::filesystem::path& file);
// The same, telling where the file went.
bool RecycleFile(const std::filesystem::path& file, std::filesystem::path& recycledTo);

// Empties the ".trash" folder of `folder`, so that it keeps only what goes
// there next: a document's folders keep the files of their last save only.
void EmptyTrashFolder(const std::filesystem::path& folder);

// How a file reaches the system trash: true and its new place on success.
using TTrashStrategy = std::function<bool(const std::filesystem::path& file, std::filesystem::path& trashedAs)>;
// Replaces the system trash (QFile::moveToTrash) and returns the previous
// strategy; an empty one restores the default.
TTrashStrategy SetTrashStrategy(TTrashStrategy strategy);
