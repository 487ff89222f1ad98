#include <gtest/gtest.h>

#include <sstream>

#include "core/Exceptions.h"
#include "core/TextFileParser.h"
#include "support/RaisedMessage.h"
#include "support/TempDir.h"

TEST(TextFileParser, HeaderRecordsAndFields) {
  TTempDir dir;
  TTextFileParser parser;
  // The file mixes CRLF and LF endings; its four lines make a header and three records, and no
  // record is current until GotoRecord.
  parser.LoadFromFile(
      dir.WriteFile("datums.txt", "Name\tDx\tDy\r\nWGS84\t0\t0\r\nPulkovo\t25\t-141\nBeijing\t-12\t130\n"));
  EXPECT_EQ(parser.Count(), 4);
  EXPECT_EQ(parser.RecordCount(), 3);
  EXPECT_EQ(parser.CurrentRecord(), -1);
  EXPECT_EQ(parser.FieldNames(), (std::vector<std::string>{"Name", "Dx", "Dy"}));

  parser.GotoRecord(1);
  EXPECT_EQ(parser.CurrentRecord(), 1);
  EXPECT_EQ(parser.FieldByName("Name"), "Pulkovo");
  EXPECT_EQ(parser.FieldByName("Dy"), "-141");
  EXPECT_EQ(parser.FieldByIndex(1), "25");

  // An index past the end clamps to the last record, 2.
  parser.GotoRecord(100);
  EXPECT_EQ(parser.CurrentRecord(), 2);
  EXPECT_EQ(parser.FieldByIndex(0), "Beijing");
}

TEST(TextFileParser, BadFieldsRaiseAndChangeNothing) {
  TTextFileParser parser;
  parser.SetText("a\tb\n1\t2\n");
  parser.GotoRecord(0);
  // Name lookup tells "A" from "a", and a refused field leaves record 0 current.
  EXPECT_EQ(RaisedMessage<ERangeError>([&] { parser.FieldByName("A"); }), "Field \"A\" is not within the valid range.");
  EXPECT_EQ(RaisedMessage<ERangeError>([&] { parser.FieldByIndex(-1); }),
            "Field \"-1\" is not within the valid range.");
  EXPECT_EQ(RaisedMessage<ERangeError>([&] { parser.FieldByIndex(2); }), "Field \"2\" is not within the valid range.");
  EXPECT_EQ(parser.CurrentRecord(), 0);
  EXPECT_EQ(parser.FieldByIndex(1), "2");
}

TEST(TextFileParser, SplittingRules) {
  TTextFileParser parser;
  parser.Delimiter = ',';
  // Empty fields are kept, a trailing one too, and quotes do not protect a comma.
  EXPECT_EQ(parser.SplitLine("a,,b,"), (std::vector<std::string>{"a", "", "b", ""}));
  EXPECT_EQ(parser.SplitLine("\"x,y\""), (std::vector<std::string>{"\"x", "y\""}));
  EXPECT_TRUE(parser.SplitLine("").empty());

  parser.Delimiter = '\0';
  // With '\0' each line picks its separator: ';' and ',' win over a space, a tab wins over a
  // comma, and a lone space splits into two empty fields.
  EXPECT_EQ(parser.SplitLine("x;y z"), (std::vector<std::string>{"x", "y z"}));
  EXPECT_EQ(parser.SplitLine("x y,z"), (std::vector<std::string>{"x y", "z"}));
  EXPECT_EQ(parser.SplitLine("p\tq,r"), (std::vector<std::string>{"p", "q,r"}));
  // A line without any candidate is one field, whatever it holds.
  EXPECT_EQ(parser.SplitLine("single"), (std::vector<std::string>{"single"}));
  EXPECT_EQ(parser.SplitLine(std::string("a\0b", 3)), (std::vector<std::string>{std::string("a\0b", 3)}));
  EXPECT_EQ(parser.SplitLine(" "), (std::vector<std::string>{"", ""}));
}

TEST(TextFileParser, TablesOfOneColumn) {
  for (const char delimiter : {'\0', '\t', ','}) {
    TTextFileParser parser;
    parser.Delimiter = delimiter;
    parser.SetText("Height\n12.5\n-3\n");
    // The single header field is found under every delimiter setting, and index 1 lies past it.
    EXPECT_EQ(parser.FieldNames(), (std::vector<std::string>{"Height"})) << int(delimiter);
    EXPECT_EQ(parser.RecordCount(), 2);
    parser.GotoRecord(1);
    EXPECT_EQ(parser.FieldByName("Height"), "-3") << int(delimiter);
    EXPECT_EQ(RaisedMessage<ERangeError>([&] { parser.FieldByIndex(1); }),
              "Field \"1\" is not within the valid range.");
  }

  // Each line detects its own delimiter: one-field lines beside split ones.
  TTextFileParser mixed;
  mixed.Delimiter = '\0';
  mixed.SetText("a,b\nonly\n1;2\n");
  mixed.GotoRecord(0);
  // Record 0 holds one field, so the known name "b" answers empty text instead of raising; record
  // 1 splits on ';'.
  EXPECT_EQ(mixed.FieldValues(), (std::vector<std::string>{"only"}));
  EXPECT_EQ(mixed.FieldByName("b"), "");
  mixed.GotoRecord(1);
  EXPECT_EQ(mixed.FieldByName("b"), "2");
}

