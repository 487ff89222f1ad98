// The vector file set read as a stream: files written before the readers
// streamed read back and write again to the same bytes, and a load of
// files gives what a read of the same lines in memory gives, warnings
// included, whatever the line ends.
#include <gtest/gtest.h>

#include "core/MappedFile.h"
#include "core/StringUtils.h"
#include "io/VectorFileSet.h"
#include "support/TempDir.h"

using namespace DigitalMapElements;
namespace fs = std::filesystem;

namespace {

// The TMappedFile is a temporary, so its text is copied before the object goes.
std::string FileText(const fs::path& file) { return std::string(TMappedFile(file).Text()); }

// Clears the coordinate block path; these tests pass no block and compare only the main and
// attribute files.
TVectorFileSetPaths WithoutCoordBlock(const fs::path& main) {
  TVectorFileSetPaths Files = TVectorFileSetPaths::Beside(main);
  Files.CoordBlock.clear();
  return Files;
}

// Writes the blocks of every element it is handed.
class TWritingSink : public TElementSink {
public:
  // Each handed element's geometry lines and then its attribute lines, in hand-over order; these
  // are the same lines BlocksOf makes from a list.
  TLines Lines;
  void Take(const TdgtObject& element, const TGeometryBlock&, const TAttributeBlock&) override {
    element.WriteGeometry(Lines);
    element.WriteAttributes(Lines);
  }
};

// Serialises a list in the same order as TWritingSink, so the two can be compared line for line.
TLines BlocksOf(const TElementList& elements) {
  TLines Lines;
  for (const auto& Element : elements) {
    Element->WriteGeometry(Lines);
    Element->WriteAttributes(Lines);
  }
  return Lines;
}

}  // namespace

TEST(VectorFileStreamTest, FixturesReadAndWriteBackToTheSameBytes) {
  const struct {
    const char* Main;
    TVectorMapKind Kind;
    size_t Elements;
  } Cases[] = {{"every.VEC", TVectorMapKind::Vector, 27},
               {"ellipses.VEC", TVectorMapKind::Vector, 2},
               {"labels.LBL", TVectorMapKind::Text, 4}};
  const fs::path Data = fs::path(ZEV_TEST_DATA) / "vector";
  for (const auto& Case : Cases) {
    const TVectorFileSetPaths Fixture = WithoutCoordBlock(Data / Case.Main);
    const TVectorMapLoad Load = LoadVectorMap(Fixture, Case.Kind);
    EXPECT_TRUE(Load.Warnings.Empty()) << Case.Main << ": " << Load.Warnings.Items().front();
    EXPECT_EQ(Load.Contents.Elements.size(), Case.Elements) << Case.Main;

    const TTempDir Folder;
    const TVectorFileSetPaths Copy = WithoutCoordBlock(Folder.Path() / Case.Main);
    // Saved into a fresh folder with an empty coordinate block, then compared byte for byte with
    // the fixture.
    const TFileWarnings Saved = SaveVectorMap(Copy, Load.Contents.Elements, Case.Kind, {});
    EXPECT_TRUE(Saved.Empty()) << Case.Main;
    EXPECT_EQ(FileText(Copy.Main), FileText(Fixture.Main)) << Case.Main;
    EXPECT_EQ(FileText(Copy.Attributes), FileText(Fixture.Attributes)) << Case.Main;
  }
}

