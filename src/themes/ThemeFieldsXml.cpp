// The XML form of the theme fields: THEMEROOT > MetaData > FieldStruct, one
// element per line.
#include <algorithm>
#include <charconv>
#include <limits>

#include "core/Exceptions.h"
#include "core/Format.h"
#include "core/StringUtils.h"
#include "core/xmlparser.h"
#include "themes/ThemeFields.h"

namespace {

std::string IntText(int64_t v) { return std::to_string(v); }

[[noreturn]] void NotAnInteger(std::string_view text) {
  throw EConvertError(Format("'%s' is not a valid integer value", {text}));
}

// A decimal number within [low, high]; anything else is a conversion error.
int64_t Number(std::string_view text, int64_t low, int64_t high) {
  // from_chars takes no leading '+', so one is dropped here. "+12" reads as 12, while "12a" fails
  // because parsing stops at 'a' before the end.
  const std::string t = Trim(text);
  std::string_view digits = t;
  if (!digits.empty() && digits[0] == '+') digits.remove_prefix(1);
  int64_t v = 0;
  const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), v);
  // Empty text, an overflow, trailing characters or a value outside [low, high] all raise, with
  // the untrimmed text in the message.
  if (digits.empty() || error != std::errc() || end != digits.data() + digits.size() || v < low || v > high)
    NotAnInteger(text);
  return v;
}

// 32-bit fields take signed and unsigned spellings alike and keep the low bits.
int64_t Number32(std::string_view text) { return Number(text, std::numeric_limits<int32_t>::min(), 0xFFFFFFFFll); }

uint32_t HexNumber(std::string_view text) {
  const std::string t = Trim(text);
  uint32_t v = 0;
  // Base 16 without sign or prefix: "0x1F" stops at 'x' and fails, and more than 8 significant
  // digits overflow uint32_t and fail.
  const auto [end, error] = std::from_chars(t.data(), t.data() + t.size(), v, 16);
  if (t.empty() || error != std::errc() || end != t.data() + t.size()) NotAnInteger(text);
  return v;
}

// Bounds every value lookup to the lines first..last of one element, so a FieldStruct's or
// Profile's values are not taken from a neighbour.
class TFieldReader {
public:
  TFieldReader(const TdgtXML& xml, int first, int last) : FXml(xml), FFirst(first), FLast(last) {}
  std::string Text(const char* name) const { return FXml.ReadValue(name, FFirst, FLast); }
  // Takes -2147483648 to 4294967295, so "-1" and "4294967295" both reach a uint32_t field as
  // 0xFFFFFFFF.
  int64_t Int(const char* name) const { return Number32(Text(name)); }
  int64_t Int64(const char* name) const {
    return Number(Text(name), std::numeric_limits<int64_t>::min(), std::numeric_limits<int64_t>::max());
  }

private:
  const TdgtXML& FXml;
  int FFirst, FLast;
};

TThemeFieldDesc ReadDescription(const TFieldReader& r) {
  TThemeFieldDesc d;
  SetFixedText(d.FieldName, r.Text("FieldName"));
  const std::string fmt = r.Text("FieldFmt");
  SetFixedText(d.FieldFmt, fmt);
  // Runs on the format just read, before any number is read, so a number that fails to convert
  // still raises after it.
  d.CheckFormatFromFile();
  SetFixedText(d.FieldUnit, r.Text("FieldUnit"));
  // The code comes from the hexadecimal FieldTag, the form WriteField gives it through
  // FieldCodeText. FieldIndex is read on its own instead of being taken from the code.
  d.FieldCode = HexNumber(r.Text("FieldTag"));
  // The 16-bit fields keep the low bits of the number: FieldIndex 70000 becomes 4464.
  d.FieldIndex = static_cast<uint16_t>(r.Int("FieldIndex"));
  d.FieldKind = static_cast<uint16_t>(r.Int("FieldKind"));
  d.FieldSize = static_cast<uint16_t>(r.Int("FieldSize"));
  d.FieldOffset = static_cast<uint16_t>(r.Int("FieldOffset"));
  d.FieldScale = static_cast<int32_t>(r.Int("FieldScale"));
  d.FieldMax = r.Int64("FieldMax");
  d.FieldMin = r.Int64("FieldMin");
  d.FieldType = static_cast<uint32_t>(r.Int("FieldType"));
  d.FieldProperty = static_cast<uint16_t>(r.Int("FieldProperty"));
  const std::string extProp = r.Text("FieldExtProp");
  // Only FieldExtProp may be empty and keep its default. Every other number goes straight to
  // Number, which raises on empty text.
  if (!extProp.empty()) d.FieldExtProp = static_cast<uint16_t>(Number32(extProp));
  d.FieldColor = static_cast<uint32_t>(r.Int("FieldColor"));
  d.FieldMaxColor = static_cast<uint32_t>(r.Int("FieldMaxColor"));
  return d;
}

