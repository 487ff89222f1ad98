/*
 * Tests the saving and loading of vector map file sets: a main geometry file, an attribute file
 * and a coordinate block file beside it, plus the field value file and the deletion of a whole
 * set. The VectorFileSetTest fixture gives each test its own temporary folder and paths beside
 * roads.VEC. SaveAndLoad writes elements together with SampleCoordBlock, expects no write warnings
 * and loads them back. Other tests write damaged files or line lists themselves, then check which
 * elements LoadVectorMap or ReadVectorMapLines still yield and which warnings name the damage. The
 * last test repeats a save under a decimal-comma locale and requires identical bytes.
 */
#include "io/VectorFileSet.h"

#include <gtest/gtest.h>

#include <clocale>
#include <cstdlib>
#include <fstream>
#include <locale>
#include <sstream>

#include "ElementSamples.h"
#include "core/AppLog.h"
#include "core/Exceptions.h"
#include "core/StringUtils.h"
#include "support/TempDir.h"

using namespace DigitalMapElements;
using Samples::At;
namespace fs = std::filesystem;

namespace {

// Binary mode keeps CR LF ends as written, so tests can compare and split the exact bytes.
std::string FileText(const fs::path& file) {
  std::ifstream In(file, std::ios::binary);
  std::ostringstream Text;
  Text << In.rdbuf();
  return Text.str();
}

// A fixed coordinate block that every save here writes; it is compared after loads and in
// CoordinateBlockFile.
TMapCoordBlock SampleCoordBlock() {
  TMapCoordBlock Block;
  Block.Property = -7;
  Block.Extent = {1, 4, 3, 2};
  Block.CoordType = ctUTM;
  Block.Params.CoordType = ctUTM;
  Block.Params.SemiMajorAxis = 6378137;
  Block.Params.ZoneIndex = 50;
  return Block;
}

class VectorFileSetTest : public ::testing::Test {
protected:
  TTempDir Folder;
  // Beside derives the attribute and coordinate block paths from the main file's path; tests may
  // reassign Files before they save.
  TVectorFileSetPaths Files = TVectorFileSetPaths::Beside(Folder.Path() / "roads.VEC");

  // Saves over whatever files the paths already name, then reads the same set back as the given
  // kind.
  TVectorMapLoad SaveAndLoad(const TElementList& elements, TVectorMapKind kind = TVectorMapKind::Vector) {
    const TFileWarnings Written = SaveVectorMap(Files, elements, kind, SampleCoordBlock());
    EXPECT_TRUE(Written.Empty()) << Written.Items().front();
    return LoadVectorMap(Files, kind);
  }
};

}  // namespace

TEST_F(VectorFileSetTest, EveryElementClassRoundTrips) {
  // Each pass saves every sample once with a style and once without, overwriting the same files.
  for (const bool Styled : {true, false}) {
    TElementList Elements = Samples::OneOfEach();
    for (auto& Element : Elements) Element->HasStyle = Styled;
    const TVectorMapLoad Load = SaveAndLoad(Elements);
    EXPECT_TRUE(Load.Warnings.Empty()) << Load.Warnings.Items().front();
    // Points and multi-points are styled by a form-2 or form-3 symbol only,
    // which the samples have.
    Samples::ExpectSameElements(Elements, Load.Contents.Elements);
    // The coordinate block comes back from its own file beside the main one.
    ASSERT_TRUE(Load.CoordBlock.has_value());
    EXPECT_EQ(*Load.CoordBlock, SampleCoordBlock());
  }
}

TEST_F(VectorFileSetTest, AMapOfEllipsesOnly) {
  const TElementList Elements = Samples::Ellipses();
  const TVectorMapLoad Load = SaveAndLoad(Elements);
  Samples::ExpectSameElements(Elements, Load.Contents.Elements);
  EXPECT_TRUE(Load.Warnings.Empty());
  const TRect2D& Bounds = Load.Contents.Bounds;
  EXPECT_EQ(Bounds.Left, 0);
  // Top is the highest y and Bottom the lowest.
  EXPECT_EQ(Bounds.Top, 8);
  EXPECT_EQ(Bounds.Right, 14);
  EXPECT_EQ(Bounds.Bottom, 0);
  // Two geometry blocks of two corners, two attribute blocks of PEN and BRUSH.
  EXPECT_EQ(FileText(Files.Main).find("-1.0"), std::string::npos);
  EXPECT_EQ(SplitLines(FileText(Files.Main)).size(), 6u);
  EXPECT_EQ(SplitLines(FileText(Files.Attributes)).size(), 6u);
}

