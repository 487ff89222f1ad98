// Writes the seed inputs of every harness with the library's own writers:
// fuzz_seed_writer <folder> makes <folder>/<harness>/<seed> afresh. Each
// harness's input starts with the choice bytes its source describes.
#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iostream>
#include <iterator>
#include <limits>
#include <stdexcept>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include <unistd.h>

#include "DbfTableFuzzSupport.h"
#include "ElevationFuzzSupport.h"
#include "GeoSetFuzzManagers.h"
#include "ModelRecordsFuzzSupport.h"
#include "ShapeRecordsFuzzSupport.h"
#include "TabMapFuzzSupport.h"
#include "ThemeRecordsFuzzSupport.h"
#include "core/ByteStream.h"
#include "core/Format.h"
#include "core/IntTagStrList.h"
#include "core/IntegerArray.h"
#include "core/RecordList.h"
#include "core/StringList.h"
#include "core/xmlparser.h"
#include "document/DataSets.h"
#include "document/GeoNodeItems.h"
#include "document/GeoSetManager.h"
#include "document/TerrainFeatures.h"
#include "document/TerrainManager.h"
#include "document/ViewsManager.h"
#include "document/zirORIDataBase.h"
#include "entities/StyleRecords.h"
#include "import/ImportDriverList.h"
#include "import/ImportDrivers.h"
#include "io/VectorMapWriter.h"
#include "maps/GeoMapFiles.h"
#include "maps/GridFile.h"
#include "models/ModelManager.h"
#include "options/DisplayOptions.h"
#include "options/OptionCollect.h"
#include "projection/CoordSysLibrary.h"
#include "projection/GeoTables.h"
#include "projection/Projection.h"
#include "themes/ThemeFields.h"
#include "themes/ThemeManager.h"

namespace {

using TBytes = std::vector<uint8_t>;

// Holds the output folder and turns each seed into the file <folder>/<harness>/<name>, whose bytes
// are the choice bytes followed by whatever the caller writes. Nothing is kept between calls: each
// Add builds its bytes in memory and writes its file at once. A seed therefore shows the state of
// the objects at the moment Add runs, which is why several seed functions change an object between
// two Add calls and rely on that order.
class TSeeds {
public:
  // The folder need not exist yet; Add creates it, and each harness folder under it, on first use.
  explicit TSeeds(std::filesystem::path folder) : FFolder(std::move(folder)) {}

