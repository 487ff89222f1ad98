#pragma once
// The map kinds whose contents are elements: the internal map, building
// outlines, text (label) maps and vector maps. Their files come in sets: a
// building-vector map has a companion file of heights, a vector map an
// attribute file (".VAF") with its ".VDE", a coordinate file (".CSF") and a
// field-value file (".VFV"), a text map its ".CSF".
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "geometry/SpatialIndex.h"
#include "io/ElementStore.h"
#include "io/VectorFileSet.h"
#include "maps/BuildingOutlineFile.h"
#include "maps/GeoMap.h"
#include "maps/MapDisplayRecords.h"

class TdgtKESTMap : public TdgtMap {
  ZEV_CLASS(TMapItemClass)
public:
  explicit TdgtKESTMap(TObject* owner);
  static int32_t ClassMapKind() { return 0; }
  static std::string ClassMapKindName() { return "Internal"; }
};

// The contents of an open text, vector or building-vector map: its elements,
// kept compactly (TElementStore), and a spatial index of their extents made
// when the map opens and again after every change of the list. Elements the
// files cannot hold are not kept.
class TElementMapContents : public TMapContents {
public:
  // Takes the elements one by one, letting go of each once it is kept.
  explicit TElementMapContents(DigitalMapElements::TVectorMapContents contents);
  // Takes a store filled elsewhere (by an import), with the extent of each
  // of its elements (ElementExtent) and the index of those extents.
  TElementMapContents(DigitalMapElements::TElementStore store, const std::vector<TRect2D>& extents,
                      TSpatialIndex index);
  // Reads a vector file set straight into the store: a paired load makes no
  // list of elements.
  static std::unique_ptr<TElementMapContents> Load(const DigitalMapElements::TVectorFileSetPaths& files,
                                                   DigitalMapElements::TVectorMapKind kind);
  size_t Count() const { return FStore.Count(); }
  // Element `index` made anew, as the files would give it back.
  std::unique_ptr<DigitalMapElements::TdgtObject> Element(size_t index) const { return FStore.Element(index); }
  // All of them made anew, in list order (for saves).
  DigitalMapElements::TElementList Elements() const;
  // Appends an element and makes the index anew (a whole build: for edits,
  // not for loading).
  void Append(std::unique_ptr<DigitalMapElements::TdgtObject> element);
  // Changes whenever the list does, and differs between any two contents
  // made in one process, so that what was made from one (copies in another
  // system) can tell whether it still holds.
  uint64_t Serial() const { return FSerial; }
  // The bytes held: the store and the index.
  size_t MemoryBytes() const { return FStore.MemoryBytes() + FIndex.MemoryBytes(); }

  TRect2D Extent() const override { return FBounds; }
  // The elements whose extent crosses the rectangle, in list order, each
  // made in one object a class that the next one reuses. An element without
  // points has no extent and is never found.
  void Query(const TMapQuery& query, TMapAnswer& answer) const override;
  // Selection by rectangle: the numbers of the elements whose extent
  // crosses `rect`, ascending.
  std::vector<uint32_t> ElementsIn(const TRect2D& rect) const { return FIndex.Search(rect); }
  // Hit test: the numbers of the elements whose extent comes within
  // `distance` of `point`, ascending.
  std::vector<uint32_t> ElementsNear(const TPoint2D& point, double distance) const {
    return FIndex.SearchNear(point, distance);
  }

private:
  class TLoadSink;
  TElementMapContents();
  // Keeps the elements of a list beside those a load handed over (whose
  // extents are in `extents`), and makes the bounds and index of them all.
  void Finish(DigitalMapElements::TVectorMapContents& contents, std::vector<TRect2D>& extents);
  void Keep(const DigitalMapElements::TdgtObject& element, std::vector<TRect2D>& extents);

  DigitalMapElements::TElementStore FStore;
  TRect2D FBounds = EmptyRect2D;
  uint64_t FSerial;
  TSpatialIndex FIndex;
};

