#pragma once
// A regular file mapped read-only into memory, for readers that walk a large
// file once: its bytes are read from the page cache as they are reached and
// never copied. The file must not shrink while it is mapped (the library's
// own saves replace files by renaming, which leaves a mapped file intact).
#include <cstddef>
#include <filesystem>
#include <string_view>

class TMappedFile {
public:
  // Raises EInOutError, naming the file and the reason, when it cannot be
  // opened or mapped or is not a regular file. An empty file maps to an
  // empty text.
  explicit TMappedFile(const std::filesystem::path& fileName);
  ~TMappedFile();
  TMappedFile(const TMappedFile&) = delete;
  TMappedFile& operator=(const TMappedFile&) = delete;

  std::string_view Text() const { return {FData, FSize}; }
  // Lets go of the memory of the whole pages before Position (a place in
  // Text()), so that a walk through a large file does not keep it all
  // resident. The bytes stay readable: they are read again when touched.
  void Release(const char* position);

private:
  const char* FData = nullptr;
  size_t FSize = 0;
  size_t FReleased = 0;  // bytes from the start let go of
};