  // Writes one seed: the choice bytes, then what `write` puts in a stream.
  void Add(const std::string& harness, const std::string& name, const TBytes& choice,
           const std::function<void(TStream&)>& write) {
    // The whole seed is put together in a memory stream first, choice bytes included. A writer
    // that resizes its output, as the seeds cut with SetSize(Size() - n) do, counts from the end
    // of this one seed's bytes.
    TMemoryStream stream;
    stream.WriteBuffer(choice.data(), static_cast<int64_t>(choice.size()));
    write(stream);
    // Creating the folders on every call lets any seed function be the first to use a harness
    // name, in any order.
    std::filesystem::create_directories(FFolder / harness);
    // Opening truncates an existing file, so two seeds with the same harness and name leave only
    // the later one. Names must stay unique within a harness, though the same name may appear
    // under different harnesses.
    std::ofstream file(FFolder / harness / name, std::ios::binary);
    file.write(reinterpret_cast<const char*>(stream.Bytes().data()), static_cast<std::streamsize>(stream.Size()));
    // The stream state covers both a failed open and a failed write. The exception ends the whole
    // run through the handler in main, which returns status 1.
    if (!file) throw std::runtime_error("cannot write seed " + harness + "/" + name);
  }
  // Writes the text's bytes exactly as held, with no terminating zero. Zero bytes inside the text
  // are kept, because the size comes from the std::string and not from a C string; the file-set
  // and MIF seeds rely on this for their separators.
  void AddText(const std::string& harness, const std::string& name, const TBytes& choice, const std::string& text) {
    Add(harness, name, choice, [&](TStream& s) { s.WriteBuffer(text.data(), static_cast<int64_t>(text.size())); });
  }

private:
  std::filesystem::path FFolder;
};

// Takes ints so that character literals, hexadecimal and decimal values can share one braced list.
// Each value is narrowed to uint8_t, so any value outside 0..255 would wrap; callers keep to that
// range.
TBytes Bytes(std::initializer_list<int> values) { return TBytes(values.begin(), values.end()); }

// Every field kind, and a program that reads them back in order.
void ByteReaderSeeds(TSeeds& seeds) {
  // Each field in turn, then from the start again: four bytes into a field,
  // four as a run, an empty skip, a check of three 8-byte items, an integer.
  const TBytes program =
      Bytes({0, 1, 2, 3, 4, 5, 6, 7, 11, 12, 10, 20, 20, 15, 0, 9, 4, 8, 9, 4, 13, 8, 0, 14, 9, 3, 9, 3});
  // Written after the program, so the reader's input is a length byte, then the program, then
  // these eleven fields in the order listed here.
  const auto fields = [](TStream& s) {
    TByteWriter w(s);
    w.WriteUInt8(200);
    w.WriteInt16(-300);
    w.WriteUInt16(60000);
    w.WriteInt32(-2147483647);
    w.WriteUInt32(0xDEADBEEF);
    w.WriteInt64(std::numeric_limits<int64_t>::min());
    w.WriteSingle(0.15625f);
    w.WriteDouble(-9999.0);
    w.WriteShortString("caption");
    w.WriteLongString("TdgtGeoSetItem");
    w.WriteFixedText("Tahoma", 20);
  };
  // Two seeds are made from the same program and fields, "fields" and "fields-cut"; they differ
  // only in the final resize.
  for (const bool whole : {true, false})
    seeds.Add("byte_reader", whole ? "fields" : "fields-cut", {}, [&](TStream& s) {
      // The single length byte holds the program's size, 28 here. A program longer than 255 bytes
      // would not fit in it.
      TByteWriter(s).WriteUInt8(static_cast<uint8_t>(program.size()));
      s.WriteBuffer(program.data(), static_cast<int64_t>(program.size()));
      fields(s);
      // For the cut seed the last five bytes are dropped, so the reads near the end of the program
      // meet the end of the input before the program is done.
      if (!whole) s.SetSize(s.Size() - 5);
    });
}

// Programs of writes, reads, seeks near the limits and resizes.
void StreamSeeds(TSeeds& seeds) {
  // No choice bytes are written for this harness, so the whole input is the program.
  seeds.Add("stream", "write-read", {}, [](TStream& s) {
    const TBytes program = Bytes({0, 5, 'h', 'e', 'l', 'l', 'o', 2, 0, 40, 1, 1, 8, 4, 2, 2, 40, 4, 0, 1, '!', 4});
    s.WriteBuffer(program.data(), static_cast<int64_t>(program.size()));
  });
  seeds.Add("stream", "seek-limits", {}, [](TStream& s) {
    // From the end and the current position by offsets near 2^63, a seek to
    // the largest size, a write there, a resize beyond it.
    const TBytes program = Bytes({0, 3, 'a', 'b', 'c', 2, 1, 3, 0, 2, 2, 4, 0xFF, 2, 0, 6, 0, 0, 1, 'x', 3, 6, 1, 4});
    s.WriteBuffer(program.data(), static_cast<int64_t>(program.size()));
  });
}

// Each list is filled and then saved after one choice byte. The integer, tag and tag-string lists
// get 1, 2 and 3. The record list gets (7 << 2) | 0 = 28, whose low two bits are 0 and whose bits
// above them hold 7.
void ListSeeds(TSeeds& seeds) {
  TRecordList records(8);
  // 300000 does not fit in 16 bits, so the saved values include a negative one and one wider than
  // a short.
  for (int32_t v : {1, -2, 300000}) records.AddValue(v);
  seeds.Add("list_streams", "records", {static_cast<uint8_t>((7 << 2) | 0)},
            [&](TStream& s) { records.SaveToStream(s); });
  TIntegerArray integers;
  // 7 is added twice, so the saved array holds a duplicate value.
  for (int32_t v : {5, -1, 7, 7}) integers.Add(v);
  seeds.Add("list_streams", "integers", {1}, [&](TStream& s) { integers.SaveToStream(s); });
  TIntTagList tags;
  for (int32_t v : {1, 2, 3}) tags.Add(v);
  seeds.Add("list_streams", "tag-list", {2}, [&](TStream& s) { tags.SaveToStream(s); });
  TIntTagStrList strings;
  for (int32_t v : {40, 10}) strings.Add(v);
  seeds.Add("list_streams", "tag-string-list", {3}, [&](TStream& s) { strings.SaveToStream(s); });
}

// The same five lines are saved once for each settings byte: one empty line, two whose names
// differ only in case, and one without "=". This gives settings-0, settings-1, settings-3,
// settings-5 and settings-9, whose bodies are identical after the choice byte.
void StringListSeeds(TSeeds& seeds) {
  TStringList list;
  for (const char* line : {"Name=Height", "Unit=m", "name=again", "", "Zeta"}) list.Add(line);
  // Plain, sorted with each duplicates policy, case-sensitive.
  for (const uint8_t settings : {0, 1, 3, 5, 9})
    seeds.Add("string_list", "settings-" + std::to_string(settings), {settings},
              [&](TStream& s) { list.SaveToStream(s); });
}

// The library's own tables, and small ones of the shapes people write.
void TextParserSeeds(TSeeds& seeds) {
  // Builds a fresh string list from the given lines and saves it after two choice bytes, the
  // delimiter first and then the settings. The list is local to each call, so the tables share no
  // lines.
  const auto table = [&](const std::string& name, uint8_t delimiter, uint8_t settings,
                         const std::vector<std::string>& lines) {
    TStringList list;
    for (const std::string& line : lines) list.Add(line);
    seeds.Add("text_parser", name, {delimiter, settings}, [&](TStream& s) { list.SaveToStream(s); });
  };
  // ReadTemplateResource supplies the library's own table text, which goes into the seed unchanged
  // after the two choice bytes.
  seeds.AddText("text_parser", "ellipsoids", {1, 1}, ReadTemplateResource("geoEllipsoids"));
  seeds.AddText("text_parser", "datums", {1, 3}, ReadTemplateResource("geodatums"));
  table("one-column", 0, 1, {"Height", "12.5", "-3"});
  // The lines mix semicolon, blank, comma and tab separators. The table ends with a line holding a
  // single blank.
  table("detected", 0, 1, {"x;y z", "a,b", "p\tq,r", "single", " "});
  table("headerless", 2, 4, {"a,,b,", "c"});
  seeds.AddText("text_parser", "byte-order-mark", {1, 1}, "\xEF\xBB\xBFName\tCode\r\nWGS84\t221\r\n");
}

void CoordSeeds(TSeeds& seeds) {
  // Three systems are set up. One comes from FillDefaultCoordSys and one from FillNoneEarthCoord.
  // The third has only its parameters filled, by FillDefaultCoordParam. The block then copies that
  // third system's parameters and coordinate type.
  TCoordSys longLat, plane, gaussKrueger;
  FillDefaultCoordSys(longLat);
  FillNoneEarthCoord(plane);
  FillDefaultCoordParam(gaussKrueger.Params);
  TMapCoordBlock block;
  block.Params = gaussKrueger.Params;
  block.CoordType = gaussKrueger.Params.CoordType;
  block.Extent = {100, 2000, 300, 1000};
  // Each seed is one choice byte followed by the raw bytes of a record. Choices 0, 1 and 2 each go
  // with one record kind: parameters, a system and a block. Choice 3 is used below for all three
  // kinds and for projection text.
  const auto add = [&](const std::string& name, uint8_t choice, const TBytes& bytes) {
    seeds.Add("coord_records", name, {choice},
              [&](TStream& s) { s.WriteBuffer(bytes.data(), static_cast<int64_t>(bytes.size())); });
  };
  add("params", 0, gaussKrueger.Params.ToBytes());
  add("long-lat", 1, longLat.ToBytes());
  add("block", 2, block.ToBytes());
  add("file-system", 3, plane.ToBytes());
  add("file-block", 3, block.ToBytes());
  add("file-params", 3, longLat.Params.ToBytes());
  seeds.AddText("coord_records", "file-text", {3}, "+proj=utm +zone=33 +datum=WGS84");
}

// Projection texts of each form, as map folders carry them.
void CoordTextSeeds(TSeeds& seeds) {
  // Each entry becomes a seed under coord_sys_text with no choice bytes, so the input is the
  // projection text alone.
  const std::pair<const char*, const char*> texts[] = {
      {"proj-utm", "+proj=utm +zone=50 +south +datum=WGS84 +units=m +no_defs +type=crs"},
      {"proj-towgs84",
       "+proj=tmerc +lat_0=0 +lon_0=9 +k=1 +x_0=3500000 +y_0=0 +ellps=bessel "
       "+towgs84=598.1,73.7,418.2,0.202,0.045,-2.455,6.7 +units=m +no_defs +type=crs"},
      {"epsg-code", "EPSG:2154"},
      {"epsg-feet", "EPSG:2227"},
      {"esri-lambert",
       "PROJCS[\"RGF_1993_Lambert_93\",GEOGCS[\"GCS_RGF_1993\",DATUM[\"D_RGF_1993\","
       "SPHEROID[\"GRS_1980\",6378137.0,298.257222101]],PRIMEM[\"Greenwich\",0.0],"
       "UNIT[\"Degree\",0.0174532925199433]],PROJECTION[\"Lambert_Conformal_Conic\"],"
       "PARAMETER[\"False_Easting\",700000.0],PARAMETER[\"False_Northing\",6600000.0],"
       "PARAMETER[\"Central_Meridian\",3.0],PARAMETER[\"Standard_Parallel_1\",49.0],"
       "PARAMETER[\"Standard_Parallel_2\",44.0],PARAMETER[\"Latitude_Of_Origin\",46.5],"
       "UNIT[\"Meter\",1.0]]"},
      {"wkt1-towgs84",
       "PROJCS[\"OSGB36 / British National Grid\",GEOGCS[\"OSGB36\",DATUM[\"OSGB_1936\","
       "SPHEROID[\"Airy 1830\",6377563.396,299.3249646],TOWGS84[446.448,-125.157,542.06,0.15,"
       "0.247,0.842,-20.489]],PRIMEM[\"Greenwich\",0],UNIT[\"degree\",0.0174532925199433]],"
       "PROJECTION[\"Transverse_Mercator\"],PARAMETER[\"latitude_of_origin\",49],"
       "PARAMETER[\"central_meridian\",-2],PARAMETER[\"scale_factor\",0.9996012717],"
       "PARAMETER[\"false_easting\",400000],PARAMETER[\"false_northing\",-100000],"
       "UNIT[\"metre\",1]]"},
      {"wkt2-geographic",
       "GEOGCRS[\"WGS 84\",DATUM[\"World Geodetic System 1984\",ELLIPSOID[\"WGS 84\","
       "6378137,298.257223563]],CS[ellipsoidal,2],AXIS[\"longitude\",east,"
       "ANGLEUNIT[\"degree\",0.0174532925199433]],AXIS[\"latitude\",north,"
       "ANGLEUNIT[\"degree\",0.0174532925199433]]]"},
      {"feet",
       "+proj=lcc +lat_1=41.03 +lat_2=40.66 +lat_0=40.16 +lon_0=-74 +x_0=300000 +y_0=0 "
       "+datum=NAD83 +units=us-ft +type=crs"},
  };
  // Structured bindings give the seed name and its text for each pair in the array.
  for (const auto& [name, text] : texts) seeds.AddText("coord_sys_text", name, {}, text);
}

void StyleSeeds(TSeeds& seeds) {
  TLineStyleRec line;
  TRegionStyleRec region;
  region.BrushStyle = 7;
  TTextStyleRec text;
  // A font name outside ASCII, so the text style's font field holds more than plain Latin
  // characters.
  text.FontName = MakeFontNameField("宋体");
  TSymbolStyleRec symbol;
  // A generic lambda: record is each style type in turn, and that type's own Write puts its fields
  // through a byte writer on the seed stream. The choice bytes 0 to 3 go with line, region, text
  // and symbol.
  const auto add = [&](const std::string& name, uint8_t choice, const auto& record) {
    seeds.Add("style_records", name, {choice}, [&](TStream& s) {
      TByteWriter w(s);
      record.Write(w);
    });
  };
  add("line", 0, line);
  add("region", 1, region);
  add("text", 2, text);
  add("symbol", 3, symbol);
}

void ProjectionSeeds(TSeeds& seeds) {
  TCoordSys longLat, gaussKrueger;
  FillDefaultCoordSys(longLat);
  FillDefaultCoordParam(gaussKrueger.Params);
  // A fresh projection is built for each seed, so no setting carries over from one seed to the
  // next. Passing nullptr leaves the projection as constructed, which gives the no-system seed.
  const auto add = [&](const std::string& name, const TCoordSys* system) {
    TProjection projection;
    if (system) projection.SetCoordSys(*system);
    seeds.Add("projection_block", name, {}, [&](TStream& s) { projection.WriteToStream(s); });
  };
  add("long-lat", &longLat);
  add("gauss-krueger", &gaussKrueger);
  add("no-system", nullptr);
}

void ItemSeeds(TSeeds& seeds) {
  auto manager = NewItem<TdgtGeoSetItem>(nullptr);
  manager->SetCaption("Maps");
  seeds.Add("item_block", "manager", {}, [&](TStream& s) { manager->SaveToStream(&s); });
  // The same manager is saved twice, so the order of these calls matters. "manager" has caption
  // Maps and the tree flag as constructed. "manager-hidden" is saved only after ShowInTree is
  // turned off and the caption is emptied.
  manager->SetShowInTree(false);
  manager->SetCaption("");
  seeds.Add("item_block", "manager-hidden", {}, [&](TStream& s) { manager->SaveToStream(&s); });
  auto other = NewItem<TTVNItem>(nullptr);
  seeds.Add("item_block", "other-class", {}, [&](TStream& s) { other->SaveToStream(&s); });
  // The class name in another case and with blanks, as older files hold it.
  seeds.Add("item_block", "name-case", {}, [](TStream& s) {
    // The record is built in its own stream because its length must be written first, as a 32-bit
    // value, before its bytes.
    TMemoryStream record;
    TByteWriter w(record);
    w.WriteLongString("  TDGTGEOSETITEM ");
    w.WriteUInt8(1);
    w.WriteShortString("Themes");
    TByteWriter(s).WriteUInt32(static_cast<uint32_t>(record.Size()));
    s.WriteBuffer(record.Bytes().data(), record.Size());
  });
}

// Geo set files: an empty one, one with a system and items in both
// managers, and the latter with one byte changed.
void GeoSetSeeds(TSeeds& seeds) {
  // Called before the geo set is made. The casts below to TFuzzManager& throw std::bad_cast if a
  // manager is of another class, which ends the run with status 1.
  RegisterFuzzManagers();
  auto geoSet = NewItem<TdgtGeoSet>(nullptr);
  // Whole files (choice 0), and the fields of their records (choice 1).
  const auto add = [&](const std::string& name) {
    // add captures geoSet by reference and saves it when called. So "empty" holds the geo set as
    // first made, and "items" holds it after NewGeoSet and the item calls.
    seeds.Add("geo_set", name, {0}, [&](TStream& s) { geoSet->SaveToStream(&s); });
    seeds.Add("geo_set", name + "-fields", {1}, [&](TStream& s) {
      TMemoryStream file;
      geoSet->SaveToStream(&file);
      const auto& bytes = file.Bytes();
      // The fields seed keeps only the middle of the saved file, skipping the first 132 bytes and
      // the last 8. A 500-byte file, for example, gives 360 bytes taken from offset 132 onward.
      s.WriteBuffer(bytes.data() + 132, static_cast<int64_t>(bytes.size()) - 132 - 8);
    });
  };
  add("empty");
  TCoordSys longLat;
  FillDefaultCoordSys(longLat);
  // The system is set before any items are added, so every later seed of this geo set carries it.
  geoSet->NewGeoSet(longLat);
  auto& first = dynamic_cast<TFuzzManager&>(geoSet->Manager(0));
  first.Add("roads", 7);
  first.Add("", -1);
  dynamic_cast<TFuzzManager&>(geoSet->Manager(1)).Add("rivers", 3);
  // Only the second manager gets a caption, so the saved managers differ in caption as well as in
  // items.
  geoSet->Manager(1).SetCaption("Rivers");
  add("items");
  seeds.Add("geo_set", "items-damaged", {0}, [&](TStream& s) {
    geoSet->SaveToStream(&s);
    // Seeking from End moves back from the stream's size, so exactly one byte, 20 before the end
    // of the saved file, is overwritten in place and the length stays the same.
    s.Seek(-20, TSeekOrigin::End);
    const uint8_t changed = 0x41;
    s.WriteBuffer(&changed, 1);
  });
}

// Format texts of the library, with the arguments they are meant for.
void FormatSeeds(TSeeds& seeds) {
  // Pairs of choice byte and format text. The seeds are named format-0 to format-8 by position, so
  // inserting an entry renames every seed after it.
  const std::pair<uint8_t, const char*> formats[] = {
      {0, "%8d%s%2d%s"},      {0, "Field \"%s\" is not within the valid range."},
      {0, "%-5d|%6.0d|%.4x"}, {0, "%2:.6f %2:e %2:g %2:n"},
      {0, "%1:s %0:s %*d"},   {1, "%.*d%-*d"},
      {1, "%0:999999d"},      {2, "%d %u %x %.3e %g %n"},
      {3, "100%% sure"},
  };
  int i = 0;
  for (const auto& [choice, text] : formats) seeds.AddText("format", "format-" + std::to_string(i++), {choice}, text);
}

void TextHelperSeeds(TSeeds& seeds) {
  // Named text-0 to text-10 by position, so inserting an entry renames every later seed. The
  // entries include the 32-bit minimum padded with blanks, numbers missing a digit on either side
  // of the point, and 1e400, which lies beyond the range of a double.
  const char* texts[] = {" -2147483648 ",
                         "+12",
                         "1.5e-7",
                         ".5",
                         "5.",
                         "0a 1B ff ",
                         "a,b,,c",
                         "/maps/x.y.VEC",
                         "line1\r\nline2\rline3\n\n",
                         "宋体 ~ 23:45:10.123",
                         "1e400"};
  int i = 0;
  for (const char* text : texts) seeds.AddText("text_helpers", "text-" + std::to_string(i++), {}, text);
}

// Grids: choice bytes are the column and row counts (16-bit) and a cell
// size; the file follows.
void GridSeeds(TSeeds& seeds) {
  // The column and row counts go in low byte first, through uint16_t so that negatives keep their
  // bits. A count of 3 gives the bytes 3, 0, and -1 gives 0xFF, 0xFF. The file written by
  // WriteGrid follows, shortened by cut bytes at its end.
  const auto grid = [&](const std::string& name, int16_t columns, int16_t rows, uint8_t cellSize,
                        const std::vector<int16_t>& values, int64_t cut) {
    const TBytes choice{uint8_t(columns & 0xFF), uint8_t(uint16_t(columns) >> 8), uint8_t(rows & 0xFF),
                        uint8_t(uint16_t(rows) >> 8), cellSize};
    seeds.Add("grid_file", name, choice, [&](TStream& s) {
      WriteGrid(s, values);
      s.SetSize(s.Size() - cut);
    });
  };
  grid("three-by-two", 3, 2, 25, {1, 2, 3, -1, 0, 256}, 0);
  grid("cut-in-second-row", 3, 3, 10, {10, 11, 12, 20, -32768, 32767}, 3);
  // Zero columns, zero rows and a zero cell size, with two values still written after them.
  grid("no-cell-size", 0, 0, 0, {1, 2}, 0);
  grid("negative-count", -1, 2, 5, {1, 2}, 0);
  std::vector<int16_t> tile(40 * 30);
  // Values wrap to 16 bits, so the tile holds both signs. Cell 10, for example, gets 370, while
  // cell 1000 gets 37000, which is stored as -28536.
  for (size_t i = 0; i < tile.size(); ++i) tile[i] = int16_t(i * 37);
  grid("tile", 40, 30, 50, tile, 0);
}

// Building outlines: the choice bytes are the length of the main text; the
// companion text follows it.
void BuildingOutlineSeeds(TSeeds& seeds) {
  // The length of the outline text goes in two bytes, low byte first, so the outline texts must
  // stay under 65536 bytes. For "short-companion" the outlines take 21 bytes, giving the choice
  // bytes 21, 0, and the 8-byte companion text starts right after them.
  const auto pair = [&](const std::string& name, const std::string& outlines, const std::string& heights) {
    const TBytes choice{uint8_t(outlines.size() & 0xFF), uint8_t(outlines.size() >> 8)};
    seeds.AddText("building_outline", name, choice, outlines + heights);
  };
  // Headers with a point count followed by their points, with blank, tab and comma separators. The
  // outline text and the companion text are joined into one text.
  pair("point-line-ends-outline", "tower 4\n100 200\n110.5\t200\n110.5,215.25\nannex 2\n90 190\n95 195\n",
       "tower 12.5\nannex 7.6\n");
  pair("skipped-headers", "\nzero 0\ndecimal 2.0\ntrailing 1 \r\n5 6\r\nempty 2\nnext 1\n-1e3, 2E2\n",
       "h1 10\nh2 20\n");
  pair("short-companion", "a 1\n1 1\nb 1\n3e9 -4e9\n", "first 4\n");
}

}  // namespace