TEST_F(VectorFileSetTest, AnArcCoversItsCircle) {
  TElementList Elements;
  auto Arc = std::make_unique<TdgtArc>();
  Arc->Center = At(100, 200);
  Arc->Radius = 25.5;
  Elements.push_back(std::move(Arc));
  const TRect2D Bounds = SaveAndLoad(Elements).Contents.Bounds;
  // The bounds span the whole circle, centre plus or minus radius: 100 - 25.5 = 74.5 to 125.5 in
  // x, and 200 - 25.5 to 200 + 25.5 in y.
  EXPECT_EQ(Bounds.Left, 74.5);
  EXPECT_EQ(Bounds.Right, 125.5);
  EXPECT_EQ(Bounds.Bottom, 174.5);
  EXPECT_EQ(Bounds.Top, 225.5);
}

TEST_F(VectorFileSetTest, TextMapsKeepLineBreaksQuotesAndStyle) {
  // Switches the set to names.LBL for a text map.
  Files = TVectorFileSetPaths::Beside(Folder.Path() / "names.LBL");
  TElementList Elements;
  // A CR LF with quotes, backslashes that look like escapes, blanks at both ends and an empty
  // text, each of which must come back unchanged.
  const char* Texts[] = {"Gate \"A\"\r\nnorth", "C:\\new\\x41", " blank at both ends ", ""};
  for (int I = 0; I < 4; ++I) {
    auto Text = std::make_unique<TdgtText>();
    Text->Text = Texts[I];
    Text->Position = At(I * 1.5, -I);
    // Font names contain quotes, and the other font fields vary with I.
    Text->Font = {"Font \"" + std::to_string(I) + "\"", static_cast<int16_t>(I), 9, I * 100, 0};
    // Every other label is styled, so both paths are covered.
    Text->HasStyle = I % 2 == 0;
    Elements.push_back(std::move(Text));
  }
  // The line is still handed to the save, which warns instead of writing a label; it is then taken
  // off the expected list.
  Elements.push_back(std::make_unique<TdgtLine>());  // not a label
  const TFileWarnings Written = SaveVectorMap(Files, Elements, TVectorMapKind::Text, SampleCoordBlock());
  EXPECT_TRUE(Written.Contains("is not a text"));
  Elements.pop_back();

  TVectorMapLoad Load = LoadVectorMap(Files, TVectorMapKind::Text);
  EXPECT_TRUE(Load.Warnings.Empty()) << Load.Warnings.Items().front();
  // Labels carry no number or name; their blocks are the text and the position.
  for (auto& Element : Load.Contents.Elements) Element->ID = 0;
  for (auto& Element : Elements) Element->ID = 0;
  Samples::ExpectSameElements(Elements, Load.Contents.Elements);
  // Each text takes one line of the main file, with its CR LF written as backslash n.
  EXPECT_EQ(SplitLines(FileText(Files.Main))[0], "Gate \"A\"\\nnorth");

  // Without the attribute file the labels come back unstyled and without fonts.
  fs::remove(Files.Attributes);
  // Texts and positions come from the main file alone.
  Load = LoadVectorMap(Files, TVectorMapKind::Text);
  ASSERT_EQ(Load.Contents.Elements.size(), 4u);
  EXPECT_FALSE(Load.Contents.Elements[0]->HasStyle);
  EXPECT_EQ(dynamic_cast<TdgtText&>(*Load.Contents.Elements[0]).Text, Texts[0]);
}

