// The import by file name as a host's file goes through it: the overlay's
// ImportMapFile picks the driver by extension, imports into a scratch folder
// and commits the maps and data sets, which are then drawn. Checks:
// - a failed import leaves the document (maps, data sets, terrain classes,
//   themes) and the temporary folder exactly as they were;
// - an import that succeeded draws without a fault, and the same file
//   imported again replaces what it brought: nothing is added twice.
//
// Input: byte 0 picks the extension among the registered drivers' (its top
// bit first closes the maps shown); the rest is the file, for a MIF the MIF
// text and, after a zero byte, its MID.
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "DocumentState.h"
#include "FuzzSupport.h"
#include "HostFuzzOverlay.h"
#include "ImportFuzzFolder.h"
#include "core/StringUtils.h"
#include "import/ImportDrivers.h"

namespace fs = std::filesystem;

namespace {

std::vector<std::string> Extensions;

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  MakeImportFuzzFolder("host-import");
  StartHostFuzzOverlay();
  Extensions = ImportDriverExtensions();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  TFuzzInput input(data, size);
  const uint8_t choice = input.Byte();
  const fs::path file = ImportFuzzFolder() / ("in" + Extensions[(choice & 0x7F) % Extensions.size()]);
  const std::string rest = input.RestText();
  // A MIF's MID follows a zero byte, as in the MIF harnesses' inputs.
  const size_t zero = SameText(file.extension().string(), ".MIF") ? rest.find('\0') : std::string::npos;
  WriteHostFile(file, rest.substr(0, zero));
  const fs::path mid = ImportFuzzFolder() / "in.mid";
  std::error_code ignored;
  fs::remove(mid, ignored);
  if (zero != std::string::npos) WriteHostFile(mid, std::string_view(rest).substr(zero + 1));
  TgeoOverlay& overlay = HostFuzzOverlay();
  if (choice & 0x80) FUZZ_CHECK(overlay.CloseMaps() == 1);

  TdgtGeoSet& geoSet = overlay.GeoSet();
  const std::vector<std::string> before = DocumentState(geoSet);
  const size_t scratchBefore = ScratchFolderCount();
  if (overlay.ImportMapFile(file.c_str()) == 0) {
    FUZZ_CHECK(DocumentState(geoSet) == before);
    FUZZ_CHECK(ScratchFolderCount() == scratchBefore);
    return 0;
  }
  DrawHostLayers(overlay);
  // The same file again gives the same document, with the new import's files.
  const size_t entries = DocumentState(geoSet).size();
  if (overlay.ImportMapFile(file.c_str()) == 1) FUZZ_CHECK(DocumentState(geoSet).size() == entries);
  DrawHostLayers(overlay);
  RenewHostFuzzOverlay();
  return 0;
}
