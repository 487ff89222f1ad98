/*
 * Checks the reader that turns a MIF text and an optional MID text into a TMifFile. The TMifFile
 * holds the header fields, the objects with styles carried over from earlier objects, one MID row
 * of values per object, and warnings that take the place of failures for most bad input. The
 * helpers the reader builds on are tested directly with tables of cases: row splitting, style and
 * CoordSys clauses, the central meridian rule and file identification. The last test reads a MIF
 * from disk, finds the MID beside it and checks the progress reports.
 */
#include "io/MifRecords.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "core/Exceptions.h"
#include "support/TempDir.h"

using namespace MapInfoMif;
using DigitalMapElements::TdgtSymbol1Attrib;

namespace {

// True when any warning contains part as a substring, so a test can match a fragment without the
// file name or line prefix the reader adds.
bool HasWarning(const TMifFile& file, std::string_view part) {
  for (const std::string& Warning : file.Warnings)
    if (Warning.find(part) != std::string::npos) return true;
  return false;
}

// ReadMif takes the MID through a pointer, and nullptr stands for a MIF without a MID, as
// WithoutMidThereAreNoColumns uses.
TMifFile Read(const std::string& mif, const std::string& mid) {
  const std::string_view MidView = mid;
  return ReadMif(mif, &MidView);
}

// One object of every kind, a NONE among them, and style clauses that
// carry over from object to object.
const char* const AllKindsMif = R"(Version 450
Charset "WindowsLatin1"
Delimiter ","
CoordSys Earth Projection 1, 104
Columns 2
  Name Char(20)
  Count Integer
Data

Point 1.5 2.5
    Symbol (35,16711680,12)
NONE
Point -3 4
Line 0 0 10 10
    Pen (35,2,255)
Pline Multiple 2
  3
0 0
1 1
2 0
  4
5 5
6 6
7 5
8 6
    Pen (1,2,0)
Region 2
  4
0 0
0 10
10 10
0 0
  3
2 2
3 3
2 2
    Pen (45,2,0)
    Brush (2,16777215)
Arc 0 0 10 4
  30 120
Text
    "two\nlines"
    1 2 3 4
    Font ("Arial",1537,0,255,16777215)
    Angle 45
Rect 0 0 1 1
Roundrect 0 0 8 8
  2
Ellipse -1 -1 1 1
    Brush (1,0,0)
)";

}  // namespace