TEST_F(VectorFileSetTest, TextsInAVectorMapTakeAGeometryBlock) {
  TElementList Elements;
  auto Text = std::make_unique<TdgtText>();
  Text->Text = "label\r\nin a vector map";
  Text->Position = At(5, 6);
  Elements.push_back(std::move(Text));
  TElementList Sample = Samples::OneOfEach();
  Elements.push_back(std::move(Sample[1]));  // a line
  const TVectorMapLoad Load = SaveAndLoad(Elements);
  Samples::ExpectSameElements(Elements, Load.Contents.Elements);
  // The text's geometry header counts one coordinate line, its position.
  EXPECT_EQ(ParseGeometryHeader(SplitLines(FileText(Files.Main))[0]).Count, 1);
}

TEST_F(VectorFileSetTest, WithoutAttributeFileEveryBlockIsAnOpenPolyline) {
  const TElementList Elements = Samples::OneOfEach();
  SaveVectorMap(Files, Elements, TVectorMapKind::Vector, SampleCoordBlock());
  fs::remove(Files.Attributes);
  const TVectorMapLoad Load = LoadVectorMap(Files, TVectorMapKind::Vector);
  EXPECT_TRUE(Load.Warnings.Empty()) << Load.Warnings.Items().front();
  // Every element comes back, in order, whatever its class was.
  ASSERT_EQ(Load.Contents.Elements.size(), Elements.size());
  // Points written per element: point 1, line 2, rectangle 5, arc 1, closed
  // polyline 4, polygon 4, rounded rectangle 5, text 1, ellipse 2, text in a
  // rectangle 2, multi-points 3, multi-part line 7, region 8.
  const size_t Counts[] = {1, 2, 5, 1, 4, 4, 5, 1, 2, 2, 3, 7, 8};
  for (size_t I = 0; I < Elements.size(); ++I) {
    const auto* Line = dynamic_cast<const TdgtPolyLine*>(Load.Contents.Elements[I].get());
    ASSERT_NE(Line, nullptr) << I;
    EXPECT_FALSE(Line->Closed);
    EXPECT_EQ(Line->Points.size(), Counts[I]) << I;
    EXPECT_EQ(Line->ID, Elements[I]->ID);
    // Names survive for types ordered before otPLines; from otPLines on, they come back empty.
    EXPECT_EQ(Line->Name, Elements[I]->GetObjType() >= otPLines ? "" : Elements[I]->Name);
  }
}

TEST_F(VectorFileSetTest, AnEmptyAttributeFileFallsBackToTheGeometry) {
  SaveVectorMap(Files, Samples::Ellipses(), TVectorMapKind::Vector, SampleCoordBlock());
  // Replaces the attribute file with an empty one and keeps the geometry just written.
  Folder.WriteFile(Files.Attributes.filename().string(), "");
  const TVectorMapLoad Load = LoadVectorMap(Files, TVectorMapKind::Vector);
  EXPECT_EQ(Load.Contents.Elements.size(), 2u);
  EXPECT_TRUE(Load.Warnings.Contains("the attribute file is empty"));
}

TEST_F(VectorFileSetTest, AMapThatLostItsElementsLeavesNoStaleFiles) {
  SaveAndLoad(Samples::OneOfEach());
  ASSERT_TRUE(fs::exists(Files.Main));
  ASSERT_TRUE(fs::exists(Files.Attributes));
  // Saving no elements removes the main and attribute files but keeps the coordinate block file.
  const TVectorMapLoad Load = SaveAndLoad({});
  EXPECT_FALSE(fs::exists(Files.Main));
  EXPECT_FALSE(fs::exists(Files.Attributes));
  EXPECT_TRUE(fs::exists(Files.CoordBlock));
  EXPECT_TRUE(Load.Contents.Elements.empty());
  EXPECT_TRUE(Load.Warnings.Empty());
}

