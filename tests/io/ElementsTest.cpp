/*
 * Tests the element classes directly: their reference points, how a closed poly-line counts its
 * points, the exact lines each class writes, and reading those lines back. ReadBack runs an
 * element through its own geometry and attribute writers and then through ReadGeometryBlocks,
 * ReadAttributeBlocks and ElementsFromBlocks. A writer and a reader that disagree therefore show
 * up as a changed Describe text, a wrong field or a warning. Field value lines and the conversion
 * of source texts into typed field entries are checked with quoted, escaped and malformed inputs.
 */
#include "io/DigitalMapElements.h"

#include <gtest/gtest.h>

#include "ElementSamples.h"
#include "core/Exceptions.h"
#include "io/ElementTranslation.h"
#include "io/VectorFileRecords.h"

using namespace DigitalMapElements;
using Samples::At;

namespace {

TPoint3D CenterOf(const TdgtObject& element) {
  // The start of (-1,-1,-1) differs from every expected point, including the (0,0,0) of the empty
  // cases, so a GetCenter that wrote nothing fails the test.
  TPoint3D Center{-1, -1, -1};
  element.GetCenter(Center);
  return Center;
}

// Compared by value: TPoint3D is packed, so its doubles may not be bound to
// references wherever it lies.
void ExpectPoint(const TPoint3D& actual, const TPoint3D& expected, const std::string& what) {
  const double X = actual.X, Y = actual.Y, Z = actual.Z;
  EXPECT_EQ(X, double{expected.X}) << what;
  EXPECT_EQ(Y, double{expected.Y}) << what;
  EXPECT_EQ(Z, double{expected.Z}) << what;
}

// The element read back from what it writes, with the warnings of reading.
std::unique_ptr<TdgtObject> ReadBack(const TdgtObject& element, TFileWarnings& warnings) {
  TLines Geometry, Attributes;
  element.WriteGeometry(Geometry);
  element.WriteAttributes(Attributes);
  // Both readers and the joining step add to the one warnings list given by the caller.
  TVectorMapContents Contents = ElementsFromBlocks(ReadGeometryBlocks(LineViews(Geometry), warnings),
                                                   ReadAttributeBlocks(LineViews(Attributes), warnings), warnings);
  // The result is null unless exactly one element comes back, so callers ASSERT_NE before they
  // cast.
  return Contents.Elements.size() == 1 ? std::move(Contents.Elements[0]) : nullptr;
}

}  // namespace

TEST(ElementsTest, ReferencePointOfEveryClass) {
  TdgtLine Line;
  Line.StartPoint = {0, 0, 2};
  Line.EndPoint = {4, 6, 4};
  TdgtRectText RectText;
  RectText.Corner1 = {0, 0, 5};
  RectText.Corner2 = {2, 8, 5};
  // Three points: the middle one when open, the last when closed (four
  // points by the count rule); one closed point is found again at index 1.
  TdgtPolyLine Open, Closed, ClosedSingle;
  Open.Points = {At(0, 0), At(1, 0), At(2, 0)};
  Closed.Points = Open.Points;
  Closed.Closed = true;
  ClosedSingle.Points = {At(5, 5)};
  ClosedSingle.Closed = true;
  TdgtPolygon Polygon;
  Polygon.Points = {At(0, 0), At(1, 1), At(2, 2), At(3, 3), At(4, 4)};
  TdgtMultiPoints Points, NoPoints;
  Points.Points = {{0, 0, 3}, {2, 4, 0}, {4, 2, 0}};
  TdgtPLines Parts;
  Parts.AddPart({At(0, 0), At(1, 1)});
  Parts.AddPart({At(10, 10), At(20, 20), At(30, 30)});
  Parts.AddPart({At(7, 7)});
  TdgtRegion NoParts;
  TdgtArc Arc;
  Arc.Center = At(9, 8);
  TdgtEllipse Ellipse;
  Ellipse.Corner1 = At(-2, -2);
  Ellipse.Corner2 = At(2, 6);

  // Worked values: the line (0,0,2)-(4,6,4) gives its midpoint (2,3,3). The rectangle text gives
  // (1,4,0), with z 0 although both corners have z 5. The five-point polygon gives its index-2
  // point (2,2). The multi-points give the mean: x (0+2+4)/3=2, y (0+4+2)/3=2, z (3+0+0)/3=1. The
  // ellipse gives (0,2), the middle of its corners. Empty elements give (0,0,0).
  const std::pair<const TdgtObject*, TPoint3D> Cases[] = {
      {&Line, {2, 3, 3}},        {&RectText, {1, 4, 0}}, {&Open, At(1, 0)},    {&Closed, At(2, 0)},
      {&ClosedSingle, At(5, 5)}, {&Polygon, At(2, 2)},   {&Points, {2, 2, 1}}, {&NoPoints, {0, 0, 0}},
      {&Parts, At(20, 20)},      {&NoParts, {0, 0, 0}},  {&Arc, At(9, 8)},     {&Ellipse, At(0, 2)},
  };
  for (const auto& [Element, Expected] : Cases) ExpectPoint(CenterOf(*Element), Expected, Element->ClassName());
}