// The extent of an element; NaN for one without points, which a spatial
// index leaves out.
TRect2D ElementExtent(const DigitalMapElements::TdgtObject& element);

// Building outlines become polygons, numbered from 1 in file order. A polygon
// has no height of its own, so the building's height is its attribute
// value: the integer field BuildingHeightField, alone in its first group.
// Bounds are those of the points read.
inline constexpr const char* BuildingHeightField = "Height";
DigitalMapElements::TVectorMapContents BuildingPolygons(const TBuildingOutlines& outlines);
// The height of a building polygon; 0 for an element without the field.
int32_t BuildingHeight(const DigitalMapElements::TdgtObject& element);

class TdgtBuildvecMap : public TdgtMap {
  ZEV_CLASS(TMapItemClass)
public:
  explicit TdgtBuildvecMap(TObject* owner);
  static int32_t ClassMapKind() { return 4; }
  static std::string ClassMapKindName() { return "buildvec"; }

  std::vector<TBuildColorRec> BuildColors = DefaultBuildColors();

  // The heights file: a full path while the map is pending, else a name in
  // the group folder.
  std::filesystem::path CompanionPath() const { return StoredCompanionPath(FCompanion); }
  void SetCompanionFile(const std::filesystem::path& file);
  // The building polygons while the map is open, else null.
  TElementMapContents* Elements() const;

  void SetSourceFromMap(const TdgtMap& source) override;
  std::vector<TFileCopy> CompanionFiles(const std::filesystem::path& mainFile) const override;
  std::string IndexLine() const override;
  void ReadData(TStream& stream) override;
  void WriteData(TStream& stream) override;

protected:
  void CopyFields(const TdgtMap& source) override;
  void LoadContents(TMapContentsCell& cell) override;
  void CompanionsCommitted() override;

private:
  std::string FCompanion;
  std::array<uint8_t, 9> FReserved{};
};

class TdgtTexterMap : public TdgtMap {
  ZEV_CLASS(TMapItemClass)
public:
  explicit TdgtTexterMap(TObject* owner);
  static int32_t ClassMapKind() { return 6; }
  static std::string ClassMapKindName() { return "text"; }

  TLabelFontBlock LabelFont = DefaultLabelFont();

  // The labels while the map is open, else null.
  TElementMapContents* Elements() const;
  // An open map writes its labels, styles and coordinate block to `dest`.
  void SaveContentsTo(const std::filesystem::path& dest) const override;
  std::vector<TFileCopy> CompanionFiles(const std::filesystem::path& mainFile) const override;
  void ReadData(TStream& stream) override;
  void WriteData(TStream& stream) override;

protected:
  void CopyFields(const TdgtMap& source) override;
  void LoadContents(TMapContentsCell& cell) override;
};

class TdgtVectorMap : public TdgtMap {
  ZEV_CLASS(TMapItemClass)
public:
  explicit TdgtVectorMap(TObject* owner);
  static int32_t ClassMapKind() { return 7; }
  static std::string ClassMapKindName() { return "vector"; }

  TVectorDisplayRec Display;

  // The attribute file: the given full path while the map is pending (by
  // default the ".VAF" beside the source file), else the name in the group
  // folder.
  std::filesystem::path AttributePath() const;
  void SetAttributeFile(const std::filesystem::path& file);
  // The elements while the map is open, else null.
  TElementMapContents* Elements() const;
  // An open map writes its elements, attributes and coordinate block to
  // `dest` and copies its other companions.
  void SaveContentsTo(const std::filesystem::path& dest) const override;

  void SetSourcePath(const std::filesystem::path& path) override;
  void SetSourceFromMap(const TdgtMap& source) override;
  std::vector<TFileCopy> CompanionFiles(const std::filesystem::path& mainFile) const override;
  void ReadData(TStream& stream) override;
  void WriteData(TStream& stream) override;

protected:
  void CopyFields(const TdgtMap& source) override;
  void LoadContents(TMapContentsCell& cell) override;
  void CompanionsCommitted() override;

private:
  std::string FAttributeFile;
};