// Terrain feature lists: the defaults, one feature of one colour, a count
// of 0 and a list cut inside its last colour.
void TerrainFeatureSeeds(TSeeds& seeds) {
  // The list is saved as constructed for the first two seeds, before Clear runs. "cut" drops the
  // last two bytes of that same saved list.
  TTerrainFeatures features;
  seeds.Add("terrain_features", "defaults", {}, [&](TStream& s) { features.SaveToStream(s); });
  seeds.Add("terrain_features", "cut", {}, [&](TStream& s) {
    features.SaveToStream(s);
    s.SetSize(s.Size() - 2);
  });
  features.Clear();
  // The type of the initializer_list is spelled out because make_unique forwards its arguments,
  // and a plain braced list cannot be deduced through forwarding.
  features.Add(std::make_unique<TFeatureColors>("water", std::initializer_list<uint32_t>{0xFF0000}));
  seeds.Add("terrain_features", "one-colour", {}, [&](TStream& s) { features.SaveToStream(s); });
  // The input is only a 32-bit count of zero, with nothing after it.
  seeds.Add("terrain_features", "count-zero", {}, [](TStream& s) { TByteWriter(s).WriteInt32(0); });
}

// Option files: the defaults, one with theme fields and a short one.
void OptionFileSeeds(TSeeds& seeds) {
  // Registers the option kinds only when none exist yet, so they are never registered a second
  // time.
  if (TzirORIDataBase::OptionCount() == 0) RegisterOptionKinds();
  TdgtOptionCollect collect("");
  seeds.Add("option_file", "defaults", {}, [&](TStream& s) { collect.SaveToStream(s); });
  seeds.Add("option_file", "older", {}, [&](TStream& s) {
    collect.SaveToStream(s);
    // The default file, cut by 200 bytes at its end.
    s.SetSize(s.Size() - 200);
  });
  // A 176-byte block (4 + 128 + 4 + 40) filled with 0x21. The little-endian 32-bit value 1 is then
  // put at offset 0 and at offset 132, right after the first 4 + 128 bytes.
  std::vector<uint8_t> fields(4 + 128 + 4 + 40, 0x21);
  PutLE<int32_t>(fields.data(), 1);
  PutLE<int32_t>(fields.data() + 4 + 128, 1);
  // The data is set only after the first two seeds are written, so "defaults" and "older" keep the
  // default options and only "theme-field" carries these values.
  collect.Option<TdgtThemeFieldsOption>().SetData(fields);
  collect.Option<TdgtBuildColorOption>().SetData({{-3, 7, 0xFF}});
  seeds.Add("option_file", "theme-field", {}, [&](TStream& s) { collect.SaveToStream(s); });
}

// Class lists: the choice byte is Append (bit 0) and Update (bit 1).
void TerrainClassListSeeds(TSeeds& seeds) {
  // The text mixes CR LF and LF line ends, a blank line, a comma after a code, padded names, a
  // code with no name and a negative code.
  seeds.AddText("terrain_class_list", "append-update", {3},
                "1 Urban\r\n12\tlake water\r\n\r\n  7,  Open land  \n3 Forest Park\n40\n-5 urban\n");
  seeds.AddText("terrain_class_list", "append", {1}, "20 Urban\n21 Fields\n");
  seeds.AddText("terrain_class_list", "not-a-number", {1}, "1 Urban\nForest 2\n3 lake\n");
  seeds.AddText("terrain_class_list", "code-too-big", {3}, "40000 Too big\n");
}

// Manager blocks: the choice byte is 0 terrains, 1 views, 2 data sets.
void DocumentManagerSeeds(TSeeds& seeds) {
  // Registers only when no terrain kinds exist yet, so a repeated call does not register them
  // twice.
  if (TzirORIDataBase::TerrainKindCount() == 0) RegisterBuiltInCategoriesAndTerrains();
  auto terrains = NewItem<TdgtTerrainManager>(nullptr);
  terrains->SetCaption("Land use");
  const std::vector<std::tuple<int, const char*, int>> classes = {
      {0, "Urban", 20}, {0, "lake water", 10}, {1, "Rail", -3}};
  // Each class goes into the group of its kind, with its code narrowed to 16 bits. Classes are
  // visible only when their code is positive, so Rail (-3) is saved hidden while Urban (20) and
  // lake water (10) are saved visible.
  for (const auto& [kind, name, code] : classes) {
    TdgtTerrains& group = *terrains->GroupOfKind(kind);
    auto cls = group.NewClass();
    cls->SetName(name);
    cls->SetClassCode(static_cast<int16_t>(code));
    cls->SetVisible(code > 0);
    group.AddClass(std::move(cls));
  }
  seeds.Add("document_managers", "terrains", {0}, [&](TStream& s) { terrains->SaveToStream(&s); });

  auto views = NewItem<TdgtViews>(nullptr);
  views->Setting = 3;
  // The view is filled completely before AddView takes it over; the moved-from pointer is not used
  // again.
  auto view = views->NewView();
  view->Name = "North";
  view->Extent = {0, 500, 1000, 0};
  view->Names.Add("sites");
  view->Names.Add("cells");
  views->AddView(std::move(view));
  seeds.Add("document_managers", "views", {1}, [&](TStream& s) { views->SaveToStream(&s); });

  auto dataSets = NewItem<TdgtDataSets>(nullptr);
  auto dataSet = dataSets->NewDataSet();
  dataSet->FileName = "drive.txt";
  TFieldDef fieldDef;
  fieldDef.SetName("RxLev");
  fieldDef.Type = 3;
  fieldDef.Size = 4;
  // Two identical field definitions, so the data set is saved with a duplicate field name.
  dataSet->FieldDefs = {fieldDef, fieldDef};
  dataSets->InsertDataSet(std::move(dataSet));
  // Written as loaded data sets are, so that writing copies no file.
  dataSets->DataSets(0).SetState(isClean);
  seeds.Add("document_managers", "data-sets", {2}, [&](TStream& s) { dataSets->SaveToStream(&s); });
  // A views block under choice 0, the byte the terrains seed uses. A block of one manager is thus
  // given where another manager's block is chosen.
  seeds.Add("document_managers", "views-as-terrains", {0}, [&](TStream& s) { views->SaveToStream(&s); });
}

// Index files as planning tools and the library write them.
void IndexFileSeeds(TSeeds& seeds) {
  // CR LF line ends; the second line has a trailing blank and leaves out its last number.
  seeds.AddText("index_file", "heights", {1},
                "a.HTS 300000 310000 4000000 4010000 20\r\nB.HTS 310000.5 320000 4000000 4010000 \r\n"
                "missing.HTS 0 1 0 1 5\r\n");
  // A byte-order mark, tab and multiple-blank separators, a lower-case extension and a word where
  // a number stands.
  seeds.AddText("index_file", "update", {3},
                "\xEF\xBB\xBF"
                "a.HTS\t0  1000 0 500   25 m\nb.hts 0 1 zero 1\n");
  seeds.AddText("index_file", "buildings", {5}, "c.BVC c.TXT 0 100 0 100 city\nc.BVC 0 100 0 100\n");
  seeds.AddText("index_file", "grid-too-large", {1}, "B.hts 0 1e12 0 1 1\n");
}

// Map manager blocks: one map of each kind named "a.<extension>", a block of
// an unknown map kind, and a cut block.
void MapRecordSeeds(TSeeds& seeds) {
  // The map kinds are registered before any group or map is created below.
  RegisterMapKinds();
  // Builds a manager record: the class name, the byte 1, the caption Maps, a group count of 8,
  // then one group for each of kinds 0 to 7, each preceded by its 32-bit size. The count written
  // must match the loop's eight, or the count and the groups disagree.
  const auto managerBlock = [](const std::function<void(TStream&, int32_t)>& writeGroup) {
    TMemoryStream record;
    TByteWriter writer(record);
    writer.WriteLongString("TdgtMapManager");
    writer.WriteUInt8(1);
    writer.WriteShortString("Maps");
    writer.WriteInt32(8);
    for (int32_t kind = 0; kind < 8; ++kind) {
      // Each group is built in its own stream, so its size is known before its bytes are written.
      TMemoryStream group;
      TByteWriter(group).WriteLongString("TdgtMaps");
      writeGroup(group, kind);
      writer.WriteUInt32(static_cast<uint32_t>(group.Size()));
      writer.WriteBytes(group.Bytes());
    }
    return record;
  };
  // The 32-bit prefix always holds the full record size while cut bytes are left off the end. With
  // a record of N bytes and cut 9, the prefix says N but only N - 9 bytes follow.
  const auto save = [](TSeeds& target, const std::string& name, const TMemoryStream& record, int64_t cut) {
    target.Add("map_records", name, {}, [&](TStream& s) {
      TByteWriter(s).WriteUInt32(static_cast<uint32_t>(record.Size()));
      s.WriteBuffer(record.Bytes().data(), record.Size() - cut);
    });
  };
  const TMemoryStream every = managerBlock([](TStream& s, int32_t kind) {
    auto group = TdgtMaps::CreateGroup(nullptr, kind);
    auto map = CreateMap(nullptr, nullptr, kind);
    // The source path is "a" plus the kind's registered extension, so each kind's map is named
    // a.<extension>.
    map->SetSourcePath("a" + TzirORIDataBase::MapKindExtension(kind));
    map->SetDescription("25");
    map->SetExtent({0, 500, 1000, 0});
    map->AfterIndexLine();
    // Only raster maps get control points, and only building vector maps get a companion file.
    // dynamic_cast gives null for every other kind, which skips these steps.
    if (auto* raster = dynamic_cast<TdgtRasterMap*>(map.get())) raster->SetControlPoints({{0, 0, 1000, 2000}});
    if (auto* buildvec = dynamic_cast<TdgtBuildvecMap*>(map.get())) buildvec->SetCompanionFile("a.TXT");
    group->AddMap(*map);
    group->WriteData(s);
  });
  save(seeds, "every-kind", every, 0);
  save(seeds, "cut", every, 9);
  // Every one of the eight groups gets the same body: the 32-bit values 1 and 99, a size of 3, and
  // three bytes.
  save(seeds, "unknown-kind", managerBlock([](TStream& s, int32_t) {
         TByteWriter writer(s);
         writer.WriteInt32(1);
         writer.WriteInt32(99);
         writer.WriteUInt32(3);
         writer.WriteBytes(Bytes({1, 2, 3}));
       }),
       0);
}