TEST(MifRecordsTest, HeaderColumnsAndEveryObjectKind) {
  std::string Mid;
  // One row per MIF object, the NONE included, gives 11 rows of the form "row N",N, so an object's
  // values show which row it took.
  for (int Row = 1; Row <= 11; ++Row) Mid += "\"row " + std::to_string(Row) + "\"," + std::to_string(Row) + "\n";
  const TMifFile File = Read(AllKindsMif, Mid);

  EXPECT_EQ(File.Version, 450);
  EXPECT_EQ(File.Charset, "WindowsLatin1");
  EXPECT_EQ(File.Delimiter, ',');
  ASSERT_TRUE(File.CoordSys);
  EXPECT_TRUE(File.CoordSys->Earth);
  EXPECT_EQ(File.CoordSys->ProjectionType, 1);
  EXPECT_EQ(File.CoordSys->Datum, 104);
  ASSERT_EQ(File.Columns.size(), 2u);
  EXPECT_EQ(File.Columns[0].Name, "Name");
  // Char(20) maps to mctText and Integer to mctInteger.
  EXPECT_EQ(File.Columns[0].Type, mctText);
  EXPECT_EQ(File.Columns[1].Type, mctInteger);
  // ObjectCount counts the NONE too, so it is 11 while Objects holds only 10 entries.
  EXPECT_EQ(File.ObjectCount, 11);
  EXPECT_TRUE(File.Warnings.empty()) << File.Warnings.front();

  using K = TMifObjectKind;
  // Ten kinds for ten kept objects: the NONE leaves no entry, so the second entry is the Point -3
  // 4.
  const K Kinds[] = {K::Point, K::Point, K::Line, K::PLine,     K::Region,
                     K::Arc,   K::Text,  K::Rect, K::RoundRect, K::Ellipse};
  ASSERT_EQ(File.Objects.size(), std::size(Kinds));
  for (size_t I = 0; I < std::size(Kinds); ++I) EXPECT_EQ(File.Objects[I].Kind, Kinds[I]) << I;

  const TMifObject& First = File.Objects[0];
  EXPECT_EQ(First.P1.X, 1.5);
  // Symbol (35,16711680,12) reads as form 1 with shape 35 and size 12, and colour 16711680 =
  // 0xFF0000 comes out byte-swapped as 0x0000FF.
  EXPECT_EQ(First.Symbol.Form, 1);
  EXPECT_EQ(First.Symbol.Symbol1, (TdgtSymbol1Attrib{35, 12, 0x0000FF}));
  EXPECT_EQ(First.Values, (std::vector<std::string>{"row 1", "1"}));

  // The NONE object takes the second row.
  const TMifObject& Second = File.Objects[1];
  // Number counts all objects from 1 with the NONE as number 2, and the MID row taken follows that
  // number rather than the position in Objects.
  EXPECT_EQ(Second.Number, 3);
  EXPECT_EQ(Second.Values[0], "row 3");
  EXPECT_FALSE(Second.HasStyle());

  const TMifObject& Line = File.Objects[2];
  EXPECT_EQ(Line.P2.Y, 10);
  ASSERT_TRUE(Line.Pen);
  // Pen (35,2,255): width 35 maps to 2 pixels through MifPenWidth and colour 255 becomes 0xFF0000.
  EXPECT_EQ(*Line.Pen, (DigitalMapElements::TdgtPenAttrib{0xFF0000, 2, 2}));

  const TMifObject& PLine = File.Objects[3];
  // Pline Multiple 2 gives two parts, each sized by its own count line, 3 and 4.
  ASSERT_EQ(PLine.Parts.size(), 2u);
  EXPECT_EQ(PLine.Parts[0].size(), 3u);
  EXPECT_EQ(PLine.Parts[1].size(), 4u);
  EXPECT_EQ(PLine.Parts[1][3].Y, 6);

  const TMifObject& Region = File.Objects[4];
  ASSERT_EQ(Region.Parts.size(), 2u);
  EXPECT_EQ(Region.Parts[1].size(), 3u);
  // Pen width 45 maps to 4 pixels; Brush (2,16777215) gives fore colour 0xFFFFFF (unchanged by the
  // swap), back colour -1 because none was given, and pattern 2 maps to style 0.
  EXPECT_EQ(Region.Pen->Width, 4);
  EXPECT_EQ(*Region.Brush, (DigitalMapElements::TdgtBrushAttrib{0xFFFFFF, -1, 0}));

  const TMifObject& Arc = File.Objects[5];
  // The Arc keeps its corners in P1 and P2 and takes both angles from the line that follows.
  EXPECT_EQ(Arc.FirstAngle, 30);
  EXPECT_EQ(Arc.SecondAngle, 120);
  EXPECT_EQ(Arc.P2.X, 10);

  const TMifObject& Text = File.Objects[6];
  // The escape \n inside the quoted MIF text turns into a CR LF pair.
  EXPECT_EQ(Text.Text, "two\r\nlines");
  EXPECT_EQ(Text.P1.X, 1);
  EXPECT_EQ(Text.P2.Y, 4);
  ASSERT_TRUE(Text.Font);
  EXPECT_EQ(Text.Font->Name, "Arial");
  // Font ("Arial",1537,0,255,16777215): style 1537 reads as 1, size 0 falls to the default 8,
  // colour 255 becomes 0xFF0000, and the separate Angle line sets the angle.
  EXPECT_EQ(Text.Font->Style, 1);
  EXPECT_EQ(Text.Font->Size, 8);
  EXPECT_EQ(Text.Font->ForeColor, 0xFF0000);
  EXPECT_EQ(Text.Font->Angle, 45);

  // Objects[8] is the Roundrect, whose corner value 2 comes from the line after its corners.
  EXPECT_EQ(File.Objects[8].Corner, 2);
  EXPECT_EQ(File.Objects[8].P2.X, 8);
  // The Ellipse is last: Brush pattern 1 maps to 1, and as the 11th object it takes row 11.
  EXPECT_EQ(File.Objects[9].Brush->Pattern, 1);
  EXPECT_EQ(File.Objects[9].Values, (std::vector<std::string>{"row 11", "11"}));
}

