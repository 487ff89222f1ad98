// The INI form of the theme fields read from any bytes. Reading refuses
// exactly the bytes of no text (EDPSFile), leaving the fields as they were,
// and so does a save into such a file, leaving it as it was. A read gives
// fields that all have profiles (five defaults when the file gives none), a
// usable format, a scale other than 0, its index from its code, ranges that
// start where the one before ends, and codes in order. Saved into a fresh
// file the fields read back the same; saved into the file they came from,
// every section that is no field keeps its keys.
//
// Input: the text of the INI file.
#include <algorithm>
#include <cctype>
#include <map>

#include "ThemeFieldsFuzzSupport.h"
#include "core/AppLog.h"
#include "core/IniFile.h"
#include "core/StringUtils.h"

namespace {

bool IsFieldSectionName(const std::string& name) {
  return name.size() == 8 &&
         std::all_of(name.begin(), name.end(), [](char c) { return std::isxdigit(static_cast<unsigned char>(c)); });
}

void CheckRead(const TdgtThemeFields& fields) {
  CheckFields(fields);
  for (int i = 0; i < fields.Count(); ++i) {
    const TdgtThemeField& field = fields.Fields(i);
    const TThemeFieldDesc& d = field.Description();
    if (i > 0) FUZZ_CHECK(fields.Codes(i - 1) < d.FieldCode);
    FUZZ_CHECK(d.FieldScale != 0 && d.FieldIndex == (d.FieldCode & 0xFF));
    FUZZ_CHECK(field.ProfileCount() >= 1);
    for (int k = 1; k < field.ProfileCount() && !d.IsSingleValues(); ++k)
      FUZZ_CHECK(field.Profiles(k).From == field.Profiles(k - 1).Value);
    for (int k = 0; k < field.ProfileCount() && d.IsSingleValues(); ++k)
      FUZZ_CHECK(field.Profiles(k).From == field.Profiles(k).Value);
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  AppLog().Enabled = false;
  const std::filesystem::path file = FuzzFile(".ini"), copy = FuzzFile("-copy.ini");
  const std::string text(reinterpret_cast<const char*>(data), size);
  WriteFuzzFile(file, text);

  TdgtThemeFields fields;
  if (!Succeeds<EDPSFile>([&] { fields.LoadFromIni(file); })) {
    FUZZ_CHECK(FindBinaryByte(text) != std::string::npos && fields.Count() == 0);
    FUZZ_CHECK(!Succeeds<EDPSFile>([&] { fields.SaveToIni(file); }));
    FUZZ_CHECK(FuzzFileText(file) == text);
    std::filesystem::remove(file);
    return 0;
  }
  FUZZ_CHECK(FindBinaryByte(text) == std::string::npos);
  CheckRead(fields);

  std::filesystem::remove(copy);
  fields.SaveToIni(copy);
  TdgtThemeFields again;
  again.LoadFromIni(copy);
  FUZZ_CHECK(SameFields(fields, again));

  std::map<std::string, std::map<std::string, std::string>> others;
  const TMemIniFile before(file);
  for (const std::string& s : before.Sections())
    if (!IsFieldSectionName(s))
      for (const std::string& k : before.Keys(s)) others[LowerCase(s)][LowerCase(k)] = before.ReadString(s, k, "");
  fields.SaveToIni(file);
  const TMemIniFile after(file);
  for (const auto& [section, keys] : others)
    for (const auto& [key, value] : keys) FUZZ_CHECK(after.ReadString(section, key, "\n") == value);
  std::filesystem::remove(file);
  std::filesystem::remove(copy);
  return 0;
}
