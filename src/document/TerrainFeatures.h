#pragma once
// Feature words and their candidate colours, from which a new terrain class
// takes its display colour: a class whose name holds the word "water" gets
// one of the colours of the feature "water". The process keeps one list,
// which the terrain features option edits and stores in the option file.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "core/IntegerArray.h"

class TStream;

class TFeatureColors : public TObject {
  ZEV_CLASS(TClassDescriptor)
public:
  // Colours may repeat: a feature keeps as many as it was given.
  TFeatureColors() { Colors.SetDuplicates(dupAccept); }
  TFeatureColors(std::string_view name, std::initializer_list<uint32_t> colors);
  void Assign(const TFeatureColors& source);

  std::string Name;
  TIntegerArray Colors;  // Windows colour values
  bool Modified = false;
};

// The colours of terrain classes that no feature colours: muted land-use
// tones, far from the reds, yellows and greens of drive-test legends.
int TerrainPaletteCount();
uint32_t TerrainPaletteColor(int index);
// A number drawn from `name` alone (FNV-1a), the same on every run.
uint32_t NameSeed(std::string_view name);

class TTerrainFeatures : public TObject {
  ZEV_CLASS(TClassDescriptor)
public:
  // The ten default features.
  TTerrainFeatures();
  TTerrainFeatures(const TTerrainFeatures&) = delete;
  TTerrainFeatures& operator=(const TTerrainFeatures&) = delete;

  // Replaces the list by the ten default features ('green', 'wet', 'steet',
  // 'forest', 'sea', 'park', 'ocean', 'land', 'water', 'building'), each with
  // two to four palette colours picked by its name.
  void LoadDefaults();
  int Count() const { return static_cast<int>(FItems.size()); }
  TFeatureColors& Items(int index) const;
  int Add(std::unique_ptr<TFeatureColors> feature);
  void Clear() { FItems.clear(); }
  // The features and their colours (not the random source).
  void Assign(const TTerrainFeatures& source);

  // The display colour of a class named `className`: a colour of the first
  // feature whose name occurs in it (case-sensitive), else a palette colour.
  // The pick is seeded by the class name, so a folder's classes look the
  // same on every run.
  uint32_t ColorForClass(std::string_view className) const;

  // A 32-bit count, then per feature its name (long form) and its colours (a
  // 32-bit count and the values). A stored count of 0 keeps the current list;
  // a damaged stream raises and leaves the list as it was.
  void LoadFromStream(TStream& stream);
  void SaveToStream(TStream& stream) const;

private:
  std::vector<std::unique_ptr<TFeatureColors>> FItems;
};

// The process-wide list that classifies terrain classes.
TTerrainFeatures& TerrainFeatures();
