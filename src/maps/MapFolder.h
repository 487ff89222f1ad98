#pragma once
// Finding map folders and the files an index names. Index files come from
// other systems, where names are spelt without regard to case and folders
// are separated by "\", so every lookup here ignores case and takes both
// separators.
#include <filesystem>
#include <map>
#include <string>
#include <string_view>
#include <unordered_map>

// Resolves names below folders, reading each folder's entries once (an index
// of thousands of lines looks into one folder thousands of times).
class TFolderNames {
public:
  // The existing regular file that `relative` names below `folder`: the exact
  // path when it exists, else the entries whose names equal each part of it
  // ignoring case. Empty when there is none.
  std::filesystem::path ResolveFile(const std::filesystem::path& folder, std::string_view relative);

private:
  using TListing = std::unordered_map<std::string, std::string>;  // lower case -> name
  const TListing& Listing(const std::filesystem::path& folder);

  std::map<std::filesystem::path, TListing> FListings;
};

// The first entry of `folder`, by name, that is a folder whose name begins
// with `prefix` ignoring case; empty when there is none.
std::filesystem::path FirstFolderBeginningWith(const std::filesystem::path& folder, std::string_view prefix);
// The first regular file of `folder`, by name, whose name begins with
// `prefix` ignoring case; empty when there is none.
std::filesystem::path FirstFileBeginningWith(const std::filesystem::path& folder, std::string_view prefix);

// A path as written in an index or by a host: "\" taken as a separator.
std::filesystem::path PathOfText(std::string_view text);
// Whether a name written in an index stays below the index file's folder:
// neither absolute nor stepping up through "..".
bool NamesFileBelowFolder(std::string_view text);
