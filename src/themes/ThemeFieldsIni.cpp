// The INI form of the theme fields: one section per field, named by its
// FieldCode as 8 lower-case hexadecimal digits.
#include <algorithm>
#include <cctype>
#include <set>

#include "core/Format.h"
#include "core/IniFile.h"
#include "core/StringUtils.h"
#include "themes/ThemeFields.h"

namespace {

bool IsFieldSection(std::string_view name) {
  return name.size() == 8 &&
         std::all_of(name.begin(), name.end(), [](char c) { return std::isxdigit(static_cast<unsigned char>(c)); });
}

// Values lose their outer blanks in the file, so the record does not keep
// any that cutting to the field's width left at its end.
template <size_t N>
void SetValueText(std::array<char, N>& field, std::string_view text) {
  SetFixedText(field, text);
  SetFixedText(field, Trim(FixedText(field)));
}

std::string ProfileKey(const char* name, int k) { return Format("%s%.2d", {name, k}); }

// The profile number of a key such as "Value07", or -1.
int ProfileNumber(std::string_view key) {
  for (const char* name : {"Value", "DrawMode", "DrawSize", "Color"}) {
    const std::string_view prefix(name);
    if (key.size() > prefix.size() && SameText(key.substr(0, prefix.size()), prefix)) {
      int32_t k = -1;
      const std::string_view digits = key.substr(prefix.size());
      if (IsWholeNumber(digits) && digits[0] != '-' && TryTextToInt(digits, k)) return k;
    }
  }
  return -1;
}

void WriteField(TMemIniFile& ini, const TdgtThemeField& field) {
  const TThemeFieldDesc& d = field.Description();
  const std::string s = FieldCodeText(d.FieldCode);
  ini.WriteInt64(s, "FieldCode", d.FieldCode);
  ini.WriteInt64(s, "FieldSize", d.FieldSize);
  ini.WriteInt64(s, "FieldKind", d.FieldKind);
  ini.WriteInt64(s, "FieldOffset", d.FieldOffset);
  ini.WriteString(s, "FieldName", FixedText(d.FieldName));
  ini.WriteString(s, "FieldFmt", FixedText(d.FieldFmt));
  ini.WriteString(s, "FieldUnit", FixedText(d.FieldUnit));
  ini.WriteInt64(s, "FieldType", d.FieldType);
  ini.WriteInt64(s, "FieldColor", d.FieldColor);
  ini.WriteInt64(s, "FieldScale", d.FieldScale);
  ini.WriteInt64(s, "FieldMin", d.FieldMin);
  ini.WriteInt64(s, "FieldMax", d.FieldMax);
  ini.WriteInt64(s, "FieldProperty", d.FieldProperty);
  ini.WriteInt64(s, "FieldExtProp", d.FieldExtProp);
  ini.WriteInt64(s, "FieldMaxColor", d.FieldMaxColor);
  ini.WriteInt64(s, "Count", field.ProfileCount());
  for (int k = 0; k < field.ProfileCount(); ++k) {
    const TThemeFieldProfile& p = field.Profiles(k);
    ini.WriteInt64(s, ProfileKey("Value", k), p.Value);
    ini.WriteInt64(s, ProfileKey("DrawMode", k), p.DrawMode);
    ini.WriteInt64(s, ProfileKey("DrawSize", k), p.DrawSize);
    ini.WriteInt64(s, ProfileKey("Color", k), p.Color);
  }
  // Profiles the field no longer has.
  for (const std::string& key : ini.Keys(s))
    if (ProfileNumber(key) >= field.ProfileCount()) ini.DeleteKey(s, key);
}

void ReadField(const TMemIniFile& ini, const std::string& s, TdgtThemeField& field) {
  // Numbers keep the low bits of their field's width, as the record stores them.
  auto number = [&](const char* key, int64_t def) { return ini.ReadInt64(s, key, def); };
  TThemeFieldDesc d;
  d.FieldCode = static_cast<uint32_t>(number("FieldCode", 0));
  d.FieldIndex = static_cast<uint16_t>(d.FieldCode & 0xFF);
  d.FieldSize = static_cast<uint16_t>(number("FieldSize", 4));
  d.FieldKind = static_cast<uint16_t>(number("FieldKind", 0));
  d.FieldOffset = static_cast<uint16_t>(number("FieldOffset", 0));
  SetValueText(d.FieldName, ini.ReadString(s, "FieldName", ""));
  SetValueText(d.FieldFmt, ini.ReadString(s, "FieldFmt", DefaultFieldFormat));
  d.CheckFormatFromFile();
  SetValueText(d.FieldUnit, ini.ReadString(s, "FieldUnit", ""));
  d.FieldType = static_cast<uint32_t>(number("FieldType", 0));
  d.FieldColor = static_cast<uint32_t>(number("FieldColor", 0));
  d.FieldScale = static_cast<int32_t>(number("FieldScale", 1));
  if (d.FieldScale == 0) d.FieldScale = 1;
  d.FieldMin = number("FieldMin", 1);
  d.FieldMax = number("FieldMax", 1);
  d.FieldProperty = static_cast<uint16_t>(number("FieldProperty", 0));
  d.FieldExtProp = static_cast<uint16_t>(number("FieldExtProp", 0));
  d.FieldMaxColor = static_cast<uint32_t>(number("FieldMaxColor", 0xCCCCCC));
  field.SetDescription(d);

  const int64_t count = number("Count", 0);
  if (count < 1) {
    field.MakeDefaultProfiles();
    return;
  }
  // Missing profile keys read as 0, but a count far beyond the keys of the
  // section would only make empty profiles: read no more than the keys could
  // describe, with some slack.
  const int64_t readable = std::min<int64_t>(count, 100 + static_cast<int64_t>(ini.Keys(s).size()));
  for (int k = 0; k < readable; ++k) {
    TThemeFieldProfile p;
    p.Value = static_cast<int32_t>(number(ProfileKey("Value", k).c_str(), 0));
    p.DrawMode = static_cast<int16_t>(number(ProfileKey("DrawMode", k).c_str(), 0));
    p.DrawSize = static_cast<int16_t>(number(ProfileKey("DrawSize", k).c_str(), 0));
    p.Color = static_cast<uint32_t>(number(ProfileKey("Color", k).c_str(), 0));
    field.AddProfileFromFile(p);
  }
}

}  // namespace

void TdgtThemeFields::LoadFromIni(const std::filesystem::path& fileName) {
  RequireFile(fileName);
  // Every way the load can fail lies in reading the file, before any field
  // changes: the values read from it all have defaults.
  const TMemIniFile ini(fileName);
  for (const std::string& section : ini.Sections()) {
    auto field = std::make_unique<TdgtThemeField>(this);
    ReadField(ini, section, *field);
    field->Modified = false;
    AddField(std::move(field));
  }
  SortByCode();
}

void TdgtThemeFields::SaveToIni(const std::filesystem::path& fileName) {
  TMemIniFile ini(fileName);
  std::set<std::string> kept;
  for (const auto& field : FFields) kept.insert(FieldCodeText(field->Description().FieldCode));
  for (const std::string& section : ini.Sections())
    if (IsFieldSection(section) && !kept.contains(LowerCase(section))) ini.EraseSection(section);
  for (const auto& field : FFields) WriteField(ini, *field);
  ini.UpdateFile();
  MarkSaved();
}
