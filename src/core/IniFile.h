#pragma once
// An INI file held in memory: read whole when made, changed in memory and
// written whole by UpdateFile, so sections and keys that nobody touched
// survive a save. Section and key names compare without regard to ASCII case;
// names and values are trimmed of blanks; blank lines and lines starting with
// ";" are skipped when reading and not written back.
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

class TMemIniFile {
public:
  // Reads the file when it exists (errors of the file system pass on). A
  // folder or device in its place, or a file holding bytes of no text,
  // raises EDPSFile without being read. An empty name gives a file that is
  // never written.
  explicit TMemIniFile(std::filesystem::path fileName);

  void SetText(std::string_view text);
  std::string Text() const;
  // Replaces the file, all at once (AtomicFile.h), with every section, LF
  // after each line.
  void UpdateFile() const;

  std::vector<std::string> Sections() const;
  std::vector<std::string> Keys(std::string_view section) const;
  bool ValueExists(std::string_view section, std::string_view key) const;

  std::string ReadString(std::string_view section, std::string_view key, std::string_view def) const;
  // A decimal number with an optional sign within the 64-bit range; any other
  // text, or none, gives `def`.
  int64_t ReadInt64(std::string_view section, std::string_view key, int64_t def) const;

  // Line breaks in a value become blanks: a value lives on one line.
  void WriteString(std::string_view section, std::string_view key, std::string_view value);
  void WriteInt64(std::string_view section, std::string_view key, int64_t value);
  void EraseSection(std::string_view section);
  void DeleteKey(std::string_view section, std::string_view key);

private:
  struct TEntry {
    std::string Key, Value;
  };
  struct TSection {
    std::string Name;
    std::vector<TEntry> Entries;
  };
  // The position of the section, or the number of sections.
  size_t IndexOf(std::string_view section) const;
  const TSection* Find(std::string_view section) const;
  TSection& Ensure(std::string_view section);

  std::filesystem::path FFileName;
  std::vector<TSection> FSections;
};
