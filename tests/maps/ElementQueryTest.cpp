#include <gtest/gtest.h>

#include <memory>
#include <random>
#include <vector>

#include "maps/ElementMaps.h"

using namespace DigitalMapElements;

namespace {

// Collects what a query hands over: the numbers, and the numbers the
// elements handed over carry.
class TFound : public TMapAnswer {
public:
  void Element(uint32_t number, const TdgtObject& element) override {
    Numbers.push_back(number);
    IDs.push_back(element.ID);
  }
  std::vector<uint32_t> Numbers;
  std::vector<int32_t> IDs;
};

std::unique_ptr<TdgtObject> Polygon(std::vector<TPoint3D> points) {
  auto Element = std::make_unique<TdgtPolygon>();
  Element->Points = std::move(points);
  return Element;
}

// Elements of every shape of extent: boxes, lines of no width or height,
// single points, elements without points, on a coarse lattice so that many
// lie exactly on the edges of the queries.
TVectorMapContents RandomElements(std::mt19937& random, int count) {
  std::uniform_int_distribution<int> At(0, 100), Size(0, 6), Shape(0, 4);
  TVectorMapContents Contents;
  for (int I = 0; I < count; ++I) {
    const double X = At(random), Y = At(random), W = Size(random), H = Size(random);
    std::unique_ptr<TdgtObject> Element;
    switch (Shape(random)) {
      case 0:
        Element = Polygon({{X, Y, 0}, {X + W, Y, 0}, {X + W, Y + H, 0}});
        break;
      case 1:
        Element = Polygon({{X, Y, 0}, {X + W, Y, 0}});
        break;  // no height
      case 2: {
        auto Point = std::make_unique<TdgtPoint>();
        Point->Position = {X, Y, 0};
        Element = std::move(Point);
        break;
      }
      case 3:
        Element = Polygon({});
        break;  // no extent at all
      default:
        Element = Polygon({{X, Y, 0}, {X, Y + H, 0}});
        break;  // no width
    }
    Element->ID = I;
    Element->ExpandBounds(Contents.Bounds);
    Contents.Elements.push_back(std::move(Element));
  }
  return Contents;
}

// The numbers a linear scan finds: elements with points whose extent
// crosses (touching counts) the rectangle.
std::vector<uint32_t> Scan(const TVectorMapContents& contents, const TRect2D& query) {
  std::vector<uint32_t> Found;
  for (size_t I = 0; I < contents.Elements.size(); ++I) {
    TRect2D Extent = EmptyRect2D;
    contents.Elements[I]->ExpandBounds(Extent);
    if (Extent.Left <= Extent.Right && IsRectCross1(Extent, query)) Found.push_back(uint32_t(I));
  }
  return Found;
}

TEST(ElementQuery, FindsWhatALinearScanFindsInListOrder) {
  std::mt19937 Random(7);
  TVectorMapContents Copy = RandomElements(Random, 3000);
  std::mt19937 Same(7);
  const TElementMapContents Contents(RandomElements(Same, 3000));
  std::uniform_int_distribution<int> At(-5, 105), Size(0, 40);
  for (int Q = 0; Q < 200; ++Q) {
    const double X = At(Random), Y = At(Random);
    // Either way round, and a point-sized query now and then.
    const TRect2D Query = Q % 2 ? TRect2D{X, Y + Size(Random), X + Size(Random), Y}
                                : TRect2D{X + Size(Random) * (Q % 3 != 0), Y, X, Y + Size(Random) * (Q % 3 != 0)};
    TRect2D Normal;
    ASSERT_TRUE(NormalRectangle(Query, Normal));
    const std::vector<uint32_t> Expected = Scan(Copy, Normal);
    TFound Found;
    Contents.Query({Query, 1}, Found);
    ASSERT_EQ(Found.Numbers, Expected) << "query " << Q;
    EXPECT_EQ(Contents.ElementsIn(Query), Expected);
    EXPECT_EQ(Found.IDs, std::vector<int32_t>(Found.Numbers.begin(), Found.Numbers.end()));
  }
  // The whole map, and nothing of an element without points.
  TFound All;
  Contents.Query({Contents.Extent(), 0}, All);
  EXPECT_EQ(All.Numbers, Scan(Copy, Contents.Extent()));
  EXPECT_LT(All.Numbers.size(), Copy.Elements.size());
}

TEST(ElementQuery, AHitTestFindsTheExtentsWithinTheDistance) {
  TVectorMapContents Map;
  Map.Elements.push_back(Polygon({{0, 0, 0}, {10, 0, 0}, {10, 10, 0}}));
  Map.Elements.push_back(Polygon({{20, 20, 0}, {20, 30, 0}}));
  Map.Elements.push_back(Polygon({{12, 0, 0}, {13, 1, 0}}));
  const TElementMapContents Contents(std::move(Map));
  EXPECT_EQ(Contents.ElementsNear({5, 5}, 0), (std::vector<uint32_t>{0}));
  EXPECT_EQ(Contents.ElementsNear({11, 0.5}, 1), (std::vector<uint32_t>{0, 2}));
  EXPECT_EQ(Contents.ElementsNear({20, 31}, 1), (std::vector<uint32_t>{1}));
  EXPECT_EQ(Contents.ElementsNear({20, 31.5}, 1), std::vector<uint32_t>{});
}

TEST(ElementQuery, AnAppendedElementIsFoundAndChangesTheSerial) {
  TElementMapContents Contents(TVectorMapContents{});
  TFound None;
  Contents.Query({{0, 10, 10, 0}, 0}, None);
  EXPECT_TRUE(None.Numbers.empty());
  const uint64_t Before = Contents.Serial();
  Contents.Append(Polygon({{1, 1, 0}, {2, 2, 0}}));
  EXPECT_NE(Contents.Serial(), Before);
  EXPECT_EQ(Contents.ElementsIn({0, 10, 10, 0}), (std::vector<uint32_t>{0}));
  EXPECT_EQ(Contents.Extent().Right, 2);
}

}  // namespace