// Delimiters inside quotes do not split and doubled quotes become one. Blanks around an unquoted
// value are dropped, and a trailing delimiter leaves an empty last value. An empty row is one
// empty value, an unclosed quote runs to the end, and each line break inside a value becomes CR
// LF.
TEST(MifRecordsTest, MidRowsSplitOutsideQuotesOnly) {
  struct TCase {
    const char* Row;
    char Delimiter;
    std::vector<std::string> Values;
  };
  const TCase Cases[] = {
      {"\"a,b\",2", ',', {"a,b", "2"}},
      {"\"say \"\"hi\"\"\", 3.5 ", ',', {"say \"hi\"", "3.5"}},
      {"x\ty\t", '\t', {"x", "y", ""}},
      {"\"a\tb\"\t1", '\t', {"a\tb", "1"}},
      {"", ',', {""}},
      {"\"open,end", ',', {"open,end"}},
      {"\"two\nlines\",\"cr\rlf\r\n\"", ',', {"two\r\nlines", "cr\r\nlf"}},
  };
  for (const TCase& Case : Cases) EXPECT_EQ(SplitMidRow(Case.Row, Case.Delimiter), Case.Values) << Case.Row;
}

// A quoted value may hold line breaks; the next object keeps its own row.
TEST(MifRecordsTest, QuotedMidValuesSpanLines) {
  // Row 1 holds line breaks, a delimiter and doubled quotes inside its quotes. The CR LF after its
  // 1 ends the row, so Point 3 4 takes "next".
  const TMifFile File = Read("Delimiter \",\"\nColumns 2\n a Char(40)\n b Integer\nData\nPoint 1 2\nPoint 3 4\n",
                             "\"first\r\nsecond, \"\"x\"\"\nthird\",1\r\n\"next\",2\n");
  ASSERT_EQ(File.Objects.size(), 2u);
  EXPECT_EQ(File.Objects[0].Values, (std::vector<std::string>{"first\r\nsecond, \"x\"\r\nthird", "1"}));
  EXPECT_EQ(File.Objects[1].Values, (std::vector<std::string>{"next", "2"}));
  EXPECT_TRUE(File.Warnings.empty()) << File.Warnings.front();

  // The second row opens a quote that is never closed. The reader warns with that MID row number
  // and takes the rest of the text, line break turned into CR LF, as the value.
  const TMifFile Open = Read("Columns 1\n a Char(9)\nData\nPoint 1 2\nPoint 3 4\n", "\"x\"\n\"never closed\nmore\n");
  EXPECT_TRUE(HasWarning(Open, "MID row 2 opens a quote that no later row closes"));
  EXPECT_EQ(Open.Objects[1].Values[0], "never closed\r\nmore");
}

// Texts and values in the Charset's code page come out as UTF-8. In GBK
// the second byte of "乗" (81 5C) is a backslash: it must not join the
// "n" after it into a line break.
TEST(MifRecordsTest, CharsetDecodesTextsAndValues) {
  // The text and the value are decoded through the WindowsCyrillic code page into UTF-8.
  const TMifFile Cyrillic = Read(
      "Charset \"WindowsCyrillic\"\nColumns 1\n a Char(9)\nData\nText \"\xD3\xEB\"\n 0 0 1 1\n", "\"\xE8\xF6\xE0\"\n");
  EXPECT_EQ(Cyrillic.Objects[0].Text, "Ул");
  EXPECT_EQ(Cyrillic.Objects[0].Values[0], "ица");

  // The MID value ends on a byte that makes no character, so it comes out as U+FFFD and one
  // warning gives the count of 1.
  const TMifFile Gbk =
      Read("Charset \"WindowsSimpChinese\"\nColumns 1\n a Char(9)\nData\nText \"\x81\x5Cn\"\n 0 0 1 1\n",
           "\"\xD6\xD0\x81\"\n");
  EXPECT_EQ(Gbk.Objects[0].Text, "乗n");
  EXPECT_EQ(Gbk.Objects[0].Values[0], "中\xEF\xBF\xBD");
  EXPECT_TRUE(HasWarning(Gbk, "1 bytes that are no character of the Charset were replaced by U+FFFD"));

  // An unknown Charset name gives a warning, yet the value is still decoded and not dropped.
  const TMifFile Unknown = Read("Charset \"Martian\"\nColumns 1\n a Char(9)\nData\nPoint 1 2\n", "\"Stra\xDF\x65\"\n");
  EXPECT_EQ(Unknown.Objects[0].Values[0], "Straße");
  EXPECT_TRUE(HasWarning(Unknown, "Charset \"Martian\" is not known"));
}