// Vector file sets written by the library: one element of every class as a
// vector map (with and without its attribute file), labels as a text map,
// and a pair of files with damaged lines. The input is the choice byte
// (bit 0 text map, bit 1 attribute file), the main file, a zero byte and the
// attribute file.
void VectorFileSetSeeds(TSeeds& seeds) {
  using namespace DigitalMapElements;
  const auto point = [](double x, double y) { return TPoint3D{x, y, 0}; };
  TElementList every;
  // IDs run from 1 in the order elements are added. Every third element is left without a style:
  // the sizes before adding are 0 to 12, and size % 3 == 2 at 2, 5, 8 and 11. So the rectangle (ID
  // 3), polygon (6), ellipse (9) and PLines (12) are written unstyled.
  const auto add = [&](std::unique_ptr<TdgtObject> element) {
    element->ID = static_cast<int32_t>(every.size()) + 1;
    element->HasStyle = every.size() % 3 != 2;
    every.push_back(std::move(element));
  };
  auto symbol = std::make_unique<TdgtPoint>();
  symbol->Position = point(10.5, -20.25);
  symbol->SymbolForm = 2;
  symbol->Symbol2 = {35, 12, 255, "Map, Symbols", 1, 45.5f};
  symbol->Name = "tower 7";
  add(std::move(symbol));
  auto line = std::make_unique<TdgtLine>();
  line->StartPoint = point(1, 2);
  line->EndPoint = point(1234567.125, 7654321.875);
  line->Pen = {255, 2, 3};
  add(std::move(line));
  auto rectangle = std::make_unique<TdgtRectangle>();
  rectangle->Corner1 = point(-5, 5);
  rectangle->Corner2 = point(15, -3.5);
  add(std::move(rectangle));
  auto arc = std::make_unique<TdgtArc>();
  arc->Center = point(100, 200);
  arc->Radius = 25.5;
  arc->StartAngle = 0.5;
  arc->Filled = true;
  add(std::move(arc));
  auto polyline = std::make_unique<TdgtPolyLine>();
  polyline->Points = {point(0, 0), point(10, 0), point(10, 10)};
  polyline->Closed = true;
  add(std::move(polyline));
  auto polygon = std::make_unique<TdgtPolygon>();
  polygon->Points = {point(0, 0), point(4, 0), point(4, 3)};
  add(std::move(polygon));
  auto roundRect = std::make_unique<TdgtRoundRect>();
  roundRect->Corner2 = point(9, 5);
  roundRect->Radius = 2.5f;
  add(std::move(roundRect));
  auto text = std::make_unique<TdgtText>();
  // The text holds double quotes, a CR LF and a backslash; the font name holds quotes as well.
  text->Text = "Gate \"A\"\r\nC:\\new";
  text->Font = {"Arial \"Narrow\"", 1, 9, 255, 0, 0};
  add(std::move(text));
  auto ellipse = std::make_unique<TdgtEllipse>();
  ellipse->Corner2 = point(3, 4);
  add(std::move(ellipse));
  auto rectText = std::make_unique<TdgtRectText>();
  rectText->Text = "two\r\nlines";
  rectText->Corner1 = point(0, 10);
  add(std::move(rectText));
  auto multiPoints = std::make_unique<TdgtMultiPoints>();
  multiPoints->Points = {point(1, 1), point(2, 2)};
  multiPoints->SymbolForm = 3;
  multiPoints->Symbol3 = {"PIN1.BMP", 24, 2, 255};
  add(std::move(multiPoints));
  auto lines = std::make_unique<TdgtPLines>();
  // Two parts of different lengths, three points and four, in one element.
  lines->AddPart({point(0, 0), point(1, 1), point(2, 0)});
  lines->AddPart({point(5, 5), point(6, 6), point(7, 5), point(8, 6)});
  add(std::move(lines));
  auto region = std::make_unique<TdgtRegion>();
  region->AddPart({point(0, 0), point(10, 0), point(10, 10), point(0, 0)});
  add(std::move(region));

  TElementList labels;
  // Labels get the x positions 0, 1 and 2 from the list's size before each is added. Only the
  // first label has a style, since the list is empty only then.
  for (const char* label : {"north gate", "two\r\nlines", " blank "}) {
    auto text = std::make_unique<TdgtText>();
    text->Text = label;
    text->Position = point(static_cast<double>(labels.size()), 2.5);
    text->HasStyle = labels.empty();
    labels.push_back(std::move(text));
  }

  // The main lines are joined with CR LF, then a single zero byte, then the attribute lines.
  // Warnings from the writer are collected but not put in the seed.
  const auto addSet = [&](const std::string& name, uint8_t choice, const TElementList& elements, TVectorMapKind kind) {
    TFileWarnings warnings;
    const TVectorMapLines written = WriteVectorMapLines(elements, kind, warnings);
    std::string text;
    for (const std::string& entry : written.Main) text += entry + "\r\n";
    // Appending the char '\0' adds one zero byte. The std::string keeps it, because the string
    // stores its own length.
    text += '\0';
    for (const std::string& entry : written.Attributes) text += entry + "\r\n";
    seeds.AddText("vector_file_set", name, {choice}, text);
  };
  addSet("every-class", 2, every, TVectorMapKind::Vector);
  // Written from the same elements as every-class; only the choice byte, 0 instead of 2, differs.
  addSet("geometry-only", 0, every, TVectorMapKind::Vector);
  addSet("labels", 3, labels, TVectorMapKind::Text);
  // The zero byte is made with std::string(1, '\0'). Written as "\0" inside the literal, it would
  // end the C string there and drop the rest of the text.
  seeds.AddText("vector_file_set", "damaged", {2},
                "1 2\r\n1.0 2,5\r\n3 4\r\n2 abc 9\r\n1 1\r\n" + std::string(1, '\0') +
                    "1 Line 1\r\n  PEN (1, x)\r\n2 BSPline 0\r\n3 PLines 2\r\n        3 1 1\r\n");
  seeds.AddText("vector_file_set", "field-values", {0}, "\"a \"\"b\"\"\",\"\\n\",plain, \"open\r\n");
}

// A theme field configuration as the library writes it, one with references
// of every kind, and one edited by hand (LF ends, other cases, a value split
// over lines, a tag cut short, a comment and a CDATA section).
void XmlSeeds(TSeeds& seeds) {
  // Tags are written in nesting order, with a last argument that grows by one at each level, from
  // 1 for MetaData to 5 inside Profile. Each WriteBeginTag has a WriteEndTag with the same name
  // and level, written in reverse order.
  TdgtXML themes("");
  themes.NewDocumentWithRoot("THEMEROOT");
  themes.WriteBeginTag("MetaData", 1);
  themes.WriteBeginTag("FieldStruct", 2);
  // ProfilesCount is written as 2 to match the two Profile elements written below it.
  for (const auto& [name, value] :
       std::vector<std::pair<std::string, std::string>>{{"FieldName", "RxLev <Full> & \"Sub\""},
                                                        {"FieldFmt", "%.1f"},
                                                        {"FieldUnit", "dBm"},
                                                        {"FieldTag", "01000003"},
                                                        {"FieldIndex", "3"},
                                                        {"FieldScale", "10"},
                                                        {"FieldMax", "-100"},
                                                        {"FieldMin", "-1100"},
                                                        {"FieldMaxColor", "13421772"},
                                                        {"ProfilesCount", "2"}})
    themes.WriteValue(name, value, 3);
  themes.WriteBeginTag("Profiles", 3);
  for (const char* value : {"-900", "-700"}) {
    themes.WriteBeginTag("Profile", 4);
    themes.WriteValue("Value", value, 5);
    themes.WriteValue("Color", "255", 5);
    themes.WriteEndTag("Profile", 4);
  }
  themes.WriteEndTag("Profiles", 3);
  themes.WriteEndTag("FieldStruct", 2);
  themes.WriteEndTag("MetaData", 1);
  // The finished document is saved to the seed stream after the choice byte 2.
  seeds.Add("xml", "theme-fields", {2}, [&](TStream& s) { themes.SaveToStream(s); });

  seeds.AddText("xml", "references", {9},
                "<?xml version=\"1.0\"?>\r\n<Root>\r\n  <Value>&#22;q&#22; &#3C; &#26;#41; &#0d;&#0a;</Value>\r\n"
                "  <Value>&#; &#zz; &#123; &#1234; &#</Value>\r\n</Root>\r\n");
  seeds.AddText("xml", "hand-edited", {0x63},
                "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<!-- kept by hand -->\n<themeroot>\n"
                " <metadata><fieldstruct>\n  <FIELDNAME>Ec/Io</FIELDNAME>\n  <FieldUnit>dB\n  </FieldUnit>\n"
                "  <FieldFmt>%.2f</FieldFm\n  <Note><![CDATA[a < b]]></Note>\n </fieldstruct></metadata>\n"
                "</themeroot>\n");
}

