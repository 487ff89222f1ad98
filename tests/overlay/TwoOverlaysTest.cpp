// Two overlays of one process, driven through their operations only, give
// the pictures each gives alone: neither drawing state, nor class colours,
// nor titles pass from one to the other.
#include <gtest/gtest.h>

#include <QImage>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>

#include "overlay/HostBoundary.h"
#include "overlay/LibraryStartup.h"
#include "overlay/geoOverlay.h"
#include "samplegen/SampleArea.h"
#include "support/TempDir.h"

namespace {

struct TReport {
  std::string Maps;  // the prefix of the map folders to load
  int Width, Height;
  const char* Title;
  const char* Font;
  uint32_t TitleColour;
};

TOverlayFontRec FontRecord(const TReport& report) {
  TOverlayFontRec Font{};
  std::strncpy(Font.Name, report.Font, sizeof Font.Name);
  Font.Color = report.TitleColour;
  Font.Size = 11;
  return Font;
}

// Frames the maps and sets the report's title.
void Present(TgeoOverlay& overlay, const TReport& report) {
  EXPECT_EQ(overlay.ZoomToMaps(), 1) << LastErrorText();
  const TOverlayPoint At{40, 30};
  const TOverlayFontRec Font = FontRecord(report);
  EXPECT_EQ(overlay.SetTitle(report.Title, &At, &Font), 1) << LastErrorText();
}

std::unique_ptr<TgeoOverlay> MakeOverlay(const TReport& report) {
  auto Overlay = std::make_unique<TgeoOverlay>();
  EXPECT_EQ(Overlay->SetSize(report.Width, report.Height), 1) << LastErrorText();
  EXPECT_EQ(Overlay->LoadMapFolder(report.Maps.c_str()), 1) << LastErrorText();
  EXPECT_EQ(Overlay->ShowAllLayers(), 1) << LastErrorText();
  Present(*Overlay, report);
  return Overlay;
}

class TwoOverlays : public ::testing::Test {
protected:
  TwoOverlays() {
    StartLibrary();
    const std::string Prefix = WriteSampleArea(Dir.Path() / "sample");
    Town = {Prefix, 500, 400, "Town heights", "Courier New", 0x0000FF};
    // The roads and place names of the sample alone.
    std::filesystem::create_directory(Dir.Path() / "roads");
    for (const char* Kind : {"vectors", "text"})
      std::filesystem::copy(Prefix + Kind, Dir.Path() / "roads" / (std::string("sample_") + Kind),
                            std::filesystem::copy_options::recursive);
    Roads = {(Dir.Path() / "roads" / "sample_").string(), 360, 300, "Roads only", "Arial", 0x008000};
  }

  // The overlay's snapshot, saved and read back as a host would.
  QImage Snapshot(TgeoOverlay& overlay) {
    const std::filesystem::path File = Dir.Path() / ("snapshot" + std::to_string(++Saved) + ".bmp");
    EXPECT_EQ(overlay.SaveSnapshot(File.string().c_str()), 1) << LastErrorText();
    return QImage(QString::fromStdString(File.string()));
  }

  QImage Alone(const TReport& report) {
    auto Overlay = MakeOverlay(report);
    return Snapshot(*Overlay);
  }

  TTempDir Dir;
  int Saved = 0;
  TReport Town, Roads;
};

TEST_F(TwoOverlays, InterleavedSnapshotsEqualThoseOfEachOverlayAlone) {
  const QImage TownAlone = Alone(Town), RoadsAlone = Alone(Roads);
  ASSERT_FALSE(TownAlone.isNull());
  ASSERT_FALSE(RoadsAlone.isNull());
  ASSERT_NE(TownAlone.size(), RoadsAlone.size());

  auto First = MakeOverlay(Town);
  auto Second = MakeOverlay(Roads);
  for (int Round = 0; Round < 2; ++Round) {
    EXPECT_EQ(Snapshot(*Second), RoadsAlone) << "round " << Round;
    EXPECT_EQ(Snapshot(*First), TownAlone) << "round " << Round;
  }

  // A new title and view on one overlay show on its pictures only, and go
  // when it is set back.
  const TRect2D Corner{SampleArea::Left, SampleArea::Bottom + 1000, SampleArea::Left + 1000, SampleArea::Bottom};
  ASSERT_EQ(First->ZoomToRect(&Corner), 1) << LastErrorText();
  const TOverlayPoint At{10, 10};
  const TOverlayFontRec Font = FontRecord(Roads);
  ASSERT_EQ(First->SetTitle("Changed", &At, &Font), 1) << LastErrorText();
  EXPECT_NE(Snapshot(*First), TownAlone);
  EXPECT_EQ(Snapshot(*Second), RoadsAlone);

  Present(*First, Town);
  EXPECT_EQ(Snapshot(*First), TownAlone);
  EXPECT_EQ(Snapshot(*Second), RoadsAlone);
}

}  // namespace
