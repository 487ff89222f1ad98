/*
 * Implements the shared theme-layer fixture. It provides helpers that turn colours and pixels into
 * comparable byte triples, and builders for field descriptions, profiles and display fields.
 * Per-test setup installs a fields source, creates the theme manager and sets the view to one
 * world unit per pixel. AddTheme picks the theme class from the group's data type; OpenTheme in
 * the header then opens what AddTheme added.
 */
#include "ThemeLayerFixture.h"

#include <cstring>

#include "document/GeoNodeItems.h"
#include "document/zirORIDataBase.h"
#include "themes/ThemeLayerKinds.h"

// Takes the colour's high byte first: Red, which is 0x0000FF, gives {0, 0, 255}, matching a pixel
// stored as blue, green, red.
TBytes Stored(uint32_t colour) { return {int(colour >> 16 & 0xFF), int(colour >> 8 & 0xFF), int(colour & 0xFF)}; }

TBytes PixelAt(const QImage& image, int x, int y) {
  // Three bytes per pixel are read from the scan line, so the view's buffer must hold three bytes
  // per pixel.
  const uchar* P = image.constScanLine(y) + x * 3;
  return {P[0], P[1], P[2]};
}

namespace {

TThemeFieldDesc FieldNamed(const char* name, uint32_t code) {
  TThemeFieldDesc Desc;
  std::strcpy(Desc.FieldName.data(), name);
  std::strcpy(Desc.FieldFmt.data(), "%.0f");
  std::strcpy(Desc.FieldUnit.data(), " dBm ");
  Desc.FieldCode = code;
  // The field index is the code's low byte: PointsCode gives 0 and PointsCode | 1 gives 1.
  Desc.FieldIndex = static_cast<uint16_t>(code & 0xFF);
  Desc.FieldScale = 1;
  Desc.FieldMin = -1000;
  Desc.FieldMax = 1000;
  Desc.FieldMaxColor = OverflowGrey;
  return Desc;
}

TThemeFieldProfile Profile(int32_t from, int32_t value, uint32_t colour) {
  TThemeFieldProfile P;
  P.From = from;
  P.Value = value;
  P.Color = colour;
  return P;
}

}  // namespace

TThemeFieldDesc RangeField(uint32_t code) { return FieldNamed("Level", code); }

TThemeFieldDesc SingleValueField(uint32_t code) {
  TThemeFieldDesc Desc = FieldNamed("Band", code);
  Desc.FieldType = 1u << 16;
  return Desc;
}

TThemeDisplayField DisplayField(uint32_t code, uint8_t pos, uint8_t size, int8_t dx, int8_t dy) {
  TThemeDisplayField Field;
  Field.FieldCode = code;
  Field.FieldPos = pos;
  Field.MarkSize = size;
  Field.DX = dx;
  Field.DY = dy;
  return Field;
}

void ThemeLayerTest::SetUpTestSuite() {
  // Registration is process-wide, so suites after the first find PointsCode already known and skip
  // all of it.
  if (TzirORIDataBase::ThemeIODataType(PointsCode) != -1) return;
  TzirORIDataBase::AddThemeIO(PointsCode, 0, "Host points", HostCreatePoints, HostFreePoints);
  TzirORIDataBase::AddThemeIO(SymbolsCode, 3, "Host symbols", HostCreateSymbols, HostFreeSymbols);
  RegisterThemeManager();
  RegisterThemeLayerKinds();
}

void ThemeLayerTest::SetUp() {
  HostPoints() = {};
  // Every group's fields come from this source: the same three ranges for each of the three codes,
  // plus two single values for PointsCode | 1. TearDown removes the source again.
  TdgtThemeManager::SetFieldsSource([](TdgtThemeFields& fields) {
    for (int32_t Code : {PointsCode, RasterCode, GridCode}) {
      auto& Ranges = fields.AddField(RangeField(uint32_t(Code)));
      Ranges.AddProfile(Profile(0, 10, Red));
      Ranges.AddProfile(Profile(10, 20, Green));
      Ranges.AddProfile(Profile(20, 30, Blue));
    }
    auto& Single = fields.AddField(SingleValueField(PointsCode | 1));
    Single.AddProfile(Profile(5, 5, Yellow));
    Single.AddProfile(Profile(7, 7, Aqua));
  });
  Manager = NewItem<TdgtThemeManager>(nullptr);
  View.ZoomToRect(Rectangle2(0, 300, 400, 0));
  View.ClearDrawBuffer();
}

void ThemeLayerTest::TearDown() { TdgtThemeManager::SetFieldsSource(nullptr); }

TdgtTheme& ThemeLayerTest::AddTheme(int32_t code, const TThemeDisplayFields& fields, const std::string& name) {
  TdgtThemes& Group = *Manager->FindGroup(code);
  Group.SetDefaultDisplayFields(fields);
  std::unique_ptr<TdgtTheme> Theme;
  // Groups of data types 2 and 3 get their own theme classes; every other group makes its theme
  // itself.
  switch (Group.DataType()) {
    case 2:
      Theme = NewItem<TdgtThemeSPGrid>(&Group);
      break;
    case 3:
      Theme = NewItem<TdgtThemeSymbol>(&Group);
      break;
    default:
      Theme = Group.NewTheme();
  }
  Theme->SetFileName(name);
  return Group.Theme(Group.Add(std::move(Theme)));
}