// A closed line counts one more point, and index 3 gives the first point again. Index 4 throws
// EListError. With no points, closing adds no repeat, so the count is 0 and not 1.
TEST(ElementsTest, ClosedPolyLineCountsItsFirstPointAgain) {
  TdgtPolyLine Line;
  Line.Points = {At(1, 1), At(2, 1), At(2, 2)};
  EXPECT_EQ(Line.PointCount(), 3);
  Line.Closed = true;
  EXPECT_EQ(Line.PointCount(), 4);
  ExpectPoint(Line.PointAt(3), At(1, 1), "closing point");
  EXPECT_THROW(Line.PointAt(4), EListError);
  Line.Points.clear();
  EXPECT_EQ(Line.PointCount(), 0);
}

// The rectangle is written as a five-point ring. It runs from corner 1 through (x2,y1), corner 2
// and (x1,y2) back to corner 1, with six decimals per value. The header plus five points gives six
// lines. Reading the ring back restores both corners.
TEST(ElementsTest, RectangleWritesARingAndReadsBackItsCorners) {
  TdgtRectangle Rectangle;
  Rectangle.ID = 4;
  Rectangle.Corner1 = At(1, 2);
  Rectangle.Corner2 = At(5, -3);
  TLines Lines;
  ASSERT_TRUE(Rectangle.WriteGeometry(Lines));
  ASSERT_EQ(Lines.size(), 6u);
  EXPECT_EQ(ParseGeometryHeader(Lines[0]).Count, 5);
  EXPECT_EQ(TLines(Lines.begin() + 1, Lines.end()),
            (TLines{"1.000000 2.000000", "5.000000 2.000000", "5.000000 -3.000000", "1.000000 -3.000000",
                    "1.000000 2.000000"}));
  TFileWarnings Warnings;
  const auto Read = ReadBack(Rectangle, Warnings);
  ASSERT_NE(Read, nullptr);
  const auto& Back = dynamic_cast<const TdgtRectangle&>(*Read);
  ExpectPoint(Back.Corner1, At(1, 2), "corner 1");
  ExpectPoint(Back.Corner2, At(5, -3), "corner 2");
  EXPECT_TRUE(Warnings.Empty()) << Warnings.Items().front();
}

// Open: header plus 3 points gives 4 geometry lines, and a pen clause gives an attribute count of
// 1. Closed: the first point is written again (5 lines), and a brush follows the pen (count 2, 3
// lines).
TEST(ElementsTest, ClosedPolyLineWritesOneMoreLineAndABrush) {
  TdgtPolyLine Line;
  Line.Points = {At(0, 0), At(3, 0), At(3, 3)};
  Line.HasStyle = true;
  for (const bool Closed : {false, true}) {
    Line.Closed = Closed;
    TLines Geometry, Attributes;
    Line.WriteGeometry(Geometry);
    Line.WriteAttributes(Attributes);
    EXPECT_EQ(Geometry.size(), Closed ? 5u : 4u);
    EXPECT_EQ(ParseAttributeHeader(Attributes[0]).Count, Closed ? 2 : 1);
    EXPECT_EQ(Attributes.size(), Closed ? 3u : 2u);
    TFileWarnings Warnings;
    const auto Read = ReadBack(Line, Warnings);
    ASSERT_NE(Read, nullptr);
    EXPECT_EQ(Samples::Describe(*Read), Samples::Describe(Line));
  }
}

// The 3 and 4 points go into one block (count 7, so 8 lines), and the name is not written. The
// attribute line holds 2, 3 and 4, matching the part count and the two part sizes. The default pen
// prints as (0, 0, 0).
TEST(ElementsTest, MultiPartLineWritesOneBlockAndItsPartCounts) {
  TdgtPLines Lines;
  Lines.Name = "not written";
  Lines.AddPart({At(0, 0), At(1, 1), At(2, 0)});
  Lines.AddPart({At(5, 5), At(6, 6), At(7, 5), At(8, 6)});
  TLines Geometry, Attributes;
  Lines.WriteGeometry(Geometry);
  Lines.WriteAttributes(Attributes);
  ASSERT_EQ(Geometry.size(), 8u);
  EXPECT_EQ(ParseGeometryHeader(Geometry[0]).Count, 7);
  EXPECT_EQ(ParseGeometryHeader(Geometry[0]).Name, "");
  ASSERT_EQ(Attributes.size(), 3u);
  EXPECT_EQ(Attributes[1], "        2 3 4");
  EXPECT_EQ(Attributes[2], "  PEN (0, 0, 0)");
}