// Theme fields: one collection written in the three forms by the library,
// and a hand-edited file of each form.
void ThemeFieldSeeds(TSeeds& seeds) {
  TdgtThemeFields fields;
  TThemeFieldDesc ranged;
  SetFixedText(ranged.FieldName, "RxLev <Full> & \"Sub\"");
  SetFixedText(ranged.FieldFmt, "%.1f");
  SetFixedText(ranged.FieldUnit, "dBm");
  ranged.FieldCode = 0x01000003;
  ranged.FieldIndex = 3;
  ranged.FieldScale = 10;
  ranged.FieldMin = -1100;
  // FieldMax is the largest int64 value, so each written form has to carry a 19-digit bound.
  ranged.FieldMax = std::numeric_limits<int64_t>::max();
  ranged.FieldProperty = 1;  // gradient
  ranged.FieldMaxColor = 0xCCCCCC;
  TdgtThemeField& a = fields.AddField(ranged);
  // Each profile starts at the previous profile's value: -2147483647 to -900, -900 to -700, then
  // -700 to 0, with colours 0xFF, 0xFF00 and 0xFF0000.
  for (const auto& [from, value, color] :
       {std::tuple{-2147483647, -900, 0xFFu}, {-900, -700, 0xFF00u}, {-700, 0, 0xFF0000u}}) {
    TThemeFieldProfile p;
    p.From = from;
    p.Value = value;
    p.Color = color;
    a.AddProfile(p);
  }
  TThemeFieldDesc single;
  SetFixedText(single.FieldFmt, "%g");
  single.FieldCode = 0x01000001;
  single.FieldType = 0x10300;
  single.FieldScale = 1;
  single.FieldMax = 100;
  // The second field gets its profiles from MakeDefaultProfiles instead of listed ones.
  fields.AddField(single).MakeDefaultProfiles();

  // The process id in the folder name keeps two runs at the same time from sharing a folder.
  const std::filesystem::path folder =
      std::filesystem::temp_directory_path() / ("zev_seed_theme_fields_" + std::to_string(getpid()));
  std::filesystem::create_directories(folder);
  auto fileText = [](const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  };
  // SaveToIni and SaveToXML take paths, so both files go to the temporary folder and are read back
  // as seed text before the folder is removed. The stream seed needs no file.
  fields.SaveToIni(folder / "fields.ini");
  fields.SaveToXML(folder / "fields.xml");
  seeds.AddText("theme_fields_ini", "written", {}, fileText(folder / "fields.ini"));
  seeds.AddText("theme_fields_xml", "written", {}, fileText(folder / "fields.xml"));
  std::filesystem::remove_all(folder);
  seeds.Add("theme_fields_stream", "written", {}, [&](TStream& s) { fields.SaveToStream(s); });
  seeds.Add("theme_fields_stream", "empty", {}, [&](TStream& s) { TByteWriter(s).WriteInt32(0); });

  // Section names differ only in case ([0100000a] and [0100000A]). Values sit at the 64-bit
  // minimum, at 2^32 and at the 32-bit unsigned maximum, and the Count of 100000 is far above the
  // values given.
  seeds.AddText("theme_fields_ini", "hand-edited", {},
                "; kept by hand\r\n[Host]\r\nKeep = yes\r\n[0100000a]\r\nFieldCode=16777226\r\nFieldFmt=%d dB\r\n"
                "FieldScale=0\r\nFieldMin=-9223372036854775808\r\nFieldMax=4294967296\r\nCount=3\r\n"
                "Value00=5\r\nValue02=-3\r\nColor02=4294967295\r\n[0100000A]\r\nFieldType=65536\r\n"
                "[01000001]\r\nFieldCode=16777226\r\nCount=100000\r\nFieldName=  padded  \r\n");
  seeds.AddText(
      "theme_fields_xml", "hand-edited", {},
      "<?xml version=\"1.0\"?>\n<Host>1</Host>\n<themeroot>\n<metadata>\n<FieldStruct>\n"
      "<FieldName>Ec/Io &#0a; two</FieldName><FieldFmt>%.2f%%</FieldFmt>\n<FieldTag> 0200ff01 </FieldTag>\n"
      "<FieldIndex>1</FieldIndex><FieldKind>0</FieldKind><FieldSize>2</FieldSize><FieldOffset>4</FieldOffset>\n"
      "<FieldScale>-100</FieldScale><FieldMax>3000000000</FieldMax><FieldMin>-3000000000</FieldMin>\n"
      "<FieldType>65536</FieldType><FieldProperty>1</FieldProperty><FieldColor>-1</FieldColor>\n"
      "<FieldMaxColor>4294967295</FieldMaxColor><FieldExtProp>7</FieldExtProp>\n"
      "<ProfilesCount>2</ProfilesCount>\n<Profiles>\n<Profile><Value>-5</Value><DrawMode>1</DrawMode>"
      "<DrawSize>2</DrawSize><Color>255</Color></Profile>\n<Profile><Value>9</Value><DrawMode>1</DrawMode>"
      "<DrawSize>2</DrawSize><Color>65280</Color></Profile>\n</Profiles>\n</FieldStruct>\n"
      "<FieldStruct><FieldName>cut short</FieldName>\n</FieldStruct>\n</metadata>\n</themeroot>\n");
  // The same 176-byte layout as the option file's theme fields: 0x25 everywhere except the 32-bit
  // value 1 at offsets 0 and 132.
  std::vector<uint8_t> block(4 + 128 + 4 + 40, 0x25);
  PutLE<int32_t>(block.data(), 1);
  PutLE<int32_t>(block.data() + 4 + 128, 1);
  seeds.Add("theme_fields_stream", "hand-edited", {},
            [&](TStream& s) { s.WriteBuffer(block.data(), static_cast<int64_t>(block.size())); });
}

// Drive-test routes as hosts export them: tab or space separated, with and
// without a header, values missing or not numbers, records without position,
// CR LF line ends and a file cut in the middle of a line.
void TuningDataSeeds(TSeeds& seeds) {
  std::string route = "X\tY\tRxLev\n";
  // Forty rows after the header. Row i has X = 512340 + 12.5i and Y = 3367120 - 7.25i, and a value
  // from -60 down to -104. For i = 10 this gives 512465.000000, 3367047.500000 and -60 - 70 % 45 =
  // -85.
  for (int i = 0; i < 40; ++i)
    route += Format("%.6f\t%.6f\t%d\n", {512340.0 + 12.5 * i, 3367120.0 - 7.25 * i, -60 - (i * 7) % 45});
  seeds.AddText("tuning_data", "normal", {}, route);
  seeds.AddText("tuning_data", "space", {},
                "116.3912 39.9073 -71.5\n116.3915 39.9075 -72.9\n116.3919 39.9078 -80\n116.3922 39.9080 -79.4\n");
  seeds.AddText("tuning_data", "missing-values", {},
                "X\tY\tRxLev\n500100\t3300200\t\n500110\t3300210\tn/a\n500120\t3300220\n500130\t3300230\t-9999\n"
                "500140\t3300240\t-88\n");
  seeds.AddText(
      "tuning_data", "no-position", {},
      "X\tY\tEcIo\n-9999\t-9999\t-12\n500100.5\t3300200.25\t-8.7\n-9999\t-9999\t-15\n500101\t3300201\t40000\n");
  seeds.AddText("tuning_data", "crlf", {},
                "X\tY\tRSCP\r\n500100\t3300200\t-95\r\n500100.5\t3300199\t-96.9\r\n  500101 \t 3300198 \t -97 \r\n");
  // The first half of the route text plus three bytes.
  seeds.AddText("tuning_data", "truncated", {}, route.substr(0, route.size() / 2 + 3));
  seeds.AddText("tuning_data", "comma", {}, "X,Y,RxLev\n500100,3300200,-70\n");
}

// Theme manager blocks: themes in the points and raster groups with a field
// of the points reader, a group of an unregistered reader stored first, a
// group whose stored data type is not its reader's, and a cut block.
void ThemeRecordSeeds(TSeeds& seeds) {
  RegisterFuzzThemeReaders();
  // The fields source is set only while the manager is made, so the new manager starts with this
  // one field. It is reset right after, so no later manager picks it up.
  TdgtThemeManager::SetFieldsSource([](TdgtThemeFields& fields) {
    TThemeFieldDesc desc;
    desc.FieldCode = FuzzPointsThemeCode | 1;
    desc.FieldScale = 1;
    desc.FieldMax = 100;
    fields.AddField(desc);
  });
  auto manager = NewItem<TdgtThemeManager>(nullptr);
  TdgtThemeManager::SetFieldsSource(nullptr);
  // A new theme commits only when its data file exists.
  const std::filesystem::path folder =
      std::filesystem::temp_directory_path() / ("zev-theme-seeds-" + std::to_string(getpid()));
  // Data files for the themes are written here and removed at the end of this function.
  std::filesystem::create_directories(folder);
  // The data file is written through a temporary ofstream. The temporary is closed at the end of
  // its statement, so the file is complete before the theme is given its name and added to its
  // group.
  const auto add = [&](int32_t code, const std::string& name) {
    TdgtThemes& group = *manager->FindGroup(code);
    auto theme = group.NewTheme();
    std::ofstream(folder / name) << "10 20 5\n";
    theme->SetFileName((folder / name).string());
    theme->SetFieldDefs({TFieldDef{"RxLev", 3, 4, 0}});
    group.Add(std::move(theme));
  };
  // Two point themes, named b.dat and A.dat in that order, and one raster theme.
  add(FuzzPointsThemeCode, "b.dat");
  add(FuzzPointsThemeCode, "A.dat");
  add(FuzzRasterThemeCode, "r.img");
  // The block of a manager whose groups are written by `groups`.
  const auto managerBlock = [&](const std::function<void(TStream&)>& groups) {
    // A manager record: the class name, the byte 1, an empty caption, the manager's fields, then
    // whatever groups writes.
    TMemoryStream record;
    TByteWriter writer(record);
    writer.WriteLongString("TdgtThemeManager");
    writer.WriteUInt8(1);
    writer.WriteShortString("");
    manager->Fields().SaveToStream(record);
    groups(record);
    return record;
  };
  // As for map records, the 32-bit prefix holds the full record size while cut bytes are left off
  // the end. "cut" therefore claims 11 bytes more than it has.
  const auto save = [](TSeeds& target, const std::string& name, const TMemoryStream& record, int64_t cut) {
    target.Add("theme_records", name, {}, [&](TStream& s) {
      TByteWriter(s).WriteUInt32(static_cast<uint32_t>(record.Size()));
      s.WriteBuffer(record.Bytes().data(), record.Size() - cut);
    });
  };
  const TMemoryStream every = managerBlock([&](TStream& s) {
    // The group count comes first, then one group per registered group. Each group record holds
    // "TdgtThemes" and the group's data, preceded by the record's 32-bit size.
    TByteWriter(s).WriteInt32(manager->GroupCount());
    for (int i = 0; i < manager->GroupCount(); ++i) {
      TdgtThemes& group = manager->Group(i);
      TByteWriter writer(s);
      TMemoryStream data;
      group.WriteData(data);
      TMemoryStream groupRecord;
      TByteWriter(groupRecord).WriteLongString("TdgtThemes");
      TByteWriter(groupRecord).WriteBytes(data.Bytes());
      writer.WriteUInt32(static_cast<uint32_t>(groupRecord.Size()));
      writer.WriteBytes(groupRecord.Bytes());
    }
  });
  save(seeds, "every-group", every, 0);
  save(seeds, "cut", every, 11);
  save(seeds, "unregistered-group", managerBlock([&](TStream& s) {
         TByteWriter(s).WriteInt32(2);
         // A group of a code with no registered reader is written before the points group, so the
         // unregistered one is met first.
         TdgtThemes::CreateGroup(nullptr, 0x7E000010)->SaveToStream(&s);
         manager->FindGroup(FuzzPointsThemeCode)->SaveToStream(&s);
       }),
       0);
  // A group record built by hand: the class name, the points code, four 32-bit values, then a
  // theme saved from the raster group. The stored data thus belongs to a different reader than the
  // group's code.
  save(seeds, "other-data-type", managerBlock([&](TStream& s) {
         TByteWriter writer(s);
         writer.WriteInt32(1);
         TMemoryStream groupRecord;
         TByteWriter group(groupRecord);
         group.WriteLongString("TdgtThemes");
         group.WriteInt32(FuzzPointsThemeCode);
         group.WriteInt32(1);
         group.WriteInt32(0);
         group.WriteInt32(1);
         group.WriteInt32(FuzzPointsThemeCode);
         manager->FindGroup(FuzzRasterThemeCode)->Theme(0).SaveToStream(&groupRecord);
         writer.WriteUInt32(static_cast<uint32_t>(groupRecord.Size()));
         writer.WriteBytes(groupRecord.Bytes());
       }),
       0);
  // Removed only after the last seed of this function is written.
  std::filesystem::remove_all(folder);
}

