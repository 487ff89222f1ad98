#include "options/DisplayOptions.h"

#include <cstring>
#include <filesystem>

#include "core/AppLog.h"
#include "core/ByteStream.h"
#include "core/Format.h"
#include "core/Stream.h"
#include "document/TerrainFeatures.h"
#include "document/zirORIDataBase.h"
#include "options/OptionCollect.h"

#define ZEV_DEFINE_OPTION(Name) ZEV_DEFINE_CLASS(Name, TdgtBaseOption, TOptionClass, TOptionClassOf<Name>)
ZEV_DEFINE_OPTION(TdgtBuildColorOption)
ZEV_DEFINE_OPTION(TdgtContourColorOption)
ZEV_DEFINE_OPTION(TdgtHeightColorOption)
ZEV_DEFINE_OPTION(TdgtReliefShadeOption)
ZEV_DEFINE_OPTION(TdgtThemeFieldsOption)
ZEV_DEFINE_OPTION(TdgtNetworkOption)
ZEV_DEFINE_OPTION(TdgtGeoGraphOption)
ZEV_DEFINE_OPTION(TdgtTerrainFeaturesOption)

namespace {

// Reads a counted list whole before it replaces the option's list.
template <class TList>
void ReadListInto(TStream& stream, TList& data) {
  TByteReader reader(stream);
  TList list;
  ReadList(reader, list);
  data = std::move(list);
}

template <size_t N>
void ReadBlockInto(TStream& stream, std::array<uint8_t, N>& data, std::string_view what) {
  std::array<uint8_t, N> block{};
  TByteReader(stream).ReadInto(block, what);
  data = block;
}

template <size_t N>
void WriteBlock(TStream& stream, const std::array<uint8_t, N>& data) {
  TByteWriter(stream).WriteBytes(data);
}

int32_t CheckedCount(TByteReader& reader, std::string_view what) {
  const int32_t count = reader.ReadInt32(what);
  if (count < 0) throw EReadError(Format("Invalid %s (%d)", {what, count}));
  return count;
}

// A font record of 22 bytes: the face name, colour 0, the size, no style.
void PutFontRecord(uint8_t* at, const char* face, uint8_t size) {
  std::strncpy(reinterpret_cast<char*>(at), face, 16);
  at[20] = size;
}

}  // namespace

void TdgtBuildColorOption::LoadFromStream(TStream& stream) { ReadListInto(stream, FData); }
void TdgtBuildColorOption::SaveToStream(TStream& stream) const {
  TByteWriter writer(stream);
  WriteList(writer, FData);
}

void TdgtContourColorOption::LoadFromStream(TStream& stream) { ReadListInto(stream, FData); }
void TdgtContourColorOption::SaveToStream(TStream& stream) const {
  TByteWriter writer(stream);
  WriteList(writer, FData);
}

void TdgtHeightColorOption::LoadFromStream(TStream& stream) { ReadListInto(stream, FData); }
void TdgtHeightColorOption::SaveToStream(TStream& stream) const {
  TByteWriter writer(stream);
  WriteList(writer, FData);
}

void TdgtReliefShadeOption::LoadFromStream(TStream& stream) {
  ReadBlockInto(stream, FData, "relief-shading parameters");
}
void TdgtReliefShadeOption::SaveToStream(TStream& stream) const { WriteBlock(stream, FData); }

namespace {

TdgtThemeFieldsOption::TIniReader& IniReader() {
  static TdgtThemeFieldsOption::TIniReader reader;
  return reader;
}

}  // namespace

void TdgtThemeFieldsOption::SetIniReader(TIniReader reader) { IniReader() = std::move(reader); }

void TdgtThemeFieldsOption::SetDefaults() { SetData(DefinitionFileFields()); }

// A definition file that cannot be read leaves the fields empty; the log
// says why, and the library starts all the same.
std::vector<uint8_t> TdgtThemeFieldsOption::DefinitionFileFields() const {
  const std::vector<uint8_t> none(4, 0);
  if (!Owner() || !Owner()->IsNewFile()) return none;
  const std::filesystem::path def = "themedef.def", ini = "themedef.ini";
  std::error_code error;
  try {
    if (std::filesystem::exists(def, error)) {
      TFileStream file(def, TFileMode::OpenRead);
      return ReadBlock(file);
    }
    if (std::filesystem::exists(ini, error) && IniReader()) return IniReader()(ini);
  } catch (const std::exception& e) {
    WriteLog(Format("The theme definition file cannot be read; the theme fields stay empty: %s", {e.what()}));
  }
  return none;
}

int32_t TdgtThemeFieldsOption::FieldCount() const { return FData.size() < 4 ? 0 : GetLE<int32_t>(FData.data()); }