// The CR LF pair is written as a backslash-n escape, which keeps the text on one line. Reading
// turns it back into CR LF.
TEST(ElementsTest, TextWithLineBreaksTakesOneAttributeLine) {
  TdgtRectText Text;
  Text.Text = "first\r\nsecond";
  Text.Corner2 = At(10, 10);
  TLines Attributes;
  Text.WriteAttributes(Attributes);
  ASSERT_EQ(Attributes.size(), 3u);
  EXPECT_EQ(Attributes[1], "first\\nsecond");
  TFileWarnings Warnings;
  const auto Read = ReadBack(Text, Warnings);
  ASSERT_NE(Read, nullptr);
  EXPECT_EQ(dynamic_cast<const TdgtRectText&>(*Read).Text, "first\r\nsecond");
}

TEST(ElementsTest, PointStyleFollowsItsSymbolForm) {
  struct TCase {
    int Form;
    bool HasStyle;
    bool ReadsStyled;
  };
  // A form-1 symbol reads back unstyled; forms 2 and 3 keep the style the
  // point had.
  const TCase Cases[] = {{1, true, false}, {2, true, true}, {3, true, true}, {2, false, false}, {0, true, false}};
  for (const TCase& Case : Cases) {
    TdgtPoint Point;
    Point.HasStyle = Case.HasStyle;
    Point.SymbolForm = Case.Form;
    if (Case.Form == 1) Point.Symbol1 = {3, 8, 255};
    if (Case.Form == 2) Point.Symbol2 = {3, 8, 255, "Wingdings", 0, 0};
    if (Case.Form == 3) Point.Symbol3 = {"a.bmp", 8, 0, 255};
    TFileWarnings Warnings;
    const auto Read = ReadBack(Point, Warnings);
    ASSERT_NE(Read, nullptr);
    const auto& Back = dynamic_cast<const TdgtPoint&>(*Read);
    EXPECT_EQ(Back.SymbolForm, Case.Form) << Case.Form;
    EXPECT_EQ(Back.HasStyle, Case.ReadsStyled) << Case.Form << " " << Case.HasStyle;
    EXPECT_EQ(Back.Symbol1, Point.Symbol1);
    EXPECT_EQ(Back.Symbol2, Point.Symbol2);
    EXPECT_EQ(Back.Symbol3, Point.Symbol3);
  }
}

// An unstyled element still writes its PEN clause; only the NoStyle flag in the header marks it.
// The aggregate {255, 3, 2} prints as (3, 2, 255), so the written order differs from the member
// order.
TEST(ElementsTest, UnstyledElementsWriteTheirClausesWithAMark) {
  TdgtLine Line;
  Line.Pen = {255, 3, 2};
  TLines Attributes;
  Line.WriteAttributes(Attributes);
  ASSERT_EQ(Attributes.size(), 2u);
  EXPECT_EQ(ParseAttributeHeader(Attributes[0]).Flags, (std::vector<std::string>{"NoStyle"}));
  EXPECT_EQ(Attributes[1], "  PEN (3, 2, 255)");
  Line.HasStyle = true;
  Attributes.clear();
  Line.WriteAttributes(Attributes);
  EXPECT_TRUE(ParseAttributeHeader(Attributes[0]).Flags.empty());
}

TEST(ElementsTest, ReadingAttributesInPlace) {
  TdgtText Styled, Other;
  Styled.Text = "label";
  Styled.Font = {"Courier New", 1, 10, 255, 0};
  Styled.HasStyle = true;
  TdgtLine Line;
  TLines Lines;
  Styled.WriteAttributes(Lines);
  // Lines now holds the text block (3 lines) followed by the line block (header and pen, 2 lines).
  Line.WriteAttributes(Lines);

  const TLineViews Views = LineViews(Lines);
  int Index = 0;
  TFileWarnings Warnings;
  ASSERT_TRUE(Other.ReadAttributes(Views, Index, &Warnings));
  EXPECT_EQ(Index, 3);
  EXPECT_EQ(Other.Font, Styled.Font);
  EXPECT_TRUE(Other.HasStyle);
  EXPECT_EQ(Other.Text, "");  // the label block gives the text

  // A block of another class: false, and the index stands after its header.
  EXPECT_FALSE(Other.ReadAttributes(Views, Index, &Warnings));
  // Index 4 is the line block's header plus one. Index 5 is past the end: the read fails and
  // leaves the index unchanged.
  EXPECT_EQ(Index, 4);
  EXPECT_TRUE(Warnings.Contains("\"Line\" where a Text was expected"));
  Index = 5;
  EXPECT_FALSE(Other.ReadAttributes(Views, Index, &Warnings));
  EXPECT_EQ(Index, 5);
}

