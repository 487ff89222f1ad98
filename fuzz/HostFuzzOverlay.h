#pragma once
// The overlay of the harnesses on the host's path: one at a time, made as a
// host makes it, drawing into a small picture. The system's temporary folder
// is the run's own ("tmp" in ImportFuzzFolder), so the scratch folders of
// imports can be counted. Every so often the overlay is renewed: its geo set
// then takes its import folders with it, which is checked too.
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string_view>
#include <utility>

#include "DocumentState.h"
#include "FuzzSupport.h"
#include "ImportFuzzFolder.h"
#include "overlay/LibraryStartup.h"
#include "overlay/geoOverlay.h"

// Never freed at exit: class tables that the run made after it may be gone
// by then. The pointer stays reachable, so the leak checker does not count
// it; what font configuration keeps for the application that therefore
// stays is left out below.
inline TgeoOverlay*& HostFuzzOverlaySlot() {
  static TgeoOverlay* overlay = nullptr;
  return overlay;
}

inline TgeoOverlay& HostFuzzOverlay() { return *HostFuzzOverlaySlot(); }

// Each harness includes this header once, so this is the program's only
// definition of the leak checker's hook.
extern "C" __attribute__((visibility("default"))) const char* __lsan_default_suppressions() {
  return "leak:libfontconfig.so\n";
}

inline std::unique_ptr<TgeoOverlay> NewHostFuzzOverlay() {
  auto overlay = std::make_unique<TgeoOverlay>();
  FUZZ_CHECK(overlay->SetSize(96, 72) == 1);
  return overlay;
}

inline void StartHostFuzzOverlay() {
  const std::filesystem::path temp = ImportFuzzFolder() / "tmp";
  std::filesystem::create_directories(temp);
  setenv("TMPDIR", temp.c_str(), 1);
  StartLibrary();
  HostFuzzOverlaySlot() = NewHostFuzzOverlay().release();
}

// The imports' scratch folders in the run's temporary folder (where Qt
// keeps a runtime folder of its own too).
inline size_t ScratchFolderCount() {
  size_t count = 0;
  for (const auto& entry : std::filesystem::directory_iterator(ImportFuzzFolder() / "tmp"))
    count += entry.is_directory() && entry.path().filename().string().starts_with("zev-import-") ? 1 : 0;
  return count;
}

// A new overlay takes the old one's place every 32 calls (made first, so the
// library's application object stays); the old geo set's folders go with it.
inline void RenewHostFuzzOverlay() {
  static int calls = 0;
  if (++calls % 32 != 0) return;
  TgeoOverlay* fresh = NewHostFuzzOverlay().release();
  delete std::exchange(HostFuzzOverlaySlot(), fresh);
  FUZZ_CHECK(ScratchFolderCount() == 0);
}

inline void WriteHostFile(const std::filesystem::path& file, std::string_view bytes) {
  std::ofstream out(file, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  FUZZ_CHECK(static_cast<bool>(out));
}

// Shows every layer and draws the maps and themes into the picture; a layer
// that cannot draw leaves a warning, never a failed call. Showing fails when
// a theme's file cannot be read, and then leaves the document as it was.
inline void DrawHostLayers(TgeoOverlay& overlay) {
  TdgtGeoSet& geoSet = overlay.GeoSet();
  const std::vector<std::string> before = DocumentState(geoSet);
  if (overlay.ShowAllLayers() == 0) FUZZ_CHECK(DocumentState(geoSet) == before);
  FUZZ_CHECK(overlay.ZoomToMaps() == 1);
  overlay.RenderSnapshot();
  FUZZ_CHECK(overlay.ZoomToThemes() == 1);
  overlay.RenderSnapshot();
}