TEST(VectorFileStreamTest, FilesReadAsTheirLinesInMemory) {
  const std::string Point = FormatAttributeHeader(1, "Point", false, 0);
  const std::string Line = FormatAttributeHeader(2, "Line", false, 1);
  const std::string Pen = "  PEN (1, 1, 0)";
  const struct {
    const char* Name;
    TLines Main;
    std::optional<TLines> Attributes;  // none: no attribute file
    TVectorMapKind Kind;
  } Cases[] = {
      {"pairs with damage in both files",
       {"1 x 1", "0 0", "2 y 2", "1 1", "oops", "3 z 1", "5 5", "4 w 9", "1 1"},
       TLines{Point, Line, Pen, Point, "4 Polyline NoStyle Bold 5", Pen},
       TVectorMapKind::Vector},
      {"more attribute blocks", {"1 1", "0 0"}, TLines{Point, Point, Line, Pen, "junk"}, TVectorMapKind::Vector},
      {"more geometry blocks", {"1 1", "0 0", "2 2", "1 1", "2 2", "3 0"}, TLines{Point}, TVectorMapKind::Vector},
      {"empty attribute file", {"7 seven 2", "1 1", "2 2"}, TLines{}, TVectorMapKind::Vector},
      {"no attribute file",
       {"", "1   first   3", "0 0", "1 1", "oops 2", "2 2", "5", "3 3", "x"},
       std::nullopt,
       TVectorMapKind::Vector},
      {"text map",
       {"a\\nb", "1 2", "bad", "x y", "c", "3 4", "orphan"},
       TLines{FormatAttributeHeader(0, "Text", false, 2), "a", "  FONT (\"Arial\", 0, 9, 0, 0)",
              FormatAttributeHeader(0, "Line", false, 1), Pen},
       TVectorMapKind::Text},
  };
  for (const auto& Case : Cases) {
    // Every case is written with CR LF, LF and CR ends, and the load must give the same result for
    // each.
    for (const char* End : {"\r\n", "\n", "\r"}) {
      const TTempDir Folder;
      const TVectorFileSetPaths Files = WithoutCoordBlock(Folder.Path() / "map.VEC");
      // With LF ends, the last line has none.
      const auto Write = [&](const fs::path& file, const TLines& lines) {
        std::string Text;
        for (const std::string& L : lines) Text += L + End;
        if (!Text.empty() && End[0] == '\n') Text.pop_back();
        Folder.WriteFile(file.filename().string(), Text);
      };
      Write(Files.Main, Case.Main);
      if (Case.Attributes) Write(Files.Attributes, *Case.Attributes);

      const TVectorMapLoad Load = LoadVectorMap(Files, Case.Kind);
      TFileWarnings Warnings;
      // The same lines read in memory, given the file names so that warnings name the same files
      // and match item for item.
      const TVectorMapContents Read =
          ReadVectorMapLines(Case.Main, Case.Attributes ? &*Case.Attributes : nullptr, Case.Kind, Warnings,
                             Files.Main.string(), Files.Attributes.string());
      const std::string What = std::string(Case.Name) + (End[0] == '\n' ? " LF" : End[1] ? " CR LF" : " CR");
      // Every case carries damage, so an empty warning list would leave the comparison proving
      // nothing.
      EXPECT_FALSE(Warnings.Empty()) << What;
      EXPECT_EQ(Load.Warnings.Items(), Warnings.Items()) << What;
      TFileWarnings Ignored;
      // Comparing the rewritten lines compares the elements without needing an equality for them.
      const TVectorMapLines FromFiles = WriteVectorMapLines(Load.Contents.Elements, Case.Kind, Ignored);
      const TVectorMapLines FromLines = WriteVectorMapLines(Read.Elements, Case.Kind, Ignored);
      EXPECT_FALSE(FromLines.Main.empty()) << What;
      EXPECT_EQ(FromFiles.Main, FromLines.Main) << What;
      EXPECT_EQ(FromFiles.Attributes, FromLines.Attributes) << What;
      // The sink path is checked only for vector maps that have an attribute file.
      if (Case.Kind == TVectorMapKind::Vector && Case.Attributes) {
        TWritingSink Sink;
        const TVectorMapLoad Handed = LoadVectorMap(Files, Case.Kind, &Sink);
        EXPECT_EQ(Handed.Warnings.Items(), Warnings.Items()) << What << " into a sink";
        // A load that is not paired (an empty attribute file) still lists.
        TLines Lines = Sink.Lines;
        // Elements the load still listed are appended after what the sink took, so the two
        // together must give the in-memory read.
        for (std::string& Line : BlocksOf(Handed.Contents.Elements)) Lines.push_back(std::move(Line));
        EXPECT_EQ(Lines, BlocksOf(Read.Elements)) << What << " into a sink";
      }
    }
  }
}