void ModelRecordSeeds(TSeeds& seeds) {
  // The model lists are registered before the manager is made.
  RegisterFuzzModelLists();
  auto manager = NewItem<TdgtModelManager>(nullptr);
  manager->SetCaption("Network");
  TCoordParams params;
  params.CoordType = 2;
  // Only the second group gets coordinate type 2, so the two groups are saved with different
  // parameters.
  manager->Group(1).SetCoordParams(params);
  // A manager block holding the groups `groups` writes, cut short by `cut` bytes.
  const auto save = [&](const std::string& name, int32_t count, const std::function<void(TStream&)>& groups,
                        int64_t cut) {
    // The count written is taken from the caller and is independent of how many groups the
    // callback writes. Every call here keeps the two in agreement. As elsewhere, the size prefix
    // is the full record size even when cut bytes are left off.
    TMemoryStream record;
    TByteWriter writer(record);
    writer.WriteLongString("TdgtModelManager");
    writer.WriteUInt8(1);
    writer.WriteShortString("Network");
    writer.WriteInt32(count);
    groups(record);
    seeds.Add("model_records", name, {}, [&](TStream& s) {
      TByteWriter(s).WriteUInt32(static_cast<uint32_t>(record.Size()));
      s.WriteBuffer(record.Bytes().data(), record.Size() - cut);
    });
  };
  const auto both = [&](TStream& s) {
    manager->Group(0).SaveToStream(&s);
    manager->Group(1).SaveToStream(&s);
  };
  save("every-group", 2, both, 0);
  save("cut", 2, both, 9);
  save(
      "other-count", 1, [&](TStream& s) { manager->Group(1).SaveToStream(&s); }, 0);
  // Both groups, in reverse order.
  save(
      "swapped-lists", 2,
      [&](TStream& s) {
        manager->Group(1).SaveToStream(&s);
        manager->Group(0).SaveToStream(&s);
      },
      0);
  save(
      "unregistered-list", 2,
      [&](TStream& s) {
        // A hand-built group: the class name, the code 0x77, a path and the second group's
        // parameters, preceded by its 32-bit size. It is followed by the second group as the
        // library saves it.
        TMemoryStream group;
        TByteWriter writer(group);
        writer.WriteLongString("TdgtModels");
        writer.WriteInt32(0x77);
        writer.WriteLongString("Data\\");
        params.Write(writer);
        TByteWriter(s).WriteUInt32(static_cast<uint32_t>(group.Size()));
        TByteWriter(s).WriteBytes(group.Bytes());
        manager->Group(1).SaveToStream(&s);
      },
      0);
}

// Shapefile main files: one of each family, and one with a null record, a
// record lying about its counts, a padded record and a record cut by the end.
void ShapeRecordSeeds(TSeeds& seeds) {
  // Z, when wanted, gets i + 0.5 for each point, and M gets -1e39 for the first point and i after
  // it. Seven points thus give Z values from 0.5 to 6.5 and M values -1e39, 1, 2 to 6.
  const auto record = [](int32_t type, std::vector<TPoint2D> points, std::vector<TShapePart> parts, bool z, bool m) {
    TShapeRecord r;
    r.Number = 1;
    r.ShapeType = type;
    r.XMax = r.YMax = 10;
    r.Points = std::move(points);
    r.Parts = std::move(parts);
    for (size_t i = 0; i < r.Points.size(); ++i) {
      if (z) r.Z.push_back(double(i) + 0.5);
      if (m) r.M.push_back(i == 0 ? -1e39 : double(i));
    }
    return r;
  };
  // The same file bytes go to shape_records and shape_import, under the same seed name.
  const auto file = [&](const std::string& name, int32_t type, const std::vector<TShapeRecord>& records) {
    TShapeHeader header;
    header.ShapeType = type;
    header.XMax = header.YMax = 10;
    const TBytes bytes = ShapeFuzz::ShapeFileBytes(header, records);
    for (const char* harness : {"shape_records", "shape_import"})
      seeds.Add(harness, name, {}, [&](TStream& s) { s.WriteBuffer(bytes.data(), int64_t(bytes.size())); });
  };
  // Seven points shared by the polyline, multipatch, multipoint and damaged seeds.
  const std::vector<TPoint2D> seven{{0, 0}, {1, 1}, {2, 0}, {5, 5}, {6, 6}, {7, 5}, {8, 8}};
  file("points", 1, {record(1, {{1.5, 2.5}}, {}, false, false), record(1, {{-3, 4}}, {}, false, false)});
  file("point-zm", 11, {record(11, {{1, 2}}, {}, true, true), record(11, {{3, 4}}, {}, true, false)});
  file("polyline-zm", 13, {record(13, seven, {{0, 3, -1}, {3, 4, -1}}, true, true)});
  file("polygon", 5, {record(5, {{0, 0}, {0, 4}, {4, 4}, {0, 0}}, {{0, 4, -1}}, false, false)});
  file("multipatch", 31, {record(31, seven, {{0, 4, 1}, {4, 3, 5}}, true, false)});
  file("multipoint-m", 28, {record(28, seven, {}, false, true)});
  TShapeHeader header;
  header.ShapeType = 3;
  TBytes damaged = ShapeFuzz::ShapeFileBytes(
      header, {record(0, {}, {}, false, false), record(3, seven, {{0, 7, -1}}, false, false)});
  TBytes lying = ShapeFuzz::RecordContent(record(3, seven, {{0, 7, -1}}, false, false));
  // The record is made whole, then its stored part count is overwritten with 1000 and four zero
  // bytes are added after it.
  PutLE(lying.data() + 36, int32_t{1000});  // part count
  lying.insert(lying.end(), 4, 0);          // and padding
  // The hand-made record header goes after the file's last byte: a big-endian record number of 3,
  // then the content length as lying.size() / 2, that is in 16-bit words.
  const size_t at = damaged.size();
  damaged.resize(at + 8);
  ShapeFuzz::PutBE32(damaged, at, 3);
  ShapeFuzz::PutBE32(damaged, at + 4, int32_t(lying.size() / 2));
  damaged.insert(damaged.end(), lying.begin(), lying.end());
  damaged.insert(damaged.end(), {0, 0, 0, 4, 0, 0, 0, 50, 1, 0, 0, 0});  // runs past the end
  for (const char* harness : {"shape_records", "shape_import"})
    seeds.Add(harness, "damaged", {}, [&](TStream& s) { s.WriteBuffer(damaged.data(), int64_t(damaged.size())); });
}

// USGS DEMs (D and E exponents, a profile over two blocks, a file cut inside
// a profile) and terrain tiles in each header layout, one of them cut.
void ElevationSeeds(TSeeds& seeds) {
  using ElevationFuzz::TProfile;
  // Every elevation seed is text with no choice bytes.
  const auto add = [&](const std::string& harness, const std::string& name, const std::string& bytes) {
    seeds.AddText(harness, name, {}, bytes);
  };
  add("usgs_dem", "three-columns",
      ElevationFuzz::DemText(1000, 2000, 1060, 2090, 30, 'D',
                             {{1000, 2000, {1, 2, 3, 4}}, {1030, 2030, {-5, 6, 7}}, {1060, 1940, {8, 9, 10, 11, 12}}}));
  add("usgs_dem", "e-exponents", ElevationFuzz::DemText(0, 0, 0.5, 0.75, 0.25, 'E', {{0, 0, {1, 2}}, {0.25, 0, {3}}}));
  std::vector<int> tall(200);
  // Values from -900 up to 199 * 11 - 900 = 1289, in steps of 11, repeated in both profiles.
  for (size_t i = 0; i < tall.size(); ++i) tall[i] = int(i) * 11 - 900;
  const std::string twoBlocks = ElevationFuzz::DemText(0, 0, 1, 199, 1, 'D', {{0, 0, tall}, {1, 0, tall}});
  add("usgs_dem", "two-blocks", twoBlocks);
  // The first 2500 characters of the two-block DEM.
  add("usgs_dem", "cut", twoBlocks.substr(0, 2500));
  for (int variant = 0; variant < 3; ++variant) {
    // Variants 0, 1 and 2 of the tile writer, each 5 by 4.
    const TBytes tile = ElevationFuzz::TerrainBytes(variant, 5, 4);
    add("terrain_records", "variant-" + std::to_string(variant), std::string(tile.begin(), tile.end()));
  }
  const TBytes cut = ElevationFuzz::TerrainBytes(2, 3, 3);
  // A 3 by 3 tile with its last three bytes dropped.
  add("terrain_records", "cut", std::string(cut.begin(), cut.end() - 3));
  // The coordinate systems of the A record: geographic in arc-seconds,
  // UTM south, a State Plane zone in feet, a blank datum, cells that are
  // not square.
  const std::vector<TProfile> small = {{0, 0, {1, 2, 3}}, {3, 0, {4, 5, 6}}};
  // Members not named in each initializer keep TDemSystem's defaults, so each entry changes only
  // what it names.
  const std::pair<const char*, ElevationFuzz::TDemSystem> systems[] = {
      {"geographic", {.System = 0, .Zone = 0, .GroundUnits = 3}},
      {"utm-south", {.Zone = -23}},
      {"state-plane", {.System = 2, .Zone = 403, .GroundUnits = 1, .Datum = 4}},
      {"blank-datum", {.Datum = 0}},
      {"not-square", {.ResolutionY = 1}},
  };
  // Each system's DEM goes to usgs_dem as it is, and to elevation_import after the byte 1.
  for (const auto& [name, system] : systems) {
    const std::string dem = ElevationFuzz::DemText(0, 0, 3, 6, 3, 'D', small, system);
    add("usgs_dem", name, dem);
    add("elevation_import", std::string("dem-") + name, "\x01" + dem);
  }
  // The imports: a first byte that is odd for a DEM, even for a tile.
  add("elevation_import", "dem", "\x01" + twoBlocks);
  // The same first 2500 characters as the cut seed, with the import's first byte before them.
  add("elevation_import", "dem-cut", "\x01" + twoBlocks.substr(0, 2500));
  const TBytes tile = ElevationFuzz::TerrainBytes(0, 5, 4);
  add("elevation_import", "tile", "\x00" + std::string(tile.begin(), tile.end()));
}

// MIF/MID pairs (the MID after a zero byte): every object kind with its
// clauses, quoted delimiters, a short MID, and a region with a bad point.
void MifSeeds(TSeeds& seeds) {
  // The reader's seeds are the import's too.
  const auto add = [&](const std::string& name, const TBytes& choice, const std::string& text) {
    // Every MIF seed is written to both harnesses, with the same name and choice bytes.
    for (const char* harness : {"mif", "mif_import"}) seeds.AddText(harness, name, choice, text);
  };
  // Two columns, a comma delimiter and bounds on the CoordSys line; the header ends with Data, so
  // the objects follow it directly.
  const std::string header =
      "Version 300\nCharset \"Neutral\"\nDelimiter \",\"\nCoordSys Earth Projection 8, 104, \"m\", -93, 0, 0.9996, "
      "500000, 0 Bounds (-1000, -1000) (1000, 1000)\nColumns 2\n  name Char(20)\n  n Decimal(8,2)\nData\n";
  const std::string objects =
      "Point 1 2\n    Symbol (35,255,12)\nNONE\nLine 0 0 1 1\n    Pen (35,2,255)\n"
      "Pline Multiple 2\n  2\n0 0\n1 1\n  3\n2 2\n3 3\n4 2\n    Pen (1,2,0)\n    Smooth\n"
      "Region 1\n  4\n0 0\n0 1\n1 1\n0 0\n    Pen (45,2,0)\n    Brush (20,255,65280)\n    Center 0.5 0.5\n"
      "Arc 0 0 4 2\n 30 60\nText\n    \"a\\nb\"\n    0 0 1 1\n    Font (\"Arial\",1537,0,255)\n    Angle 30\n"
      "Rect 0 0 1 1\nRoundrect 0 0 1 1\n 0.2\nEllipse 0 0 2 1\n    Brush (2,0)\n"
      "Point 5 5\n    Symbol (\"pin.bmp\",255,20,0)\nPoint 6 6\n    Symbol (65,255,14,\"Wingdings\",1,30)\n";
  // A quoted value holding the delimiter and doubled quotes, an empty row and a tab inside quotes.
  // The rows are written three times in "all-kinds".
  const std::string rows = "\"a, \"\"b\"\"\",1.5\n\"x\",2\n,\n\"t\tab\",4\n";
  add("all-kinds", {}, header + objects + '\0' + rows + rows + rows);
  // No zero byte follows the objects, so the input has no MID part.
  add("no-mid", {}, header + objects);
  // The first part is a std::string, so that '\0' is appended as a byte and not taken as the end
  // of a literal.
  add("tab-delimiter", {}, std::string("Columns 1\n a Char(3)\nData\nPoint 1 2\nPoint 3 4\n") + '\0' + "\"p\tq\"\n");
  // One region point reads "x 1", and a Point has only one coordinate.
  add("bad-region", {},
      std::string("CoordSys NonEarth Units \"m\"\nData\nRegion 1\n 3\n0 0\nx 1\n0 0\nPoint 1\nPoint 2 3\n"));
  // Texts in code pages: Cyrillic "Улица" in CP1251, a GBK character whose
  // second byte is a backslash before an "n", bytes no code page has.
  const std::string columns = "Columns 1\n name Char(20)\nData\n";
  add("cp1251", {},
      "Charset \"WindowsCyrillic\"\n" + columns + "Text \"\xD3\xEB\xE8\xF6\xE0\"\n 0 0 1 1\nPoint 1 2\n" + '\0' +
          "\"\xD3\xEB\xE8\xF6\xE0\"\n\"\xC0\"\n");
  add("cp936-trail-backslash", {},
      "Charset \"WindowsSimpChinese\"\n" + columns + "Text \"\x81\x5Cn\"\n 0 0 1 1\n" + '\0' + "\"\x81\x5C\"\n");
  add("bad-bytes", {}, "Charset \"WindowsSimpChinese\"\n" + columns + "Point 1 2\n" + '\0' + "\"\x81\"\n");
  add("neutral-latin1", {}, "Charset \"Neutral\"\n" + columns + "Point 1 2\n" + '\0' + "\"Stra\xDF\x65\"\n");
  // A quoted value over three lines, and a MID shorter than the objects.
  add("multi-line-value", {},
      std::string("Delimiter \",\"\nColumns 2\n a Char(40)\n b Integer\nData\nPoint 1 2\nPoint 3 4\nPoint 5 6\n") +
          '\0' + "\"one\r\ntwo, \"\"2\"\"\nthree\",1\n\"x\",2\n");
  add("all-none", {}, columns + "NONE\nNONE\n" + '\0' + "\"a\"\n\"b\"\n");
  // The first quoted value is never closed before the next line.
  add("open-quote", {}, columns + "Point 1 2\nPoint 3 4\n" + '\0' + "\"never closed\n\"x\"\n");
}

