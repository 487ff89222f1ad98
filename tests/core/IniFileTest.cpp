/*
 * Tests TMemIniFile, which holds an INI file's sections in memory. The cases cover parsing text,
 * lookup of sections and keys that ignores case, reading numbers with a default, editing in place,
 * writing back with UpdateFile, and refusing paths that are not plain text files. A section
 * repeated in other case merges into the first one. Lines before any section, and comment lines,
 * are dropped.
 */
#include "core/IniFile.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

#include "core/Exceptions.h"
#include "support/RaisedMessage.h"
#include "support/TempDir.h"

namespace {

TEST(MemIniFile, ReadsSectionsKeysAndValues) {
  TMemIniFile ini("");
  // "[ONE]" merges into "One". "[Bad", which lacks its bracket, is kept as a key of the current
  // section, and so is "NoEquals". Keys and values are trimmed.
  ini.SetText(
      "stray=1\r\n; note\r\n[One]\r\n  Key = some value \r\nEmpty=\r\nNoEquals\r\n\r\n[two]\nA=1\n[ONE]\nb=2\n"
      "[Bad\nx=1\n");
  EXPECT_EQ(ini.Sections(), (std::vector<std::string>{"One", "two"}));
  EXPECT_EQ(ini.Keys("one"), (std::vector<std::string>{"Key", "Empty", "NoEquals", "b", "[Bad", "x"}));
  EXPECT_EQ(ini.ReadString("ONE", "key", "def"), "some value");
  EXPECT_EQ(ini.ReadString("One", "Empty", "def"), "");
  EXPECT_EQ(ini.ReadString("One", "Missing", "def"), "def");
  EXPECT_EQ(ini.ReadString("Three", "Key", "def"), "def");
  EXPECT_TRUE(ini.ValueExists("two", "a"));
  EXPECT_FALSE(ini.ValueExists("two", "b"));
}

TEST(MemIniFile, NumbersFallBackToTheDefault) {
  TMemIniFile ini("");
  // Only plain decimal with an optional sign and surrounding spaces is read. An overflowing value,
  // trailing letters, an empty value or hex all give the default.
  ini.SetText("[n]\na=-42\nb=+7\nc=9223372036854775807\nd=9223372036854775808\ne=12x\nf=\ng=0x10\nh= -3 \n");
  const std::pair<const char*, int64_t> cases[] = {{"a", -42}, {"b", 7},  {"c", INT64_MAX}, {"d", 99}, {"e", 99},
                                                   {"f", 99},  {"g", 99}, {"h", -3},        {"z", 99}};
  for (const auto& [key, value] : cases) EXPECT_EQ(ini.ReadInt64("n", key, 99), value) << key;
}

TEST(MemIniFile, WritesInPlaceAndKeepsWhatItWasNotAskedToChange) {
  TTempDir dir;
  const auto file = dir.WriteFile("a.ini", "[Keep]\nx=1\n[Edit]\nold=1\nv=2\n[Gone]\ny=1\n");
  TMemIniFile ini(file);
  // Each line-break character in a written value becomes one space, so "\r\n" gives two spaces.
  ini.WriteString("edit", "V", "line one\r\nline two");
  ini.WriteInt64("Edit", "n", -5);
  ini.DeleteKey("Edit", "OLD");
  // Names match regardless of case, and the file keeps the casing it already had, "Edit".
  ini.EraseSection("gone");
  ini.WriteString("New", "k", "v");
  ini.UpdateFile();
  std::ifstream in(file, std::ios::binary);
  // The written file uses "\n" line ends and puts a blank line after each section. New keys go at
  // the end of their section, and new sections at the end of the file.
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}),
            "[Keep]\nx=1\n\n[Edit]\nv=line one  line two\nn=-5\n\n[New]\nk=v\n\n");
  // A missing file gives an empty ini rather than an error.
  TMemIniFile missing(dir.Path() / "none.ini");
  EXPECT_TRUE(missing.Sections().empty());
}

// None of these is read: /dev/zero would never end.
TEST(MemIniFile, RefusesWhatIsNoTextFile) {
  TTempDir dir;
  // The literal is split so that \x7f does not take E and F as hex digits. The length 14 keeps the
  // zero byte, which sits at offset 12.
  const auto binary = dir.WriteFile("b.ini", std::string("[a]\nk=v\n\x7f"
                                                         "ELF\0\x02",
                                                         14));
  const std::pair<std::filesystem::path, std::string> cases[] = {
      {dir.Path(), "File \"" + dir.Path().string() + "\" is a folder"},
      {"/dev/zero", "File \"/dev/zero\" is not a regular file"},
      {binary, "File \"" + binary.string() + "\" is not an INI file: it holds the byte 0 at offset 12"}};
  // The constructor raises EDPSFile with exactly the message given.
  for (const auto& [file, message] : cases) EXPECT_EQ(RaisedMessage<EDPSFile>([&] { TMemIniFile ini(file); }), message);
}

}  // namespace
