/*
 * Builds USGS DEM files byte by byte in memory and checks what ReadUsgsDem, TryFortranReal and
 * IsUsgsDemFile make of them. DemText lays out a TDemFixture as a 1024-byte A record, then one B
 * record per profile. Each B record starts a fresh 1024-byte block with a 144-byte header,
 * followed by 6-character elevations that spill into further blocks. Put and Real right-justify
 * every field at its fixed offset. Each test changes a fixture value or overwrites bytes of the
 * built text, then compares the header, grid, profiles and warnings the reader returns, or the
 * message of the EUSGSFile_Read_Error it throws.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <utility>
#include <vector>

#include "io/UsgsDemRecords.h"

namespace {

// A DEM written field by field the way the published layout places them.
struct TDemProfile {
  // Ground coordinates of the profile's first elevation, from which the reader derives the
  // profile's column and start row in the grid.
  double X = 0, Y = 0;
  std::vector<int> Elevations;
  int DeclaredCount = -1;  // -1: the number of elevations
};

// The defaults give a valid header: D exponents, 30-unit cells in x and y, and 1-unit z steps.
// Tests fill in Corners and Profiles, and set a count field only to make the header disagree with
// what follows it.
struct TDemFixture {
  // Letter written in place of E in the 24-wide reals; the 12-wide resolution fields always keep
  // E, so a read has to accept both letters in one file.
  char Exponent = 'D';
  int GroundUnits = 2;
  double ResX = 30, ResY = 30, ResZ = 1;
  // south-west, north-west, north-east, south-east
  std::vector<TUsgsDemPoint> Corners;
  int ProfileColumns = -1;  // -1: the number of profiles
  std::vector<TDemProfile> Profiles;
};

// Writes field right-justified into the width characters at offset at, first growing text with
// spaces when it ends before at + width; a call with at equal to text.size() therefore appends,
// which is how elevations are added.
void Put(std::string& text, size_t at, size_t width, const std::string& field) {
  if (text.size() < at + width) text.resize(at + width, ' ');
  text.replace(at, width, std::string(width - field.size(), ' ') + field);
}

// Formats value in E notation with the given width and digits after the point, then swaps the
// single E for the requested letter: Real(30, 12, 6, 'E') gives "3.000000E+01", and with 'D' it
// gives "3.000000D+01".
std::string Real(double value, int width, int digits, char exponent) {
  char buffer[64];
  std::snprintf(buffer, sizeof buffer, "%*.*E", width, digits, value);
  std::string text = buffer;
  if (exponent != 'E') text[text.find('E')] = exponent;
  return text;
}

// Rounds the length up to the next multiple of 1024 with spaces: 1164 becomes 2048, while an exact
// multiple stays as it is.
void PadToBlock(std::string& text) { text.resize((text.size() + 1023) / 1024 * 1024, ' '); }

// The A record is a block of 1024 spaces with fields written at fixed offsets; any field not
// written stays blank and must read as such.
std::string DemText(const TDemFixture& f) {
  std::string a(1024, ' ');
  Put(a, 0, 40, "test.dem");
  Put(a, 144, 6, "1");
  Put(a, 150, 6, "1");
  Put(a, 156, 6, "1");
  Put(a, 162, 6, "33");
  // Fifteen zero reals in 24-wide fields, filling offsets 168 up to 528 where the ground units
  // follow.
  for (int i = 0; i < 15; ++i) Put(a, 168 + 24 * i, 24, Real(0, 24, 15, f.Exponent));
  Put(a, 528, 6, std::to_string(f.GroundUnits));
  Put(a, 534, 6, "2");
  Put(a, 540, 6, "4");
  // Corners go in 48-byte x,y pairs from 546, so the fourth pair ends at 738, where the minimum
  // elevation starts.
  for (size_t i = 0; i < f.Corners.size(); ++i) {
    Put(a, 546 + 48 * i, 24, Real(f.Corners[i].X, 24, 15, f.Exponent));
    Put(a, 570 + 48 * i, 24, Real(f.Corners[i].Y, 24, 15, f.Exponent));
  }
  // Minimum and maximum elevation are fixed at -5 and 1234, the extremes of SmallUtmGrid's
  // profiles; DamagedFieldsReadAsZeroWithAWarning overwrites the field at 738.
  Put(a, 738, 24, Real(-5, 24, 15, f.Exponent));
  Put(a, 762, 24, Real(1234, 24, 15, f.Exponent));
  // Resolutions are 12-wide E reals; UnreadableHeadersRaise blanks the one at 816 to make the
  // header unreadable.
  Put(a, 816, 12, Real(f.ResX, 12, 6, 'E'));
  Put(a, 828, 12, Real(f.ResY, 12, 6, 'E'));
  Put(a, 840, 12, Real(f.ResZ, 12, 6, 'E'));
  Put(a, 852, 6, "1");
  // The column count is the header's last field, ending at 858 + 6 = 864, the size the too-short
  // error in UnreadableHeadersRaise names; it defaults to the number of profiles.
  Put(a, 858, 6, std::to_string(f.ProfileColumns >= 0 ? f.ProfileColumns : static_cast<int>(f.Profiles.size())));
  std::string text = a;
  for (size_t c = 0; c < f.Profiles.size(); ++c) {
    const TDemProfile& p = f.Profiles[c];
    // Block positions count from each profile's own start, which falls on a 1024 boundary here
    // because the A record and every profile end with PadToBlock.
    const size_t start = text.size();
    std::string b(144, ' ');
    Put(b, 0, 6, "1");
    Put(b, 6, 6, std::to_string(c + 1));
    // Declared elevation count; DeclaredCount lets it claim more values than actually follow.
    Put(b, 12, 6, std::to_string(p.DeclaredCount >= 0 ? p.DeclaredCount : static_cast<int>(p.Elevations.size())));
    Put(b, 18, 6, "1");
    Put(b, 24, 24, Real(p.X, 24, 15, f.Exponent));
    Put(b, 48, 24, Real(p.Y, 24, 15, f.Exponent));
    // A third real, zero, at offset 72; bytes 96 to 143 of the record header stay blank.
    Put(b, 72, 24, Real(0, 24, 15, f.Exponent));
    text += b;
    for (int value : p.Elevations) {
      // Fewer than 7 bytes left in the current block means the 6-character field no longer fits,
      // so the block is blanked out and the value starts the next one. The first block then holds
      // (1024 - 144) / 6 = 146 values and each later block 170, both leaving 4 spare bytes.
      if (1024 - (text.size() - start) % 1024 < 7) PadToBlock(text);
      Put(text, text.size(), 6, std::to_string(value));
    }
    // Pads the last block so the next profile starts on a block boundary.
    PadToBlock(text);
  }
  return text;
}

// Reads under the name "test.dem", which prefixes every thrown error message checked below.
TUsgsDemFile Read(const std::string& text) {
  return ReadUsgsDem({reinterpret_cast<const uint8_t*>(text.data()), text.size()}, "test.dem");
}

// Three 30 m columns, four rows; the middle profile starts one row up.
TDemFixture SmallUtmGrid() {
  // The corners give 60 / 30 + 1 = 3 columns and 90 / 30 + 1 = 4 rows. The middle profile, at y
  // 2030, starts at (2030 - 2000) / 30 = row 1 and fills rows 1 to 3.
  TDemFixture f;
  f.Corners = {{1000, 2000}, {1000, 2090}, {1060, 2090}, {1060, 2000}};
  f.Profiles = {{1000, 2000, {1, 2, 3, 4}}, {1030, 2030, {-5, 6, 7}}, {1060, 2000, {8, 9, 10, 1234}}};
  return f;
}

// Matches a substring, so tests can pin the telling part of a warning without the file name or any
// prefix the reader adds.
bool Mentions(const std::vector<std::string>& warnings, const std::string& part) {
  for (const auto& w : warnings)
    if (w.find(part) != std::string::npos) return true;
  return false;
}

TEST(UsgsDemRecords, ReadsHeaderGridAndProfilesWithEitherExponent) {
  for (char exponent : {'D', 'E'}) {
    SCOPED_TRACE(exponent);
    TDemFixture f = SmallUtmGrid();
    f.Exponent = exponent;
    const std::string text = DemText(f);
    std::vector<int> percents;
    // The progress callback records every percent it receives; only the last one, which must be
    // 100, is checked.
    const TUsgsDemFile dem = ReadUsgsDem({reinterpret_cast<const uint8_t*>(text.data()), text.size()}, "t.dem",
                                         {[&](int p) { percents.push_back(p); }});
    EXPECT_TRUE(dem.Warnings.empty()) << dem.Warnings.front();
    EXPECT_EQ(dem.Header.LevelCode, 1);
    EXPECT_EQ(dem.Header.PlanimetricSystem, 1);
    EXPECT_EQ(dem.Header.Zone, 33);
    EXPECT_EQ(dem.Header.GroundUnits, 2);
    EXPECT_EQ(dem.Header.ElevationUnits, 2);
    EXPECT_EQ(dem.Header.Title, "test.dem");
    EXPECT_DOUBLE_EQ(dem.Header.Corners[2].X, 1060);
    EXPECT_DOUBLE_EQ(dem.Header.Corners[2].Y, 2090);
    // These come from the header's own minimum and maximum fields, which DemText sets to match the
    // profiles.
    EXPECT_DOUBLE_EQ(dem.Header.MinElevation, -5);
    EXPECT_DOUBLE_EQ(dem.Header.MaxElevation, 1234);
    EXPECT_DOUBLE_EQ(dem.Header.ResolutionZ, 1);

    EXPECT_DOUBLE_EQ(dem.Grid.Left, 1000);
    EXPECT_DOUBLE_EQ(dem.Grid.Right, 1060);
    EXPECT_DOUBLE_EQ(dem.Grid.Top, 2090);
    EXPECT_DOUBLE_EQ(dem.Grid.Bottom, 2000);
    EXPECT_EQ(dem.Grid.ColumnCount, 3);
    EXPECT_EQ(dem.Grid.RowCount, 4);

    ASSERT_EQ(dem.Profiles.size(), 3u);
    EXPECT_EQ(dem.Profiles[1].Column, 2);
    EXPECT_DOUBLE_EQ(dem.Profiles[1].First.X, 1030);
    // StartRow is (Y - Bottom) / cell size: 0 for y 2000 and 1 for y 2030.
    EXPECT_EQ(dem.Profiles[0].StartRow, 0);
    EXPECT_EQ(dem.Profiles[1].StartRow, 1);
    EXPECT_EQ(dem.Profiles[1].Elevations, (std::vector<int32_t>{-5, 6, 7}));
    EXPECT_EQ(dem.Profiles[2].Elevations, (std::vector<int32_t>{8, 9, 10, 1234}));
    EXPECT_EQ(percents.back(), 100);
  }
}

// Accepted forms include padding, a lower-case d and a missing exponent; a foreign exponent
// letter, an empty field, a missing mantissa or an exponent without digits must all fail.
TEST(UsgsDemRecords, FortranRealForms) {
  struct TCase {
    const char* Text;
    bool Ok;
    double Value;
  };
  const TCase cases[] = {
      {"   0.300000000000000D+02", true, 30},
      {"0.300000E+02", true, 30},
      {"  -1.5d-1 ", true, -0.15},
      {"4.000015000000000D+06", true, 4000015},
      {"  617.25  ", true, 617.25},
      {"1.0Q+02", false, 0},
      {"", false, 0},
      {"D+02", false, 0},
      {"1.0D", false, 0},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Text);
    // value starts at -1, so a successful parse must overwrite it; it is compared only when the
    // parse succeeds.
    double value = -1;
    EXPECT_EQ(TryFortranReal(c.Text, value), c.Ok);
    if (c.Ok) {
      EXPECT_DOUBLE_EQ(value, c.Value);
    }
  }
}

// Cell counts come from reals: arc-second grids with cells below one unit,
// and whole-degree tiles of 3" cells that have 1201 profiles.
TEST(UsgsDemRecords, CellSizesBelowOneUnitAndArcSecondTiles) {
  struct TCase {
    double Res, Width, Height;
    int Columns, Rows;
  };
  // Counts are extent / cell + 1: 1 / 0.5 + 1 = 3 and 1.5 / 0.5 + 1 = 4; 2 / 0.25 + 1 = 9 and 0.25
  // / 0.25 + 1 = 2; 3600 / 3 + 1 = 1201.
  const TCase cases[] = {{0.5, 1, 1.5, 3, 4}, {0.25, 2, 0.25, 9, 2}, {3, 3600, 3600, 1201, 1201}};
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Res);
    TDemFixture f;
    f.GroundUnits = 3;
    f.ResX = f.ResY = c.Res;
    const double x = -324000, y = 162000;
    f.Corners = {{x, y}, {x, y + c.Height}, {x + c.Width, y + c.Height}, {x + c.Width, y}};
    // One profile is enough, because the grid size comes from the corners and the resolution; the
    // column field declares the full width, and warnings go unchecked here.
    f.Profiles = {{x, y, {1}}};
    f.ProfileColumns = c.Columns;
    const TUsgsDemFile dem = Read(DemText(f));
    EXPECT_DOUBLE_EQ(dem.Grid.CellSizeX, c.Res);
    EXPECT_DOUBLE_EQ(dem.Grid.CellSizeY, c.Res);
    EXPECT_EQ(dem.Grid.ColumnCount, c.Columns);
    EXPECT_EQ(dem.Grid.RowCount, c.Rows);
  }
}

// 200 elevations fill the 146 slots of the first block and go on in the next.
TEST(UsgsDemRecords, ElevationsContinueIntoFollowingBlocks) {
  TDemFixture f;
  f.ResX = f.ResY = 1;
  f.Corners = {{0, 0}, {0, 199}, {1, 199}, {1, 0}};
  std::vector<int> values;
  // Values run from -300 to 1093, so both negative and four-digit numbers fill the 6-character
  // fields.
  for (int i = 0; i < 200; ++i) values.push_back(i * 7 - 300);
  f.Profiles = {{0, 0, values}, {1, 0, values}};
  const std::string text = DemText(f);
  // One A block plus two blocks per profile: 146 values go in the first block and the other 54 in
  // the second.
  ASSERT_EQ(text.size(), 5u * 1024);
  const TUsgsDemFile dem = Read(text);
  ASSERT_EQ(dem.Profiles.size(), 2u);
  for (const auto& p : dem.Profiles) EXPECT_EQ(p.Elevations, std::vector<int32_t>(values.begin(), values.end()));
  EXPECT_TRUE(dem.Warnings.empty());

  // A single profile right after the A record's fields counts its blocks from there.
  f.Corners = {{0, 0}, {0, 199}, {0, 199}, {0, 0}};
  // Corners collapsed to x 0 leave a single column, so the file stays complete with one profile.
  f.Profiles.pop_back();
  const std::string one = DemText(f);
  const TUsgsDemFile packed = Read(one.substr(0, UsgsDemHeaderSize) + one.substr(1024));
  ASSERT_EQ(packed.Profiles.size(), 1u);
  EXPECT_EQ(packed.Profiles[0].Elevations, std::vector<int32_t>(values.begin(), values.end()));
  EXPECT_EQ(Read(one).Profiles[0].Elevations, packed.Profiles[0].Elevations);
}

TEST(UsgsDemRecords, HeaderPromisingMoreThanTheFileReadsWhatIsThere) {
  TDemFixture f = SmallUtmGrid();
  f.Profiles[2].DeclaredCount = 5000;  // last profile: far more than the file holds
  f.ProfileColumns = 4;                // and one column more than the corners allow
  std::string text = DemText(f);
  // The declared 5000 is cut to what the file holds: the 4 written values plus the blank fields up
  // to the block's end, 146 in all.
  const TUsgsDemFile dem = Read(text);
  ASSERT_EQ(dem.Profiles.size(), 3u);
  // The padding of the last block reads as zeros, then the file ends.
  EXPECT_EQ(dem.Profiles[2].Elevations.size(), (1024u - 144) / 6);
  EXPECT_TRUE(Mentions(dem.Warnings, "announces 5000 elevations, the file holds 146"));

  // Two profiles of three: the grid keeps its size, the file its two profiles.
  text.resize(3 * 1024);
  // 3 * 1024 bytes keep the A block and the single blocks of the first two profiles; the column
  // count still comes from the corners.
  const TUsgsDemFile cut = Read(text);
  EXPECT_EQ(cut.Grid.ColumnCount, 3);
  EXPECT_EQ(cut.Profiles.size(), 2u);
  EXPECT_TRUE(Mentions(cut.Warnings, "the grid has 3 columns, the file holds 2 profiles"));
}

TEST(UsgsDemRecords, ProfileStartsAreClampedToTheGrid) {
  TDemFixture f = SmallUtmGrid();
  // -1 and -2 fall on y 1940 and 1970, below the bottom row at 2000, so they are dropped.
  f.Profiles[0] = {1000, 1940, {-1, -2, 1, 2, 3, 4}};  // two cells below the bottom
  f.Profiles[1] = {1030, 2060, {5, 6, 7}};             // runs one cell past the top
  // y 9000 puts the start past the last row, so StartRow is clamped to RowCount 4 and the single
  // elevation counts as above the top.
  f.Profiles[2] = {1060, 9000, {8}};                   // far above the grid
  const TUsgsDemFile dem = Read(DemText(f));
  ASSERT_EQ(dem.Profiles.size(), 3u);
  EXPECT_EQ(dem.Profiles[0].StartRow, 0);
  EXPECT_EQ(dem.Profiles[0].Elevations, (std::vector<int32_t>{1, 2, 3, 4}));
  // Starts at (2060 - 2000) / 30 = 2, so its third value would need a row 4 in a 4-row grid.
  EXPECT_EQ(dem.Profiles[1].StartRow, 2);
  EXPECT_EQ(dem.Profiles[2].StartRow, 4);
  // Warnings name a profile by the two identifiers DemText writes at offsets 0 and 6 of its B
  // record: 1 and the column number.
  EXPECT_TRUE(Mentions(dem.Warnings, "profile 1,1 starts below the grid: 2 elevations dropped"));
  EXPECT_TRUE(Mentions(dem.Warnings, "profile 1,2 has 1 elevations above the grid's top row"));
  EXPECT_TRUE(Mentions(dem.Warnings, "profile 1,3 has 1 elevations above the grid's top row"));
}

TEST(UsgsDemRecords, DamagedFieldsReadAsZeroWithAWarning) {
  std::string text = DemText(SmallUtmGrid());
  // Offset 1024 + 144 + 6 is the second 6-character field after the first profile's record header.
  text.replace(1024 + 144 + 6, 6, "  x7  ");  // second elevation of the first profile
  // Overwrites the 24-wide minimum elevation field with text that is not a number.
  text.replace(738, 24, std::string(20, ' ') + "oops");
  const TUsgsDemFile dem = Read(text);
  EXPECT_EQ(dem.Profiles[0].Elevations, (std::vector<int32_t>{1, 0, 3, 4}));
  EXPECT_DOUBLE_EQ(dem.Header.MinElevation, 0);
  EXPECT_TRUE(Mentions(dem.Warnings, "profile 1,1 has 1 elevations that are no numbers"));
  EXPECT_TRUE(Mentions(dem.Warnings, "minimum elevation \"oops\" is no number"));
}

TEST(UsgsDemRecords, UnreadableHeadersRaise) {
  const std::string good = DemText(SmallUtmGrid());
  std::string noResolution = good;
  noResolution.replace(816, 12, std::string(12, ' '));
  TDemFixture swapped = SmallUtmGrid();  // east corners west of the west ones
  swapped.Corners[2].X = swapped.Corners[3].X = 900;
  // Each text must throw EUSGSFile_Read_Error with exactly this message, starting with the name
  // Read passes.
  const std::pair<std::string, std::string> cases[] = {
      {good.substr(0, 863), "test.dem: 863 bytes are too short for a DEM header of 864"},
      {noResolution, "test.dem: the DEM's x and y resolutions must be above 0"},
      {DemText(swapped), "test.dem: the DEM's corners enclose no grid cell"},
  };
  for (const auto& [text, message] : cases) {
    try {
      Read(text);
      // Reached only when Read returns instead of throwing.
      ADD_FAILURE() << "read without error: " << message;
    } catch (const EUSGSFile_Read_Error& e) {
      EXPECT_EQ(e.Message(), message);
    }
  }
}

TEST(UsgsDemRecords, IdentifiesByNameAndHeader) {
  const std::string text = DemText(SmallUtmGrid());
  // IsUsgsDemFile sees only the first 1024 bytes.
  const std::span<const uint8_t> head(reinterpret_cast<const uint8_t*>(text.data()), 1024);
  std::string noLevel = text;
  noLevel.replace(144, 6, "     0");
  // The extension matches regardless of case; a wrong extension, a head one byte short of the
  // 864-byte header, or a level code of 0 each cause a refusal.
  EXPECT_TRUE(IsUsgsDemFile("/maps/Tile.DEM", head));
  EXPECT_FALSE(IsUsgsDemFile("/maps/tile.txt", head));
  EXPECT_FALSE(IsUsgsDemFile("tile.dem", head.first(863)));
  EXPECT_FALSE(IsUsgsDemFile("tile.dem", {reinterpret_cast<const uint8_t*>(noLevel.data()), 1024}));
}

}  // namespace