void ReadProfiles(TdgtXML& search, int first, int last, int64_t count, TdgtThemeField& field) {
  search.Position = first;
  int pFirst = -1, pLast = -1;
  // Searches from the FieldStruct's first line with `last` passed along as the bound. Without a
  // Profiles element the field keeps no profiles, and the caller then gives it the defaults.
  search.FindElement("Profiles", pFirst, pLast, last);
  if (pFirst < 0) return;
  int at = pFirst;
  // Exactly `count` Profile elements are read. Fewer raise through NotAnInteger, and any beyond
  // the count are ignored.
  for (int64_t k = 0; k < count; ++k) {
    search.Position = at;
    int first1 = -1, last1 = -1;
    search.FindElement("Profile", first1, last1, pLast);
    // A Profile missing reads as a missing number.
    if (first1 < 0) NotAnInteger("");
    const TFieldReader r(search, first1, last1);
    TThemeFieldProfile p;
    p.Value = static_cast<int32_t>(r.Int("Value"));
    p.DrawMode = static_cast<int16_t>(r.Int("DrawMode"));
    p.DrawSize = static_cast<int16_t>(r.Int("DrawSize"));
    p.Color = static_cast<uint32_t>(r.Int("Color"));
    field.AddProfileFromFile(p);
    // The next search starts after this Profile's last line, so each element is read once, in
    // document order.
    at = last1 + 1;
  }
}

void WriteField(TdgtXML& xml, const TdgtThemeField& field) {
  const TThemeFieldDesc& d = field.Description();
  // Nesting depth goes from 2 for FieldStruct to 5 for a profile's values, below MetaData at 1 and
  // THEMEROOT at 0.
  xml.WriteBeginTag("FieldStruct", 2);
  const std::pair<const char*, std::string> values[] = {
      {"FieldName", FixedText(d.FieldName)},       {"FieldFmt", FixedText(d.FieldFmt)},
      {"FieldUnit", FixedText(d.FieldUnit)},       {"FieldTag", FieldCodeText(d.FieldCode)},
      {"FieldIndex", IntText(d.FieldIndex)},       {"FieldKind", IntText(d.FieldKind)},
      {"FieldSize", IntText(d.FieldSize)},         {"FieldOffset", IntText(d.FieldOffset)},
      {"FieldScale", IntText(d.FieldScale)},       {"FieldMax", IntText(d.FieldMax)},
      {"FieldMin", IntText(d.FieldMin)},           {"FieldType", IntText(d.FieldType)},
      {"FieldProperty", IntText(d.FieldProperty)}, {"FieldColor", IntText(d.FieldColor)},
      {"FieldMaxColor", IntText(d.FieldMaxColor)}, {"ProfilesCount", IntText(field.ProfileCount())}};
  // ProfilesCount is always written. The Profiles element follows only when there is at least one
  // profile, matching ReadProfiles, which skips a count below 1.
  for (const auto& [name, value] : values) xml.WriteValue(name, value, 3);
  if (field.ProfileCount() > 0) {
    xml.WriteBeginTag("Profiles", 3);
    for (const TThemeFieldProfile& p : field.ProfileList()) {
      xml.WriteBeginTag("Profile", 4);
      xml.WriteValue("Value", IntText(p.Value), 5);
      xml.WriteValue("DrawMode", IntText(p.DrawMode), 5);
      xml.WriteValue("DrawSize", IntText(p.DrawSize), 5);
      xml.WriteValue("Color", IntText(p.Color), 5);
      xml.WriteEndTag("Profile", 4);
    }
    xml.WriteEndTag("Profiles", 3);
  }
  xml.WriteEndTag("FieldStruct", 2);
}