TEST(ElementsTest, FieldValueLines) {
  TdgtPoint Point;
  TLines Lines;
  // An element with no field groups still writes one empty line and counts it as one record.
  EXPECT_EQ(Point.WriteFieldValues(Lines), 1);
  EXPECT_EQ(Lines, TLines{""});

  TFieldEntries Group = {
      TFieldEntry::Text("Name", "Site \"7\", north"),
      TFieldEntry::Integer("Count", -12),
      TFieldEntry::Float("Height", 12.5),
      TFieldEntry::Boolean("Active", true),
      TFieldEntry("Raw", fetBinary, std::vector<uint8_t>{0x0A, 0xFF}),
      TFieldEntry("When", fetDate, 36526.5),
      TFieldEntry("Note", fetText, std::string("two\r\nlines")),
  };
  // Each value is quoted and separated by commas, and inner quotes are doubled. A Boolean prints
  // as True, binary as lowercase hex pairs with spaces, and CR LF as backslash-n. The date 36526.5
  // is a day count from 1899-12-30 (the zero date in the test below), so it prints as 2000-01-01
  // at noon.
  const std::string Line = FieldValueLine(Group);
  EXPECT_EQ(Line,
            "\"Site \"\"7\"\", north\",\"-12\",\"12.5\",\"True\",\"0a ff\",\"2000-01-01 12:00:00\",\"two\\nlines\"");
  EXPECT_EQ(ParseFieldValueLine(Line), (std::vector<std::string>{"Site \"7\", north", "-12", "12.5", "True", "0a ff",
                                                                 "2000-01-01 12:00:00", "two\r\nlines"}));
  EXPECT_TRUE(ParseFieldValueLine("").empty());

  // A multi-part element gives one record per part.
  TdgtRegion Region;
  Region.Fields.Groups.push_back(Group);
  Region.Fields.Groups.push_back({TFieldEntry::Integer("Second group", 1)});
  Region.AddPart({At(0, 0)});
  Region.AddPart({At(1, 1)});
  Lines.clear();
  // Two parts give two records, and each is the first group's line; the second group does not
  // appear.
  EXPECT_EQ(Region.WriteFieldValues(Lines), 2);
  EXPECT_EQ(Lines, (TLines{Line, Line}));
}

TEST(ElementsTest, FieldEntriesFromSourceTexts) {
  struct TCase {
    TFieldEntryType Type;
    const char* Text;
    bool Converts;
    const char* AsText;
  };
  // Padding is trimmed before conversion. A failed conversion still returns false with the entry
  // set to the type's empty value: 0, False, the zero date 1899-12-30, or empty binary. Binary
  // needs space-separated byte pairs, so "01ab" fails.
  const TCase Cases[] = {
      {fetText, "  padded  ", true, "padded"},
      {fetInteger, " 42 ", true, "42"},
      {fetInteger, "4.2", false, "0"},
      {fetSmallint, "40000", false, "0"},
      {fetFloat, "1.5e3", true, "1500"},
      {fetDecimal, "-0.25", true, "-0.25"},
      {fetBoolean, "T", true, "True"},
      {fetBoolean, "no", true, "False"},
      {fetBoolean, "maybe", false, "False"},
      {fetDate, "1899-12-30", true, "1899-12-30"},
      {fetDate, "2024-02-29 06:30:00", true, "2024-02-29 06:30:00"},
      {fetDate, "29.02.2024", false, "1899-12-30"},
      {fetBinary, "01 ab FF", true, "01 ab ff"},
      {fetBinary, "01ab", false, ""},
  };
  for (const TCase& Case : Cases) {
    TFieldEntry Entry;
    EXPECT_EQ(TFieldEntry::FromText("F", Case.Type, Case.Text, Entry), Case.Converts) << Case.Text;
    // The type is set even when the conversion fails.
    EXPECT_EQ(Entry.Type(), Case.Type);
    EXPECT_EQ(Entry.AsText(), Case.AsText) << Case.Text;
  }
}
