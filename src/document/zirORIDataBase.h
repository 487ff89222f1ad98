#pragma once
// The registry of kinds: every kind of map, layer, option, geo item manager,
// terrain, theme category and host reader, entered under an integer code.
// All operations are class-level; the lists live for the whole process and
// never shrink. Lookups walk from the last entry to the first.
#include <zevAveveve.h>

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "document/KindClasses.h"

class TDistanceConverter;

struct TziroriThemeIOItem {
  int32_t Code = 0;
  int32_t DataType = 0;
  std::string Name;
  TZevCreateIOFunc CreateIO = nullptr;
  TZevFreeIOFunc FreeIO = nullptr;
};

struct TziroriModelListDesciption {
  int32_t Code = 0;
  std::string Name;
  TZevCreateIOFunc CreateIO = nullptr;
  TZevFreeIOFunc FreeIO = nullptr;
};

// A models layer learns the model list it shows when the registry creates it.
class TModelListBinding {
public:
  virtual void BindModelList(int32_t code, const std::string& caption) = 0;

protected:
  ~TModelListBinding() = default;
};

class TzirORIDataBase {
public:
  // Registration; a code that its list already holds raises and adds nothing.
  static void RegisterLayer(int32_t code, const TLayerClass& layerClass);
  static void RegisterMap(int32_t kind, const TMapClass& mapClass);
  static void RegisterOption(int32_t code, const TOptionClass& optionClass);
  static void RegisterGeoItem(int32_t code, const TClassDescriptor& managerClass);
  static void RegisterTerrainKind(int32_t code, std::string_view name);
  static void AddThemeCategory(int32_t code, std::string_view name);
  static void AddThemeIO(int32_t code, int32_t dataType, std::string_view name, TZevCreateIOFunc createIO,
                         TZevFreeIOFunc freeIO);
  static void AddModelIO(int32_t code, int32_t value1, int32_t value2);
  static void AddModelsIO(int32_t code, std::string_view name, TZevCreateIOFunc createIO, TZevFreeIOFunc freeIO);

  // Layers and their groups (one group per draw order, captioned by the first
  // class registered with it).
  static int LayerCount();
  static int32_t LayerCode(int index);
  static const TLayerClass* LayerClassByCode(int32_t code);
  static int LayerGroupCount();
  static const std::string& LayerGroupCaption(int index);
  static int32_t LayerGroupDrawOrder(int index);

  // Maps.
  static int MapCount();
  static const TMapClass& MapClass(int index);
  static int32_t MapKind(int index);
  static const TMapClass* MapClassByKind(int32_t kind);
  static std::string MapKindName(int32_t kind);
  static std::string MapKindExtension(int32_t kind);

  static int OptionCount();
  static const TOptionClass& OptionClass(int index);
  static int GeoItemCount();
  static const TClassDescriptor& GeoItemClass(int index);
  static int32_t GeoItemCode(int index);

  static int ThemeCategoryCount();
  static int32_t ThemeCategoryCode(int index);
  static const std::string& ThemeCategoryName(int index);

  static int TerrainKindCount();
  static int32_t TerrainKindCode(int index);
  static std::string TerrainKindName(int32_t code);

  // Host theme readers; absent codes give "", -1 and null functions.
  static int ThemeIOCount();
  static int32_t ThemeIOCode(int index);
  static const std::string& ThemeIOName(int index);
  static std::string ThemeIONameByCode(int32_t code);
  static int32_t ThemeIODataType(int32_t code);
  static TZevCreateIOFunc ThemeIOCreateFunc(int32_t code);
  static TZevFreeIOFunc ThemeIOFreeFunc(int32_t code);

  // Host model readers; absent codes give 0.
  static int32_t ModelIOValue1(int32_t code);
  static int32_t ModelIOValue2(int32_t code);

  // Host model-list readers.
  static int ModelsIOCount();
  static int32_t ModelsIOCode(int index);
  static const std::string& ModelsIONameAt(int index);
  static std::string ModelsIOName(int32_t code);
  static TZevCreateIOFunc ModelsIOCreateFunc(int32_t code);
  static TZevFreeIOFunc ModelsIOFreeFunc(int32_t code);

  static void ListDistanceUnits(std::vector<std::string>& strings);

  // Layers for document objects, created through the registered classes.
  static std::unique_ptr<TObject> CreateMapLayer(const TObject& map);
  static int32_t MapLayerDrawOrder(int32_t kind);
  static int32_t MapLayerDrawOrder(const TObject& map);
  static int32_t ThemeLayerCode(int32_t themeKind);
  static std::unique_ptr<TObject> CreateThemeLayer(TObject& theme, int32_t themeKind);
  static int32_t ThemeLayerDrawOrder(int32_t themeKind);
  static std::unique_ptr<TObject> CreateModelsLayer(int32_t code);

  // The one instance, holding the distance-unit converter.
  static TzirORIDataBase& Instance();
  TDistanceConverter& DistanceConverter() { return *FDistance; }
  ~TzirORIDataBase();

private:
  TzirORIDataBase();
  std::unique_ptr<TDistanceConverter> FDistance;
};

// Kinds whose names the library defines itself, registered at start-up.
void RegisterBuiltInCategoriesAndTerrains();