TEST_F(VectorFileSetTest, FilesAreFoundAndReplacedInAnyCase) {
  // Lower-case extensions on disk; the set is then named in upper case.
  Files = {Folder.Path() / "lower.vec", Folder.Path() / "lower.vaf", Folder.Path() / "lower.csf"};
  SaveVectorMap(Files, Samples::Ellipses(), TVectorMapKind::Vector, SampleCoordBlock());
  const TVectorFileSetPaths Upper = TVectorFileSetPaths::Beside(Folder.Path() / "LOWER.VEC");
  // Beside finds the existing lower-case attribute file rather than building an upper-case path.
  EXPECT_EQ(Upper.Attributes, Files.Attributes);
  EXPECT_EQ(LoadVectorMap(Upper, TVectorMapKind::Vector).Contents.Elements.size(), 2u);
  // Saving under the other spelling replaces the files, it does not add new ones.
  SaveVectorMap(Upper, {}, TVectorMapKind::Vector, SampleCoordBlock());
  // Only the coordinate block file is left, under its lower-case name.
  EXPECT_EQ(std::distance(fs::directory_iterator(Folder.Path()), fs::directory_iterator()), 1);
  EXPECT_TRUE(fs::exists(Files.CoordBlock));
}

TEST_F(VectorFileSetTest, DeletingAFileSetBeforeItIsWrittenAnew) {
  // Seven files in mixed case. Deleting the set named by a.LBL removes every file of stem a except
  // the coordinate block file, and leaves stem ab alone.
  for (const char* Name : {"a.VEC", "a.vaf", "A.Vfv", "a.VDE", "a.CSF", "ab.VEC", "a.LBL"}) Folder.WriteFile(Name, "x");
  DeleteVectorFileSet(Folder.Path() / "a.LBL");
  std::vector<std::string> Left;
  for (const auto& Entry : fs::directory_iterator(Folder.Path())) Left.push_back(Entry.path().filename().string());
  std::sort(Left.begin(), Left.end());
  EXPECT_EQ(Left, (std::vector<std::string>{"a.CSF", "ab.VEC"}));
}

TEST_F(VectorFileSetTest, CoordinateBlockFile) {
  const fs::path File = Folder.Path() / "map.CSF";
  WriteCoordBlockFile(File, SampleCoordBlock());
  const std::string Bytes = FileText(File);
  // The file has a fixed size of 372 bytes.
  ASSERT_EQ(Bytes.size(), 372u);
  EXPECT_EQ(static_cast<uint8_t>(Bytes[72]), ctUTM);  // the copy of the coordinate type
  TFileWarnings Warnings;
  EXPECT_EQ(ReadCoordBlockFile(File, Warnings), SampleCoordBlock());
  // One byte short: the read gives no block and a warning that names the size.
  Folder.WriteFile("map.CSF", Bytes.substr(0, 371));
  EXPECT_FALSE(ReadCoordBlockFile(File, Warnings).has_value());
  EXPECT_TRUE(Warnings.Contains("holds 371 bytes"));
}

TEST_F(VectorFileSetTest, FieldValueFile) {
  TElementList Elements = Samples::OneOfEach();
  // A text field with embedded quotes on the first element.
  Elements[0]->Fields.Groups.push_back({TFieldEntry::Text("Name", "a \"b\"")});
  const fs::path File = Folder.Path() / "roads.VFV";
  WriteFieldValueFile(File, Elements);
  const TLines Lines = SplitLines(FileText(File));
  // One line per element, the multi-part ones once per part (2 + 2).
  ASSERT_EQ(Lines.size(), 15u);
  // Quotes double inside a quoted value.
  EXPECT_EQ(Lines[0], "\"a \"\"b\"\"\"");
  // The second sample has no fields but still gets a line, which keeps lines aligned with
  // elements.
  EXPECT_EQ(Lines[1], "");
}

TEST_F(VectorFileSetTest, FilesThatCannotBeWrittenRaise) {
  // The folder named missing does not exist, so writing the set fails with EInOutError; an empty
  // attribute path gives EInvalidArgument instead.
  Files = TVectorFileSetPaths::Beside(Folder.Path() / "missing" / "roads.VEC");
  EXPECT_THROW(SaveVectorMap(Files, Samples::Ellipses(), TVectorMapKind::Vector, SampleCoordBlock()), EInOutError);
  Files.Attributes.clear();
  EXPECT_THROW(SaveVectorMap(Files, Samples::Ellipses(), TVectorMapKind::Vector, SampleCoordBlock()), EInvalidArgument);
}