TEST(MifRecordsTest, DelimiterDefaultsToTab) {
  // With no Delimiter line a tab splits values, so the comma stays inside "p,q"; Float maps to
  // mctFloat.
  const TMifFile File = Read("Columns 2\n a Char(5)\n b Float\nData\nPoint 1 2\n", "\"p,q\"\t2.5\n");
  EXPECT_EQ(File.Delimiter, '\t');
  EXPECT_EQ(File.Objects[0].Values, (std::vector<std::string>{"p,q", "2.5"}));
  EXPECT_EQ(File.Columns[1].Type, mctFloat);
}

TEST(MifRecordsTest, WithoutMidThereAreNoColumns) {
  // With a nullptr MID, HasMid is false and the declared column list is dropped, while ObjectCount
  // still counts the NONE.
  const TMifFile File = ReadMif("Columns 1\n a Char(5)\nData\nPoint 1 2\nNONE\n", nullptr);
  EXPECT_FALSE(File.HasMid);
  EXPECT_TRUE(File.Columns.empty());
  EXPECT_EQ(File.ObjectCount, 2);
  EXPECT_TRUE(File.Objects[0].Values.empty());
}

TEST(MifRecordsTest, ShortMidGivesEmptyValuesLongMidIsKeptWhole) {
  // One MID row for three objects: the first object takes it, later objects get empty value lists,
  // and one warning states both counts.
  const TMifFile Short = Read("Columns 1\n a Integer\nData\nPoint 1 2\nPoint 3 4\nPoint 5 6\n", "7\n");
  ASSERT_EQ(Short.Objects.size(), 3u);
  EXPECT_EQ(Short.Objects[0].Values[0], "7");
  EXPECT_TRUE(Short.Objects[2].Values.empty()) << "an object without a row has no values";
  EXPECT_TRUE(HasWarning(Short, "1 rows for 3 objects"));

  std::string Mif = "Columns 1\n a Integer\nData\n", Mid;
  // 50001 objects and rows: every row is kept, the last object gets the last row, and no warning
  // is raised.
  const int Count = 50001;
  for (int I = 0; I < Count; ++I) {
    Mif += "Point 0 0\n";
    Mid += std::to_string(I) + "\n";
  }
  const TMifFile Long = Read(Mif, Mid);
  ASSERT_EQ(Long.Objects.size(), size_t{Count});
  EXPECT_EQ(Long.Objects.back().Values[0], std::to_string(Count - 1));
  EXPECT_TRUE(Long.Warnings.empty());
}

TEST(MifRecordsTest, BadPointLineSkipsTheObject) {
  const TMifFile File = Read(
      "Columns 1\n a Integer\nData\n"
      "Region 1\n 3\n0 0\n1 x\n0 0\n    Brush (2,0)\n"  // lines 4..9
      "Point 1\n"                                       // too few numbers: the next object line must survive
      "Point 3 4\n"
      "Pline 3\n0 0\nbad\n2 2\n",
      "1\n2\n3\n4\n");
  // Both bad objects are skipped, leaving the Point 3 4 and the Pline; the Point still takes row 3
  // because rows follow object numbers.
  ASSERT_EQ(File.Objects.size(), 2u);
  EXPECT_EQ(File.Objects[0].Kind, TMifObjectKind::Point);
  EXPECT_EQ(File.Objects[0].P1.Y, 4);
  EXPECT_EQ(File.Objects[0].Values[0], "3");
  EXPECT_EQ(File.Objects[1].Parts[0].size(), 2u);  // a bad polyline point is dropped
  EXPECT_TRUE(HasWarning(File, "(4): line 7 error; object skipped"));
  EXPECT_TRUE(HasWarning(File, "point dropped"));
  // ObjectCount includes the two skipped objects.
  EXPECT_EQ(File.ObjectCount, 4);
}

TEST(MifRecordsTest, NoDataOrNoObjectsRaise) {
  // No Data line, a Data line with no objects, and an empty text each raise EDPSFile with the same
  // message.
  for (const char* Mif : {"Version 300\nColumns 0\n", "Version 300\nData\n\n", ""}) {
    try {
      ReadMif(Mif, nullptr);
      ADD_FAILURE() << Mif;
    } catch (const EDPSFile& Error) {
      EXPECT_STREQ(Error.what(), "The file have no data!");
    }
  }
}

