#pragma once
// Elements kept compactly, as the vector file set keeps them: per element a
// record of 24 bytes (class, style mark, number, name, attribute block,
// first point), the x and y of all points in one array, and every distinct
// attribute block (its clause lines: pen, brush, font, symbols, part
// counts, a text) once, shared by the elements that have it. Names are kept
// once each too; field values only for the elements that have any. Names
// are those of the geometry blocks (TdgtObject::GeometryBlockName).
//
// An element is made again from its points and its attribute block exactly
// as a reader makes it from the files (TdgtObject::ReadBlocks), so what the
// store gives back is what a save and a load would give: points without z,
// arc radii and angles to the digits the files write, and the style mark of
// points as the files tell it. A polygon of four points takes 24 + 64 bytes
// here against some 270 as an object.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "io/DigitalMapElements.h"

namespace DigitalMapElements {

struct TAttributeBlock;

class TElementStore {
public:
  // Keeps the element; false, keeping nothing, for one the files cannot
  // hold (an element without a block of its own).
  bool Append(const TdgtObject& element);
  // Keeps an element just read from Points and Block, taking them as they
  // stand (an element read has no field values and no colour).
  void AppendRead(const TdgtObject& element, const std::vector<TPoint3D>& points, const TAttributeBlock& block);
  size_t Count() const { return FRecords.size(); }
  // Gives element I another number (an import numbers the blocks it
  // writes).
  void SetID(size_t i, int32_t id) { FRecords.at(i).ID = id; }
  // Appends element I's geometry block or attribute block, each line ended
  // by CR LF, as a vector map's files hold them (WriteVectorMapLines),
  // without making the element.
  void AppendGeometryBlock(size_t i, std::string& text) const;
  void AppendAttributeBlock(size_t i, std::string& text) const;
  size_t PointCount() const { return FPoints.size(); }
  // Gives back the room kept for growing, once all are appended.
  void Compact();
  // The bytes held.
  size_t MemoryBytes() const;

  // Element I made anew.
  std::unique_ptr<TdgtObject> Element(size_t i) const;
  // The objects a walk over many elements refills: one per attribute block
  // and style mark, whose style is then read once, while there are few
  // blocks (styles); else one a class.
  struct TScratch {
    std::vector<std::unique_ptr<TdgtObject>> ByBlock;
    std::unique_ptr<TdgtObject> Any;
  };
  // Element I made in one of Scratch's objects. Answers the element, valid
  // until the next call with the same Scratch.
  const TdgtObject& Refill(size_t i, TScratch& scratch) const;

private:
  struct TRecord {
    uint8_t Code;     // the element class (otPoint, ...)
    uint8_t NoStyle;  // the attribute header's style mark
    int32_t ID;
    uint32_t Name;        // into FNames; 0 is the empty name
    uint32_t Block;       // into FBlocks
    uint64_t FirstPoint;  // into FPoints; the next record's is the end
  };
  // The clause lines of an attribute block.
  using TClauses = std::vector<std::string>;

  // Past record I's last point: the next record's first.
  uint64_t PointsEnd(size_t i) const { return i + 1 < FRecords.size() ? FRecords[i + 1].FirstPoint : FPoints.size(); }
  uint32_t Intern(const std::string& name);
  uint32_t Intern(TClauses clauses);
  uint32_t Intern(const TLineViews& clauses);
  // Element reads record I's points and block (ReadBlocks), or its points
  // alone when it holds that block's style already.
  void Fill(size_t i, TdgtObject& element, bool styleRead = false) const;

  std::vector<TRecord> FRecords;
  std::vector<TPoint2D> FPoints;
  std::vector<std::string> FNames{std::string()};
  std::unordered_map<std::string, uint32_t> FNameIndex{{std::string(), 0}};
  std::vector<TClauses> FBlocks;
  std::unordered_map<std::string, uint32_t> FBlockIndex;  // by the clauses joined
  std::unordered_map<size_t, TPropertyFields> FFields;    // by record
  std::unordered_map<size_t, int32_t> FColors;            // by record, when not 0
};

}  // namespace DigitalMapElements
