#pragma once
// The eight display options, in the order of their blocks in the option file.
// The theme field descriptions (100) and the network display settings (120)
// belong to the theme and model units: their blocks are read, kept and
// written back as stored bytes.
#include <array>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <vector>

#include "options/BaseOption.h"
#include "options/DisplayColorRecords.h"

class TTerrainFeatures;

// An option whose data is a value: SetData replaces it and notifies when the
// new value differs.
template <class TData>
class TdgtValueOption : public TdgtBaseOption {
public:
  using TdgtBaseOption::TdgtBaseOption;
  const TData& Data() const { return FData; }
  void SetData(const TData& data) {
    const bool differs = !(data == FData);
    FData = data;
    DataSet(differs);
  }

protected:
  void AssignFrom(const TdgtBaseOption& other) override { SetData(static_cast<const TdgtValueOption&>(other).FData); }
  TData FData{};
};

// Building height classes: 32-bit count, then {From: 16-bit, To: 16-bit, Color}.
class TdgtBuildColorOption : public TdgtValueOption<std::vector<TBuildColorRec>> {
  ZEV_CLASS(TOptionClass)
public:
  using TdgtValueOption::TdgtValueOption;
  static int32_t ClassOptionCode() { return 20; }
  void SetDefaults() override { SetData(DefaultBuildColors()); }
  void LoadFromStream(TStream& stream) override;
  void SaveToStream(TStream& stream) const override;
};

// The building classes of the process-wide options; null before those are
// made (or without the option registered).
const std::vector<TBuildColorRec>* GlobalBuildColors();

// Contour colours: 32-bit count, then {Height: 16-bit signed, Color}.
class TdgtContourColorOption : public TdgtValueOption<std::vector<TContourColorRec>> {
  ZEV_CLASS(TOptionClass)
public:
  using TdgtValueOption::TdgtValueOption;
  static int32_t ClassOptionCode() { return 40; }
  void SetDefaults() override { SetData(DefaultContourColors()); }
  void LoadFromStream(TStream& stream) override;
  void SaveToStream(TStream& stream) const override;
};

// Elevation colour steps: 32-bit count, then {Height: 32-bit signed, Color}.
class TdgtHeightColorOption : public TdgtValueOption<std::vector<THeightColorRec>> {
  ZEV_CLASS(TOptionClass)
public:
  using TdgtValueOption::TdgtValueOption;
  static int32_t ClassOptionCode() { return 60; }
  void SetDefaults() override { SetData(DefaultHeightColors()); }
  void LoadFromStream(TStream& stream) override;
  void SaveToStream(TStream& stream) const override;
};

// The 64 bytes of relief-shading parameters.
class TdgtReliefShadeOption : public TdgtValueOption<TReliefShadeRec> {
  ZEV_CLASS(TOptionClass)
public:
  using TdgtValueOption::TdgtValueOption;
  static int32_t ClassOptionCode() { return 80; }
  void SetDefaults() override { SetData(DefaultReliefShade()); }
  void LoadFromStream(TStream& stream) override;
  void SaveToStream(TStream& stream) const override;
};

// The theme field descriptions, kept as their stored block: a 32-bit field
// count, then per field its 128-byte description, a 32-bit profile count and
// that many 40-byte profiles. The default is the empty collection.
class TdgtThemeFieldsOption : public TdgtValueOption<std::vector<uint8_t>> {
  ZEV_CLASS(TOptionClass)
public:
  using TdgtValueOption::TdgtValueOption;
  static int32_t ClassOptionCode() { return 100; }
  // Turns an INI form of theme fields into the block; the library sets it
  // at start-up, since the INI form is read by the theme unit.
  using TIniReader = std::function<std::vector<uint8_t>(const std::filesystem::path&)>;
  static void SetIniReader(TIniReader reader);
  // Without an option file the fields come from "themedef.def" in the
  // current folder (the block itself), else from "themedef.ini" there; with
  // neither, or with an option file, the collection is empty.
  void SetDefaults() override;
  // The number of fields in the block.
  int32_t FieldCount() const;
  void LoadFromStream(TStream& stream) override;
  void SaveToStream(TStream& stream) const override;
  // The block at the stream's position; raises when it is cut short.
  static std::vector<uint8_t> ReadBlock(TStream& stream);

private:
  std::vector<uint8_t> DefinitionFileFields() const;
};

// The 93-byte network display settings, kept as stored.
using TNetworkSettingsBlock = std::array<uint8_t, 93>;
class TdgtNetworkOption : public TdgtValueOption<TNetworkSettingsBlock> {
  ZEV_CLASS(TOptionClass)
public:
  using TdgtValueOption::TdgtValueOption;
  static int32_t ClassOptionCode() { return 120; }
  void SetDefaults() override;
  // The antenna mark length in pixels (the block's first byte).
  int AntennaSize() const { return FData[0]; }
  void LoadFromStream(TStream& stream) override;
  void SaveToStream(TStream& stream) const override;
};

// The 120-byte geographic-grid record, kept as stored.
using TGeoGraphBlock = std::array<uint8_t, 120>;
class TdgtGeoGraphOption : public TdgtValueOption<TGeoGraphBlock> {
  ZEV_CLASS(TOptionClass)
public:
  using TdgtValueOption::TdgtValueOption;
  static int32_t ClassOptionCode() { return 130; }
  void SetDefaults() override;
  void LoadFromStream(TStream& stream) override;
  void SaveToStream(TStream& stream) const override;
};

// The terrain feature colours: the process list that classifies terrain
// classes. A stored count of 0 keeps the list as it is.
class TdgtTerrainFeaturesOption : public TdgtBaseOption {
  ZEV_CLASS(TOptionClass)
public:
  using TdgtBaseOption::TdgtBaseOption;
  static int32_t ClassOptionCode() { return 140; }
  TTerrainFeatures& Data() const;
  // Takes over the features of `features` when they differ from the list's.
  void SetData(const TTerrainFeatures& features);
  void SetDefaults() override;
  void LoadFromStream(TStream& stream) override;
  void SaveToStream(TStream& stream) const override;

protected:
  void AssignFrom(const TdgtBaseOption& other) override;
};

// Enters the eight option classes in the registry under their codes.
void RegisterOptionKinds();