TEST_F(VectorFileSetTest, WarningsReachTheLog) {
  // The log file name is restored before any check runs, so a failing ASSERT cannot leave the log
  // redirected.
  const std::string SavedLog = AppLog().FileName;
  AppLog().FileName = (Folder.Path() / "debug.log").string();
  // The header promises two coordinate lines but the third line is not one, so the Line in the
  // attribute file has no usable geometry.
  Folder.WriteFile("roads.VEC", "1 2\r\n1.0 2.0\r\nnot a coordinate\r\n");
  Folder.WriteFile("roads.VAF", "1 Line 1\r\n  PEN (1, 1, 0)\r\n");
  const TVectorMapLoad Load = LoadVectorMap(Files, TVectorMapKind::Vector);
  AppLog().FileName = SavedLog;
  EXPECT_TRUE(Load.Contents.Elements.empty());
  ASSERT_EQ(Load.Warnings.Count(), 2u);
  const std::string Log = FileText(Folder.Path() / "debug.log");
  for (const std::string& Warning : Load.Warnings.Items()) EXPECT_NE(Log.find(Warning), std::string::npos) << Warning;
  // Log lines carry the file name and the line number in parentheses.
  EXPECT_NE(Log.find("roads.VEC(3): not a coordinate line"), std::string::npos);
}

// Damaged files: what is still read, and the warning that says what was not.
TEST(VectorFileSetDamageTest, DamagedFilesAreReadAsFarAsTheyGo) {
  // Attribute headers without the no-style flag, and geometry headers with an empty name.
  const auto Header = [](int id, const char* keyword, int count) {
    return FormatAttributeHeader(id, keyword, false, count);
  };
  const auto Block = [](int id, int count) { return FormatGeometryHeader(id, "", count); };
  const std::string Pen = "  PEN (1, 1, 0)", Brush = "  BRUSH (2, 3, 4)";
  struct TCase {
    const char* Name;
    TLines Geometry;
    TLines Attributes;
    std::vector<std::string> Read;  // keyword and number of each element read
    const char* Warning;
  };
  // In each case the damaged pair is either dropped, with the pairs after it still matched by
  // position, or kept with a warning about what it lost.
  const TCase Cases[] = {
      {"bad coordinate line",
       {Block(1, 2), "1 1", "1.0 x", Block(2, 1), "5 5"},
       {Header(1, "Line", 1), Pen, Header(2, "Point", 0)},
       {"Point 2"},
       "(3): not a coordinate line: \"1.0 x\""},
      {"geometry count beyond the file",
       {Block(1, 1), "1 1", Block(2, 9), "1 1", "2 2"},
       {Header(1, "Point", 0), Header(2, "Polyline", 1), Pen},
       {"Point 1"},
       "gives 9 coordinate lines but only 2 lines follow"},
      {"attribute count beyond the file",
       {Block(1, 2), "1 1", "2 2"},
       {Header(1, "Line", 4), Pen},
       {"Line 1"},
       "gives 4 clause lines but only 1 lines follow"},
      {"count that is not a number",
       {Block(1, 2), "1 1", "2 2"},
       {"1               Line                               lots"},
       {"Line 1"},
       "no number of clause lines; taken as 0"},
      {"unknown keyword",
       {Block(1, 1), "0 0", Block(2, 2), "1 1", "2 2"},
       {Header(1, "Circle", 2), Pen, Brush, Header(2, "Line", 1), Pen},
       {"Line 2"},
       "unknown keyword \"Circle\""},
      {"BSPline",
       {Block(1, 3), "0 0", "1 1", "2 0", Block(2, 2), "1 1", "2 2"},
       {Header(1, "BSPline", 1), Pen, Header(2, "line", 1), Pen},
       {"Line 2"},
       "a BSPline has no element class"},
      {"too few points",
       {Block(1, 1), "0 0", Block(2, 1), "3 3"},
       {Header(1, "Line", 1), Pen, Header(2, "Point", 0)},
       {"Point 2"},
       "a Line needs 2 points but its geometry block has 1"},
      {"fewer geometry blocks",
       {Block(1, 1), "0 0"},
       {Header(1, "Point", 0), Header(2, "Point", 0), Header(3, "Point", 0)},
       {"Point 1"},
       "2 attribute blocks from here on have no geometry block"},
      {"more geometry blocks",
       {Block(1, 1), "0 0", Block(2, 1), "1 1"},
       {Header(1, "Point", 0)},
       {"Point 1"},
       "1 geometry blocks from line 3 of the main file on"},
      {"part counts that end early",
       {Block(1, 7), "0 0", "1 1", "2 2", "3 3", "4 4", "5 5", "6 6"},
       {Header(1, "PLines", 2), "        2 3", Pen},
       {"PLines 1"},
       "4 points of the geometry block belong to no part"},
      {"missing brush",
       {Block(1, 3), "0 0", "1 0", "1 1"},
       {Header(1, "Polygon", 1), Pen},
       {"Polygon 1"},
       "BRUSH clause missing"},
      {"pen that does not parse",
       {Block(1, 2), "0 0", "1 1"},
       {Header(1, "Line", 1), "  PEN 5 5 5"},
       {"Line 1"},
       "PEN clause not read in full"},
      {"unknown flag",
       {Block(1, 1), "0 0"},
       {"1               Point                           Bold   0"},
       {"Point 1"},
       "unknown flag \"Bold\""},
  };
  for (const TCase& Case : Cases) {
    TFileWarnings Warnings;
    const TVectorMapContents Contents =
        ReadVectorMapLines(Case.Geometry, &Case.Attributes, TVectorMapKind::Vector, Warnings);
    std::vector<std::string> Read;
    // Lists each element as its keyword and ID, in the form of the Read column.
    for (const auto& Element : Contents.Elements)
      Read.push_back(std::string(ElementKeyword(Element->GetObjType())) + " " + std::to_string(Element->ID));
    EXPECT_EQ(Read, Case.Read) << Case.Name;
    EXPECT_TRUE(Warnings.Contains(Case.Warning))
        << Case.Name << ": " << (Warnings.Empty() ? "no warning" : Warnings.Items().front());
  }
}

