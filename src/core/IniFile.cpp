/*
 * Holds an INI file as ordered sections of key and value entries, and UpdateFile writes it back
 * whole. The constructor refuses text holding a binary byte and hands the rest to SetText. SetText
 * stores every entry through WriteString, so parsed and written values obey the same rules.
 * IndexOf compares names with SameText. Find answers null for a missing section while Ensure
 * appends one, so only writes create sections.
 */
#include "core/IniFile.h"

#include <algorithm>
#include <charconv>

#include "core/AtomicFile.h"
#include "core/ByteStream.h"
#include "core/Exceptions.h"
#include "core/Format.h"
#include "core/Stream.h"
#include "core/StringUtils.h"

TMemIniFile::TMemIniFile(std::filesystem::path fileName) : FFileName(std::move(fileName)) {
  // An empty name, or one that RegularFileExists rejects, leaves the object with no sections.
  if (FFileName.empty() || !RegularFileExists(FFileName)) return;
  TFileStream file(FFileName, TFileMode::OpenRead);
  TByteReader reader(file);
  const std::vector<uint8_t> bytes = reader.ReadBytes(reader.Remaining(), "INI file");
  const std::string_view text(reinterpret_cast<const char*>(bytes.data()), bytes.size());
  // A binary byte aborts construction before any line is parsed.
  const size_t binary = FindBinaryByte(text);
  if (binary != std::string_view::npos)
    throw EDPSFile(Format(
        "File \"%s\" is not an INI file: it holds the byte %d at offset %d",
        {FFileName.string(), static_cast<int>(static_cast<uint8_t>(text[binary])), static_cast<int64_t>(binary)}));
  SetText(text);
}

void TMemIniFile::SetText(std::string_view text) {
  FSections.clear();
  TSection* current = nullptr;
  for (const std::string& raw : SplitLines(text)) {
    const std::string line = Trim(raw);
    if (line.empty() || line[0] == ';') continue;
    if (line.front() == '[' && line.back() == ']') {
      // A header repeated in another case reopens the existing section, so its keys join those of
      // the first one.
      current = &Ensure(Trim(std::string_view(line).substr(1, line.size() - 2)));
      continue;
    }
    // Keys before the first section have nowhere to live.
    if (!current) continue;
    // Without "=", the whole line is the key and the value is empty. A line such as "=x" has an
    // empty key and is dropped.
    const size_t eq = line.find('=');
    const std::string key = Trim(std::string_view(line).substr(0, eq));
    const std::string value = eq == std::string::npos ? std::string() : Trim(std::string_view(line).substr(eq + 1));
    // A key repeated within a section overwrites the earlier value in place.
    if (!key.empty()) WriteString(current->Name, key, value);
  }
}

std::string TMemIniFile::Text() const {
  std::string text;
  for (const TSection& s : FSections) {
    // Sections without entries still get a header.
    text += "[" + s.Name + "]\n";
    for (const TEntry& e : s.Entries) text += e.Key + "=" + e.Value + "\n";
    text += "\n";
  }
  return text;
}

void TMemIniFile::UpdateFile() const {
  if (!FFileName.empty()) ReplaceFile(FFileName, Text());
}

size_t TMemIniFile::IndexOf(std::string_view section) const {
  size_t i = 0;
  while (i < FSections.size() && !SameText(FSections[i].Name, section)) ++i;
  // Answering the size when nothing matches lets Ensure append at that same index.
  return i;
}

const TMemIniFile::TSection* TMemIniFile::Find(std::string_view section) const {
  const size_t i = IndexOf(section);
  return i < FSections.size() ? &FSections[i] : nullptr;
}

TMemIniFile::TSection& TMemIniFile::Ensure(std::string_view section) {
  const size_t i = IndexOf(section);
  // push_back may reallocate, so section pointers must not be kept across a call that adds a
  // section.
  if (i == FSections.size()) FSections.push_back({std::string(section), {}});
  return FSections[i];
}

std::vector<std::string> TMemIniFile::Sections() const {
  std::vector<std::string> names;
  for (const TSection& s : FSections) names.push_back(s.Name);
  return names;
}

std::vector<std::string> TMemIniFile::Keys(std::string_view section) const {
  std::vector<std::string> keys;
  if (const TSection* s = Find(section))
    for (const TEntry& e : s->Entries) keys.push_back(e.Key);
  return keys;
}

bool TMemIniFile::ValueExists(std::string_view section, std::string_view key) const {
  const TSection* s = Find(section);
  return s && std::any_of(s->Entries.begin(), s->Entries.end(), [&](const TEntry& e) { return SameText(e.Key, key); });
}

std::string TMemIniFile::ReadString(std::string_view section, std::string_view key, std::string_view def) const {
  if (const TSection* s = Find(section))
    for (const TEntry& e : s->Entries)
      if (SameText(e.Key, key)) return e.Value;
  return std::string(def);
}

int64_t TMemIniFile::ReadInt64(std::string_view section, std::string_view key, int64_t def) const {
  const std::string text = ReadString(section, key, "");
  std::string_view digits = text;
  // from_chars accepts no plus sign, so one leading plus is dropped first.
  if (!digits.empty() && digits[0] == '+') digits.remove_prefix(1);
  int64_t value = 0;
  const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
  // "+42" gives 42, while trailing text, overflow or an empty value give def.
  return error == std::errc() && end == digits.data() + digits.size() && !digits.empty() ? value : def;
}

void TMemIniFile::WriteString(std::string_view section, std::string_view key, std::string_view value) {
  std::string oneLine(value);
  // Otherwise Text would split the value over several lines, and SetText would read them back as
  // separate entries.
  std::replace_if(
      oneLine.begin(), oneLine.end(), [](char c) { return c == '\r' || c == '\n'; }, ' ');
  TSection& s = Ensure(section);
  for (TEntry& e : s.Entries)
    if (SameText(e.Key, key)) {
      e.Value = std::move(oneLine);
      return;
    }
  // A new key goes after the existing entries, which keeps file order.
  s.Entries.push_back({std::string(key), std::move(oneLine)});
}

void TMemIniFile::WriteInt64(std::string_view section, std::string_view key, int64_t value) {
  WriteString(section, key, std::to_string(value));
}

void TMemIniFile::EraseSection(std::string_view section) {
  std::erase_if(FSections, [&](const TSection& s) { return SameText(s.Name, section); });
}

void TMemIniFile::DeleteKey(std::string_view section, std::string_view key) {
  const size_t i = IndexOf(section);
  if (i < FSections.size()) std::erase_if(FSections[i].Entries, [&](const TEntry& e) { return SameText(e.Key, key); });
}
