#include "io/WorldFile.h"

#include <gtest/gtest.h>

#include "core/StringUtils.h"

// The names GDAL looks for beside a picture.
TEST(WorldFile, SitsBesideItsPictureUnderTheNameGdalLooksFor) {
  const struct {
    const char* Picture;
    const char* World;
  } Cases[] = {{"out/report.bmp", "out/report.bpw"}, {"report.png", "report.pgw"}, {"REPORT.PNG", "REPORT.PGW"},
               {"report.tiff", "report.tfw"},        {"report", "report.wld"},     {"report.x", "report.wld"}};
  for (const auto& Case : Cases) EXPECT_EQ(WorldFilePath(Case.Picture), Case.World) << Case.Picture;
}

// Six lines whose numbers read back exactly.
TEST(WorldFile, NumbersReadBackExactly) {
  const TWorldFile World{0.1 + 0.2, -(0.1 + 0.2), 512345.678901234, 5712345.0000001};
  const std::vector<std::string> Lines = SplitLines(WorldFileText(World));
  ASSERT_GE(Lines.size(), 6u);
  const double Expected[] = {World.PixelWidth, 0, 0, World.PixelHeight, World.CentreX, World.CentreY};
  for (size_t I = 0; I < 6; ++I) {
    double Value = -1;
    ASSERT_TRUE(TryTextToFloat(Lines[I], Value)) << Lines[I];
    EXPECT_EQ(Value, Expected[I]) << I;
  }
}
