// AddTheme as a host calls it with a drive-test file of the built-in
// "Measurement" reader, through to a drawn theme layer. Checks:
// - a failed AddTheme leaves the document (maps, data sets, terrain
//   classes, themes) as it was; one that succeeds adds one theme, and the
//   same file added again adds nothing;
// - the theme's layer is shown and drawn without a fault, whatever the file
//   holds, and closing the themes gives the document it had before.
//
// Input: the text of the tuning data file.
#include <filesystem>
#include <string>
#include <vector>

#include "DocumentState.h"
#include "FuzzSupport.h"
#include "HostFuzzOverlay.h"
#include "ImportFuzzFolder.h"
#include "themes/TuningDataIO.h"

namespace fs = std::filesystem;

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  MakeImportFuzzFolder("host-theme");
  StartHostFuzzOverlay();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static int run = 0;
  const fs::path file = ImportFuzzFolder() / ("route" + std::to_string(++run % 4) + ".txt");
  WriteHostFile(file, std::string(reinterpret_cast<const char*>(data), size));

  TgeoOverlay& overlay = HostFuzzOverlay();
  TdgtGeoSet& geoSet = overlay.GeoSet();
  const std::vector<std::string> before = DocumentState(geoSet);
  if (overlay.AddTheme(TuningDataIOCode, file.c_str()) == 0) {
    FUZZ_CHECK(DocumentState(geoSet) == before);
    return 0;
  }
  const std::vector<std::string> added = DocumentState(geoSet);
  FUZZ_CHECK(added.size() == before.size() + 1);
  FUZZ_CHECK(overlay.AddTheme(TuningDataIOCode, file.c_str()) == 1);
  FUZZ_CHECK(DocumentState(geoSet) == added);
  DrawHostLayers(overlay);
  FUZZ_CHECK(overlay.CloseThemes() == 1);
  FUZZ_CHECK(DocumentState(geoSet) == before);
  RenewHostFuzzOverlay();
  return 0;
}
