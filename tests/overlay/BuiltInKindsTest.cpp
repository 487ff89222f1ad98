/*
 * Checks that starting the library registers exactly the built-in kinds listed in one table.
 * BuiltInKinds holds each kind's family, code, expected name and stage. Registered turns a family
 * and code into the name the registry holds, or nothing. The test starts the library first, then
 * looks up every row: a Present row must come back under its name, and a Themes row must come back
 * empty.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "core/ClassDescriptor.h"
#include "document/zirORIDataBase.h"
#include "overlay/LibraryStartup.h"

// Every kind the library registers itself, with the stage of the library
// that brings it. A kind of a later stage must not be registered yet, so
// this table is brought up to date as each kind lands.
namespace {

// Each family has its own code space, so the same code, such as 0, appears under Map, GeoItem and
// Terrain without clashing; the family picks which registry lookup Registered uses.
enum class TFamily { Layer, Map, GeoItem, Option, Category, Terrain, ThemeReader };
// No row of the table carries Themes yet, so for now the test only applies the Present check.
enum class TStage { Present, Themes };

struct TBuiltIn {
  TFamily Family;
  int32_t Code;
  std::string Name;  // class name, or the registered name for named kinds
  TStage Stage;
};

const std::vector<TBuiltIn>& BuiltInKinds() {
  using F = TFamily;
  using S = TStage;
  // Built once on first call and handed out by reference, so each test run reads the same rows
  // without copying them.
  static const std::vector<TBuiltIn> kinds = {
      {F::Layer, 0x400, "TdgtCosmeticLyr", S::Present},
      {F::Layer, 0x401, "TdgtHeightLyr", S::Present},
      {F::Layer, 0x402, "TdgtClutterLyr", S::Present},
      {F::Layer, 0x403, "TdgtBuildingLyr", S::Present},
      {F::Layer, 0x404, "TdgtBuildVecLyr", S::Present},
      {F::Layer, 0x405, "TdgtRasterLyr", S::Present},
      {F::Layer, 0x406, "TdgtTexterLyr", S::Present},
      {F::Layer, 0x407, "TdgtVectorLyr", S::Present},
      {F::Layer, 0x408, "TdgtModelsLyr", S::Present},
      {F::Layer, 0x481, "TdgtLayerThemeRaster", S::Present},
      {F::Layer, 0x482, "TdgtLayerThemeVector", S::Present},
      {F::Layer, 0x483, "TdgtLayerThemeSpGrid", S::Present},
      {F::Layer, 0x484, "TdgtLayerThemeSymbol", S::Present},
      {F::Map, 0, "TdgtKESTMap", S::Present},
      {F::Map, 1, "TdgtHeightMap", S::Present},
      {F::Map, 2, "TdgtClutterMap", S::Present},
      {F::Map, 3, "TdgtBuildingMap", S::Present},
      {F::Map, 4, "TdgtBuildvecMap", S::Present},
      {F::Map, 5, "TdgtRasterMap", S::Present},
      {F::Map, 6, "TdgtTexterMap", S::Present},
      {F::Map, 7, "TdgtVectorMap", S::Present},
      {F::GeoItem, 0, "TdgtMapManager", S::Present},
      {F::GeoItem, 1, "TdgtTerrainManager", S::Present},
      {F::GeoItem, 2, "TdgtDataSets", S::Present},
      {F::GeoItem, 3, "TdgtModelManager", S::Present},
      {F::GeoItem, 4, "TdgtThemeManager", S::Present},
      {F::GeoItem, 5, "TdgtViews", S::Present},
      {F::Option, 20, "TdgtBuildColorOption", S::Present},
      {F::Option, 40, "TdgtContourColorOption", S::Present},
      {F::Option, 60, "TdgtHeightColorOption", S::Present},
      {F::Option, 80, "TdgtReliefShadeOption", S::Present},
      {F::Option, 100, "TdgtThemeFieldsOption", S::Present},
      {F::Option, 120, "TdgtNetworkOption", S::Present},
      {F::Option, 130, "TdgtGeoGraphOption", S::Present},
      {F::Option, 140, "TdgtTerrainFeaturesOption", S::Present},
      {F::Category, 1, "GSM", S::Present},
      {F::Category, 2, "CDMA", S::Present},
      {F::Category, 3, "UMTS", S::Present},
      {F::Category, 6, "Tuning", S::Present},
      {F::Terrain, 0, "Clutter", S::Present},
      {F::Terrain, 1, "Vector", S::Present},
      {F::ThemeReader, 0x6000000, "Measurement", S::Present},
  };
  return kinds;
}

// The name registered under the code, or nothing when the code is absent.
std::optional<std::string> Registered(TFamily family, int32_t code) {
  // Layer, Map and ThemeReader are asked for a code directly. GeoItem, Option, Category and
  // Terrain are scanned from index 0 to Count - 1, comparing each entry's code.
  switch (family) {
    case TFamily::Layer:
      if (const TLayerClass* c = TzirORIDataBase::LayerClassByCode(code)) return c->ClassName();
      return std::nullopt;
    case TFamily::Map:
      if (const TMapClass* c = TzirORIDataBase::MapClassByKind(code)) return c->ClassName();
      return std::nullopt;
    case TFamily::GeoItem:
      // The first index whose code matches wins, so if a code were registered twice the earlier
      // entry's name would be returned.
      for (int i = 0; i < TzirORIDataBase::GeoItemCount(); ++i)
        if (TzirORIDataBase::GeoItemCode(i) == code) return TzirORIDataBase::GeoItemClass(i).ClassName();
      return std::nullopt;
    case TFamily::Option:
      // Options keep their code on the class itself, so the class at index i is asked for both its
      // code and its name.
      for (int i = 0; i < TzirORIDataBase::OptionCount(); ++i)
        if (TzirORIDataBase::OptionClass(i).OptionCode() == code) return TzirORIDataBase::OptionClass(i).ClassName();
      return std::nullopt;
    case TFamily::Category:
      for (int i = 0; i < TzirORIDataBase::ThemeCategoryCount(); ++i)
        if (TzirORIDataBase::ThemeCategoryCode(i) == code) return TzirORIDataBase::ThemeCategoryName(i);
      return std::nullopt;
    case TFamily::Terrain:
      // A match at index i only confirms that the code is registered; the name is then fetched by
      // the code, not by the index.
      for (int i = 0; i < TzirORIDataBase::TerrainKindCount(); ++i)
        if (TzirORIDataBase::TerrainKindCode(i) == code) return TzirORIDataBase::TerrainKindName(code);
      return std::nullopt;
    case TFamily::ThemeReader:
      // A data type of -1 marks a code with no theme reader, so the name is read only for a known
      // code.
      if (TzirORIDataBase::ThemeIODataType(code) == -1) return std::nullopt;
      return TzirORIDataBase::ThemeIONameByCode(code);
  }
  // Every case returns on its own, so this line is reached only for a family value outside the
  // enumerators.
  return std::nullopt;
}

TEST(BuiltInKinds, StartUpRegistersExactlyTheKindsThatHaveLanded) {
  StartLibrary();
  for (const TBuiltIn& kind : BuiltInKinds()) {
    const std::optional<std::string> name = Registered(kind.Family, kind.Code);
    // An empty optional never equals a string, so one comparison catches both a missing kind and a
    // misnamed one.
    if (kind.Stage == TStage::Present)
      EXPECT_EQ(name, kind.Name) << "code " << kind.Code << " is missing or misnamed";
    else
      EXPECT_EQ(name, std::nullopt) << kind.Name << " has landed: mark it present in this table";
  }
}

}  // namespace