// Walks the block to find its end, then takes its bytes.
std::vector<uint8_t> TdgtThemeFieldsOption::ReadBlock(TStream& stream) {
  TByteReader reader(stream);
  const int64_t start = stream.Position();
  const int32_t fields = CheckedCount(reader, "theme field count");
  reader.CheckCount(fields, 128 + 4, "theme fields");
  for (int32_t i = 0; i < fields; ++i) {
    reader.Skip(128, "theme field description");
    const int32_t profiles = CheckedCount(reader, "theme field profile count");
    reader.CheckCount(profiles, 40, "theme field profiles");
    reader.Skip(int64_t{profiles} * 40, "theme field profiles");
  }
  const int64_t end = stream.Position();
  stream.SetPosition(start);
  return reader.ReadBytes(end - start, "theme fields");
}

void TdgtThemeFieldsOption::LoadFromStream(TStream& stream) { FData = ReadBlock(stream); }

void TdgtThemeFieldsOption::SaveToStream(TStream& stream) const { TByteWriter(stream).WriteBytes(FData); }

void TdgtNetworkOption::SetDefaults() {
  TNetworkSettingsBlock b{};
  b[0] = 16;  // antenna size
  b[2] = 4;   // control point size
  const std::pair<int, uint32_t> colors[] = {{3, 0x008000},  {7, 0x0000FF},  {19, 0x008000}, {23, 0x808000},
                                             {52, 0xFF0000}, {56, 0x000080}, {60, 0x0000FF}, {64, 0x808000}};
  for (const auto& [offset, color] : colors) PutLE(&b[static_cast<size_t>(offset)], color);
  PutFontRecord(&b[27], "Courier New", 9);  // site font
  PutFontRecord(&b[68], "Courier New", 9);  // cell font
  SetData(b);
}

void TdgtNetworkOption::LoadFromStream(TStream& stream) { ReadBlockInto(stream, FData, "network settings"); }
void TdgtNetworkOption::SaveToStream(TStream& stream) const { WriteBlock(stream, FData); }

void TdgtGeoGraphOption::SetDefaults() {
  TGeoGraphBlock b{};
  for (size_t i = 1; i <= 6; ++i) b[i] = 1;
  const std::pair<int, uint32_t> colors[] = {
      {12, 0x00FF00}, {16, 0x808080}, {20, 0x0000FF}, {24, 0x0000FF}, {28, 0xFFFF}};
  for (const auto& [offset, color] : colors) PutLE(&b[static_cast<size_t>(offset)], color);
  PutLE<int16_t>(&b[32], 50);
  b[34] = 1;
  b[35] = 1;
  PutLE<int16_t>(&b[36], 3);
  PutLE<int16_t>(&b[38], 1);
  const double numbers[] = {45.0, 45.0, 180.0, -180.0, 90.0, -90.0, 30.0, 1.0};
  for (size_t i = 0; i < std::size(numbers); ++i) PutLE(&b[56 + 8 * i], numbers[i]);
  SetData(b);
}

void TdgtGeoGraphOption::LoadFromStream(TStream& stream) { ReadBlockInto(stream, FData, "geographic grid settings"); }
void TdgtGeoGraphOption::SaveToStream(TStream& stream) const { WriteBlock(stream, FData); }

TTerrainFeatures& TdgtTerrainFeaturesOption::Data() const { return TerrainFeatures(); }

namespace {

std::vector<uint8_t> FeatureBytes(const TTerrainFeatures& features) {
  TMemoryStream stream;
  features.SaveToStream(stream);
  return stream.Bytes();
}

}  // namespace

void TdgtTerrainFeaturesOption::SetData(const TTerrainFeatures& features) {
  const bool differs = FeatureBytes(features) != FeatureBytes(Data());
  if (differs) Data().Assign(features);
  DataSet(differs);
}

void TdgtTerrainFeaturesOption::SetDefaults() {
  const std::vector<uint8_t> before = FeatureBytes(Data());
  Data().LoadDefaults();
  DataSet(FeatureBytes(Data()) != before);
}

void TdgtTerrainFeaturesOption::LoadFromStream(TStream& stream) { Data().LoadFromStream(stream); }
void TdgtTerrainFeaturesOption::SaveToStream(TStream& stream) const { Data().SaveToStream(stream); }

void TdgtTerrainFeaturesOption::AssignFrom(const TdgtBaseOption& other) {
  SetData(static_cast<const TdgtTerrainFeaturesOption&>(other).Data());
}

void RegisterOptionKinds() {
  const auto add = [](const TOptionClass& optionClass) {
    TzirORIDataBase::RegisterOption(optionClass.OptionCode(), optionClass);
  };
  add(TdgtBuildColorOption::StaticClass());
  add(TdgtContourColorOption::StaticClass());
  add(TdgtHeightColorOption::StaticClass());
  add(TdgtReliefShadeOption::StaticClass());
  add(TdgtThemeFieldsOption::StaticClass());
  add(TdgtNetworkOption::StaticClass());
  add(TdgtGeoGraphOption::StaticClass());
  add(TdgtTerrainFeaturesOption::StaticClass());
}

const std::vector<TBuildColorRec>* GlobalBuildColors() {
  try {
    return &GlobalOptions().Option<TdgtBuildColorOption>().Data();
  } catch (const Exception&) {
    return nullptr;
  }
}
