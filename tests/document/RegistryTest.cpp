#include "document/zirORIDataBase.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>

#include "core/Exceptions.h"
#include "support/RaisedMessage.h"

// The registry is process-wide and never shrinks: every test uses codes of
// its own and registers what it needs itself (tests also run one per process).
namespace {

class TTestMap : public TObject {
  ZEV_CLASS(TMapClass)
public:
  explicit TTestMap(TObject*) {}
  static int32_t ClassMapKind() { return 0x31; }
  static std::string ClassMapKindName() { return "testmap"; }
};

class TTestOrphanMap : public TTestMap {
  ZEV_CLASS(TMapClass)
public:
  using TTestMap::TTestMap;
  static int32_t ClassMapKind() { return 0x32; }
};

class TTestMapLayer : public TObject {
  ZEV_CLASS(TLayerClass)
public:
  explicit TTestMapLayer(TObject* owner) : Owner(owner) {}
  static int32_t ClassLayerType() { return 0x431; }
  static int32_t ClassLayerDrawOrder() { return 131; }
  static std::string ClassLayerTypeName() { return "First of 131"; }
  TObject* Owner;
};

class TTestSameOrderLayer : public TTestMapLayer {
  ZEV_CLASS(TLayerClass)
public:
  using TTestMapLayer::TTestMapLayer;
  static int32_t ClassLayerType() { return 0x433; }
  static std::string ClassLayerTypeName() { return "Second of 131"; }
};

class TTestModelsLayer : public TObject, public TModelListBinding {
  ZEV_CLASS(TLayerClass)
public:
  explicit TTestModelsLayer(TObject*) {}
  static int32_t ClassLayerType() { return 0x408; }
  static int32_t ClassLayerDrawOrder() { return 240; }
  static std::string ClassLayerTypeName() { return "Models"; }
  void BindModelList(int32_t code, const std::string& caption) override {
    Code = code;
    Caption = caption;
  }
  int32_t Code = 0;
  std::string Caption;
};

class TBaseOnlyLayer : public TObject {
  ZEV_CLASS(TLayerClass)
};

ZEV_DEFINE_CLASS(TTestMap, TObject, TMapClass, TMapClassOf<TTestMap>)
ZEV_DEFINE_CLASS(TTestOrphanMap, TTestMap, TMapClass, TMapClassOf<TTestOrphanMap>)
ZEV_DEFINE_CLASS(TTestMapLayer, TObject, TLayerClass, TLayerClassOf<TTestMapLayer>)
ZEV_DEFINE_CLASS(TTestSameOrderLayer, TTestMapLayer, TLayerClass, TLayerClassOf<TTestSameOrderLayer>)
ZEV_DEFINE_CLASS(TTestModelsLayer, TObject, TLayerClass, TLayerClassOf<TTestModelsLayer>)
ZEV_DEFINE_CLASS(TBaseOnlyLayer, TObject, TLayerClass, TClassOf<TBaseOnlyLayer, TLayerClass>)

void EnsureTestMapLayer() {
  if (!TzirORIDataBase::LayerClassByCode(0x431)) TzirORIDataBase::RegisterLayer(0x431, TTestMapLayer::StaticClass());
}

TEST(Registry, LayersGroupByDrawOrderCaptionedByTheFirst) {
  EnsureTestMapLayer();
  TzirORIDataBase::RegisterLayer(0x433, TTestSameOrderLayer::StaticClass());
  std::vector<std::string> captions;
  for (int i = 0; i < TzirORIDataBase::LayerGroupCount(); ++i)
    if (TzirORIDataBase::LayerGroupDrawOrder(i) == 131) captions.push_back(TzirORIDataBase::LayerGroupCaption(i));
  EXPECT_EQ(captions, std::vector<std::string>{"First of 131"});
  EXPECT_EQ(TzirORIDataBase::LayerClassByCode(0x433), &TTestSameOrderLayer::StaticClass());
  EXPECT_EQ(TzirORIDataBase::LayerClassByCode(0x4FF), nullptr);
  EXPECT_THROW(TzirORIDataBase::LayerGroupCaption(TzirORIDataBase::LayerGroupCount()), EListError);
  EXPECT_EQ(RaisedMessage([] { TzirORIDataBase::RegisterLayer(0x431, TTestMapLayer::StaticClass()); }),
            "Layer Type code 0431 already exist!");
}

TEST(Registry, BaseLayerClassAnswersAreTheBaseOnes) {
  const TLayerClass& base = TBaseOnlyLayer::StaticClass();
  EXPECT_EQ(RaisedMessage([&] { base.LayerType(); }), "Unknow Layer Type");
  EXPECT_EQ(RaisedMessage([&] { base.LayerDrawOrder(); }), "Unknow Layer Draw Order");
  EXPECT_EQ(base.LayerTypeName(), "Base Layer");
  // Registering it fails on its draw order and adds nothing.
  const int before = TzirORIDataBase::LayerCount();
  EXPECT_THROW(TzirORIDataBase::RegisterLayer(0x4AA, base), Exception);
  EXPECT_EQ(TzirORIDataBase::LayerCount(), before);
}

TEST(Registry, MapsAndTheirLayers) {
  EnsureTestMapLayer();
  TzirORIDataBase::RegisterMap(0x31, TTestMap::StaticClass());
  TzirORIDataBase::RegisterMap(0x32, TTestOrphanMap::StaticClass());
  EXPECT_EQ(TzirORIDataBase::MapClassByKind(0x31), &TTestMap::StaticClass());
  EXPECT_EQ(TzirORIDataBase::MapKindName(0x31), "testmap");
  EXPECT_EQ(TzirORIDataBase::MapKindName(0x7777), "Unknown");
  EXPECT_EQ(RaisedMessage([] { TzirORIDataBase::RegisterMap(0x31, TTestMap::StaticClass()); }),
            "Map Type code 0031 already exist!");

  TTestMap map(nullptr);
  std::unique_ptr<TObject> layer = TzirORIDataBase::CreateMapLayer(map);  // code 0x31 | 0x400
  auto* mapLayer = dynamic_cast<TTestMapLayer*>(layer.get());
  ASSERT_NE(mapLayer, nullptr);
  EXPECT_EQ(mapLayer->Owner, &map);
  EXPECT_EQ(TzirORIDataBase::MapLayerDrawOrder(0x31), 131);

  // A kind without a layer class cannot be shown.
  TTestOrphanMap orphan(nullptr);
  EXPECT_EQ(RaisedMessage([&] { TzirORIDataBase::CreateMapLayer(orphan); }), "UnSupport Map Type");
  EXPECT_EQ(RaisedMessage([] { TzirORIDataBase::MapLayerDrawOrder(0x32); }), "UnSupport Map Type");
}

TEST(Registry, MapKindExtensions) {
  const std::pair<int32_t, const char*> table[] = {{0, ".KGF"}, {1, ".HTS"}, {2, ".CLU"}, {3, ".BLD"}, {4, ".BVC"},
                                                   {5, ".BMP"}, {6, ".LBL"}, {7, ".VEC"}, {8, ".dat"}, {-1, ".dat"}};
  for (const auto& [kind, ext] : table) EXPECT_EQ(TzirORIDataBase::MapKindExtension(kind), ext) << kind;
}

TEST(Registry, ThemeLayersByThemeKind) {
  EXPECT_EQ(TzirORIDataBase::ThemeLayerCode(0), 0x482);
  EXPECT_EQ(TzirORIDataBase::ThemeLayerCode(1), 0x481);
  EXPECT_EQ(TzirORIDataBase::ThemeLayerCode(2), 0x483);
  EXPECT_EQ(TzirORIDataBase::ThemeLayerCode(3), 0x484);
  EXPECT_EQ(TzirORIDataBase::ThemeLayerDrawOrder(4), -1);
  TTestMap theme(nullptr);
  EXPECT_EQ(RaisedMessage([&] { TzirORIDataBase::CreateThemeLayer(theme, 9); }), "UnSupport Theme Type");
}

TEST(Registry, ModelsLayerLearnsItsModelList) {
  EXPECT_EQ(RaisedMessage([] { TzirORIDataBase::CreateModelsLayer(5); }), "UnSupport Model Type");
  TzirORIDataBase::RegisterLayer(0x408, TTestModelsLayer::StaticClass());
  TzirORIDataBase::AddModelsIO(0x5001, "Sites", nullptr, nullptr);
  std::unique_ptr<TObject> layer = TzirORIDataBase::CreateModelsLayer(0x5001);
  auto* models = dynamic_cast<TTestModelsLayer*>(layer.get());
  ASSERT_NE(models, nullptr);
  EXPECT_EQ(models->Code, 0x5001);
  EXPECT_EQ(models->Caption, "Sites");
}

TEST(Registry, GeoItemsStaySortedByCode) {
  TzirORIDataBase::RegisterGeoItem(905, TTestMap::StaticClass());
  TzirORIDataBase::RegisterGeoItem(903, TTestOrphanMap::StaticClass());
  TzirORIDataBase::RegisterGeoItem(904, TTestMapLayer::StaticClass());
  for (int i = 1; i < TzirORIDataBase::GeoItemCount(); ++i)
    EXPECT_LT(TzirORIDataBase::GeoItemCode(i - 1), TzirORIDataBase::GeoItemCode(i));
  EXPECT_EQ(RaisedMessage([] { TzirORIDataBase::RegisterGeoItem(904, TTestMap::StaticClass()); }),
            "GeoItem Type code 0388 already exist!");
}

TEST(Registry, ThemeCategoriesCutLongNamesAndRefuseDuplicates) {
  const std::string seventy(70, 'n');
  const int before = TzirORIDataBase::ThemeCategoryCount();
  TzirORIDataBase::AddThemeCategory(0x71, seventy);
  ASSERT_EQ(TzirORIDataBase::ThemeCategoryCount(), before + 1);
  EXPECT_EQ(TzirORIDataBase::ThemeCategoryName(before), std::string(63, 'n'));
  EXPECT_EQ(TzirORIDataBase::ThemeCategoryCode(before), 0x71);
  EXPECT_EQ(RaisedMessage([] { TzirORIDataBase::AddThemeCategory(0x71, "again"); }),
            "Theme Type code 0071 already exist!");
  EXPECT_EQ(TzirORIDataBase::ThemeCategoryCount(), before + 1);
}

TEST(Registry, HostReadersAndTheirAbsence) {
  auto create = [](int32_t, void** reader) -> int32_t {
    *reader = nullptr;
    return 1;
  };
  auto release = [](int32_t, void** reader) -> int32_t {
    *reader = nullptr;
    return 1;
  };
  TzirORIDataBase::AddThemeIO(0x7100100, 2, "Grid reader", create, release);
  EXPECT_EQ(TzirORIDataBase::ThemeIONameByCode(0x7100100), "Grid reader");
  EXPECT_EQ(TzirORIDataBase::ThemeIODataType(0x7100100), 2);
  EXPECT_EQ(TzirORIDataBase::ThemeIOCreateFunc(0x7100100), +create);
  EXPECT_EQ(TzirORIDataBase::ThemeIOFreeFunc(0x7100100), +release);

  EXPECT_EQ(TzirORIDataBase::ThemeIONameByCode(0x7999999), "");
  EXPECT_EQ(TzirORIDataBase::ThemeIODataType(0x7999999), -1);
  EXPECT_EQ(TzirORIDataBase::ThemeIOCreateFunc(0x7999999), nullptr);
  EXPECT_EQ(TzirORIDataBase::ThemeIOFreeFunc(0x7999999), nullptr);

  TzirORIDataBase::AddModelIO(0x7201, 11, 22);
  EXPECT_EQ(TzirORIDataBase::ModelIOValue1(0x7201), 11);
  EXPECT_EQ(TzirORIDataBase::ModelIOValue2(0x7201), 22);
  EXPECT_EQ(TzirORIDataBase::ModelIOValue1(0x7299), 0);
  EXPECT_EQ(RaisedMessage([] { TzirORIDataBase::AddModelIO(0x7201, 1, 2); }), "Model Type code 7201 already exist!");

  EXPECT_EQ(TzirORIDataBase::ModelsIOName(0x7399), "Unknown");
  EXPECT_EQ(TzirORIDataBase::ModelsIOCreateFunc(0x7399), nullptr);
  TzirORIDataBase::AddModelsIO(0x7301, "Cells", nullptr, nullptr);
  EXPECT_EQ(TzirORIDataBase::ModelsIOName(0x7301), "Cells");
  EXPECT_EQ(RaisedMessage([] { TzirORIDataBase::AddModelsIO(0x7301, "x", nullptr, nullptr); }),
            "ModelList Type code 7301 already exist!");
}

TEST(Registry, NegativeCodesPrintAsThirtyTwoBitHex) {
  TzirORIDataBase::AddModelIO(-2, 0, 0);
  EXPECT_EQ(RaisedMessage([] { TzirORIDataBase::AddModelIO(-2, 0, 0); }), "Model Type code FFFFFFFE already exist!");
}

TEST(Registry, TerrainKindsAndDistanceUnits) {
  TzirORIDataBase::RegisterTerrainKind(0x7401, "Forest");
  EXPECT_EQ(TzirORIDataBase::TerrainKindName(0x7401), "Forest");
  EXPECT_EQ(TzirORIDataBase::TerrainKindName(0x7499), "");

  std::vector<std::string> units{"stale"};
  TzirORIDataBase::ListDistanceUnits(units);
  ASSERT_EQ(units.size(), 25u);
  EXPECT_EQ(units.front(), "Meter");
  EXPECT_EQ(units[17], "MileUKandUS");
  EXPECT_EQ(units.back(), "Yard");
}

TEST(Registry, BuiltInCategoriesAndTerrainsRegisterOnce) {
  RegisterBuiltInCategoriesAndTerrains();
  EXPECT_EQ(TzirORIDataBase::TerrainKindName(0), "Clutter");
  EXPECT_EQ(TzirORIDataBase::TerrainKindName(1), "Vector");
  std::vector<std::pair<int32_t, std::string>> categories;
  for (int i = 0; i < TzirORIDataBase::ThemeCategoryCount(); ++i)
    categories.emplace_back(TzirORIDataBase::ThemeCategoryCode(i), TzirORIDataBase::ThemeCategoryName(i));
  const std::vector<std::pair<int32_t, std::string>> expected{{1, "GSM"}, {2, "CDMA"}, {3, "UMTS"}, {6, "Tuning"}};
  for (const auto& entry : expected)
    EXPECT_NE(std::find(categories.begin(), categories.end(), entry), categories.end());
  EXPECT_THROW(RegisterBuiltInCategoriesAndTerrains(), EDPSIdentifierCollision);
}

}  // namespace
