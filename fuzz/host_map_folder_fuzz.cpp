// LoadMapFolder as a host calls it, over a crafted map folder: an index
// file, a projection file (binary record, WKT, PROJ text or "EPSG:n"), a
// class list and one tile, then the maps drawn. Checks:
// - a load that fails leaves the document (maps, data sets, terrain classes,
//   themes) exactly as it was;
// - a load that succeeded draws without a fault, and the same prefix loaded
//   again adds no map, so it fails and changes nothing.
//
// Input: byte 0 picks the map kind of the folder, byte 1 the projection
// file's name (none, "projection", "projection.prj", "Projection.txt");
// then the index text, the projection file and the class list, each after
// a 16-bit little-endian length; the rest is the tile, named by the index's
// first token.
#include <filesystem>
#include <string>
#include <vector>

#include "DocumentState.h"
#include "FuzzSupport.h"
#include "HostFuzzOverlay.h"
#include "ImportFuzzFolder.h"
#include "document/zirORIDataBase.h"

namespace fs = std::filesystem;

namespace {

std::string Section(TFuzzInput& input) { return TextOf(input.Bytes(input.Bits(2))); }

// The index's first token when it is a plain file name, else "T".
std::string TileName(const std::string& index) {
  const std::string token = index.substr(0, index.find_first_of(" \t\r\n"));
  const bool plain = !token.empty() && token.size() < 64 && token.find_first_of("/\\") == std::string::npos &&
                     token != "." && token != ".." && token.find('\0') == std::string::npos;
  return plain ? token : "T";
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  MakeImportFuzzFolder("host-map-folder");
  StartHostFuzzOverlay();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static int run = 0;
  TFuzzInput input(data, size);
  const int32_t kind = TzirORIDataBase::MapKind(static_cast<int>(input.Below(TzirORIDataBase::MapCount())));
  const char* const projectionNames[] = {"", "projection", "projection.prj", "Projection.txt"};
  const std::string projectionName = projectionNames[input.Below(4)];
  const std::string index = Section(input);
  const std::string projection = Section(input);
  const std::string classes = Section(input);

  const std::string prefix = (ImportFuzzFolder() / ("f" + std::to_string(++run) + "_")).string();
  const fs::path folder = prefix + TzirORIDataBase::MapKindName(kind);
  fs::create_directories(folder);
  WriteHostFile(folder / "index.txt", index);
  if (!projectionName.empty()) WriteHostFile(folder / projectionName, projection);
  WriteHostFile(folder / "menu.txt", classes);
  WriteHostFile(folder / TileName(index), input.RestText());

  TgeoOverlay& overlay = HostFuzzOverlay();
  TdgtGeoSet& geoSet = overlay.GeoSet();
  const std::vector<std::string> before = DocumentState(geoSet);
  if (overlay.LoadMapFolder(prefix.c_str()) == 0) {
    FUZZ_CHECK(DocumentState(geoSet) == before);
  } else {
    DrawHostLayers(overlay);
    const std::vector<std::string> loaded = DocumentState(geoSet);
    FUZZ_CHECK(overlay.LoadMapFolder(prefix.c_str()) == 0);
    FUZZ_CHECK(DocumentState(geoSet) == loaded);
  }
  FUZZ_CHECK(overlay.CloseMaps() == 1);
  std::error_code ignored;
  fs::remove_all(folder, ignored);
  RenewHostFuzzOverlay();
  return 0;
}