TEST(TextFileParser, ByteOrderMarkIsNotPartOfTheFirstFieldName) {
  const std::string mark = "\xEF\xBB\xBF";
  TTempDir dir;
  TTextFileParser parser;
  parser.LoadFromFile(dir.WriteFile("marked.txt", mark + "Name\tCode\r\nWGS84\t221\r\n"));
  // The mark is dropped both from a file and from a stream.
  EXPECT_EQ(parser.FieldNames(), (std::vector<std::string>{"Name", "Code"}));
  parser.GotoRecord(0);
  EXPECT_EQ(parser.FieldByName("Name"), "WGS84");

  std::istringstream in(mark + "Code\n7\n");
  parser.LoadFromStream(in);
  EXPECT_EQ(parser.Lines(), (std::vector<std::string>{"Code", "7"}));

  // Only a whole mark, and only at the very start, is dropped.
  const struct {
    std::string Text;
    std::vector<std::string> Lines;
  } cases[] = {
      {mark, {}},
      {mark + mark + "x", {mark + "x"}},
      {"\xEF\xBBx", {"\xEF\xBBx"}},
      {"a\n" + mark + "b", {"a", mark + "b"}},
  };
  for (const auto& c : cases) {
    parser.SetText(c.Text);
    EXPECT_EQ(parser.Lines(), c.Lines) << c.Text;
  }
}

TEST(TextFileParser, HeaderOnlyAndEmptyTablesHaveNoRecords) {
  TTextFileParser parser;
  parser.SetText("Name\tDx\n");
  EXPECT_EQ(parser.RecordCount(), 0);
  // With a header and no records, GotoRecord leaves no current record, and a known name then
  // answers empty text.
  parser.GotoRecord(0);
  EXPECT_EQ(parser.CurrentRecord(), -1);
  EXPECT_TRUE(parser.FieldValues().empty());
  EXPECT_EQ(parser.FieldByName("Name"), "");  // a known field, but no record

  parser.SetText("");
  EXPECT_EQ(parser.RecordCount(), 0);
  parser.GotoRecord(5);
  EXPECT_EQ(parser.CurrentRecord(), -1);
  EXPECT_TRUE(parser.FieldNames().empty());

  // Without a header, empty text still has no records.
  parser.HasHeader = false;
  EXPECT_EQ(parser.RecordCount(), 0);
  parser.GotoRecord(0);
  EXPECT_EQ(parser.CurrentRecord(), -1);
}

TEST(TextFileParser, NegativeIndexMeansNoCurrentRecord) {
  TTextFileParser parser;
  parser.SetText("h\n1\n2\n");
  parser.GotoRecord(1);
  // -1 clears the current record rather than clamping to 0.
  parser.GotoRecord(-1);
  EXPECT_EQ(parser.CurrentRecord(), -1);
  EXPECT_TRUE(parser.FieldValues().empty());
}

TEST(TextFileParser, HeaderlessTables) {
  TTextFileParser parser;
  parser.HasHeader = false;
  parser.Delimiter = ',';
  // The names run from field_0 upward. A record shorter than the names answers empty text even for
  // index 10, unlike the header case above, where index 2 of two fields raised.
  parser.SetText("a,b,c\nd,e\n");
  EXPECT_EQ(parser.RecordCount(), 2);
  EXPECT_EQ(parser.FieldNames(), (std::vector<std::string>{"field_0", "field_1", "field_2"}));
  parser.GotoRecord(0);
  EXPECT_EQ(parser.FieldByName("field_2"), "c");
  parser.GotoRecord(1);
  EXPECT_EQ(parser.FieldByIndex(2), "");
  EXPECT_EQ(parser.FieldByIndex(10), "");
  EXPECT_EQ(parser.FieldByName("field_1"), "e");

  // Switching the header on makes the names again from line 0.
  parser.HasHeader = true;
  EXPECT_EQ(parser.FieldNames(), (std::vector<std::string>{"a", "b", "c"}));
}

TEST(TextFileParser, ValueCase) {
  TTextFileParser parser;
  parser.SetText("n\nMixed Case\n");
  parser.GotoRecord(0);
  EXPECT_EQ(parser.FieldByIndex(0), "Mixed Case");
  // With KeepCase false, field reads come back in upper case, or in lower case once
  // UpperCaseValues is false; FieldValues keeps the text as loaded.
  parser.KeepCase = false;
  EXPECT_EQ(parser.FieldByIndex(0), "MIXED CASE");
  parser.UpperCaseValues = false;
  EXPECT_EQ(parser.FieldByIndex(0), "mixed case");
  EXPECT_EQ(parser.FieldValues()[0], "Mixed Case");
}

TEST(TextFileParser, LoadingResetsNamesAndRecord) {
  TTextFileParser parser;
  parser.SetText("old\n1\n");
  parser.GotoRecord(0);
  EXPECT_EQ(parser.FieldNames().front(), "old");
  std::istringstream in("new\r2\r");
  // Loading from a stream with CR endings replaces the names and lines and leaves no current
  // record.
  parser.LoadFromStream(in);
  EXPECT_EQ(parser.FieldNames().front(), "new");
  EXPECT_EQ(parser.CurrentRecord(), -1);
  EXPECT_TRUE(parser.FieldValues().empty());
  EXPECT_EQ(parser.Lines(), (std::vector<std::string>{"new", "2"}));

  // Clear empties both the lines and the names.
  parser.Clear();
  EXPECT_EQ(parser.Count(), 0);
  EXPECT_TRUE(parser.FieldNames().empty());
}

TEST(TextFileParser, UnreadableFilesRaiseAndKeepTheLines) {
  TTempDir dir;
  TTextFileParser parser;
  parser.SetText("h\n1\n");
  // A failed load keeps the two lines already held.
  EXPECT_THROW(parser.LoadFromFile(dir.Path() / "absent.txt"), EInOutError);
  EXPECT_EQ(parser.Count(), 2);
  // A folder opens as a file but fails at the first read.
  EXPECT_THROW(parser.LoadFromFile(dir.Path()), EInOutError);
  EXPECT_EQ(parser.Count(), 2);
}