TEST(MifRecordsTest, StyleClauseRules) {
  struct TWidth {
    int Mif, Pixels;
  };
  // Each MIF pen width with the pixel width the reader must give, including 0, values near 25, and
  // 2047 against 2048.
  for (const TWidth Case : {TWidth{35, 2}, {45, 4}, {9, 1}, {5, 5}, {0, 0}, {25, 2}, {26, 2}, {2047, 204}, {2048, 1}})
    EXPECT_EQ(MifPenWidth(Case.Mif), Case.Pixels) << Case.Mif;

  struct TPattern {
    int Mif, Style;
  };
  // Each MIF pattern number with the fill style MifBrushStyle must give; 54 and 71 give 0.
  for (const TPattern Case : {TPattern{1, 1},
                              {2, 0},
                              {3, 2},
                              {23, 2},
                              {24, 3},
                              {5, 5},
                              {33, 5},
                              {6, 4},
                              {38, 4},
                              {7, 6},
                              {58, 6},
                              {8, 7},
                              {55, 7},
                              {70, 7},
                              {53, 61},
                              {54, 0},
                              {71, 0}})
    EXPECT_EQ(MifBrushStyle(Case.Mif), Case.Style) << Case.Mif;

  // The swap reverses the low three bytes: 0x123456 becomes 0x563412.
  EXPECT_EQ(MifColorToWin(0x123456), 0x563412);

  // A pen that does not read keeps the current one; a brush falls to zeros.
  DigitalMapElements::TdgtPenAttrib Pen{7, 3, 2};
  EXPECT_FALSE(ParseMifPen("Pen (1,2)", Pen));
  EXPECT_EQ(Pen, (DigitalMapElements::TdgtPenAttrib{7, 3, 2}));
  DigitalMapElements::TdgtBrushAttrib Brush{1, 2, 3};
  ParseMifBrush("Brush (x,2)", Brush);
  EXPECT_EQ(Brush, (DigitalMapElements::TdgtBrushAttrib{0, 0, 0}));
  // With three numbers, fore 255 becomes 0xFF0000, back 65280 stays 0x00FF00 under the swap, and
  // pattern 2 gives style 0.
  ParseMifBrush("Brush (2,255,65280)", Brush);
  EXPECT_EQ(Brush, (DigitalMapElements::TdgtBrushAttrib{0xFF0000, 0x00FF00, 0}));

  // Six values with a quoted font name give form 2 with its rotation. A quoted file name first
  // gives form 3, and too few values give form 0.
  const TSymbolClause Form2 = ParseMifSymbol("Symbol (65,255,14,\"Wingdings\",1,30.5)");
  EXPECT_EQ(Form2.Form, 2);
  EXPECT_EQ(Form2.Symbol2.Color, 0xFF0000);
  EXPECT_EQ(Form2.Symbol2.FontName, "Wingdings");
  EXPECT_FLOAT_EQ(Form2.Symbol2.Rotation, 30.5f);
  const TSymbolClause Form3 = ParseMifSymbol("Symbol (\"pin.bmp\",255,20,0)");
  EXPECT_EQ(Form3.Form, 3);
  EXPECT_EQ(Form3.Symbol3.FileName, "pin.bmp");
  EXPECT_EQ(Form3.Symbol3.Color, 0xFF0000);
  EXPECT_EQ(ParseMifSymbol("Symbol (1,2)").Form, 0);

  // Style 1024 reads as 0, and with no back colour given BackColor is -1.
  const TdgtFontAttrib Font = ParseMifFont("Font (\"Times\",1024,12,0)");
  EXPECT_EQ(Font.Style, 0);
  EXPECT_EQ(Font.Size, 12);
  EXPECT_EQ(Font.BackColor, -1);
  // A text with an angle but no font clause takes the current (default) font.
  const TMifFile AngleOnly = ReadMif("Data\nText \"t\"\n 0 0 1 1\n Angle 15\n", nullptr);
  EXPECT_EQ(AngleOnly.Objects[0].Font->Size, 8);
  EXPECT_EQ(AngleOnly.Objects[0].Font->Angle, 15);
}

