// The DEM and terrain tile imports: the first byte chooses the format (even
// a terrain tile, odd a DEM), the rest is the file. Only
// EUSGSFile_Read_Error is raised. An import that succeeds leaves a height
// grid of exactly ColumnCount x RowCount values, its one index line and one
// waiting map; a terrain grid holds the tile's heights, top row first. A
// refused import leaves no grid and nothing waiting.

#include <filesystem>
#include <fstream>
#include <sstream>

#include "FuzzSupport.h"
#include "ImportFuzzFolder.h"
#include "core/ByteStream.h"
#include "document/GeoSetManager.h"
#include "import/TerrainFileReader.h"
#include "import/USGSFileReader.h"

namespace fs = std::filesystem;

namespace {

fs::path Folder;

std::string Contents(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

void CheckGrid(const fs::path& grid, size_t columns, size_t rows) {
  FUZZ_CHECK(fs::file_size(grid) == columns * rows * 2);
  const std::string index = Contents(Folder / "Index.txt");
  FUZZ_CHECK(index.starts_with(grid.filename().string() + " ") && index.find("\r\n") == index.size() - 2);
}

void CheckTerrainCells(const TTerrainFileReader& reader, const std::string& grid) {
  const auto* bytes = reinterpret_cast<const uint8_t*>(grid.data());
  for (int r = 0; r < reader.RowCount; ++r)
    for (int c = 0; c < reader.ColumnCount; ++c)
      FUZZ_CHECK(GetBE<int16_t>(bytes + 2 * (size_t(r) * reader.ColumnCount + c)) == reader.Tile().HeightAt(c, r));
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  MakeImportFuzzFolder("elevation-import");
  Folder = ImportFuzzFolder();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  const bool dem = data[0] % 2 == 1;
  const fs::path source = Folder / (dem ? "input.dem" : "input.tmd"), grid = Folder / "input.HTS";
  std::ofstream(source, std::ios::binary | std::ios::trunc)
      .write(reinterpret_cast<const char*>(data + 1), static_cast<std::streamsize>(size - 1));
  std::error_code ignored;
  fs::remove(grid, ignored);
  fs::remove(Folder / "Index.txt", ignored);

  std::unique_ptr<TdgtGeoSet> geoSet = NewItem<TdgtGeoSet>(nullptr);
  if (dem) {
    TUSGSFileReader reader(*geoSet, false, source);
    const bool imported = Succeeds<EUSGSFile_Read_Error>([&] { FUZZ_CHECK(reader.Import()); });
    FUZZ_CHECK(reader.PendingCount() == (imported ? 1u : 0u));
    FUZZ_CHECK(fs::exists(grid) == imported);
    if (imported) CheckGrid(grid, reader.ColumnCount, reader.RowCount);
  } else {
    TTerrainFileReader reader(*geoSet, false, source);
    const bool imported = Succeeds<EUSGSFile_Read_Error>([&] { FUZZ_CHECK(reader.Import()); });
    FUZZ_CHECK(reader.PendingCount() == (imported ? 1u : 0u));
    FUZZ_CHECK(fs::exists(grid) == imported);
    if (!imported) return 0;
    CheckGrid(grid, reader.ColumnCount, reader.RowCount);
    CheckTerrainCells(reader, Contents(grid));
  }
  return 0;
}
