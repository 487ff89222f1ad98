#include "io/RasterTabRecords.h"

#include <gtest/gtest.h>

#include "core/Exceptions.h"
#include "support/RaisedMessage.h"
#include "support/TempDir.h"

using namespace MapInfoTab;

namespace {

// A table as MapInfo writes one for a scanned map in UTM zone 32, with CR
// LF line ends and a control point line that does not read.
const char* const UtmTable =
    "!table\r\n"
    "!version 300\r\n"
    "!charset WindowsLatin1\r\n"
    "\r\n"
    "Definition Table\r\n"
    "  File \"scans\\sheet 7.tif\"\r\n"
    "  Type \"RASTER\"\r\n"
    "  (500100.5,4200200) (0,0) Label \"Pt 1\",\r\n"
    "  (500300,4200200) (2000,0) Label \"Pt 2\",\r\n"
    "  (east, north) (1, 2) Label \"bad\",\r\n"
    "  (500300,-4200100) (2000,1000) Label \"Pt 3\"\r\n"
    "  CoordSys Earth Projection 8, 104, \"m\", 9, 0, 0.9996, 500000, 0 Bounds (0, 0) (1000000, 9000000)\r\n"
    "  Units \"m\"\r\n";

}  // namespace

TEST(RasterTabRecords, ATableGivesItsPictureSystemAndControlPoints) {
  const TRasterTab Table = ReadRasterTab(UtmTable, "sheet.tab");
  EXPECT_EQ(Table.ImageFile, "scans\\sheet 7.tif");
  EXPECT_EQ(Table.LayerType, "RASTER");
  ASSERT_TRUE(Table.CoordSys);
  EXPECT_TRUE(Table.CoordSys->Earth);
  EXPECT_EQ(Table.CoordSys->ProjectionType, 8);
  EXPECT_EQ(Table.CoordSys->Datum, 104);
  EXPECT_EQ(Table.CoordSys->Params, (std::vector<double>{9, 0, 0.9996, 500000, 0}));
  // The CoordSys line's bounds are no control point.
  EXPECT_EQ(Table.ControlPoints,
            (std::vector<TTabControlPoint>{
                {500100.5, 4200200, 0, 0}, {500300, 4200200, 2000, 0}, {500300, -4200100, 2000, 1000}}));
  ASSERT_EQ(Table.Warnings.size(), 1u);
  EXPECT_EQ(Table.Warnings[0], "sheet.tab(10): control point not read");
}

// The CoordSys clause counts from the fifth line on; control points from
// the second line after the File line on.
TEST(RasterTabRecords, ClausesAreLookedForWhereTablesHaveThem) {
  const TRasterTab Early = ReadRasterTab(
      "CoordSys Earth Projection 1, 104\n(1,2) (3,4)\nFile \"a.png\"\n"
      "Type \"raster\"\n(5,6) (7,8)\n");
  EXPECT_FALSE(Early.CoordSys) << "a clause on the first line is not the table's";
  EXPECT_EQ(Early.ControlPoints, (std::vector<TTabControlPoint>{{5, 6, 7, 8}}));
  EXPECT_EQ(Early.LayerType, "raster");
}

// The table's own texts, each on the smallest table that shows it.
TEST(RasterTabRecords, BadTablesRaiseTheirTexts) {
  const struct {
    const char* Text;
    const char* Message;
  } Cases[] = {
      {"", "Cannot load Mapinfo Table File!"},
      {"!table\n!version 300\nDefinition Table\n  Type \"RASTER\"\n", "Table File Content Error!"},
      {"  file \"a.png\"\n  Type \"RASTER\"\n", "Table File Content Error!"},
      {"  File a.png\n  Type \"RASTER\"\n", "Table File Format Error!"},
      {"  File \"a.png\"\n", "Layer Type Format Error!"},
      {"  File \"a.png\"\n  Type RASTER\n", "Layer Type Format Error!"},
      {"  File \"a.png\"\n  Type \"GRID\"\n", "Table Type Cannot support"},
      {"  File \"seamless.MIG\"\n  Type \"RASTER\"\n", "Table Type Cannot support"},
      {"!table\n\n\nDefinition Table\n  File \"a.png\"\n  Type \"RASTER\"\n  CoordSys Earth Projection\n",
       "CoordSys syntax error"},
      {"!table\n\n\nDefinition Table\n  File \"a.png\"\n  Type \"RASTER\"\n  CoordSys Earth Projection 1, 104 Skew\n",
       "CoordSys syntax error"},
  };
  for (const auto& Case : Cases)
    EXPECT_EQ(RaisedMessage<EDPSFile>([&] { ReadRasterTab(Case.Text); }), Case.Message) << Case.Text;
}

TEST(RasterTabRecords, AFileThatCannotBeReadCannotBeLoaded) {
  TTempDir Dir;
  EXPECT_EQ(RaisedMessage<EDPSFile>([&] { ReadRasterTabFile(Dir.Path() / "none.tab"); }),
            "Cannot load Mapinfo Table File!");
  const TRasterTab Table = ReadRasterTabFile(Dir.WriteFile("one.tab", "File \"x.png\"\nType \"RASTER\""));
  EXPECT_EQ(Table.ImageFile, "x.png");
}