TEST(MifRecordsTest, FailedPenKeepsTheCurrentPenForTheNextObject) {
  // The second Pen does not read: a warning is given and the second Line keeps the first Line's
  // pen, width 4.
  const TMifFile File = ReadMif("Data\nLine 0 0 1 1\n Pen (4,5,255)\nLine 0 0 1 1\n Pen (broken)\n", nullptr);
  ASSERT_EQ(File.Objects.size(), 2u);
  EXPECT_EQ(*File.Objects[1].Pen, *File.Objects[0].Pen);
  EXPECT_EQ(File.Objects[1].Pen->Width, 4);
  EXPECT_TRUE(HasWarning(File, "Pen clause not understood"));
}

// Objects that take turns among more styles than are remembered, with a
// pen that does not read among them: each object has the style of its own
// lines, and the bad pen warns every time it comes.
TEST(MifRecordsTest, StylesMetAgainReadAsTheFirstTime) {
  // Two rounds of 20 Regions, each with pen and brush colour I, plus a Line with a bad pen after
  // the 8th Region of each round: 40 Regions and 2 Lines in all.
  std::string Text = "Data\n";
  for (int Round = 0; Round < 2; ++Round)
    for (int I = 0; I < 20; ++I)
      Text += "Region 1\n 3\n0 0\n1 0\n1 1\n Pen (1,2," + std::to_string(I) + ")\n Brush (2," + std::to_string(I) +
              ")\n" + (I == 7 ? "Line 0 0 1 1\n Pen (broken)\n" : "");
  const TMifFile File = ReadMif(Text, nullptr);
  ASSERT_EQ(File.Objects.size(), 42u);
  std::vector<int32_t> PenColours, BrushColours, Expected;
  for (const TMifObject& Object : File.Objects) {
    if (Object.Kind != TMifObjectKind::Region) continue;
    PenColours.push_back(Object.Pen.value().Color);
    BrushColours.push_back(Object.Brush.value().ForeColor);
    // The k-th Region must carry colour k mod 20 after the byte swap, in both rounds.
    Expected.push_back(MifColorToWin(static_cast<int32_t>(Expected.size() % 20)));
  }
  EXPECT_EQ(PenColours, Expected);
  EXPECT_EQ(BrushColours, Expected);
  // The bad pen warns once per round, so twice.
  EXPECT_EQ(
      std::count_if(File.Warnings.begin(), File.Warnings.end(),
                    [](const std::string& W) { return W.find("Pen clause not understood") != std::string::npos; }),
      2);
}

TEST(MifRecordsTest, CoordSysClauses) {
  std::vector<std::string> Warnings;
  // Projection 8 with datum 104 takes a unit and five parameters; the first Bounds pair gives Left
  // and Bottom, the second Right and Top.
  const TMifCoordSys Utm = ParseCoordSys(
      "CoordSys Earth Projection 8, 104, \"m\", -93, 0, 0.9996, 500000, 0 Bounds (-7745844, -9997964) (8745844, "
      "9997964)",
      Warnings);
  EXPECT_TRUE(Utm.Earth);
  EXPECT_EQ(Utm.ProjectionType, 8);
  EXPECT_EQ(Utm.Datum, 104);
  EXPECT_EQ(Utm.Unit, "m");
  EXPECT_EQ(Utm.Params, (std::vector<double>{-93, 0, 0.9996, 500000, 0}));
  ASSERT_TRUE(Utm.Bounds);
  EXPECT_EQ(Utm.Bounds->Left, -7745844);
  EXPECT_EQ(Utm.Bounds->Top, 9997964);
  EXPECT_EQ(Utm.Bounds->Bottom, -9997964);

  // Datum 999 reads an ellipsoid and three shift values; nothing follows them, so unit and
  // parameters stay empty.
  const TMifCoordSys Shifted = ParseCoordSys("CoordSys Earth Projection 1, 999, 12, -87, -98, -121", Warnings);
  EXPECT_EQ(Shifted.Ellipsoid, 12);
  EXPECT_EQ(Shifted.DatumParams, (std::vector<double>{-87, -98, -121}));
  EXPECT_TRUE(Shifted.Unit.empty());
  EXPECT_TRUE(Shifted.Params.empty());

  // Datum 9999 reads an ellipsoid and eight values (1 to 7, then 0) before the unit, then six
  // parameters.
  const TMifCoordSys Full = ParseCoordSys(
      "CoordSys Earth Projection 3, 9999, 3, 1, 2, 3, 4, 5, 6, 7, 0, \"m\", 120, 30, 25, 35, 1e6, 0", Warnings);
  EXPECT_EQ(Full.DatumParams.size(), 8u);
  EXPECT_EQ(Full.Unit, "m");
  EXPECT_EQ(Full.Params.size(), 6u);
  // Warnings is shared by all four calls, so this shows that the first three added none.
  EXPECT_TRUE(Warnings.empty());

  // NonEarth takes Units and Bounds, and the Rotated word adds exactly one warning.
  const TMifCoordSys Plane = ParseCoordSys("CoordSys NonEarth Units \"ft\" Bounds (0, 0) (100, 50) Rotated", Warnings);
  EXPECT_FALSE(Plane.Earth);
  EXPECT_EQ(Plane.Unit, "ft");
  EXPECT_EQ(Plane.Bounds->Top, 50);
  ASSERT_EQ(Warnings.size(), 1u);
  EXPECT_NE(Warnings[0].find("Rotated"), std::string::npos);
}