TEST(VectorFileSetDamageTest, PenThatDoesNotParseKeepsTheElementStyledWithDefaults) {
  const TLines Geometry = {FormatGeometryHeader(1, "", 2), "0 0", "1 1"};
  const TLines Attributes = {FormatAttributeHeader(1, "Line", false, 1), "  PEN 5 5 5"};
  TFileWarnings Warnings;
  const TVectorMapContents Contents = ReadVectorMapLines(Geometry, &Attributes, TVectorMapKind::Vector, Warnings);
  ASSERT_EQ(Contents.Elements.size(), 1u);
  const auto& Line = dynamic_cast<const TdgtLine&>(*Contents.Elements[0]);
  EXPECT_TRUE(Line.HasStyle);
  // The pen falls back to {0, 1, 1}, while HasStyle stays set.
  EXPECT_EQ(Line.Pen, (TdgtPenAttrib{0, 1, 1}));
}

TEST(VectorFileSetDamageTest, GeometryOnlyBlocksEndAtABadLine) {
  const TLines Main = {"1   first   3", "0 0", "1 1", "oops 2", "2 2", "5", "3 3"};
  TFileWarnings Warnings;
  // nullptr means there is no attribute file, so each block becomes a polyline built from the
  // geometry alone.
  const TVectorMapContents Contents = ReadVectorMapLines(Main, nullptr, TVectorMapKind::Vector, Warnings);
  // "oops 2" ends the first block and starts one of 2 points, which "5"
  // ends in turn; "5" has one line left.
  ASSERT_EQ(Contents.Elements.size(), 3u);
  const size_t Sizes[] = {2, 1, 1};
  for (size_t I = 0; I < 3; ++I)
    EXPECT_EQ(dynamic_cast<const TdgtPolyLine&>(*Contents.Elements[I]).Points.size(), Sizes[I]);
  EXPECT_EQ(Contents.Elements[0]->Name, "first");
  // Each warning cites the line of its block's header.
  EXPECT_TRUE(Warnings.Contains("(1): the block ends after 2 of its 3 coordinate lines"));
  EXPECT_TRUE(Warnings.Contains("(4): the block ends after 1 of its 2 coordinate lines"));
  EXPECT_TRUE(Warnings.Contains("(6): the block ends after 1 of its 5 coordinate lines"));
}