TEST(VectorFileStreamTest, CursorTakesLinesAsTheyAreSplit) {
  const std::string Text = "a\r\n\rb\nc\r\r\nlast";
  const TLineViews Split = SplitLineViews(Text);
  // OverLines starts at index 1 of the split lines, one line ahead of OverText.
  TLineCursor OverText(Text), OverLines(Split, 1);
  // LinesLeft never returns more than the limit it is given.
  EXPECT_EQ(OverText.LinesLeft(100), Split.size());
  EXPECT_EQ(OverText.LinesLeft(2), 2u);
  EXPECT_EQ(OverLines.LinesLeft(100), Split.size() - 1);
  // Taking the first line brings OverText level with OverLines.
  OverText.Take();
  for (size_t I = 1; I < Split.size(); ++I) {
    ASSERT_FALSE(OverText.AtEnd());
    const std::string_view Taken = OverText.Take();
    EXPECT_EQ(Taken, Split[I]);
    EXPECT_EQ(Taken.data(), Split[I].data());  // a view into the text
    EXPECT_EQ(OverLines.Take(), Split[I]);
    // LineNumber is 1-based and counts the line just taken.
    EXPECT_EQ(OverText.LineNumber(), static_cast<int>(I + 1));
    EXPECT_EQ(OverLines.LineNumber(), static_cast<int>(I + 1));
  }
  EXPECT_TRUE(OverText.AtEnd());
  EXPECT_TRUE(OverLines.AtEnd());
  EXPECT_EQ(OverText.LinesLeft(5), 0u);
}

// A sink is handed one element after another, most made again from an
// element that already read the same attribute block: each must be what a
// load into a list makes, and a style that warns must warn for every pair
// that has it, at its own line.
TEST(VectorFileStreamTest, ASinkIsHandedWhatAListLoadMakes) {
  const fs::path Data = fs::path(ZEV_TEST_DATA) / "vector";
  const std::string Main = FileText(Data / "every.VEC"), Attributes = FileText(Data / "every.VAF");
  const std::string BadPen = FormatAttributeHeader(7, "Line", false, 1) + "\r\n  PEN 5 5 5\r\n";
  const std::string TwoPoints = FormatGeometryHeader(7, "", 2) + "\r\n0 0\r\n1 1\r\n";
  const std::string Damaged = FormatGeometryHeader(8, "", 2) + "\r\n0 0\r\nx\r\n";
  const TTempDir Folder;
  // Every class twice over, then pairs with a pen that warns, around a
  // damaged one with the same block.
  Folder.WriteFile("map.VEC", Main + Main + TwoPoints + Damaged + TwoPoints);
  Folder.WriteFile("map.VAF", Attributes + Attributes + BadPen + BadPen + BadPen);
  const TVectorFileSetPaths Files = WithoutCoordBlock(Folder.Path() / "map.VEC");

  TWritingSink Sink;
  const TVectorMapLoad Handed = LoadVectorMap(Files, TVectorMapKind::Vector, &Sink);
  const TVectorMapLoad Listed = LoadVectorMap(Files, TVectorMapKind::Vector);
  // A load into a sink lists nothing, because every element went to the sink.
  EXPECT_TRUE(Handed.Contents.Elements.empty());
  // The 54 sample elements plus the two pen pairs whose geometry is intact.
  EXPECT_EQ(Listed.Contents.Elements.size(), 2 * 27u + 2);
  EXPECT_EQ(Sink.Lines, BlocksOf(Listed.Contents.Elements));
  EXPECT_EQ(Handed.Warnings.Items(), Listed.Warnings.Items());
  size_t PenWarnings = 0;
  for (const std::string& Warning : Handed.Warnings.Items())
    PenWarnings += Warning.find("PEN clause not read in full") != std::string::npos;
  // One pen warning for each pair that was kept.
  EXPECT_EQ(PenWarnings, 2u);
  EXPECT_TRUE(Handed.Warnings.Contains("not a coordinate line: \"x\""));
}
