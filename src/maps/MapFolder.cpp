#include "maps/MapFolder.h"

#include <algorithm>
#include <vector>

#include "core/StringUtils.h"

namespace fs = std::filesystem;

namespace {

bool IsFolder(const fs::path& path) {
  std::error_code ec;
  return fs::is_directory(path, ec);
}

bool IsFile(const fs::path& path) {
  std::error_code ec;
  return fs::is_regular_file(path, ec);
}

// The entries of `folder` that pass `accept`, sorted by name.
template <class Accept>
std::vector<fs::path> SortedEntries(const fs::path& folder, Accept accept) {
  std::vector<fs::path> found;
  std::error_code ec;
  for (fs::directory_iterator it(folder.empty() ? fs::path(".") : folder, ec), end; !ec && it != end; it.increment(ec))
    if (accept(it->path())) found.push_back(it->path());
  std::sort(found.begin(), found.end(),
            [](const fs::path& a, const fs::path& b) { return a.filename().string() < b.filename().string(); });
  return found;
}

}  // namespace

fs::path TFolderNames::ResolveFile(const fs::path& folder, std::string_view relative) {
  const fs::path wanted = PathOfText(relative);
  if (wanted.empty()) return {};
  if (IsFile(folder / wanted)) return folder / wanted;
  fs::path current = wanted.is_absolute() ? wanted.root_path() : folder;
  for (const fs::path& part : wanted.relative_path()) {
    const std::string name = part.string();
    if (name.empty() || name == "." || name == ".." || fs::exists(current / part)) {
      current /= part;
      continue;
    }
    const TListing& listing = Listing(current);
    const auto found = listing.find(LowerCase(name));
    if (found == listing.end()) return {};
    current /= found->second;
  }
  return IsFile(current) ? current : fs::path();
}

const TFolderNames::TListing& TFolderNames::Listing(const fs::path& folder) {
  const auto known = FListings.find(folder);
  if (known != FListings.end()) return known->second;
  TListing& listing = FListings[folder];
  // Sorted, so that of two names that differ only in case the first wins.
  for (const fs::path& entry : SortedEntries(folder, [](const fs::path&) { return true; })) {
    const std::string name = entry.filename().string();
    listing.emplace(LowerCase(name), name);
  }
  return listing;
}

fs::path FirstFolderBeginningWith(const fs::path& folder, std::string_view prefix) {
  const std::string lowerPrefix = LowerCase(prefix);
  const auto folders = SortedEntries(folder, [&](const fs::path& entry) {
    return LowerCase(entry.filename().string()).starts_with(lowerPrefix) && IsFolder(entry);
  });
  return folders.empty() ? fs::path() : folders.front();
}

fs::path FirstFileBeginningWith(const fs::path& folder, std::string_view prefix) {
  const std::vector<fs::path> files = FilesBeginningWith(folder / fs::path(prefix));
  return files.empty() ? fs::path() : files.front();
}

fs::path PathOfText(std::string_view text) {
  std::string path(text);
  std::replace(path.begin(), path.end(), '\\', '/');
  return fs::path(path);
}

bool NamesFileBelowFolder(std::string_view text) {
  const fs::path path = PathOfText(text);
  if (path.has_root_path()) return false;
  for (const fs::path& part : path)
    if (part == "..") return false;
  return true;
}