namespace {

// Decimal comma, and a dot grouping every three digits, for C++ streams: the reverse of the
// classic locale.
struct TCommaPunct : std::numpunct<char> {
  char do_decimal_point() const override { return ','; }
  char do_thousands_sep() const override { return '.'; }
  std::string do_grouping() const override { return "\3"; }
};

// A process locale with a decimal comma for the C library (a German one
// when installed, else one compiled into a temporary folder when the
// locale sources are there) and for C++ streams. Restores the classic
// locale when it goes.
class TDecimalCommaLocale {
public:
  // Tries installed locales in order and stops at the first one setlocale accepts.
  TDecimalCommaLocale() {
    for (const char* Name : {"de_DE.UTF-8", "de_DE.utf8", "de_DE", "fr_FR.UTF-8"})
      if (std::setlocale(LC_ALL, Name)) break;
    // No installed locale gave a comma, so the German one is compiled into FFolder, and LOCPATH
    // points setlocale there.
    if (!HasComma() && fs::exists("/usr/share/i18n/locales/de_DE")) {
      const std::string Command =
          "localedef -i de_DE -f UTF-8 '" + (FFolder.Path() / "de_DE.UTF-8").string() + "' >/dev/null 2>&1";
      if (std::system(Command.c_str()) >= 0) {
        setenv("LOCPATH", FFolder.Path().c_str(), 1);
        std::setlocale(LC_ALL, "de_DE.UTF-8");
      }
    }
    // The C++ global locale gets the comma whatever the C library ended up with.
    std::locale::global(std::locale(std::locale::classic(), new TCommaPunct));
  }
  // Resets the C++ locale, then the C locale, then LOCPATH, all before the FFolder member is
  // removed.
  ~TDecimalCommaLocale() {
    std::locale::global(std::locale::classic());
    std::setlocale(LC_ALL, "C");
    unsetenv("LOCPATH");
  }
  // Looks at the C library's decimal point only, not at the C++ global locale.
  static bool HasComma() { return std::string(std::localeconv()->decimal_point) == ","; }

private:
  // Being a member, it exists before the constructor body uses its path, and it outlives any
  // locale loaded from it.
  TTempDir FFolder;
};

}  // namespace

TEST_F(VectorFileSetTest, FilesDoNotDependOnTheProcessLocale) {
  const TElementList Elements = Samples::OneOfEach();
  SaveAndLoad(Elements);
  // Bytes written under the classic locale, the reference for the second save.
  const std::string Main = FileText(Files.Main), Attributes = FileText(Files.Attributes);

  const TDecimalCommaLocale Comma;
  // Records whether the C library really used a comma, since the test passes either way.
  RecordProperty("c_library_decimal_comma", TDecimalCommaLocale::HasComma() ? "yes" : "no");
  // When it did, snprintf must show the comma, which confirms the second save really ran under it.
  if (TDecimalCommaLocale::HasComma()) {
    char Probe[16];
    std::snprintf(Probe, sizeof Probe, "%.1f", 1.5);
    ASSERT_STREQ(Probe, "1,5");
  }
  const TVectorMapLoad Load = SaveAndLoad(Elements);
  EXPECT_EQ(FileText(Files.Main), Main);
  EXPECT_EQ(FileText(Files.Attributes), Attributes);
  // Coordinates are written with a point, six decimals and CR LF.
  EXPECT_NE(Main.find("10.500000 -20.250000\r\n"), std::string::npos);
  Samples::ExpectSameElements(Elements, Load.Contents.Elements);
}
