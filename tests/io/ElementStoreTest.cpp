#include "io/ElementStore.h"

#include <gtest/gtest.h>

#include "ElementSamples.h"
#include "core/MappedFile.h"
#include "io/VectorFileSet.h"
#include "support/TempDir.h"

using namespace DigitalMapElements;
namespace fs = std::filesystem;

namespace {

TElementStore StoreOf(const TElementList& elements) {
  TElementStore Store;
  for (const auto& Element : elements) EXPECT_TRUE(Store.Append(*Element)) << Samples::Describe(*Element);
  return Store;
}

// Every element made anew, and made again in one scratch object a class.
TElementList Made(const TElementStore& store) {
  TElementList List;
  for (size_t I = 0; I < store.Count(); ++I) List.push_back(store.Element(I));
  return List;
}

std::string FileText(const fs::path& file) { return std::string(TMappedFile(file).Text()); }

}  // namespace

TEST(ElementStore, EveryClassComesBackAsTheFilesCarryIt) {
  for (const TElementList& Sample : {Samples::OneOfEach(), Samples::Ellipses()}) {
    const TElementStore Store = StoreOf(Sample);
    ASSERT_EQ(Store.Count(), Sample.size());
    Samples::ExpectSameElements(Sample, Made(Store));
    // The walk's objects, refilled element after element; the second walk
    // finds every block's style read already.
    TElementStore::TScratch Scratch;
    for (int Walk = 0; Walk < 2; ++Walk)
      for (size_t I = 0; I < Store.Count(); ++I)
        EXPECT_EQ(Samples::Describe(Store.Refill(I, Scratch)), Samples::Describe(*Sample[I])) << I;
  }
}

// Files written before the store existed: loaded, kept in the store, made
// again and saved, they are the same bytes.
TEST(ElementStore, FixtureFilesRoundTripByteForByte) {
  const fs::path Data = fs::path(ZEV_TEST_DATA) / "vector";
  for (const auto& [Main, Kind] :
       {std::pair{"every.VEC", TVectorMapKind::Vector}, std::pair{"ellipses.VEC", TVectorMapKind::Vector},
        std::pair{"labels.LBL", TVectorMapKind::Text}}) {
    TVectorFileSetPaths Fixture = TVectorFileSetPaths::Beside(Data / Main);
    Fixture.CoordBlock.clear();
    const TVectorMapLoad Load = LoadVectorMap(Fixture, Kind);
    ASSERT_FALSE(Load.Contents.Elements.empty()) << Main;
    const TTempDir Folder;
    TVectorFileSetPaths Copy = TVectorFileSetPaths::Beside(Folder.Path() / Main);
    Copy.CoordBlock.clear();
    EXPECT_TRUE(SaveVectorMap(Copy, Made(StoreOf(Load.Contents.Elements)), Kind, {}).Empty()) << Main;
    EXPECT_EQ(FileText(Copy.Main), FileText(Fixture.Main)) << Main;
    EXPECT_EQ(FileText(Copy.Attributes), FileText(Fixture.Attributes)) << Main;
  }
}

// The blocks written straight from the store are the files' bytes.
TEST(ElementStore, BlocksAreWrittenAsTheFilesHoldThem) {
  const fs::path Data = fs::path(ZEV_TEST_DATA) / "vector";
  for (const char* Main : {"every.VEC", "ellipses.VEC"}) {
    TVectorFileSetPaths Fixture = TVectorFileSetPaths::Beside(Data / Main);
    const TVectorMapLoad Load = LoadVectorMap(Fixture, TVectorMapKind::Vector);
    const TElementStore Store = StoreOf(Load.Contents.Elements);
    std::string Geometry, Attributes;
    for (size_t I = 0; I < Store.Count(); ++I) {
      Store.AppendGeometryBlock(I, Geometry);
      Store.AppendAttributeBlock(I, Attributes);
    }
    EXPECT_EQ(Geometry, FileText(Fixture.Main)) << Main;
    EXPECT_EQ(Attributes, FileText(Fixture.Attributes)) << Main;
  }
}

// Equal attribute blocks are kept once: polygons of two styles cost their
// record and their points, and what only the object carries (field values,
// a colour) stays with the elements that have it.
TEST(ElementStore, EqualBlocksAreSharedAndFieldsStayWithTheirElements) {
  TElementStore Store;
  for (int I = 0; I < 10000; ++I) {
    TdgtPolygon Polygon;
    Polygon.Points = {Samples::At(I, 0), Samples::At(I + 1, 0), Samples::At(I + 1, 1), Samples::At(I, 1)};
    Polygon.Pen = Samples::Pen(I % 2);
    Polygon.Brush = Samples::Brush(I % 2);
    Polygon.HasStyle = true;
    Polygon.ID = I;
    if (I == 7) {
      Polygon.Fields.Groups = {{TFieldEntry::Integer("Height", 30)}};
      Polygon.Color = 0x123456;
    }
    ASSERT_TRUE(Store.Append(Polygon));
  }
  Store.Compact();
  EXPECT_LT(Store.MemoryBytes(), size_t(10000) * (24 + 4 * 16 + 8));
  const auto Seventh = Store.Element(7);
  EXPECT_EQ(Seventh->Fields.Groups.at(0).at(0).Value(), TFieldEntry::TValue(int32_t{30}));
  EXPECT_EQ(Seventh->Color, 0x123456);
  EXPECT_TRUE(Store.Element(8)->Fields.Groups.empty());
  EXPECT_EQ(dynamic_cast<const TdgtPolygon&>(*Store.Element(9999)).Points.at(2).X, 10000);
}

// An element of no class the files know is refused and leaves the store as
// it was; z, which the files do not keep, comes back as 0.
TEST(ElementStore, WhatTheFilesCannotHoldIsRefused) {
  TElementStore Store;
  TdgtObject Unknown;
  EXPECT_FALSE(Store.Append(Unknown));
  TdgtLine Short;
  Short.StartPoint = {1, 2, 3};
  Short.EndPoint = {4, 5, 6};
  ASSERT_TRUE(Store.Append(Short));
  EXPECT_EQ(Store.Count(), 1u);
  EXPECT_EQ(Store.PointCount(), 2u);
  const std::unique_ptr<TdgtObject> Made = Store.Element(0);
  const auto& Line = dynamic_cast<const TdgtLine&>(*Made);
  EXPECT_EQ(Line.EndPoint.X, 4);
  EXPECT_EQ(Line.EndPoint.Z, 0);
}
