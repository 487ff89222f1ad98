/*
 * Tests TdgtXML, which holds a document as a list of text lines with a Position where each write
 * inserts one line. Values are escaped by EncodeText into &#hh; references so that each stays on
 * one line. FindElement and ReadValue search a range of lines, matching names regardless of case.
 * Save writes the lines ending in CRLF, the streams carry the same lines, and CheckContent refuses
 * content the line reader would misread. LinesOf, FileText and Document build and read the
 * fixtures.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <limits>
#include <vector>

#include "core/Exceptions.h"
#include "core/xmlparser.h"
#include "support/RaisedMessage.h"
#include "support/TempDir.h"

namespace {

using namespace std::string_literals;

// Copying into a vector lets a whole document be compared in one expectation.
std::vector<std::string> LinesOf(const TdgtXML& xml) {
  std::vector<std::string> lines;
  for (int i = 0; i < xml.Lines().Count(); ++i) lines.push_back(xml.Lines()[i]);
  return lines;
}

std::string FileText(const std::filesystem::path& file) {
  // Read in binary so the CRLF line ends written by Save are compared as they are.
  std::ifstream in(file, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// A document made of `text` (lines split at line ends), Position 0.
TdgtXML Document(const TTempDir& dir, std::string_view text) { return TdgtXML(dir.WriteFile("doc.xml", text)); }

}  // namespace

// Only <, &, ", CR and LF are escaped, each as two lowercase hex digits, so '<' (0x3c) becomes
// &#3c;; each case also checks that DecodeText undoes EncodeText.
TEST(TdgtXML, EncodeText) {
  const struct {
    std::string value, encoded;
  } cases[] = {
      {"a<b & \"c\">", "a&#3c;b &#26; &#22;c&#22;&#3e;"},
      {"&#", "&#26;#"},
      {"two\r\nlines\n", "two&#0d;&#0a;lines&#0a;"},
      // Apostrophes, tabs, other control characters and UTF-8 pass unchanged.
      {"it's\t\x01\xC3\xA9", "it's\t\x01\xC3\xA9"},
      {"", ""},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(TdgtXML::EncodeText(c.value), c.encoded) << c.value;
    EXPECT_EQ(TdgtXML::DecodeText(c.encoded), c.value) << c.encoded;
  }
}

// Hex digits of either case are read, and text between "&#" and the semicolon that is not hex, or
// is empty, gives byte 0.
TEST(TdgtXML, DecodeTextOfAnyReference) {
  const struct {
    std::string text, decoded;
  } cases[] = {
      {"&#3C;&#3c;&#41;", "<<A"},
      {"&#7;", "\x07"},
      {"&#;x", "\0x"s},
      {"&#zz;", "\0"s},
      {"&#-1;", "\0"s},
      {"&#0x;", "\0"s},
      // Three digits are cut to a byte: 0x123 gives 0x23.
      {"&#123;", "#"},
      // No semicolon within four characters: only "&#" goes.
      {"&#1234;", "1234;"},
      {"a&#", "a"},
      {"&#2", "2"},
      {"&#&#41;", "A"},
      // A decoded "&" does not start a reference.
      {"&#26;#41;", "&#41;"},
      {"&#26;#26;#", "&#26;#"},
      {"&amp; &lt;", "&amp; &lt;"},
  };
  for (const auto& c : cases) EXPECT_EQ(TdgtXML::DecodeText(c.text), c.decoded) << c.text;
}

// The values hold escape-like text, line ends, markup that names a tag and an embedded NUL; each
// must come back unchanged after Save and reopening. The document then has 4 lines, the
// declaration, the comment and the two root tags, plus one for each WriteValue, since escaping CR
// and LF keeps every value on one line.
TEST(TdgtXML, ValuesAndNamesRoundTripThroughAFile) {
  const std::vector<std::string> values = {
      "a<b & \"c\">",
      "&#",
      "&#26;",
      "&#41;",
      "line one\r\nline two",
      "\n",
      "\r",
      "end\r",
      "  blanks kept  ",
      "",
      "it's",
      "\xE5\xAE\x8B\xE4\xBD\x93",
      "</Value>",
      "<value>x</value>",
      "a\0b"s,
  };
  // Names with '-', '.', ':' and '_' are written and found again like plain ones.
  const std::vector<std::string> names = {"FieldName", "Profile_2", "a-b.c:d", "X", "fieldmaxcolor"};
  TTempDir dir;
  const auto file = dir.Path() / "values.xml";
  {
    TdgtXML xml(file);
    xml.NewDocumentWithRoot("THEMEROOT");
    // The last argument is the depth; it changes only the indentation, two spaces per level.
    for (size_t i = 0; i < values.size(); ++i) xml.WriteValue("Value" + std::to_string(i), values[i], 1);
    for (const std::string& name : names) xml.WriteValue(name, name + " value", 2);
    xml.Save();
  }
  TdgtXML xml(file);
  EXPECT_FALSE(xml.IsNewFile());
  EXPECT_EQ(xml.Lines().Count(), static_cast<int>(4 + values.size() + names.size()));
  const int last = xml.Lines().Count() - 1;
  // Asking for "VALUE0" where "Value0" was written shows that names are matched regardless of
  // case.
  for (size_t i = 0; i < values.size(); ++i)
    EXPECT_EQ(xml.ReadValue("VALUE" + std::to_string(i), 0, last), values[i]) << i;
  for (const std::string& name : names) EXPECT_EQ(xml.ReadValue(name, 0, last), name + " value");
}

// An empty name, or one holding <, >, CR or LF, raises the same message from every writer, and the
// document gains no line and Position stays 0.
TEST(TdgtXML, NamesThatCannotBeFoundAgainAreRefused) {
  // An empty file name gives a document with no file behind it.
  TdgtXML xml("");
  for (const std::string name : {"", "a<b", "a>b", "a\nb", "a\rb"}) {
    const std::string message = "Invalid XML element name \"" + name + "\"";
    EXPECT_EQ(RaisedMessage<EInvalidArgument>([&] { xml.WriteValue(name, "v", 0); }), message);
    EXPECT_EQ(RaisedMessage<EInvalidArgument>([&] { xml.WriteBeginTag(name, 0); }), message);
    EXPECT_EQ(RaisedMessage<EInvalidArgument>([&] { xml.WriteEndTag(name, 0); }), message);
    EXPECT_EQ(RaisedMessage<EInvalidArgument>([&] { xml.NewDocumentWithRoot(name); }), message);
  }
  EXPECT_EQ(xml.Lines().Count(), 0);
  EXPECT_EQ(xml.Position, 0);
}

// A path that does not exist gives an empty, new document, and no file is created until Save.
TEST(TdgtXML, NewDocumentsAndTheSavedBytes) {
  TTempDir dir;
  const auto file = dir.Path() / "new.xml";
  TdgtXML xml(file);
  EXPECT_TRUE(xml.IsNewFile());
  EXPECT_EQ(xml.Lines().Count(), 0);
  EXPECT_FALSE(std::filesystem::exists(file));

  // NewDocument leaves Position at 3, just before the root's end tag, so later writes land inside
  // the root.
  xml.NewDocument();
  EXPECT_EQ(LinesOf(xml),
            (std::vector<std::string>{"<?xml version=\"1.0\"?>", "", "<Root_Element>", "</Root_Element>"}));
  EXPECT_EQ(xml.Position, 3);

  // NewDocumentWithRoot replaces the whole document, with a comment as its second line; Position
  // starts at 3 and each of the three writes inserts a line and moves on by one, giving 6.
  xml.NewDocumentWithRoot("THEMEROOT");
  xml.WriteBeginTag("MetaData", 1);
  xml.WriteValue("FieldName", "RxLev", 3);
  xml.WriteEndTag("MetaData", 1);
  EXPECT_EQ(xml.Position, 6);
  // Depth 3 becomes six spaces, and the last line also ends in CRLF.
  xml.Save();
  EXPECT_EQ(FileText(file),
            "<?xml version=\"1.0\"?>\r\n"
            "<!--  edited vadadavezavivo by pale heron (tavrel, Inc)  -->\r\n"
            "<THEMEROOT>\r\n"
            "  <MetaData>\r\n"
            "      <FieldName>RxLev</FieldName>\r\n"
            "  </MetaData>\r\n"
            "</THEMEROOT>\r\n");

  // Indent is two spaces per level, so level 255 gives 510 spaces.
  EXPECT_EQ(TdgtXML::Indent(0), "");
  EXPECT_EQ(TdgtXML::Indent(255), std::string(510, ' '));
  xml.Clear();
  EXPECT_EQ(xml.Lines().Count(), 0);
  EXPECT_EQ(xml.Position, 0);
}

TEST(TdgtXML, WritingAtAPositionOutsideTheDocument) {
  TdgtXML xml("");
  xml.NewDocument();
  xml.Position = 99;
  xml.WriteValue("Last", "z", 0);
  xml.Position = -5;
  xml.WriteBeginTag("First", 0);
  EXPECT_EQ(xml.Lines()[0], "<First>");
  EXPECT_EQ(xml.Lines()[5], "<Last>z</Last>");
  EXPECT_EQ(xml.Position, 1);
}

TEST(TdgtXML, FindElement) {
  TTempDir dir;
  TdgtXML xml = Document(dir,
                         "<THEMEROOT>\n"                         // 0
                         "  <FieldMaxColor>7</FieldMaxColor>\n"  // 1
                         "  <fieldmax>\n"                        // 2
                         "    <Value>1</Value>\n"                // 3
                         "  </FIELDMAX>\n"                       // 4
                         "  <Empty></Empty>\n"                   // 5
                         "  </Late><Late>\n"                     // 6
                         "  </Late>\n"                           // 7
                         "  <Open>\n"                            // 8
                         "</THEMEROOT>\n");                      // 9
  const struct {
    std::string name;
    int position, first, last, to = std::numeric_limits<int>::max();
  } cases[] = {
      {"THEMEROOT", 0, 0, 9},
      {"THEMEROOT", 0, -1, -1, 8},  // its end tag lies beyond the lines searched
      {"FieldMax", 0, 2, 4, 4},
      {"Value", 0, -1, -1, 2},
      {"FieldMax", 0, 2, 4},  // not inside <FieldMaxColor>
      {"FieldMaxColor", 0, 1, 1},
      {"Empty", 0, 5, 5},
      {"Late", 0, 6, 7},  // the end tag before the begin tag does not count
      {"Open", 0, -1, -1},
      {"Missing", 0, -1, -1},
      {"", 0, -1, -1},
      {"FieldMax", 3, -1, -1},  // only what stands at or after Position
      {"Value", -4, 3, 3},
      {"THEMEROOT", 10, -1, -1},
  };
  for (const auto& c : cases) {
    xml.Position = c.position;
    // Starting both at 7 shows they are overwritten even when nothing is found.
    int first = 7, last = 7;
    xml.FindElement(c.name, first, last, c.to);
    EXPECT_EQ(first, c.first) << c.name << " from " << c.position << " to " << c.to;
    EXPECT_EQ(last, c.last) << c.name << " from " << c.position << " to " << c.to;
  }
}

TEST(TdgtXML, ReadValueOnlyFromOneLine) {
  TTempDir dir;
  TdgtXML xml = Document(dir,
                         "<fieldname>x</fieldname>\r\n"              // 0
                         "<Split>first\r\n"                          // 1
                         "</Split>\r\n"                              // 2
                         "<Cut>abc</Cu\r\n"                          // 3
                         "<Open>abc\r\n"                             // 4
                         "</Back><Back>\r\n"                         // 5
                         "<Tag>a&#3c;b</Tag> <Tag>second</Tag>\r\n"  // 6
                         "<Old>&#22;q&#22; &#26;#3c;</Old>\r\n"      // 7
                         "<Empty></Empty>\r\n");                     // 8
  const struct {
    std::string name;
    int from, to;
    std::string value;
  } cases[] = {
      {"FieldName", 0, 8, "x"}, {"Split", 0, 8, ""},          {"Cut", 0, 8, ""},
      {"Open", 0, 8, ""},       {"Back", 0, 8, ""},  // the end tag stands before the begin tag
      {"Tag", 0, 8, "a<b"},     {"Old", 0, 8, "\"q\" &#3c;"}, {"Empty", 0, 8, ""},
      {"FieldName", 1, 8, ""},  {"Tag", -3, 99, "a<b"},       {"Tag", 0, 5, ""},
      {"Tag", 6, 5, ""},
  };
  for (const auto& c : cases)
    EXPECT_EQ(xml.ReadValue(c.name, c.from, c.to), c.value) << c.name << " " << c.from << ".." << c.to;
}

// DeleteLines removes from..to inclusive only when 0 <= from <= to < Count, else nothing. It does
// not shift Position for lines deleted before it; it only pulls Position back to the new last line
// when it lies beyond it. So Position 4 becomes 2 after 3..4 is deleted, and -1 once every line is
// gone.
TEST(TdgtXML, DeleteLines) {
  const struct {
    int position, from, to;
    std::vector<std::string> lines;
    int positionAfter;
  } cases[] = {
      {2, 1, 2, {"0", "3", "4"}, 2},
      {4, 3, 4, {"0", "1", "2"}, 2},  // Position moves back into the document
      {1, 0, 4, {}, -1},
      {4, -1, 2, {"0", "1", "2", "3", "4"}, 4},
      {4, 3, 2, {"0", "1", "2", "3", "4"}, 4},
      {4, 3, 5, {"0", "1", "2", "3", "4"}, 4},
  };
  for (const auto& c : cases) {
    TdgtXML xml("");
    for (const char* line : {"0", "1", "2", "3", "4"}) xml.Lines().Add(line);
    xml.Position = c.position;
    xml.DeleteLines("ignored", c.from, c.to);
    EXPECT_EQ(LinesOf(xml), c.lines) << c.from << ".." << c.to;
    EXPECT_EQ(xml.Position, c.positionAfter) << c.from << ".." << c.to;
  }
}

// The way an existing configuration is rewritten: everything between the
// root lines is replaced, every other line stays.
TEST(TdgtXML, ReplacingAnElementOfAnExistingFile) {
  // The file is read with LF line ends and saved with CRLF, and the lines outside the root are
  // kept as they were.
  TTempDir dir;
  const auto file = dir.WriteFile("themes.xml",
                                  "<?xml version=\"1.0\"?>\n"
                                  "<!-- the host's own note -->\n"
                                  "<THEMEROOT>\n"
                                  "  <MetaData>\n"
                                  "      <FieldName>Old</FieldName>\n"
                                  "  </MetaData>\n"
                                  "</THEMEROOT>\n"
                                  "<Other>kept</Other>\n");
  {
    TdgtXML xml(file);
    int first, last;
    // The lowercase name still finds the upper-case root.
    xml.FindElement("themeroot", first, last);
    ASSERT_EQ(first, 2);
    ASSERT_EQ(last, 6);
    xml.DeleteLines("THEMEROOT", first + 1, last - 1);
    xml.Position = first + 1;
    xml.WriteBeginTag("MetaData", 1);
    xml.WriteValue("FieldName", "New & better", 3);
    xml.WriteEndTag("MetaData", 1);
    // "&" in the value is written as &#26; by WriteValue.
    xml.Save();
  }
  EXPECT_EQ(FileText(file),
            "<?xml version=\"1.0\"?>\r\n"
            "<!-- the host's own note -->\r\n"
            "<THEMEROOT>\r\n"
            "  <MetaData>\r\n"
            "      <FieldName>New &#26; better</FieldName>\r\n"
            "  </MetaData>\r\n"
            "</THEMEROOT>\r\n"
            "<Other>kept</Other>\r\n");
}

// Without a file name Save is a no-op, while the streams carry the same lines both ways.
TEST(TdgtXML, StreamsAndUnnamedDocuments) {
  TdgtXML xml("");
  EXPECT_TRUE(xml.IsNewFile());
  xml.NewDocumentWithRoot("Root");
  xml.WriteValue("Text", "a\r\nb", 1);
  xml.Save();  // no file name: nothing is written

  TMemoryStream stream;
  xml.SaveToStream(stream);
  // The stream must be rewound before loading, or nothing would be read.
  stream.SetPosition(0);
  TdgtXML again("");
  again.Position = 2;
  // Loading resets Position to 0, whatever it was before.
  again.LoadFromStream(stream);
  EXPECT_EQ(LinesOf(again), LinesOf(xml));
  EXPECT_EQ(again.Position, 0);
  // The escaped CR LF is decoded back, and 9, past the last line, is accepted as the end of the
  // range.
  EXPECT_EQ(again.ReadValue("text", 0, 9), "a\r\nb");
}

// CheckContent raises EDPSInvalid naming the file and the 1-based line of the first problem. It
// refuses nesting deeper than MaxDepth, control bytes, and any document type or entity
// declaration, in either case. Tags inside comments, self-closed tags and a '<' followed by a
// space do not add depth.
TEST(TdgtXML, CheckContentRefusesWhatTheReaderWouldMisread) {
  TTempDir dir;
  // Builds `depth` begin tags, then `extra`, then the end tags, all on one line.
  auto nested = [](int depth, std::string_view extra) {
    std::string text;
    for (int i = 0; i < depth; ++i) text += "<a>";
    text += extra;
    for (int i = 0; i < depth; ++i) text += "</a>";
    return text + "\n";
  };
  struct TCase {
    const char* Name;
    std::string Text, Refusal;  // "" where the document passes
  } cases[] = {
      {"written document", "<?xml version=\"1.0\"?>\n<!-- <a><a> -->\n<R>\n  <V>x &#3c; y</V>\n</R>\n", ""},
      {"deepest allowed", nested(TdgtXML::MaxDepth, "<empty/>< 5"), ""},
      {"one level deeper", nested(TdgtXML::MaxDepth + 1, ""), "nests elements more than 256 deep (line 1)"},
      {"200000 nested, the first on a line of its own", "<MetaData>\n" + std::string(300, '\n') + nested(200000, ""),
       "nests elements more than 256 deep (line 302)"},
      {"binary", "<R>\n<V>\x01\x02</V>\n</R>\n", "holds bytes of no text (line 2)"},
      {"entity definitions",
       "<?xml version=\"1.0\"?>\n<!DOCTYPE lolz [\n <!ENTITY lol \"lol\">\n]>\n<R><V>&lol;</V></R>\n",
       "declares a document type, whose entities this reader does not expand (line 2)"},
      {"a lone entity", "<R>\n<!entity x \"y\">\n</R>\n",
       "declares a document type, whose entities this reader does not expand (line 2)"},
  };
  // The same file name is rewritten for each case, so each check sees only its own text.
  for (const TCase& c : cases) {
    const auto file = dir.WriteFile("check.xml", c.Text);
    const TdgtXML xml(file);
    const std::string expected =
        c.Refusal.empty() ? "(nothing raised)" : "The XML file \"" + file.string() + "\" " + c.Refusal;
    // RaisedMessage gives "(nothing raised)" when the call does not throw, which is what the
    // passing cases expect.
    EXPECT_EQ(RaisedMessage<EDPSInvalid>([&] { xml.CheckContent(); }), expected) << c.Name;
  }
}

// The constructor itself raises EDPSFile for a folder, and for a path that is not a regular file
// such as a device.
TEST(TdgtXML, AFolderOrDeviceIsNoDocument) {
  TTempDir dir;
  EXPECT_EQ(RaisedMessage<EDPSFile>([&] { TdgtXML xml(dir.Path()); }),
            "File \"" + dir.Path().string() + "\" is a folder");
  EXPECT_EQ(RaisedMessage<EDPSFile>([&] { TdgtXML xml("/dev/zero"); }), "File \"/dev/zero\" is not a regular file");
}