// DXF drawings: a Release 12 file with 2-D and 3-D polylines, a later one
// with every imported kind, a block, skipped kinds and CR LF line ends, and
// one cut inside an entity.
void DxfSeeds(TSeeds& seeds) {
  // Joins the items with end after each, so alternating items become the group-code and value
  // lines of the drawing. The default end is LF; "later" passes CR LF.
  const auto lines = [](std::initializer_list<const char*> items, const char* end = "\n") {
    std::string text;
    for (const char* item : items) (text += item) += end;
    return text;
  };
  const std::string r12 =
      lines({"0",  "SECTION",  "2",  "HEADER",   "9",  "$ACADVER", "1",  "AC1009", "9",  "$EXTMIN", "10", "0",
             "20", "0",        "9",  "$EXTMAX",  "10", "9",        "20", "9",      "0",  "ENDSEC",  "0",  "SECTION",
             "2",  "ENTITIES", "0",  "POLYLINE", "8",  "P",        "66", "1",      "30", "2",       "70", "1",
             "0",  "VERTEX",   "10", "1",        "20", "2",        "42", "0.5",    "0",  "VERTEX",  "10", "3",
             "20", "4",        "0",  "SEQEND",   "0",  "POLYLINE", "8",  "Q",      "70", "8",       "0",  "VERTEX",
             "10", "5",        "20", "6",        "30", "7",        "0",  "VERTEX", "10", "8",       "20", "9",
             "30", "10",       "0",  "SEQEND",   "0",  "POLYLINE", "70", "64",     "0",  "VERTEX",  "10", "1",
             "20", "1",        "70", "192",      "0",  "VERTEX",   "70", "128",    "71", "1",       "0",  "LINE",
             "8",  "0",        "10", "1",        "20", "2",        "30", "3",      "11", "4",       "21", "5",
             "31", "6",        "0",  "ENDSEC",   "0",  "EOF"});
  const std::string later = lines({"999", "seed",
                                   "0",   "SECTION",
                                   "2",   "HEADER",
                                   "9",   "$ACADVER",
                                   "1",   "AC1015",
                                   "9",   "$CECOLOR",
                                   "62",  "256",
                                   "0",   "ENDSEC",
                                   "0",   "SECTION",
                                   "2",   "TABLES",
                                   "0",   "TABLE",
                                   "2",   "LAYER",
                                   "0",   "ENDTAB",
                                   "0",   "ENDSEC",
                                   "0",   "SECTION",
                                   "2",   "BLOCKS",
                                   "0",   "BLOCK",
                                   "2",   "DOOR",
                                   "0",   "LINE",
                                   "10",  "0",
                                   "20",  "0",
                                   "11",  "1",
                                   "21",  "1",
                                   "0",   "ENDBLK",
                                   "0",   "ENDSEC",
                                   "0",   "SECTION",
                                   "2",   "ENTITIES",
                                   "0",   "LWPOLYLINE",
                                   "100", "AcDbEntity",
                                   "8",   "ROADS",
                                   "62",  "3",
                                   "100", "AcDbPolyline",
                                   "90",  "3",
                                   "70",  "129",
                                   "38",  "2",
                                   "10",  "0",
                                   "20",  "0",
                                   "42",  "-1",
                                   "10",  "1",
                                   "20",  "0",
                                   "10",  "1",
                                   "20",  "1",
                                   "0",   "TEXT",
                                   "8",   "LBL",
                                   "10",  "1",
                                   "20",  "2",
                                   "40",  "2.5",
                                   "1",   "Main St",
                                   "50",  "30",
                                   "72",  "1",
                                   "11",  "3",
                                   "21",  "4",
                                   "73",  "2",
                                   "0",   "MTEXT",
                                   "8",   "LBL",
                                   "10",  "5",
                                   "20",  "6",
                                   "40",  "3",
                                   "71",  "5",
                                   "3",   "chunk ",
                                   "1",   "{\\fArial;last}\\P",
                                   "11",  "0",
                                   "21",  "1",
                                   "0",   "CIRCLE",
                                   "10",  "0",
                                   "20",  "0",
                                   "40",  "1",
                                   "0",   "INSERT",
                                   "66",  "1",
                                   "2",   "DOOR",
                                   "0",   "ATTRIB",
                                   "1",   "x",
                                   "0",   "SEQEND",
                                   "0",   "ENDSEC",
                                   "0",   "EOF"},
                                  "\r\n");
  // Curves, a hatch with a polyline path and an edge path, a spline, and a
  // block inserted as an array, nested in another, and one that inserts
  // itself.
  const std::string curves =
      lines({"0",  "SECTION", "2",   "BLOCKS", "0",   "BLOCK",   "2",   "B",        "10",  "1",       "20", "0",
             "0",  "LINE",    "8",   "0",      "10",  "1",       "20",  "0",        "11",  "3",       "21", "0",
             "0",  "POINT",   "8",   "P",      "10",  "1",       "20",  "1",        "0",   "ENDBLK",  "0",  "BLOCK",
             "2",  "N",       "0",   "INSERT", "2",   "b",       "50",  "180",      "0",   "INSERT",  "2",  "N",
             "0",  "ENDBLK",  "0",   "ENDSEC", "0",   "SECTION", "2",   "ENTITIES", "0",   "INSERT",  "8",  "I",
             "2",  "B",       "10",  "100",    "20",  "200",     "41",  "2",        "42",  "2",       "50", "90",
             "0",  "INSERT",  "8",   "J",      "2",   "N",       "70",  "2",        "71",  "3",       "44", "30",
             "45", "40",      "210", "0",      "220", "0",       "230", "-1",       "0",   "CIRCLE",  "8",  "C",
             "10", "5",       "20",  "5",      "40",  "3",       "0",   "ARC",      "8",   "C",       "10", "0",
             "20", "0",       "40",  "10",     "50",  "350",     "51",  "100",      "0",   "ELLIPSE", "8",  "C",
             "10", "20",      "20",  "20",     "11",  "0",       "21",  "8",        "40",  "0.25",    "41", "0.5",
             "42", "4",       "0",   "SPLINE", "8",   "S",       "70",  "4",        "71",  "2",       "40", "0",
             "40", "0",       "40",  "0",      "40",  "1",       "40",  "1",        "40",  "1",       "41", "1",
             "41", "0.7071",  "41",  "1",      "10",  "1",       "20",  "0",        "10",  "1",       "20", "1",
             "10", "0",       "20",  "1",      "11",  "4",       "21",  "4",        "0",   "HATCH",   "8",  "H",
             "30", "1",       "2",   "SOLID",  "91",  "2",       "92",  "2",        "72",  "1",       "73", "1",
             "93", "3",       "10",  "0",      "20",  "0",       "42",  "0.5",      "10",  "4",       "20", "0",
             "10", "4",       "20",  "4",      "97",  "0",       "92",  "1",        "93",  "4",       "72", "1",
             "10", "1",       "20",  "1",      "11",  "2",       "21",  "1",        "72",  "2",       "10", "2",
             "20", "2",       "40",  "1",      "50",  "270",     "51",  "180",      "73",  "0",       "72", "3",
             "10", "1",       "20",  "2",      "11",  "1",       "21",  "0",        "40",  "0.5",     "50", "0",
             "51", "90",      "73",  "1",      "72",  "4",       "94",  "1",        "95",  "4",       "96", "2",
             "40", "0",       "40",  "0",      "40",  "1",       "40",  "1",        "10",  "1",       "20", "3",
             "10", "1",       "20",  "1",      "97",  "0",       "97",  "1",        "330", "2F",      "75", "1",
             "98", "1",       "10",  "9",      "20",  "9",       "0",   "ENDSEC",   "0",   "EOF"});
  // Each harness gets the same four seeds. "cut" keeps the first two thirds of the CR LF drawing,
  // so it ends inside the entities.
  for (const char* harness : {"dxf_records", "acad_import"}) {
    seeds.AddText(harness, "curves-hatch-inserts", {}, curves);
    seeds.AddText(harness, "release12", {}, r12);
    seeds.AddText(harness, "all-kinds-crlf", {}, later);
    seeds.AddText(harness, "cut", {}, later.substr(0, later.size() * 2 / 3));
  }
}

// dBASE tables: every field type with a deleted row, and the same table
// with more rows counted than written.
void DbfTableSeeds(TSeeds& seeds) {
  // Each field's last value equals the sum of the lengths before it: 0, 12, 21, 33, 41 and 42.
  TDbfTable table;
  table.Version = 3;
  table.LanguageDriver = 0x57;
  table.Fields = {{"NAME", 'C', 12, 0, 0},  {"POP", 'N', 9, 0, 12},  {"AREA", 'F', 12, 3, 21},
                  {"SINCE", 'D', 8, 0, 33}, {"OPEN", 'L', 1, 0, 41}, {"NOTE", 'M', 10, 0, 42}};
  table.RowCount = 2;
  // Row by row, six values for each row: the first row fills every type, and the second leaves
  // most fields empty or holds "?" for the logical one.
  table.Values = {" Main st. 5", "1200", "-3.125", "19991231", "T", "12", "", "-7", "1e3", "", "?", ""};
  // The second row is marked deleted.
  table.Deleted = {false, true};
  const TBytes bytes = DbfFuzz::DbfFileBytes(table);
  seeds.Add("dbf_table", "every-type", {}, [&](TStream& s) { s.WriteBuffer(bytes.data(), int64_t(bytes.size())); });
  TBytes counted = bytes;
  // Only the 32-bit count at offset 4 changes, to 900, while two rows stay in the bytes.
  PutLE(counted.data() + 4, uint32_t{900});
  seeds.Add("dbf_table", "counted-beyond", {},
            [&](TStream& s) { s.WriteBuffer(counted.data(), int64_t(counted.size())); });
  // Texts in the code page of the language driver: Cyrillic (0xC9), GBK
  // (0x4D) with a byte that starts no character, and a byte we know no
  // code page of.
  const auto addCoded = [&](const char* name, uint8_t driver, const std::string& field, const std::string& value) {
    // Two fields of 10 and 4 bytes and two rows. Only the first row has values; the second row is
    // empty.
    TDbfTable coded;
    coded.Version = 3;
    coded.LanguageDriver = driver;
    coded.Fields = {{field, 'C', 10, 0, 0}, {"N", 'N', 4, 0, 10}};
    coded.RowCount = 2;
    coded.Values = {value, "12", "", ""};
    coded.Deleted = {false, false};
    const TBytes table = DbfFuzz::DbfFileBytes(coded);
    seeds.Add("dbf_table", name, {}, [&](TStream& s) { s.WriteBuffer(table.data(), int64_t(table.size())); });
  };
  addCoded("cp1251", 0xC9, "\xC8\xCC\xDF", "\xD3\xEB\xE8\xF6\xE0");
  addCoded("gbk-bad-byte", 0x4D, "NAME", "\xD6\xD0\x81");
  addCoded("unknown-driver", 0xEE, "NAME", "Stra\xDF\x65");
}

