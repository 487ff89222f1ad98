// The XML document read from any bytes, then searched, read, rewritten and
// saved. Nothing raises; the lines are those of the text and save back as
// the same lines; a found element lies inside the document with its tags on
// its first and last line; every value read, and every line, survives a
// write and a read again; DeleteLines keeps Position on a line.
//
// Input: one byte of choices (Position, the lines to delete), then the text.
#include "FuzzSupport.h"
#include "core/StringUtils.h"
#include "core/xmlparser.h"

namespace {

// The names of the theme field configuration, in the cases people write.
constexpr const char* KnownNames[] = {"THEMEROOT",     "MetaData", "FieldStruct", "fieldname", "FieldMax",
                                      "FieldMaxColor", "Profiles", "Profile",     "Value",     "Root_Element"};

std::vector<std::string> LinesOf(const TdgtXML& xml) {
  std::vector<std::string> lines;
  for (int i = 0; i < xml.Lines().Count(); ++i) lines.push_back(xml.Lines()[i]);
  return lines;
}

bool HoldsIgnoringCase(std::string_view line, std::string_view tag) {
  return LowerCase(line).find(LowerCase(tag)) != std::string::npos;
}

// The first "<name>" of the text whose name can be written, or "".
std::string FirstNameIn(std::string_view text) {
  const size_t open = text.find('<');
  if (open == std::string_view::npos) return {};
  const size_t close = text.find('>', open);
  if (close == std::string_view::npos) return {};
  std::string name(text.substr(open + 1, close - open - 1));
  if (!name.empty() && name[0] == '/') name.erase(0, 1);
  return name.find_first_of("<>\r\n") == std::string::npos ? name : std::string();
}

void CheckElement(TdgtXML& xml, const std::string& name, int position) {
  xml.Position = position;
  int first = 0, last = 0;
  xml.FindElement(name, first, last);
  FUZZ_CHECK((first == -1) == (last == -1));
  if (first == -1) return;
  FUZZ_CHECK(std::max(position, 0) <= first && first <= last && last < xml.Lines().Count());
  FUZZ_CHECK(HoldsIgnoringCase(xml.Lines()[first], "<" + name + ">"));
  FUZZ_CHECK(HoldsIgnoringCase(xml.Lines()[last], "</" + name + ">"));

  // A value read inside the element is written, saved, loaded and read
  // back unchanged.
  const std::string value = xml.ReadValue(name, first, last);
  TdgtXML copy("");
  copy.WriteValue(name, value, 1);
  TMemoryStream saved;
  copy.SaveToStream(saved);
  saved.SetPosition(0);
  copy.LoadFromStream(saved);
  FUZZ_CHECK(copy.Lines().Count() == 1);
  FUZZ_CHECK(copy.ReadValue(name, 0, 0) == value);
}

void CheckEscapes(const std::string& line) {
  const std::string encoded = TdgtXML::EncodeText(line);
  FUZZ_CHECK(encoded.find_first_of("\"<>\r\n") == std::string::npos);
  FUZZ_CHECK(TdgtXML::DecodeText(encoded) == line);
  FUZZ_CHECK(TdgtXML::DecodeText(line).size() <= line.size());
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  TFuzzInput in(data, size);
  const uint8_t choice = in.Byte();
  const std::string text = in.RestText();

  TdgtXML xml("");
  TMemoryStream stream(std::vector<uint8_t>(text.begin(), text.end()));
  FUZZ_CHECK(Succeeds<Exception>([&] { xml.LoadFromStream(stream); }));
  const std::vector<std::string> lines = SplitLines(text);
  FUZZ_CHECK(LinesOf(xml) == lines);

  const int position = static_cast<int>(choice % 8) - 2;
  for (const char* name : KnownNames) CheckElement(xml, name, position);
  if (const std::string name = FirstNameIn(text); !name.empty()) CheckElement(xml, name, position);
  for (size_t i = 0; i < lines.size() && i < 64; ++i) CheckEscapes(lines[i]);

  // Saved and loaded again: the same lines.
  TMemoryStream saved;
  xml.SaveToStream(saved);
  saved.SetPosition(0);
  TdgtXML again("");
  again.LoadFromStream(saved);
  FUZZ_CHECK(LinesOf(again) == lines);

  const int count = xml.Lines().Count();
  const int from = static_cast<int>((choice >> 3) % 4) - 1;
  const int to = from + static_cast<int>(choice >> 5) - 1;
  xml.Position = count;
  xml.DeleteLines("", from, to);
  const bool deletes = from >= 0 && from <= to && to < count;
  FUZZ_CHECK(xml.Lines().Count() == (deletes ? count - (to - from + 1) : count));
  FUZZ_CHECK(xml.Position == (deletes ? xml.Lines().Count() - 1 : count));
  return 0;
}