// East of Greenwich the rule stays as stored tables expect it (92 and 100
// give 105); the west mirrors it instead of drifting east (-100 gave -75).
TEST(MifRecordsTest, CentralMeridianOfALongLatTableMirrorsWestOfGreenwich) {
  struct TCase {
    double Mid, Meridian;
  };
  // Each midpoint with the central meridian it must give: 0.9 still gives 0 while 1 gives 15, and
  // ±179 reach ±180.
  for (const TCase Case : {TCase{100, 105},
                           {92, 105},
                           {-100, -105},
                           {-92, -105},
                           {0, 0},
                           {0.9, 0},
                           {1, 15},
                           {-1, -15},
                           {-179, -180},
                           {179, 180}})
    EXPECT_DOUBLE_EQ(LongLatCentralMeridian(Case.Mid), Case.Meridian) << Case.Mid;
}

TEST(MifRecordsTest, IdentifiesMifFiles) {
  struct TCase {
    const char* Path;
    std::string_view Head;
    bool Mif;
  };
  // A .mif extension in any case is enough for an empty head, and a .txt counts when its head
  // starts with a MIF keyword, also after a UTF-8 BOM, blanks or lower case. A .mif whose head is
  // another format's text or binary bytes does not count.
  const TCase Cases[] = {
      {"a.MIF", "", true},
      {"a.txt", "", false},
      {"a.txt", "Version 300\r\nCharset", true},
      {"a.mif", "\xEF\xBB\xBF  version 450", true},
      {"a.mif", "CoordSys Earth", true},
      {"a.mif", "0\nSECTION", false},
      {"a.mif", std::string_view("\x00\x01", 2), false},
  };
  for (const TCase& Case : Cases) EXPECT_EQ(IsMifFile(Case.Path, Case.Head), Case.Mif) << Case.Path << Case.Head;
}

TEST(MifRecordsTest, ReadsTheMidBesideTheFileAndReportsProgress) {
  TTempDir Dir;
  // 500 points with a semicolon delimiter; the MID is written as pts.MID, so the reader must find
  // it beside pts.mif despite the upper-case extension.
  std::string Mif = "Delimiter \";\"\nColumns 1\n n Integer\nData\n";
  std::string Mid;
  for (int I = 0; I < 500; ++I) {
    Mif += "Point " + std::to_string(I) + " 0\n";
    Mid += std::to_string(I) + "\n";
  }
  const auto Path = Dir.WriteFile("pts.mif", Mif);
  Dir.WriteFile("pts.MID", Mid);
  std::vector<int> Percents;
  TMifReadOptions Options;
  Options.OnProgress = [&Percents](int percent) { Percents.push_back(percent); };
  const TMifFile File = ReadMifFile(Path, Options);
  ASSERT_EQ(File.Objects.size(), 500u);
  EXPECT_EQ(File.Objects[499].Values[0], "499");
  // Progress comes between 10 and 60 times, never falls, and ends at 100.
  ASSERT_GE(Percents.size(), 10u);
  EXPECT_LE(Percents.size(), 60u);
  EXPECT_TRUE(std::is_sorted(Percents.begin(), Percents.end()));
  EXPECT_EQ(Percents.back(), 100);
}
