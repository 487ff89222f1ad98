// Texts in code pages, written by ogr2ogr from UTF-8: MapInfo pairs with
// their Charset and shapefile tables with a ".cpg" or a language driver
// byte read back as the UTF-8 text they came from.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>

#include "io/DbfTable.h"
#include "io/MifRecords.h"
#include "support/ExternalTool.h"
#include "support/TempDir.h"

namespace fs = std::filesystem;

namespace {

struct TEncodedText {
  const char* Encoding;  // ogr2ogr's ENCODING option
  const char* Text;      // UTF-8
};

const TEncodedText Texts[] = {
    {"CP1252", "Straße"},
    {"CP1251", "Улица Ленина"},
    {"CP936", "中山路"},
    {"CP950", "中山路"},
};

std::string FileText(const fs::path& file) {
  std::ifstream In(file, std::ios::binary);
  return {std::istreambuf_iterator<char>(In), {}};
}

// One point with the text as "name" and a number, written by ogr2ogr.
fs::path WriteWithOgr(const TTempDir& dir, const std::string& text, const std::vector<std::string>& options,
                      const std::string& output) {
  const std::string Source = dir.WriteFile("source.csv", "WKT,name,n\n\"POINT (1 2)\"," + text + ",7\n").string();
  std::vector<std::string> Args{"ogr2ogr", "-oo", "KEEP_GEOM_COLUMNS=NO"};
  Args.insert(Args.end(), options.begin(), options.end());
  const fs::path Out = dir.Path() / output;
  Args.push_back(Out.string());
  Args.push_back(Source);
  const TToolRun Run = RunExternalTool(Args);
  EXPECT_EQ(Run.ExitCode, 0) << "ogr2ogr (gdal-bin) is needed for this test: " << Run.Output;
  return Out;
}

}  // namespace

TEST(TextEncodingGdalTest, MifCharsetsReadAsUtf8) {
  for (const TEncodedText& Case : Texts) {
    TTempDir Dir;
    const fs::path Mif = WriteWithOgr(
        Dir, Case.Text, {"-f", "MapInfo File", "-dsco", "FORMAT=MIF", "-lco", std::string("ENCODING=") + Case.Encoding},
        "out.mif");
    const std::string Mid = FileText(fs::path(Mif).replace_extension(".mid"));
    ASSERT_EQ(Mid.find(Case.Text), std::string::npos) << Case.Encoding << ": the MID is not in the code page";
    const MapInfoMif::TMifFile File = MapInfoMif::ReadMifFile(Mif);
    EXPECT_NE(File.Charset, "Neutral") << Case.Encoding;
    ASSERT_EQ(File.Objects.size(), 1u);
    EXPECT_EQ(File.Objects[0].Values[0], Case.Text) << Case.Encoding << " (" << File.Charset << ")";
    EXPECT_TRUE(File.Warnings.empty()) << File.Warnings.front();
  }
}

TEST(TextEncodingGdalTest, ShapefileTablesReadAsUtf8) {
  for (const TEncodedText& Case : Texts) {
    TTempDir Dir;
    const fs::path Shp = WriteWithOgr(
        Dir, Case.Text, {"-f", "ESRI Shapefile", "-lco", std::string("ENCODING=") + Case.Encoding}, "out.shp");
    const fs::path Dbf = fs::path(Shp).replace_extension(".dbf");
    ASSERT_TRUE(fs::exists(fs::path(Shp).replace_extension(".cpg"))) << "ogr2ogr names the code page in a .cpg";
    const TDbfTable Table = ReadDbfFile(Dbf);
    EXPECT_EQ(Table.CodePage, Case.Encoding);
    ASSERT_EQ(Table.RowCount, 1u);
    EXPECT_EQ(Table.Value(0, Table.FieldIndex("name")), Case.Text) << Case.Encoding;
  }
}

// Without a ".cpg" the header's language driver byte decides: ogr2ogr
// writes 0xC9 (Windows Cyrillic) for LDID/201.
TEST(TextEncodingGdalTest, ShapefileLanguageDriverWithoutCpg) {
  TTempDir Dir;
  const fs::path Shp = WriteWithOgr(Dir, "Улица", {"-f", "ESRI Shapefile", "-lco", "ENCODING=LDID/201"}, "out.shp");
  ASSERT_FALSE(fs::exists(fs::path(Shp).replace_extension(".cpg")));
  const TDbfTable Table = ReadDbfFile(fs::path(Shp).replace_extension(".dbf"));
  EXPECT_EQ(Table.LanguageDriver, 0xC9);
  EXPECT_EQ(Table.CodePage, "CP1251");
  EXPECT_EQ(Table.Value(0, Table.FieldIndex("name")), "Улица");
}