// Raster tables: a projected scan with CR LF line ends, a control point
// that does not read and bounds on the CoordSys line; a plane one; one
// without a quote in its type line.
void RasterTabSeeds(TSeeds& seeds) {
  // CR LF ends throughout, with a blank line before the Definition Table line.
  const std::string head = "!table\r\n!version 300\r\n!charset WindowsLatin1\r\n\r\nDefinition Table\r\n";
  seeds.AddText(
      "raster_tab", "utm", {},
      head +
          "  File \"scans\\sheet 7.tif\"\r\n  Type \"RASTER\"\r\n  (500100.5,4200200) (0,0) Label \"Pt 1\",\r\n"
          "  (500300,4200200) (2000,0) Label \"Pt 2\",\r\n  (east, north) (1, 2),\r\n"
          "  (500300,4200100) (2000,1000) Label \"Pt 3\"\r\n  CoordSys Earth Projection 8, 104, \"m\", 9, 0, 0.9996, "
          "500000, 0 Bounds (0, 0) (1000000, 9000000)\r\n  Units \"m\"\r\n");
  // LF ends, a lower-case type and a CoordSys line with no projection.
  seeds.AddText("raster_tab", "plane", {},
                "!table\n!version 300\n\nDefinition Table\n  File \"a.png\"\n"
                "  Type \"raster\"\n  (0,0) (0,0)\n  (100,50) (200,100)\n  CoordSys NonEarth Units \"m\"\n");
  seeds.AddText("raster_tab", "unquoted-type", {}, "!table\n  File \"a.png\"\n  Type RASTER\n  (0,0) (0,0)\n");
}

// Table headers: British National Grid on OSGB 36, an old header without
// a datum number but with a seven-parameter shift, a plane in feet, and one
// placed by an affine transformation.
void TabMapHeaderSeeds(TSeeds& seeds) {
  using TabMapFuzz::TFields;
  // Members not named keep TFields's defaults, so each header differs from the defaults only where
  // it names a value.
  const std::pair<const char*, TFields> headers[] = {
      {"osgb",
       {.Datum = 79, .Ellipsoid = 9, .Params = {-2, 49, 0.9996012717, 400000, -100000, 0}, .Shift = {375, -111, 431}}},
      {"no-datum-number",
       {.Version = 300,
        .Datum = 0,
        .Ellipsoid = 9,
        .Params = {-2, 49, 0.9996012717, 400000},
        .Shift = {446.448, -125.157, 542.06, 0.15, 0.247, 0.842, -20.489}}},
      {"plane-feet", {.Datum = 0, .Projection = 0, .Unit = 3}},
      {"affine", {.Affine = 1}},
  };
  for (const auto& [name, fields] : headers) seeds.AddText("tab_map_header", name, {}, TabMapFuzz::Header(fields));
}

// The harnesses on the host's path start from the readers' seeds: each file
// seed of an importer's reader becomes an import by file name under the
// choice byte of its extension, each drive-test route a theme file.
void HostSeeds(TSeeds& seeds, const std::filesystem::path& folder) {
  // The drivers are registered before their extensions are listed.
  RegisterImportDrivers();
  const std::vector<std::string> extensions = ImportDriverExtensions();
  const std::pair<const char*, const char*> sources[] = {{"mif_import", ".MIF"}, {"acad_import", ".DXF"},
                                                         {"usgs_dem", ".DEM"},   {"terrain_records", ".TMD"},
                                                         {"raster_tab", ".TAB"}, {"shape_import", ".SHP"}};
  for (const auto& [harness, extension] : sources) {
    const auto found = std::find(extensions.begin(), extensions.end(), extension);
    if (found == extensions.end()) throw std::runtime_error(std::string("no import driver for ") + extension);
    // The choice byte is the extension's position in the driver list. If .DXF were third, for
    // example, every acad_import seed would get the byte 2. An extension the list lacks throws,
    // which ends the run with status 1.
    const uint8_t choice = static_cast<uint8_t>(found - extensions.begin());
    // Reads the folders written earlier in this run. directory_iterator throws if a folder is
    // missing, so HostSeeds must run after the functions that fill these folders.
    for (const auto& entry : std::filesystem::directory_iterator(folder / harness)) {
      std::ifstream in(entry.path(), std::ios::binary);
      const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
      // The harness name goes before each file name because the same name appears in several
      // folders. "cut", for example, becomes acad_import-cut, usgs_dem-cut and
      // terrain_records-cut.
      seeds.AddText("host_import", std::string(harness) + "-" + entry.path().filename().string(), {choice}, bytes);
    }
  }
  // Each drive-test route is copied unchanged, under its own name and with no choice bytes.
  for (const auto& entry : std::filesystem::directory_iterator(folder / "tuning_data")) {
    std::ifstream in(entry.path(), std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    seeds.AddText("host_theme", entry.path().filename().string(), {}, bytes);
  }
}

// Map folders of a height, clutter and vector map with the projection file
// in each form: the kind's place in the registry, the projection file's name
// (1 "projection", 2 "projection.prj", 3 "Projection.txt"), then the index,
// projection and class list after their 16-bit lengths, then the tile.
void HostMapFolderSeeds(TSeeds& seeds) {
  TCoordSys longLat;
  FillDefaultCoordSys(longLat);
  const TBytes record = longLat.ToBytes();
  // The default long-lat record, kept as raw bytes in a string, followed by three texts.
  const std::pair<const char*, std::string> projections[] = {
      {"record", std::string(record.begin(), record.end())},
      {"wkt",
       "GEOGCS[\"WGS 84\",DATUM[\"WGS_1984\",SPHEROID[\"WGS 84\",6378137,298.257223563]],"
       "PRIMEM[\"Greenwich\",0],UNIT[\"degree\",0.0174532925199433]]"},
      {"proj", "+proj=utm +zone=33 +datum=WGS84 +units=m"},
      {"epsg", "EPSG:32633"}};
  // Searches the registry at seed time for the kind's position and throws if the kind is absent,
  // which ends the run with status 1.
  const auto kindIndex = [](int32_t kind) {
    for (int i = 0; i < TzirORIDataBase::MapCount(); ++i)
      if (TzirORIDataBase::MapKind(i) == kind) return static_cast<uint8_t>(i);
    throw std::runtime_error("map kind " + std::to_string(kind) + " is not registered");
  };
  // Writes a 16-bit length and then the text, so each section must stay under 65536 bytes.
  const auto section = [](TStream& s, const std::string& text) {
    TByteWriter(s).WriteUInt16(static_cast<uint16_t>(text.size()));
    s.WriteBuffer(text.data(), static_cast<int64_t>(text.size()));
  };
  // The clutter tile gives its length of 8 explicitly, since its zero bytes would otherwise end
  // the literal at the first one.
  const std::tuple<const char*, int32_t, std::string, std::string> kinds[] = {
      {"height", 1, "T.HTS 0 200 0 200 100\r\n", std::string(8, '\0')},
      {"clutter", 2, "T.CLU 0 200 0 200 100\r\n", std::string("\0\1\0\2\0\1\0\2", 8)},
      {"vector", 7, "T.VEC 0 200 0 200 Roads\r\n", ""}};
  // Counts every seed in order, so the second choice byte cycles 1, 2, 3 across all twelve seeds.
  // height-record gets 1, height-wkt 2, height-proj 3, height-epsg 1, and clutter-record 2.
  uint8_t name = 0;
  // Plain references: clang 14 lambdas cannot capture structured bindings.
  for (const auto& kind : kinds)
    for (const auto& projection : projections)
      seeds.Add("host_map_folder", std::string(std::get<0>(kind)) + "-" + projection.first,
                {kindIndex(std::get<1>(kind)), uint8_t(1 + name++ % 3)}, [&](TStream& s) {
                  // The index, projection and class list sections come in that order, then the
                  // tile bytes with no length before them.
                  section(s, std::get<2>(kind));
                  section(s, projection.second);
                  section(s, "1 Water\r\n2 Forest\r\n");
                  s.WriteBuffer(std::get<3>(kind).data(), static_cast<int64_t>(std::get<3>(kind).size()));
                });
}

// Exits with 2 on a wrong argument count, with 1 when any seed fails, and with 0 once every seed
// is written.
int main(int argc, char** argv) {
  if (argc != 2) {
    std::cerr << "usage: fuzz_seed_writer <folder>\n";
    return 2;
  }
  try {
    const std::filesystem::path folder = argv[1];
    // The folder is emptied first, so seeds that are no longer made do not remain from an earlier
    // run.
    std::filesystem::remove_all(folder);
    TSeeds seeds(folder);
    // The readers' seeds come first because HostSeeds copies the folders that they fill.
    ByteReaderSeeds(seeds);
    StreamSeeds(seeds);
    ListSeeds(seeds);
    StringListSeeds(seeds);
    TextParserSeeds(seeds);
    CoordSeeds(seeds);
    CoordTextSeeds(seeds);
    StyleSeeds(seeds);
    ProjectionSeeds(seeds);
    ItemSeeds(seeds);
    GeoSetSeeds(seeds);
    FormatSeeds(seeds);
    TextHelperSeeds(seeds);
    GridSeeds(seeds);
    BuildingOutlineSeeds(seeds);
    TerrainFeatureSeeds(seeds);
    OptionFileSeeds(seeds);
    TerrainClassListSeeds(seeds);
    DocumentManagerSeeds(seeds);
    IndexFileSeeds(seeds);
    MapRecordSeeds(seeds);
    VectorFileSetSeeds(seeds);
    XmlSeeds(seeds);
    ThemeFieldSeeds(seeds);
    TuningDataSeeds(seeds);
    ThemeRecordSeeds(seeds);
    ModelRecordSeeds(seeds);
    ShapeRecordSeeds(seeds);
    DbfTableSeeds(seeds);
    ElevationSeeds(seeds);
    MifSeeds(seeds);
    DxfSeeds(seeds);
    RasterTabSeeds(seeds);
    TabMapHeaderSeeds(seeds);
    // Must follow MifSeeds, DxfSeeds, ElevationSeeds, RasterTabSeeds, ShapeRecordSeeds and
    // TuningDataSeeds, whose output it reads.
    HostSeeds(seeds, folder);
    HostMapFolderSeeds(seeds);
  } catch (const std::exception& e) {
    // Any exception thrown while writing seeds is reported here. The folder keeps the seeds
    // written before the failure.
    std::cerr << "fuzz_seed_writer: " << e.what() << "\n";
    return 1;
  }
  return 0;
}
