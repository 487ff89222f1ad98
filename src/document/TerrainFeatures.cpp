#include "document/TerrainFeatures.h"

#include <iterator>
#include <random>

#include "core/ByteStream.h"
#include "core/Exceptions.h"
#include "core/Format.h"

ZEV_DEFINE_PLAIN_CLASS(TFeatureColors, TObject)
ZEV_DEFINE_PLAIN_CLASS(TTerrainFeatures, TObject)

namespace {

constexpr const char* DefaultFeatureNames[] = {"green", "wet",   "steet", "forest", "sea",
                                               "park",  "ocean", "land",  "water",  "building"};

constexpr uint32_t Rgb(uint32_t r, uint32_t g, uint32_t b) { return r | (g << 8) | (b << 16); }

constexpr uint32_t TerrainPalette[] = {Rgb(70, 130, 180),  Rgb(100, 149, 237), Rgb(176, 196, 222), Rgb(95, 158, 160),
                                       Rgb(32, 178, 170),  Rgb(143, 188, 143), Rgb(85, 107, 47),   Rgb(107, 142, 35),
                                       Rgb(46, 139, 87),   Rgb(189, 183, 107), Rgb(210, 180, 140), Rgb(245, 222, 179),
                                       Rgb(222, 184, 135), Rgb(160, 82, 45),   Rgb(205, 133, 63),  Rgb(188, 143, 143),
                                       Rgb(112, 128, 144), Rgb(169, 169, 169), Rgb(105, 105, 105), Rgb(216, 191, 216),
                                       Rgb(147, 112, 219), Rgb(72, 61, 139),   Rgb(0, 0, 128),     Rgb(128, 128, 128)};

uint32_t PaletteColorOf(uint32_t seed) { return TerrainPalette[seed % std::size(TerrainPalette)]; }

}  // namespace

int TerrainPaletteCount() { return static_cast<int>(std::size(TerrainPalette)); }

uint32_t TerrainPaletteColor(int index) {
  if (index < 0 || index >= TerrainPaletteCount()) throw EListError(Format("List index out of bounds (%d)", {index}));
  return TerrainPalette[index];
}

uint32_t NameSeed(std::string_view name) {
  uint32_t hash = 2166136261u;
  for (const char c : name) hash = (hash ^ static_cast<uint8_t>(c)) * 16777619u;
  return hash;
}

TFeatureColors::TFeatureColors(std::string_view name, std::initializer_list<uint32_t> colors) : TFeatureColors() {
  Name = name;
  for (uint32_t color : colors) Colors.Add(static_cast<int32_t>(color));
}

void TFeatureColors::Assign(const TFeatureColors& source) {
  Name = source.Name;
  Colors.Assign(source.Colors);
  Modified = source.Modified;
}

TTerrainFeatures::TTerrainFeatures() { LoadDefaults(); }

// The generator's sequence is fixed by the standard, so a name draws the
// same colours everywhere.
void TTerrainFeatures::LoadDefaults() {
  FItems.clear();
  for (const char* name : DefaultFeatureNames) {
    auto feature = std::make_unique<TFeatureColors>();
    feature->Name = name;
    std::mt19937 pick(NameSeed(name));
    const uint32_t count = 2 + pick() % 3;
    for (uint32_t i = 0; i < count; ++i) feature->Colors.Add(static_cast<int32_t>(PaletteColorOf(pick())));
    FItems.push_back(std::move(feature));
  }
}

TFeatureColors& TTerrainFeatures::Items(int index) const {
  if (index < 0 || index >= Count()) throw EListError(Format("List index out of bounds (%d)", {index}));
  return *FItems[static_cast<size_t>(index)];
}

int TTerrainFeatures::Add(std::unique_ptr<TFeatureColors> feature) {
  if (!feature) throw EInvalidArgument("A terrain feature is missing");
  FItems.push_back(std::move(feature));
  return Count() - 1;
}

void TTerrainFeatures::Assign(const TTerrainFeatures& source) {
  if (&source == this) return;
  FItems.clear();
  for (const auto& item : source.FItems) {
    auto copy = std::make_unique<TFeatureColors>();
    copy->Assign(*item);
    FItems.push_back(std::move(copy));
  }
}

uint32_t TTerrainFeatures::ColorForClass(std::string_view className) const {
  const uint32_t seed = NameSeed(className);
  for (const auto& feature : FItems) {
    if (className.find(feature->Name) == std::string_view::npos) continue;
    const int count = feature->Colors.Count();
    if (count == 0) return PaletteColorOf(seed);
    // The last colour of a feature with several is never picked: the choice
    // runs over the first count - 1.
    return static_cast<uint32_t>(feature->Colors.Get(count == 1 ? 0 : static_cast<int>(seed % (count - 1))));
  }
  return PaletteColorOf(seed);
}

void TTerrainFeatures::LoadFromStream(TStream& stream) {
  TByteReader reader(stream);
  const int32_t count = reader.ReadInt32("terrain feature count");
  if (count == 0) return;
  // Each feature takes at least its two counts.
  reader.CheckCount(count, 8, "terrain features");
  std::vector<std::unique_ptr<TFeatureColors>> items;
  for (int32_t i = 0; i < count; ++i) {
    auto feature = std::make_unique<TFeatureColors>();
    feature->Name = reader.ReadLongString("terrain feature name");
    feature->Colors.LoadFromStream(stream);
    items.push_back(std::move(feature));
  }
  FItems = std::move(items);
}

void TTerrainFeatures::SaveToStream(TStream& stream) const {
  TByteWriter writer(stream);
  writer.WriteInt32(Count());
  for (const auto& feature : FItems) {
    writer.WriteLongString(feature->Name);
    feature->Colors.SaveToStream(stream);
  }
}

TTerrainFeatures& TerrainFeatures() {
  static TTerrainFeatures features;
  return features;
}
