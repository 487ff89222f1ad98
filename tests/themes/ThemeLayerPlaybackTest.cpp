/*
 * Plays back a file of 100 tuning records through the built-in reader and a vector layer, one more
 * record per tick. It checks the record count, the selection and the tick on which playback stops.
 */
#include <gtest/gtest.h>

#include <string>

#include "ThemeLayerFixture.h"
#include "document/zirORIDataBase.h"
#include "support/TempDir.h"
#include "themes/LayerThemeVector.h"
#include "themes/TuningDataIO.h"

namespace {

// The library's own tuning reader shows its records step by step.
class ThemeLayerPlayback : public ThemeLayerTest {
protected:
  static void SetUpTestSuite() {
    // The built-in reader is registered before the fixture's own codes, and only if no earlier
    // suite did so.
    if (TzirORIDataBase::ThemeIODataType(TuningDataIOCode) == -1) RegisterTuningDataIO();
    ThemeLayerTest::SetUpTestSuite();
  }
  TTempDir Dir;
};

TEST_F(ThemeLayerPlayback, StopsOnTheTickInWhichTheCountStopsGrowing) {
  std::string Lines;
  // Line i holds 10 + 2i, 100 and i.
  for (int i = 0; i < 100; ++i) Lines += std::to_string(10 + 2 * i) + " 100 " + std::to_string(i) + "\n";
  TdgtTheme& Theme = OpenTheme(TuningDataIOCode, {}, Dir.WriteFile("drive.txt", Lines).string());
  auto L = LayerOf<TdgtLayerThemeVector>(Theme);
  auto* Reader = static_cast<TThemeVectorObjIO*>(Theme.GetReader());

  L->StartPlayback();
  int Ticks = 0;
  // The 500-tick cap ends the loop even if playback never stops.
  while (L->Playing() && Ticks < 500) {
    L->PlaybackTick();
    ++Ticks;
    if (Ticks == 1) {
      EXPECT_EQ(Reader->GetRecordCount(), 1) << "the first tick starts over with one record";
      EXPECT_EQ(Reader->GetSelectedIndex(), 0);
    }
    if (Ticks == 50) {
      EXPECT_EQ(L->CurrentIndex(), 49) << "one record more per tick";
      EXPECT_EQ(Reader->GetSelectedIndex(), 49);
    }
  }
  EXPECT_EQ(Ticks, 101) << "100 ticks show the 100 records; the next one shows none and stops";
  EXPECT_EQ(L->CurrentIndex(), 99);
  EXPECT_EQ(L->HighlightIndex(), 99);
  L->PlaybackTick();
  EXPECT_EQ(L->CurrentIndex(), 99) << "a stopped playback does nothing";
}

}  // namespace
