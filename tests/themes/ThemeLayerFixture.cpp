#include "ThemeLayerFixture.h"

#include <cstring>

#include "document/GeoNodeItems.h"
#include "document/zirORIDataBase.h"
#include "themes/ThemeLayerKinds.h"

TBytes Stored(uint32_t Colour) { return {int(Colour >> 16 & 0xFF), int(Colour >> 8 & 0xFF), int(Colour & 0xFF)}; }

TBytes PixelAt(const QImage& Image, int X, int Y) {
  const uchar* P = Image.constScanLine(Y) + X * 3;
  return {P[0], P[1], P[2]};
}

namespace {

TThemeFieldDesc FieldNamed(const char* Name, uint32_t Code) {
  TThemeFieldDesc Desc;
  std::strcpy(Desc.FieldName.data(), Name);
  std::strcpy(Desc.FieldFmt.data(), "%.0f");
  std::strcpy(Desc.FieldUnit.data(), " dBm ");
  Desc.FieldCode = Code;
  Desc.FieldIndex = static_cast<uint16_t>(Code & 0xFF);
  Desc.FieldScale = 1;
  Desc.FieldMin = -1000;
  Desc.FieldMax = 1000;
  Desc.FieldMaxColor = OverflowGrey;
  return Desc;
}

TThemeFieldProfile Profile(int32_t From, int32_t Value, uint32_t Colour) {
  TThemeFieldProfile P;
  P.From = From;
  P.Value = Value;
  P.Color = Colour;
  return P;
}

}  // namespace

TThemeFieldDesc RangeField(uint32_t Code) { return FieldNamed("Level", Code); }

TThemeFieldDesc SingleValueField(uint32_t Code) {
  TThemeFieldDesc Desc = FieldNamed("Band", Code);
  Desc.FieldType = 1u << 16;
  return Desc;
}

TThemeDisplayField DisplayField(uint32_t Code, uint8_t Pos, uint8_t Size, int8_t DX, int8_t DY) {
  TThemeDisplayField Field;
  Field.FieldCode = Code;
  Field.FieldPos = Pos;
  Field.MarkSize = Size;
  Field.DX = DX;
  Field.DY = DY;
  return Field;
}

void ThemeLayerTest::SetUpTestSuite() {
  if (TzirORIDataBase::ThemeIODataType(PointsCode) != -1) return;
  TzirORIDataBase::AddThemeIO(PointsCode, 0, "Host points", HostCreatePoints, HostFreePoints);
  TzirORIDataBase::AddThemeIO(SymbolsCode, 3, "Host symbols", HostCreateSymbols, HostFreeSymbols);
  RegisterThemeManager();
  RegisterThemeLayerKinds();
}

void ThemeLayerTest::SetUp() {
  HostPoints() = {};
  TdgtThemeManager::SetFieldsSource([](TdgtThemeFields& Fields) {
    for (int32_t Code : {PointsCode, RasterCode, GridCode}) {
      auto& Ranges = Fields.AddField(RangeField(uint32_t(Code)));
      Ranges.AddProfile(Profile(0, 10, Red));
      Ranges.AddProfile(Profile(10, 20, Green));
      Ranges.AddProfile(Profile(20, 30, Blue));
    }
    auto& Single = Fields.AddField(SingleValueField(PointsCode | 1));
    Single.AddProfile(Profile(5, 5, Yellow));
    Single.AddProfile(Profile(7, 7, Aqua));
  });
  Manager = NewItem<TdgtThemeManager>(nullptr);
  View.ZoomToRect(Rectangle2(0, 300, 400, 0));
  View.ClearDrawBuffer();
}

void ThemeLayerTest::TearDown() { TdgtThemeManager::SetFieldsSource(nullptr); }

TdgtTheme& ThemeLayerTest::AddTheme(int32_t Code, const TThemeDisplayFields& Fields, const std::string& Name) {
  TdgtThemes& Group = *Manager->FindGroup(Code);
  Group.SetDefaultDisplayFields(Fields);
  std::unique_ptr<TdgtTheme> Theme;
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
  Theme->SetFileName(Name);
  return Group.Theme(Group.Add(std::move(Theme)));
}
