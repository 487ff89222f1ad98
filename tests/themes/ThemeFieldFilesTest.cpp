/*
 * Exercises the three saved forms of a theme field collection: a binary stream of fixed-size
 * records, an INI file with one section per field code, and an XML file under a THEMEROOT element.
 * Fill builds one reference collection of three fields in an unsorted code order. ExpectSameFields
 * and ExpectAsFilled compare a loaded or untouched collection with it, mapping indexes where a
 * reader sorts by code. The remaining tests feed damaged, foreign, oversized or non-regular files
 * and check the exact exception text. They also check that a failed load leaves the collection as
 * Fill made it.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

#include "core/ByteStream.h"
#include "core/Exceptions.h"
#include "core/IniFile.h"
#include "core/Stream.h"
#include "support/RaisedMessage.h"
#include "support/TempDir.h"
#include "themes/ThemeFields.h"

namespace {

// Binary mode keeps the "\r\n" pairs that the XML checks compare byte for byte; a file that cannot
// be opened gives empty text, because the stream iterator starts at its end.
std::string ReadAll(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// Only the members these tests care about are set; the label keeps its default.
TThemeFieldProfile Profile(int32_t from, int32_t value, uint32_t color, int16_t mode = 0, int16_t size = 0) {
  TThemeFieldProfile p;
  p.From = from;
  p.Value = value;
  p.Color = color;
  p.DrawMode = mode;
  p.DrawSize = size;
  return p;
}

// Three fields: ranges with edge values, single values, and one without
// profiles. Codes are added out of order.
void Fill(TdgtThemeFields& fields, int64_t min, int64_t max) {
  // Field a gives every description member a nonzero value and takes its bounds from the caller,
  // so INT64_MIN and INT64_MAX push the bounds past 32 bits in every format.
  TThemeFieldDesc a;
  SetFixedText(a.FieldName, "RxLev Full <dBm> & \"sub\"");
  SetFixedText(a.FieldFmt, "%.1f");
  SetFixedText(a.FieldUnit, "dBm");
  a.FieldCode = 0x81000003;  // a category above 0x7F
  a.FieldIndex = 3;
  a.FieldKind = 2;
  a.FieldSize = 2;
  a.FieldOffset = 14;
  a.FieldScale = -10;
  a.FieldMin = min;
  a.FieldMax = max;
  a.FieldType = 0xFF000000;  // bits without meaning here survive
  a.FieldProperty = 0x8001;
  a.FieldColor = 0x80000005;
  a.FieldMaxColor = 0xFFFFFFFF;
  TdgtThemeField& ranged = fields.AddField(a);
  // Each range profile starts where the one before ended, and the first starts at the minimum
  // clipped to 32 bits. The INI and XML texts hold no From per profile, so this chaining is what
  // lets their round trips compare equal.
  ranged.AddProfile(Profile(static_cast<int32_t>(std::max<int64_t>(min, INT32_MIN)), -900, 0x0000FF, -1, 7));
  ranged.AddProfile(Profile(-900, 0, 0x00FF00, 3, -2));
  ranged.AddProfile(Profile(0, INT32_MAX, 0xAABBCCDD));

  // The 64-character name fills the fixed name field exactly; FieldType carries the 0x10000
  // single-value bit, and the profiles below match it with From equal to Value.
  TThemeFieldDesc b;
  SetFixedText(b.FieldName, std::string(64, 'N'));
  SetFixedText(b.FieldFmt, "%8.3f");
  b.FieldCode = 0x01000001;
  b.FieldIndex = 1;
  b.FieldScale = 1;
  b.FieldMin = 0;
  b.FieldMax = 7;
  b.FieldType = 0x10100;
  b.FieldMaxColor = 0xCCCCCC;
  TdgtThemeField& single = fields.AddField(b);
  // Colours are 0x10 times the value: 0x00, 0x30 and 0x70.
  for (int v : {0, 3, 7}) single.AddProfile(Profile(v, v, 0x10 * v));

  // Field c gets no profiles; the INI and XML readers give such a field five default profiles,
  // while the stream form keeps it at none.
  TThemeFieldDesc c;
  SetFixedText(c.FieldFmt, "%.0f");
  c.FieldCode = 0x01000002;
  c.FieldIndex = 2;
  c.FieldScale = 1;
  c.FieldMin = -5;
  c.FieldMax = 5;
  fields.AddField(c);
}

// Pass sorted as true for a reader that orders fields by code. Read index i then matches written
// index (i + 1) % 3: Fill added 0x81000003 first, so it lands last after sorting.
void ExpectSameFields(const TdgtThemeFields& read, const TdgtThemeFields& written, bool sorted) {
  ASSERT_EQ(read.Count(), written.Count());
  for (int i = 0; i < read.Count(); ++i) {
    const int j = sorted ? (i + 1) % 3 : i;  // 0x01000001, 0x01000002, 0x81000003
    SCOPED_TRACE(i);
    EXPECT_EQ(read.Fields(i).Description(), written.Fields(j).Description());
    if (written.Fields(j).ProfileCount() > 0)
      EXPECT_EQ(read.Fields(i).ProfileList(), written.Fields(j).ProfileList());
    else
      EXPECT_EQ(read.Fields(i).ProfileCount(), 5);  // the defaults
    // A freshly loaded field must not count as modified, though adding a profile normally sets
    // Modified.
    EXPECT_FALSE(read.Fields(i).Modified);
  }
}

// The fields as Fill(fields, -100, 100) makes them.
void ExpectAsFilled(const TdgtThemeFields& fields) {
  // The reference is rebuilt on each call, so tests can compare their own collection after a
  // failed load with what Fill makes.
  TdgtThemeFields filled;
  Fill(filled, -100, 100);
  ASSERT_EQ(fields.Count(), filled.Count());
  for (int i = 0; i < fields.Count(); ++i) {
    EXPECT_EQ(fields.Fields(i).Description(), filled.Fields(i).Description());
    EXPECT_EQ(fields.Fields(i).ProfileList(), filled.Fields(i).ProfileList());
  }
}

TEST(ThemeFieldFiles, StreamRoundTripKeepsEveryByte) {
  TdgtThemeFields fields;
  Fill(fields, INT64_MIN, INT64_MAX);
  // Field 0 ends with five profiles, the last labelled with more text than a label holds.
  fields.Fields(0).AddProfile(Profile(1, 1, 1));
  TThemeFieldProfile labelled = Profile(2, 2, 2);
  labelled.SetLabel("a label longer than twenty-three");
  fields.Fields(0).AddProfile(labelled);
  TMemoryStream stream;
  fields.SaveToStream(stream);
  EXPECT_FALSE(fields.Modified());
  // One 4-byte field count, then per field a 128-byte description and a 4-byte profile count, then
  // 40 bytes per profile: 3 fields and 5 + 3 + 0 = 8 profiles give 4 + 396 + 320 = 720 bytes.
  EXPECT_EQ(stream.Size(), 4 + 3 * (128 + 4) + 8 * 40);
  // Saving keeps insertion order, so the first record after the count is field 0x81000003.
  EXPECT_EQ(GetLE<uint32_t>(stream.Bytes().data() + 4 + 80), 0x81000003u);  // FieldCode at offset 80
  // FieldMin sits at offset 96 of the record, little-endian in full 64 bits.
  EXPECT_EQ(GetLE<int64_t>(stream.Bytes().data() + 4 + 96), INT64_MIN);

  TdgtThemeFields read;
  stream.SetPosition(0);
  // Loading sorts by code, so the original field 0 reads back at index 2 and its label returns cut
  // to 23 characters.
  read.LoadFromStream(stream);
  ASSERT_EQ(read.Count(), 3);
  EXPECT_EQ(read.Codes(0), 0x01000001u);
  EXPECT_EQ(read.Fields(2).Description(), fields.Fields(0).Description());
  EXPECT_EQ(read.Fields(2).ProfileList(), fields.Fields(0).ProfileList());
  EXPECT_EQ(read.Fields(2).Profiles(4).LabelText(), "a label longer than twe");
  EXPECT_EQ(read.Fields(1).ProfileCount(), 0);  // no defaults in the stream form
  TMemoryStream again;
  read.SaveToStream(again);
  // The saved copy of the loaded fields has the same size, so nothing was added or lost on the
  // way.
  EXPECT_EQ(again.Size(), stream.Size());
}

// Each stream must raise EReadError; the check only demands that the text differ from "(nothing
// raised)".
TEST(ThemeFieldFiles, DamagedStreamsAreRefused) {
  struct TCase {
    const char* Name;
    std::vector<uint8_t> Bytes;
  } cases[] = {{"empty", {}},
               {"negative count", {0xFF, 0xFF, 0xFF, 0xFF}},
               {"count beyond the bytes", {2, 0, 0, 0}},
               {"short record", std::vector<uint8_t>(4 + 100, 0)}};
  // The short record states a count of 1 but holds only 100 bytes, fewer than the 128 a
  // description takes.
  cases[3].Bytes[0] = 1;
  for (const TCase& c : cases) {
    TMemoryStream stream(c.Bytes);
    TdgtThemeFields fields;
    EXPECT_NE(RaisedMessage<EReadError>([&] { fields.LoadFromStream(stream); }), "(nothing raised)") << c.Name;
  }
  // A field whose profile count runs past the end.
  std::vector<uint8_t> bytes(4 + 128 + 4, 0);
  // Count 1 and a whole 128-byte description, then a profile count of 3 with no profile bytes
  // after it.
  bytes[0] = 1;
  bytes[4 + 128] = 3;
  TMemoryStream stream(bytes);
  TdgtThemeFields fields;
  EXPECT_NE(RaisedMessage<EReadError>([&] { fields.LoadFromStream(stream); }), "(nothing raised)");
  // The failed load keeps no field, not even the one whose description was read whole.
  EXPECT_EQ(fields.Count(), 0);
}

TEST(ThemeFieldFiles, IniRoundTripGivesTheSameRecords) {
  TTempDir dir;
  const auto file = dir.Path() / "fields.ini";
  TdgtThemeFields fields;
  Fill(fields, INT64_MIN, INT64_MAX);
  // With 64-bit extremes as bounds, the INI text must carry them as decimal text without loss.
  fields.SaveToIni(file);
  TdgtThemeFields read;
  read.LoadFromIni(file);
  ExpectSameFields(read, fields, true);

  const std::string text = ReadAll(file);
  // Each section is named by the field code in eight hex digits, and the code is repeated in
  // decimal. Unsigned values such as FieldType and FieldColor are written unsigned, and profile
  // keys carry a two-digit index with no From.
  EXPECT_NE(text.find("[81000003]\nFieldCode=2164260867\nFieldSize=2\nFieldKind=2\nFieldOffset=14\n"
                      "FieldName=RxLev Full <dBm> & \"sub\"\nFieldFmt=%.1f\nFieldUnit=dBm\nFieldType=4278190080\n"
                      "FieldColor=2147483653\nFieldScale=-10\nFieldMin=-9223372036854775808\n"
                      "FieldMax=9223372036854775807\nFieldProperty=32769\nFieldExtProp=0\n"
                      "FieldMaxColor=4294967295\nCount=3\nValue00=-900\nDrawMode00=-1\nDrawSize00=7\n"
                      "Color00=255\nValue01=0\n"),
            std::string::npos)
      << text;
}

TEST(ThemeFieldFiles, IniSaveDropsFieldsNoLongerThereAndKeepsTheRest) {
  TTempDir dir;
  // The existing file holds a host section, a section for a code that no field has, and a section
  // for 0x01000001 with a host key and a count of nine profiles.
  const auto file = dir.WriteFile("fields.ini",
                                  "[Host]\nColour=blue\n\n[0000ffff]\nFieldCode=65535\nCount=0\n\n"
                                  "[01000001]\nFieldCode=16777217\nHostNote=kept\nCount=9\nValue08=4\nColor08=1\n");
  TdgtThemeFields fields;
  Fill(fields, -100, 100);
  fields.SaveToIni(file);
  const TMemIniFile ini(file);
  // The orphan section is dropped, a section still in use keeps its place, and sections for new
  // codes follow in collection order.
  EXPECT_EQ(ini.Sections(), (std::vector<std::string>{"Host", "01000001", "81000003", "01000002"}));
  EXPECT_EQ(ini.ReadString("Host", "Colour", ""), "blue");
  EXPECT_EQ(ini.ReadString("01000001", "HostNote", ""), "kept");
  // Count and the profile keys are rewritten: Value08 and Color08 from the old count of 9 go,
  // while Color02 belongs to the third of the three profiles written.
  EXPECT_EQ(ini.ReadInt64("01000001", "Count", -1), 3);
  EXPECT_FALSE(ini.ValueExists("01000001", "Value08"));
  EXPECT_FALSE(ini.ValueExists("01000001", "Color08"));
  EXPECT_TRUE(ini.ValueExists("01000001", "Color02"));
}

TEST(ThemeFieldFiles, IniDefaultsAndBounds) {
  TTempDir dir;
  // Section a has no keys, section b has over-long texts and a %d format, and section c has a
  // scale and a count that are no numbers.
  const auto file = dir.WriteFile("fields.ini",
                                  "[a]\n"
                                  "[b]\nFieldCode=16777473\nFieldScale=0\nFieldFmt=%d\nFieldMin=0\nFieldMax=100\n"
                                  "FieldName=" +
                                      std::string(70, 'x') +
                                      "\nFieldUnit=much too long\n"
                                      "Count=2\nValue00=10\nValue01=50\nColor01=255\n"
                                      "[c]\nFieldCode=5\nFieldType=65536\nFieldMin=0\nFieldMax=100\nFieldFmt=%.2f\n"
                                      "FieldScale=banana\nCount=-3\n");
  TdgtThemeFields fields;
  fields.LoadFromIni(file);
  ASSERT_EQ(fields.Count(), 3);
  // Sorted by code: a (0), c (5), b (0x1000101).
  const TThemeFieldDesc& a = fields.Fields(0).Description();
  // Missing keys fall back to code 0, size 4, scale 1, bounds 1..1 and an overflow colour of
  // 0xCCCCCC.
  EXPECT_EQ(a.FieldCode, 0u);
  EXPECT_EQ(a.FieldSize, 4);
  EXPECT_EQ(a.FieldScale, 1);
  EXPECT_EQ(a.FieldMin, 1);
  EXPECT_EQ(a.FieldMax, 1);
  EXPECT_EQ(a.FieldMaxColor, 0xCCCCCCu);
  EXPECT_EQ(FixedText(a.FieldFmt), "%.0f");

  const TdgtThemeField& c = fields.Fields(1);
  // "banana" falls back to scale 1, and a count of -3 gives five default profiles. 65536 is the
  // single-value bit, so the defaults sit at 0, 20, 40, 60 and 100.
  EXPECT_EQ(c.Description().FieldScale, 1);
  EXPECT_EQ(FixedText(c.Description().FieldFmt), "%.2f");
  ASSERT_EQ(c.ProfileCount(), 5);
  EXPECT_EQ(c.Profiles(4).From, 100);
  EXPECT_EQ(c.Profiles(3).Value, 60);

  const TdgtThemeField& b = fields.Fields(2);
  // Section b has no FieldIndex key, yet the index reads back as 1, the low byte of code
  // 0x01000101.
  EXPECT_EQ(b.Description().FieldIndex, 1);
  EXPECT_EQ(b.Description().FieldScale, 1);
  EXPECT_EQ(FixedText(b.Description().FieldFmt), "%.0f");  // "%d" takes no floating-point number
  // The name is cut to 64 characters and the unit to 8, and a FieldScale of 0 reads as 1.
  EXPECT_EQ(FixedText(b.Description().FieldName), std::string(64, 'x'));
  EXPECT_EQ(FixedText(b.Description().FieldUnit), "much too");
  ASSERT_EQ(b.ProfileCount(), 2);
  // Profiles carry no From: the first starts at FieldMin and each later one at the Value before
  // it, giving 0..10 and 10..50.
  EXPECT_EQ(b.Profiles(0).From, 0);
  EXPECT_EQ(b.Profiles(0).Value, 10);
  EXPECT_EQ(b.Profiles(1).From, 10);
  EXPECT_EQ(b.Profiles(1).Value, 50);
  EXPECT_EQ(b.Profiles(1).Color, 255u);
}

TEST(ThemeFieldFiles, XmlRoundTripKeeps64BitBoundsAndProfileOrder) {
  TTempDir dir;
  const auto file = dir.Path() / "fields.xml";
  TdgtThemeFields fields;
  Fill(fields, INT64_MIN, INT64_MAX);
  fields.SaveToXML(file);
  TdgtThemeFields read;
  read.LoadFromXML(file);
  // XML keeps the saved order, so no index mapping is needed.
  ExpectSameFields(read, fields, false);

  const std::string text = ReadAll(file);
  // The declaration comes first, and lines end in CR LF.
  EXPECT_EQ(text.rfind("<?xml version=\"1.0\"?>\r\n", 0), 0u);
  // Special characters in text are written as "&#", two hex digits and ";", and the round trip
  // above shows they read back unchanged.
  EXPECT_NE(text.find("\r\n<THEMEROOT>\r\n  <MetaData>\r\n    <FieldStruct>\r\n      <FieldName>RxLev Full &#3c;dBm"
                      "&#3e; &#26; &#22;sub&#22;</FieldName>\r\n      <FieldFmt>%.1f</FieldFmt>\r\n"),
            std::string::npos)
      << text;
  // The code is written as FieldTag in hex, and FieldMax comes before FieldMin.
  EXPECT_NE(text.find("      <FieldTag>81000003</FieldTag>\r\n"), std::string::npos);
  EXPECT_NE(text.find("      <FieldMax>9223372036854775807</FieldMax>\r\n      <FieldMin>-9223372036854775808"),
            std::string::npos);
  EXPECT_NE(text.find("      <FieldMaxColor>4294967295</FieldMaxColor>\r\n      <ProfilesCount>3</ProfilesCount>\r\n"
                      "      <Profiles>\r\n        <Profile>\r\n          <Value>-900</Value>\r\n"
                      "          <DrawMode>-1</DrawMode>\r\n          <DrawSize>7</DrawSize>\r\n"
                      "          <Color>255</Color>\r\n        </Profile>\r\n"),
            std::string::npos);
  // FieldExtProp is not written, although the reader takes it (see XmlReadingRules); Fill leaves
  // it 0, so the round trip still matches.
  EXPECT_EQ(text.find("FieldExtProp"), std::string::npos);
}

TEST(ThemeFieldFiles, XmlSaveReplacesOnlyTheRootsContent) {
  TTempDir dir;
  const auto file = dir.WriteFile("fields.xml",
                                  "<?xml version=\"1.0\"?>\r\n<!-- host -->\r\n<HostData>1</HostData>\r\n"
                                  "<THEMEROOT>\r\n  <Old>gone</Old>\r\n</THEMEROOT>\r\n<Tail>2</Tail>\r\n");
  TdgtThemeFields fields;
  // An empty collection is saved into a file that already holds other content around the root.
  fields.SaveToXML(file);
  // Only the root's content changes: the old child goes and an empty MetaData takes its place,
  // while the declaration, the comment and the sibling elements stay byte for byte.
  EXPECT_EQ(ReadAll(file),
            "<?xml version=\"1.0\"?>\r\n<!-- host -->\r\n<HostData>1</HostData>\r\n<THEMEROOT>\r\n  <MetaData>\r\n"
            "  </MetaData>\r\n</THEMEROOT>\r\n<Tail>2</Tail>\r\n");
  // Without a root the element goes at the end; on one line it is split.
  const auto bare = dir.WriteFile("bare.xml", "<Other>1</Other>\r\n");
  fields.SaveToXML(bare);
  EXPECT_EQ(ReadAll(bare), "<Other>1</Other>\r\n<THEMEROOT>\r\n  <MetaData>\r\n  </MetaData>\r\n</THEMEROOT>\r\n");
  const auto oneLine = dir.WriteFile("one.xml", "<THEMEROOT></THEMEROOT>\r\n");
  fields.SaveToXML(oneLine);
  EXPECT_EQ(ReadAll(oneLine), "<THEMEROOT>\r\n  <MetaData>\r\n  </MetaData>\r\n</THEMEROOT>\r\n");
}

// Returns the text of an XML file with one field whose bounds and profiles the caller supplies.
// The pointer refers to a function-static string, so it stays valid only until the next call; each
// use here hands it to WriteFile at once. The format holds two placeholders and the tag has spaces
// around its hex code.
const char* XmlField(const std::string& values, const std::string& profiles) {
  static std::string text;
  text =
      "<THEMEROOT>\n<MetaData>\n<FieldStruct>\n<FieldName>F</FieldName>\n<FieldFmt>%.2f%s</FieldFmt>\n"
      "<FieldTag> 0100000A </FieldTag>\n<FieldIndex>10</FieldIndex>\n<FieldKind>0</FieldKind>\n"
      "<FieldSize>4</FieldSize>\n<FieldOffset>0</FieldOffset>\n<FieldScale>1</FieldScale>\n"
      "<FieldType>0</FieldType>\n<FieldProperty>0</FieldProperty>\n<FieldColor>0</FieldColor>\n"
      "<FieldMaxColor>0</FieldMaxColor>\n<FieldExtProp>9</FieldExtProp>\n" +
      values + profiles + "</FieldStruct>\n</MetaData>\n</THEMEROOT>\n";
  return text.c_str();
}

TEST(ThemeFieldFiles, XmlReadingRules) {
  TTempDir dir;
  const std::string bounds = "<FieldMin>0</FieldMin>\n<FieldMax>100</FieldMax>\n";
  const std::string twoProfiles =
      "<Profiles>\n<Profile><Value>30</Value><DrawMode>1</DrawMode><DrawSize>2</DrawSize><Color>3</Color></Profile>\n"
      "<Profile>\n<Value>60</Value>\n<DrawMode>1</DrawMode>\n<DrawSize>2</DrawSize>\n<Color>4</Color>\n</Profile>\n"
      "</Profiles>\n";

  TdgtThemeFields fields;
  // ProfilesCount, not the number of Profile elements, decides how many profiles are read: one of
  // two here. A Profile may hold its children on one line or on several.
  fields.LoadFromXML(dir.WriteFile("one.xml", XmlField(bounds + "<ProfilesCount>1</ProfilesCount>\n", twoProfiles)));
  ASSERT_EQ(fields.Count(), 1);
  const TThemeFieldDesc& d = fields.Fields(0).Description();
  // The spaces around the hex tag are ignored.
  EXPECT_EQ(d.FieldCode, 0x0100000Au);
  EXPECT_EQ(d.FieldExtProp, 9);
  EXPECT_EQ(FixedText(d.FieldFmt), "%.0f");  // two placeholders
  ASSERT_EQ(fields.Fields(0).ProfileCount(), 1);
  // The first profile's From comes from FieldMin, 0.
  EXPECT_EQ(fields.Fields(0).Profiles(0).From, 0);
  EXPECT_EQ(fields.Fields(0).Profiles(0).Value, 30);

  fields.LoadFromXML(dir.WriteFile("none.xml", XmlField(bounds + "<ProfilesCount>0</ProfilesCount>\n", "")));
  ASSERT_EQ(fields.Count(), 1);
  // A count of 0 yields the five default profiles.
  EXPECT_EQ(fields.Fields(0).ProfileCount(), 5);

  // A MetaData element without fields empties the collection.
  fields.LoadFromXML(dir.WriteFile("empty.xml", "<THEMEROOT>\n<MetaData>\n</MetaData>\n</THEMEROOT>\n"));
  EXPECT_EQ(fields.Count(), 0);

  // A number that cannot be read fails the whole load.
  struct TCase {
    const char* Name;
    std::string Values, Profiles, Message;
  } failures[] = {
      {"missing number", "<FieldMin>0</FieldMin>\n<ProfilesCount>0</ProfilesCount>\n", "",
       "'' is not a valid integer value"},
      {"not a number", bounds + "<ProfilesCount>2x</ProfilesCount>\n", "", "'2x' is not a valid integer value"},
      {"beyond 64 bits", "<FieldMin>9223372036854775808</FieldMin><FieldMax>1</FieldMax>\n", "",
       "'9223372036854775808' is not a valid integer value"},
      {"fewer profiles than counted", bounds + "<ProfilesCount>3</ProfilesCount>\n", twoProfiles,
       "'' is not a valid integer value"}};
  // Each case loads into a filled collection and then compares it with Fill's result, so a load
  // that fails part-way must leave no field replaced or added.
  for (const TCase& c : failures) {
    TdgtThemeFields kept;
    Fill(kept, -100, 100);
    EXPECT_EQ(RaisedMessage<EConvertError>(
                  [&] { kept.LoadFromXML(dir.WriteFile("bad.xml", XmlField(c.Values, c.Profiles))); }),
              c.Message)
        << c.Name;
    ExpectAsFilled(kept);
  }
}

// Files that are no field descriptions are refused, and the fields stay.
TEST(ThemeFieldFiles, GarbageIsRefusedAndTheFieldsStay) {
  TTempDir dir;
  // 33 bytes, zero bytes among them; the explicit length keeps the string from stopping at the
  // first zero. Its MetaData tags make the XML reader fail on the bytes themselves rather than on
  // a missing element.
  const std::string binary(
      "\x7f"
      "ELF\x02\x01\x01\0\0\0<MetaData>\n</MetaData>\n",
      33);
  const std::string whole =
      XmlField("<FieldMin>0</FieldMin><FieldMax>9</FieldMax><ProfilesCount>0</ProfilesCount>\n", "");
  // 200000 opening tags and no closing ones, far past the 256-level limit that the expected
  // message names.
  std::string nested = "<THEMEROOT>\n";
  for (int i = 0; i < 200000; ++i) nested += "<MetaData>";
  // A billion laughs: "&lol9;" would grow to 10^9 times "lol".
  std::string laughs = "<?xml version=\"1.0\"?>\n<!DOCTYPE lolz [\n<!ENTITY lol \"lol\">\n";
  for (int i = 1; i < 10; ++i) {
    laughs += "<!ENTITY lol" + std::to_string(i) + " \"";
    for (int k = 0; k < 10; ++k) laughs += i == 1 ? "&lol;" : "&lol" + std::to_string(i - 1) + ";";
    laughs += "\">\n";
  }
  laughs += "]>\n" + whole;
  // The 13 characters "<FieldName>F<" are replaced, so the field name becomes a reference to the
  // deepest entity.
  laughs.replace(laughs.find("<FieldName>F<"), 13, "<FieldName>&lol9;<");

  const std::string xml = "The XML file \"";
  struct TCase {
    const char* Name;
    std::string File, Text, Lead, Message;  // the message: Lead, the file's name, Message
  } cases[] = {{"binary INI", "bin.ini", binary, "File \"", "\" is not an INI file: it holds the byte 2 at offset 4"},
               {"binary XML", "bin.xml", binary, xml, "\" holds bytes of no text (line 1)"},
               {"XML cut short", "cut.xml", whole.substr(0, whole.size() / 2), "File \"",
                "\" holds no theme fields: no whole MetaData element"},
               {"XML of another kind", "other.xml", "<Other>1</Other>\n", "File \"",
                "\" holds no theme fields: no whole MetaData element"},
               {"200000 nested elements", "nested.xml", nested, xml, "\" nests elements more than 256 deep (line 2)"},
               {"entity definitions", "laughs.xml", laughs, xml,
                "\" declares a document type, whose entities this reader does not expand (line 2)"}};
  // The extension picks the reader: INI files go to LoadFromIni, the rest to LoadFromXML. Each
  // must raise EDPSException with the full message and leave Fill's fields as they were.
  for (const TCase& c : cases) {
    const auto file = dir.WriteFile(c.File, c.Text);
    TdgtThemeFields fields;
    Fill(fields, -100, 100);
    EXPECT_EQ(RaisedMessage<EDPSException>(
                  [&] { file.extension() == ".ini" ? fields.LoadFromIni(file) : fields.LoadFromXML(file); }),
              c.Lead + file.string() + c.Message)
        << c.Name;
    ExpectAsFilled(fields);
  }
}

// A folder or device is named for what it is, and a save never reads one.
TEST(ThemeFieldFiles, FoldersAndDevicesAreNoFieldFiles) {
  TTempDir dir;
  TdgtThemeFields fields;
  Fill(fields, -100, 100);
  // The messages name the path as given. A folder and a device are told apart from a missing file,
  // which raises EDPSFileNotExists instead.
  const std::string folder = "File \"" + dir.Path().string() + "\" is a folder";
  const std::string device = "File \"/dev/zero\" is not a regular file";
  EXPECT_EQ(RaisedMessage<EDPSFile>([&] { fields.LoadFromIni(dir.Path()); }), folder);
  EXPECT_EQ(RaisedMessage<EDPSFile>([&] { fields.LoadFromXML(dir.Path()); }), folder);
  EXPECT_EQ(RaisedMessage<EDPSFile>([&] { fields.SaveToIni(dir.Path()); }), folder);
  EXPECT_EQ(RaisedMessage<EDPSFile>([&] { fields.LoadFromIni("/dev/zero"); }), device);
  EXPECT_EQ(RaisedMessage<EDPSFile>([&] { fields.SaveToIni("/dev/zero"); }), device);
  EXPECT_EQ(RaisedMessage<EDPSFile>([&] { fields.SaveToXML("/dev/zero"); }), device);
  const auto missing = dir.Path() / "missing.xml";
  EXPECT_EQ(RaisedMessage<EDPSFileNotExists>([&] { fields.LoadFromXML(missing); }),
            "File \"" + missing.string() + "\" does not exist");
  // None of the refused loads or saves changed the collection.
  ExpectAsFilled(fields);
}

TEST(ThemeFieldFiles, EmptyCollectionsRoundTrip) {
  TTempDir dir;
  TdgtThemeFields empty;
  TdgtThemeFields read;
  // read starts with fields, so loading the empty files has something to clear.
  Fill(read, 0, 1);
  empty.SaveToXML(dir.Path() / "e.xml");
  read.LoadFromXML(dir.Path() / "e.xml");
  EXPECT_EQ(read.Count(), 0);
  empty.SaveToIni(dir.Path() / "e.ini");
  read.LoadFromIni(dir.Path() / "e.ini");
  EXPECT_EQ(read.Count(), 0);
  // An empty collection writes an INI file with no text at all.
  EXPECT_EQ(ReadAll(dir.Path() / "e.ini"), "");
}

}  // namespace
