// The XML form of the theme fields read from any text. Reading raises only
// the conversion error of a number and the refusal of a document
// (EDPSInvalid): one TdgtXML::CheckContent refuses or one without a whole
// MetaData element. A load that fails leaves the fields as they were; one
// that succeeds gives fields with a usable format, unique codes and profiles
// (five defaults when the file gives none), ranges that start where the one
// before ends. Saved into a fresh file they read back the same (FieldExtProp
// is not written); saved into the file they came from, the lines before
// THEMEROOT stay, and a file CheckContent refuses is refused and kept.
//
// Input: the text of the XML file.
#include "ThemeFieldsFuzzSupport.h"
#include "core/AppLog.h"
#include "core/StringUtils.h"
#include "core/xmlparser.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  AppLog().Enabled = false;
  const std::filesystem::path file = FuzzFile(".xml"), copy = FuzzFile("-copy.xml");
  WriteFuzzFile(file, std::string(reinterpret_cast<const char*>(data), size));

  TdgtThemeFields fields;
  TThemeFieldDesc before;
  before.FieldCode = 0x7F000001;
  before.FieldScale = 1;
  before.FieldMax = 10;
  SetFixedText(before.FieldFmt, "%.0f");
  fields.AddField(before).MakeDefaultProfiles();
  bool read = true;
  try {
    fields.LoadFromXML(file);
  } catch (const EConvertError&) {
    read = false;
  } catch (const EDPSInvalid&) {
    read = false;
  }
  if (!read) FUZZ_CHECK(fields.Count() == 1 && fields.Codes(0) == before.FieldCode);
  CheckFields(fields);
  if (read)
    for (int i = 0; i < fields.Count(); ++i) {
      const TdgtThemeField& field = fields.Fields(i);
      FUZZ_CHECK(field.ProfileCount() >= 1);
      for (int k = 1; k < field.ProfileCount() && !field.Description().IsSingleValues(); ++k)
        FUZZ_CHECK(field.Profiles(k).From == field.Profiles(k - 1).Value);
    }

  std::filesystem::remove(copy);
  fields.SaveToXML(copy);
  TdgtThemeFields again;
  FUZZ_CHECK(Succeeds([&] { again.LoadFromXML(copy); }));
  if (read) FUZZ_CHECK(SameFields(fields, again, false));

  // Lines before the root element are the host's and stay where they were.
  TdgtXML old(file);
  if (!Succeeds<EDPSInvalid>([&] { old.CheckContent(); })) {
    FUZZ_CHECK(!Succeeds<EDPSInvalid>([&] { fields.SaveToXML(file); }));
    FUZZ_CHECK(FuzzFileText(file) == std::string(reinterpret_cast<const char*>(data), size));
  } else {
    int first = -1, last = -1;
    old.FindElement("THEMEROOT", first, last);
    fields.SaveToXML(file);
    const TdgtXML after(file);
    const int kept = first >= 0 ? first : old.Lines().Count();
    FUZZ_CHECK(after.Lines().Count() >= kept);
    for (int i = 0; i < kept; ++i) FUZZ_CHECK(after.Lines()[i] == old.Lines()[i]);
  }
  std::filesystem::remove(file);
  std::filesystem::remove(copy);
  return 0;
}
