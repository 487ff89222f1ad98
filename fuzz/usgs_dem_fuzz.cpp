// The USGS DEM reader over any bytes. Only EUSGSFile_Read_Error is raised,
// and always for a file shorter than the A record. A grid that is read has
// at least one cell and positive cell sizes, no more profiles than columns
// (fewer only with a warning), each profile starting inside the grid with no
// more elevations than it announces (fewer only with a warning) and no more
// than the bytes after the A record can hold.
//
// Input: the file's bytes.
#include <algorithm>
#include <string>

#include "FuzzSupport.h"
#include "io/FileWarnings.h"
#include "io/UsgsDemRecords.h"

namespace {

// Beyond the kept warnings a text may be missing.
bool Warned(const TUsgsDemFile& dem, const std::string& part) {
  if (dem.Warnings.size() >= TFileWarnings::MaxKept) return true;
  for (const auto& w : dem.Warnings)
    if (w.find(part) != std::string::npos) return true;
  return false;
}

void CheckDem(const TUsgsDemFile& dem, size_t size) {
  const TUsgsDemGrid& g = dem.Grid;
  FUZZ_CHECK(g.ColumnCount >= 1 && g.ColumnCount <= 65535);
  FUZZ_CHECK(g.RowCount >= 1 && g.RowCount <= 65535);
  FUZZ_CHECK(g.CellSizeX > 0 && g.CellSizeY > 0);
  FUZZ_CHECK(g.Left <= g.Right && g.Bottom <= g.Top);
  FUZZ_CHECK(dem.Profiles.size() <= static_cast<size_t>(g.ColumnCount));
  if (dem.Profiles.size() < static_cast<size_t>(g.ColumnCount)) FUZZ_CHECK(Warned(dem, "profiles"));
  size_t elevations = 0;
  for (const TUsgsDemProfile& p : dem.Profiles) {
    FUZZ_CHECK(p.StartRow >= 0 && p.StartRow <= g.RowCount);
    FUZZ_CHECK(p.Elevations.size() <= static_cast<size_t>(std::max(p.DeclaredCount, 0)));
    if (p.Elevations.size() < static_cast<size_t>(std::max(p.DeclaredCount, 0)))
      FUZZ_CHECK(Warned(dem, "announces") || Warned(dem, "below the grid"));
    elevations += p.Elevations.size();
  }
  FUZZ_CHECK(elevations * 6 <= size - UsgsDemHeaderSize);
  // A field of two characters.
  FUZZ_CHECK(dem.Header.HorizontalDatum >= -9 && dem.Header.HorizontalDatum <= 99);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  TUsgsDemFile dem;
  const bool read = Succeeds<EUSGSFile_Read_Error>([&] { dem = ReadUsgsDem({data, size}, "fuzz.dem"); });
  if (size < UsgsDemHeaderSize) FUZZ_CHECK(!read);
  if (read) CheckDem(dem, size);
  return 0;
}