// Places Position where the MetaData element goes: inside THEMEROOT, whose
// old content is dropped. A document without THEMEROOT gets one at its end.
void PrepareRoot(TdgtXML& xml) {
  if (xml.Lines().Count() == 0) {
    xml.NewDocumentWithRoot("THEMEROOT");
    return;
  }
  xml.Position = 0;
  int first = -1, last = -1;
  xml.FindElement("THEMEROOT", first, last);
  if (first < 0) {
    // The new root goes after the last line, and Position is then set to its end-tag line, so
    // MetaData is written between the two tags.
    xml.Position = xml.Lines().Count();
    xml.WriteBeginTag("THEMEROOT", 0);
    xml.WriteEndTag("THEMEROOT", 0);
    xml.Position = xml.Lines().Count() - 1;
    return;
  }
  if (first == last) {
    // Begin and end tag on one line: give each its own.
    xml.DeleteLines("THEMEROOT", first, first);
    xml.Position = first;
    xml.WriteBeginTag("THEMEROOT", 0);
    xml.WriteEndTag("THEMEROOT", 0);
    xml.Position = first + 1;
    return;
  }
  // Removes every line strictly between the tags, so the old MetaData and anything else inside the
  // root is dropped.
  if (last > first + 1) xml.DeleteLines("THEMEROOT", first + 1, last - 1);
  xml.Position = first + 1;
}

}  // namespace

void TdgtThemeFields::LoadFromXML(const std::filesystem::path& fileName) {
  RequireFile(fileName);
  TdgtXML xml(fileName);
  // Checked before any search, so a file that CheckContent refuses raises before any field is
  // read.
  xml.CheckContent();
  xml.Position = 0;
  int metaFirst = -1, metaLast = -1;
  xml.FindElement("MetaData", metaFirst, metaLast);
  if (metaFirst < 0)
    throw EDPSInvalid("File \"" + fileName.string() + "\" holds no theme fields: no whole MetaData element");
  // Read into a collection of their own, so a file that fails part way
  // leaves these fields as they were.
  TdgtThemeFields read;
  int at = metaFirst;
  while (true) {
    xml.Position = at;
    int first = -1, last = -1;
    xml.FindElement("FieldStruct", first, last);
    // Stops at the first FieldStruct that does not end before MetaData's end line, so one that
    // follows MetaData is never taken.
    if (first < 0 || last >= metaLast) break;
    const TFieldReader r(xml, first, last);
    auto field = std::make_unique<TdgtThemeField>(&read);
    field->SetDescription(ReadDescription(r));
    const int64_t count = r.Int("ProfilesCount");
    // A repeated FieldTag replaces the earlier field in its place, and `added` refers to the field
    // now held.
    TdgtThemeField& added = read.AddField(std::move(field));
    if (count > 0) ReadProfiles(xml, first, last, count, added);
    if (added.ProfileCount() == 0) added.MakeDefaultProfiles();
    at = last + 1;
  }
  // Copies in document order without sorting; a field replaced by a later one of the same code
  // keeps the earlier position.
  Assign(read);
}

void TdgtThemeFields::SaveToXML(const std::filesystem::path& fileName) {
  TdgtXML xml(fileName);
  // Checked before PrepareRoot changes the document, so a refused file stays as it was.
  xml.CheckContent();
  PrepareRoot(xml);
  xml.WriteBeginTag("MetaData", 1);
  for (const auto& field : FFields) WriteField(xml, *field);
  xml.WriteEndTag("MetaData", 1);
  xml.Save();
  // Reached only after Save returns, so a save that raises leaves every Modified flag set.
  MarkSaved();
}
