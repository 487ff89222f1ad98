#pragma once
// A static index of the rectangles of a map's elements: a packed Hilbert
// R-tree, built once from all the rectangles and then only queried.
//
// Building sorts the elements by the Hilbert value of their centres on a
// 65536 x 65536 grid over the extent of the centres, packs them FanOut to a
// leaf node in that order, then FanOut nodes to a node of the level above,
// up to one root. As every level is packed in order, the elements under any
// node are one run of the sorted elements, so a node lying wholly inside a
// query hands over its run without testing each element.
//
// What it holds: the exact rectangle (32 bytes) and the element number
// (4 bytes) of every element in sorted order, and one box per node, level
// after level: some 36 + 32/15 = 38 bytes per element. The node boxes are
// doubles, the exact unions of what lies below them. Floats rounded outwards
// would save one byte per element, for a rounding at every box and looser
// boxes far from the origin; the exact element rectangles are what a query
// tests last, and those cost 32 bytes whatever the boxes are.
//
// Results are exact: an element is found when its own rectangle crosses the
// query as IsRectCross1 decides, so touching counts, and rectangles of zero
// width or height or a single point are found like any other. Rectangles may
// come either way round; one with a NaN edge is left out and never found.
// The index does not change once built: any number of threads may query one
// index at the same time.
#include <algorithm>
#include <array>
#include <cstdint>
#include <span>
#include <vector>

#include "geometry/Geometry2D.h"

// The place of cell (X, Y) of a 65536 x 65536 grid along the Hilbert curve
// through it, which starts at cell (0, 0).
uint32_t HilbertIndex(uint32_t x, uint32_t y);

class TSpatialIndex {
public:
  static constexpr uint32_t FanOutBits = 4;
  static constexpr uint32_t FanOut = 1u << FanOutBits;

  TSpatialIndex() = default;
  // Element I has the rectangle Rects[I]; at most 2^32 - 1 elements.
  explicit TSpatialIndex(std::span<const TRect2D> rects);

  // The elements held: those whose rectangle has no NaN edge.
  size_t Count() const { return FIds.size(); }
  // The bytes the index holds.
  size_t MemoryBytes() const;

  // Calls Found(uint32_t Element) once for every element whose rectangle
  // crosses Query, in the order of the index (not ascending).
  template <class TFound>
  void Visit(const TRect2D& query, TFound&& found) const;
  // The same elements, ascending.
  std::vector<uint32_t> Search(const TRect2D& query) const;

  // Calls Found(uint32_t Element) once for every element whose rectangle
  // comes within Distance of P (see RectangleNearPoint), in index order.
  template <class TFound>
  void VisitNear(const TPoint2D& p, double distance, TFound&& found) const;
  // The same elements, ascending.
  std::vector<uint32_t> SearchNear(const TPoint2D& p, double distance) const;

private:
  // How much of a node a query takes: none of it, part of it (its children
  // must be looked at) or the whole of it.
  enum class TReach { None, Part, Whole };
  // A node: its level (0 for the nodes over the elements) and its place in
  // that level.
  struct TNode {
    uint32_t Level;
    uint32_t Number;
  };
  // With at most 2^32 - 1 elements there are at most 8 levels; a walk keeps
  // fewer than FanOut nodes of each level waiting.
  static constexpr uint32_t MaxLevels = 8;

  void BuildLevels();
  void SortAscending(std::vector<uint32_t>& found) const;
  uint32_t LevelSize(uint32_t level) const { return FLevelStart[level + 1] - FLevelStart[level]; }
  // Goes down from the root into the nodes that NodeReach does not refuse and
  // calls Found for the elements of wholly reached nodes and for those of
  // partly reached leaves that ElementHit accepts.
  template <class TNodeReach, class TElementHit, class TFound>
  void Walk(TNodeReach&& nodeReach, TElementHit&& elementHit, TFound&& found) const;

  size_t FElementCount = 0;           // the rectangles given, NaN ones included
  std::vector<TRect2D> FRects;        // the elements' rectangles, valid, in sorted order
  std::vector<uint32_t> FIds;         // the element of each of them
  std::vector<TRect2D> FBoxes;        // node boxes, level 0 first, the root last
  std::vector<uint32_t> FLevelStart;  // first box of each level, then the end
};

template <class TNodeReach, class TElementHit, class TFound>
void TSpatialIndex::Walk(TNodeReach&& nodeReach, TElementHit&& elementHit, TFound&& found) const {
  if (FBoxes.empty()) return;
  std::array<TNode, FanOut * MaxLevels> Waiting;
  size_t Top = 0;
  Waiting[Top++] = TNode{uint32_t(FLevelStart.size() - 2), 0};
  while (Top > 0) {
    const TNode Node = Waiting[--Top];
    const TReach Reach = nodeReach(FBoxes[FLevelStart[Node.Level] + Node.Number]);
    if (Reach == TReach::None) continue;
    if (Reach == TReach::Whole) {
      const uint32_t Shift = FanOutBits * (Node.Level + 1);
      const uint64_t First = uint64_t(Node.Number) << Shift;
      const uint64_t End = std::min<uint64_t>(First + (uint64_t(1) << Shift), FIds.size());
      for (uint64_t I = First; I < End; ++I) found(FIds[I]);
      continue;
    }
    const uint32_t First = Node.Number * FanOut;
    if (Node.Level == 0) {
      const uint32_t End = std::min<uint32_t>(First + FanOut, uint32_t(FIds.size()));
      for (uint32_t I = First; I < End; ++I)
        if (elementHit(FRects[I])) found(FIds[I]);
      continue;
    }
    // Children go on the stack last first, so that they are taken in order.
    const uint32_t End = std::min(First + FanOut, LevelSize(Node.Level - 1));
    for (uint32_t Child = End; Child-- > First;) Waiting[Top++] = TNode{Node.Level - 1, Child};
  }
}

template <class TFound>
void TSpatialIndex::Visit(const TRect2D& query, TFound&& found) const {
  TRect2D Q;
  if (!NormalRectangle(query, Q)) return;
  Walk(
      [&Q](const TRect2D& box) {
        if (!IsRectCross1(box, Q)) return TReach::None;
        return RectangleIn1(box, Q) ? TReach::Whole : TReach::Part;
      },
      [&Q](const TRect2D& r) { return IsRectCross1(r, Q); }, found);
}

template <class TFound>
void TSpatialIndex::VisitNear(const TPoint2D& p, double distance, TFound&& found) const {
  // A node's box holds its elements' rectangles, so none of them is nearer
  // than it is.
  const auto Near = [&p, distance](const TRect2D& r) { return RectangleNearPoint(r, p, distance); };
  Walk([&Near](const TRect2D& box) { return Near(box) ? TReach::Part : TReach::None; }, Near, found);
}
