/*
 * Tests the overlay's loading of map folders found from a path prefix, such as prefix + "heights".
 * It then checks the maps held in the geo set and the map layers on the view. The tests cover
 * loading the same folder twice, closing maps, freeing the overlay with unsaved maps, and
 * ShowAllLayers going on past maps and themes it cannot show. The overlay's int results are 1 on
 * success and 0 on failure, with the reason in LastErrorText.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "display/LayerNodeUnit.h"
#include "display/MapView.h"
#include "document/GeoSetManager.h"
#include "maps/MapManager.h"
#include "overlay/HostBoundary.h"
#include "overlay/LibraryStartup.h"
#include "overlay/geoOverlay.h"
#include "support/ScriptedUserInterface.h"
#include "support/TempDir.h"

namespace {

// Returns -1 when geo item 0 is missing or is not a map manager, which keeps that case apart from
// a manager holding no height maps.
int HeightMapCount(TgeoOverlay& overlay) {
  auto* maps = dynamic_cast<TdgtMapManager*>(overlay.GeoSet().ManagerByCode(0));
  return maps ? maps->GroupOfKind(1)->Count() : -1;
}

// Only groups whose layer code falls in the lgkMaps group kind are counted, so theme layers never
// add to the result.
int MapLayerCount(TgeoOverlay& overlay) {
  const TdgtLayerManagerNode& layers = overlay.View().LayerManager();
  int count = 0;
  for (int g = 0; g < layers.GroupCount(); ++g)
    if (GroupKind(layers.Group(g).LayerCode()) == lgkMaps) count += layers.Group(g).LayerCount();
  return count;
}

// A folder laid out as planning tools of the field do: <prefix>heights with
// its index file naming one 2 x 2 tile of 100 m cells.
TEST(OverlayMapFolder, LoadsCloseAndRefusesAPrefixWithoutMaps) {
  StartLibrary();
  TTempDir dir;
  std::filesystem::create_directories(dir.Path() / "site_heights");
  dir.WriteFile("site_heights/N00E000.HTS", std::string(8, '\0'));
  // The tile spans 0 to 200 on each axis with 100 m cells, giving the 2 x 2 cells the comment
  // above describes.
  dir.WriteFile("site_heights/index.txt", "N00E000.HTS 0 200 0 200 100\n");
  TgeoOverlay overlay;

  // The prefix ends in "site_", so the folder "site_heights" is found by adding the kind's suffix
  // to it.
  const std::string prefix = (dir.Path() / "site_").string();
  EXPECT_EQ(overlay.LoadMapFolder(prefix.c_str()), 1) << LastErrorText();
  EXPECT_EQ(HeightMapCount(overlay), 1);
  // Every map the folder names is already held, so the call fails and reports why.
  EXPECT_EQ(overlay.LoadMapFolder(prefix.c_str()), 0) << "the same folder again adds no map";
  EXPECT_EQ(std::string(LastErrorText()),
            "The map folders for the prefix \"" + prefix + "\" added no map: every map they name is already loaded");
  EXPECT_EQ(HeightMapCount(overlay), 1);
  EXPECT_EQ(overlay.ShowAllLayers(), 1) << LastErrorText();
  // Showing a second time still leaves one map layer, so repeated calls do not stack duplicate
  // layers.
  EXPECT_EQ(overlay.ShowAllLayers(), 1) << LastErrorText();
  EXPECT_EQ(MapLayerCount(overlay), 1);

  // Closing takes the maps out of the geo set and their layers off the view. Showing afterwards
  // still succeeds with nothing to show.
  EXPECT_EQ(overlay.CloseMaps(), 1);
  EXPECT_EQ(HeightMapCount(overlay), 0);
  EXPECT_EQ(MapLayerCount(overlay), 0);
  EXPECT_EQ(overlay.ShowAllLayers(), 1);

  const std::string nothing = (dir.Path() / "nothing_").string();
  EXPECT_EQ(overlay.LoadMapFolder(nothing.c_str()), 0);
  // When no folder matches the prefix, the error text names the prefix.
  EXPECT_NE(std::string(LastErrorText()).find(nothing), std::string::npos) << LastErrorText();
}

// Freeing the overlay closes a geo set that holds unsaved maps without a
// question and leaves the map folder as it was.
TEST(OverlayMapFolder, FreeingTheOverlayClosesTheDocumentWithoutAsking) {
  StartLibrary();
  TTempDir dir;
  std::filesystem::create_directories(dir.Path() / "site_clutter");
  dir.WriteFile("site_clutter/A.CLU", std::string(8, '\0'));
  dir.WriteFile("site_clutter/index.txt", "A.CLU 0 200 0 200 100\n");
  // The guard records every question put to the user, so an empty call list below proves none was
  // asked.
  TScriptedUserInterfaceGuard ui;
  {
    TgeoOverlay overlay;
    ASSERT_EQ(overlay.LoadMapFolder((dir.Path() / "site_").string().c_str()), 1) << LastErrorText();
    // The loaded geo set counts as unsaved, so the silent close checked below applies to an
    // unsaved document.
    EXPECT_TRUE(overlay.GeoSet().NeedsSave());
  }
  EXPECT_TRUE(ui->Calls().empty());
  EXPECT_TRUE(std::filesystem::exists(dir.Path() / "site_clutter" / "A.CLU"));
}

}  // namespace

// A map of a plane system beside maps on the earth cannot be shown with
// them; without a user to ask, it is named, and the other maps and the
// themes are still shown.
TEST(OverlayMapFolder, ShowAllLayersShowsWhatItCanAndNamesWhatFailed) {
  StartLibrary();
  TTempDir dir;
  std::filesystem::create_directories(dir.Path() / "site_heights");
  std::filesystem::create_directories(dir.Path() / "site_vectors");
  dir.WriteFile("site_heights/N00E000.HTS", std::string(8, '\0'));
  // The heights get a cell of 1 and a longlat projection, while the vectors have no projection
  // file, which sets them on a different system.
  dir.WriteFile("site_heights/index.txt", "N00E000.HTS 0 1 0 1 1\n");
  dir.WriteFile("site_heights/projection.txt", "+proj=longlat +datum=WGS84\n");
  dir.WriteFile("site_vectors/roads.VEC", "");
  dir.WriteFile("site_vectors/index.txt", "roads.VEC 0 100 0 50 Roads\n");
  const auto drive = dir.WriteFile("drive.txt", "0.5 0.5 -70\n");
  const auto broken = dir.WriteFile("broken.txt", "broken\n");
  TgeoOverlay overlay;
  const std::string prefix = (dir.Path() / "site_").string();
  ASSERT_EQ(overlay.LoadMapFolder(prefix.c_str()), 1) << LastErrorText();
  // The theme reader code is the one registered as "Measurement". The broken file is accepted
  // here, and its failure only surfaces when the themes are shown.
  ASSERT_EQ(overlay.AddTheme(0x06000000, broken.string().c_str()), 1) << LastErrorText();
  ASSERT_EQ(overlay.AddTheme(0x06000000, drive.string().c_str()), 1) << LastErrorText();

  // ShowAllLayers returns 0 if anything failed, yet it still shows the rest. The failures come one
  // per line, the map before the theme.
  EXPECT_EQ(overlay.ShowAllLayers(), 0);
  EXPECT_EQ(std::string(LastErrorText()),
            "The map \"Roads\" was not shown: its coordinate system cannot be shown with the maps on view\n"
            "The theme \"" +
                broken.string() + "\" was not shown: invalid tuning data file");
  EXPECT_EQ(MapLayerCount(overlay), 1);
  // The themes' extent starting at 0.5 shows that the drive file's point was drawn despite the
  // broken theme.
  EXPECT_EQ(overlay.View().LayerManager().ThemesExtent().Left, 0.5);
}
