#include "io/ElementStore.h"

#include "core/AppLog.h"
#include "io/ElementKeywords.h"
#include "io/VectorFileRecords.h"
#include "io/VectorFileSyntax.h"

namespace DigitalMapElements {

namespace {

// The clauses joined by line ends (which no clause holds): the key a block
// is found by.
std::string BlockKey(const std::vector<std::string>& clauses) {
  std::string Key;
  for (const std::string& Clause : clauses) (Key += Clause) += '\n';
  return Key;
}

// The buffers a made element is read from, kept between calls.
thread_local std::vector<TPoint3D> PointBuffer;
thread_local TAttributeBlock BlockBuffer;

}  // namespace

bool TElementStore::Append(const TdgtObject& element) {
  if (ElementKeyword(element.GetObjType()).empty()) return false;
  const std::vector<TPoint3D> Points = element.GeometryPoints();
  TRecord Record{};
  Record.Code = static_cast<uint8_t>(element.GetObjType());
  Record.NoStyle = !element.HasStyle;
  Record.ID = element.ID;
  Record.Name = Intern(std::string(element.GeometryBlockName()));
  Record.Block = Intern(element.AttributeClauses());
  Record.FirstPoint = FPoints.size();
  for (const TPoint3D& P : Points) FPoints.push_back({P.X, P.Y});
  FRecords.push_back(Record);
  if (!element.Fields.Groups.empty()) FFields.emplace(FRecords.size() - 1, element.Fields);
  if (element.Color != 0) FColors.emplace(FRecords.size() - 1, element.Color);
  return true;
}

void TElementStore::Compact() {
  FRecords.shrink_to_fit();
  FPoints.shrink_to_fit();
  FNames.shrink_to_fit();
  FBlocks.shrink_to_fit();
}

size_t TElementStore::MemoryBytes() const {
  size_t Bytes = FRecords.capacity() * sizeof(TRecord) + FPoints.capacity() * sizeof(TPoint2D);
  for (const std::string& Name : FNames) Bytes += sizeof(Name) + Name.capacity();
  for (const TClauses& Block : FBlocks) {
    Bytes += sizeof(Block);
    for (const std::string& Clause : Block) Bytes += sizeof(Clause) + Clause.capacity();
  }
  return Bytes;
}

uint32_t TElementStore::Intern(const std::string& name) {
  const auto [Found, Added] = FNameIndex.try_emplace(name, static_cast<uint32_t>(FNames.size()));
  if (Added) FNames.push_back(name);
  return Found->second;
}

void TElementStore::AppendRead(const TdgtObject& element, const std::vector<TPoint3D>& points,
                               const TAttributeBlock& block) {
  TRecord Record{};
  Record.Code = static_cast<uint8_t>(element.GetObjType());
  Record.NoStyle = block.NoStyle;
  Record.ID = element.ID;
  Record.Name = Intern(std::string(element.GeometryBlockName()));
  Record.Block = Intern(block.Clauses);
  Record.FirstPoint = FPoints.size();
  for (const TPoint3D& P : points) FPoints.push_back({P.X, P.Y});
  FRecords.push_back(Record);
}

uint32_t TElementStore::Intern(const TLineViews& clauses) {
  thread_local std::string Key;
  Key.clear();
  for (const std::string_view Clause : clauses) (Key += Clause) += '\n';
  const auto Found = FBlockIndex.find(Key);
  if (Found != FBlockIndex.end()) return Found->second;
  return Intern(TClauses(clauses.begin(), clauses.end()));
}

uint32_t TElementStore::Intern(TClauses clauses) {
  const auto [Found, Added] = FBlockIndex.try_emplace(BlockKey(clauses), static_cast<uint32_t>(FBlocks.size()));
  if (Added) FBlocks.push_back(std::move(clauses));
  return Found->second;
}

// Every class reads back the points and clauses it wrote, so a warning here
// would be a fault of the store: it goes to the log.
void TElementStore::Fill(size_t i, TdgtObject& element, bool styleRead) const {
  const TRecord& Record = FRecords[i];
  const uint64_t End = PointsEnd(i);
  PointBuffer.clear();
  for (uint64_t P = Record.FirstPoint; P < End; ++P) PointBuffer.push_back({FPoints[P].X, FPoints[P].Y, 0});
  TAttributeBlock& Block = BlockBuffer;
  Block.ID = Record.ID;
  Block.Code = Record.Code;
  Block.NoStyle = Record.NoStyle != 0;
  Block.Clauses.assign(FBlocks[Record.Block].begin(), FBlocks[Record.Block].end());
  TFileWarnings Warnings;
  const bool Read =
      styleRead ? element.ReadGeometry(PointBuffer, Block, Warnings) : element.ReadBlocks(PointBuffer, Block, Warnings);
  if (!Read || !Warnings.Empty()) Warnings.Log();
  element.ID = Record.ID;
  element.Name = FNames[Record.Name];
  const auto Fields = FFields.empty() ? FFields.end() : FFields.find(i);
  element.Fields = Fields == FFields.end() ? TPropertyFields{} : Fields->second;
  const auto Color = FColors.empty() ? FColors.end() : FColors.find(i);
  element.Color = Color == FColors.end() ? 0 : Color->second;
}

void TElementStore::AppendGeometryBlock(size_t i, std::string& text) const {
  const TRecord& Record = FRecords.at(i);
  const uint64_t End = PointsEnd(i);
  (text += FormatGeometryHeader(Record.ID, FNames[Record.Name], static_cast<int32_t>(End - Record.FirstPoint))) +=
      "\r\n";
  for (uint64_t P = Record.FirstPoint; P < End; ++P) {
    AppendCoordinate(text, FPoints[P].X, FPoints[P].Y);
    text += "\r\n";
  }
}

void TElementStore::AppendAttributeBlock(size_t i, std::string& text) const {
  const TRecord& Record = FRecords.at(i);
  const TClauses& Clauses = FBlocks[Record.Block];
  (text += FormatAttributeHeader(Record.ID, ElementKeyword(Record.Code), Record.NoStyle != 0,
                                 static_cast<int32_t>(Clauses.size()))) += "\r\n";
  for (const std::string& Clause : Clauses) (text += Clause) += "\r\n";
}

std::unique_ptr<TdgtObject> TElementStore::Element(size_t i) const {
  std::unique_ptr<TdgtObject> Made = CreateElement(FRecords.at(i).Code);
  Fill(i, *Made);
  return Made;
}

const TdgtObject& TElementStore::Refill(size_t i, TScratch& scratch) const {
  // Beyond this many blocks (a text map, whose every label is a block of its
  // own) one object a class is refilled whole each time.
  constexpr size_t MaxBlockObjects = 4096;
  const TRecord& Record = FRecords.at(i);
  if (FBlocks.size() <= MaxBlockObjects) {
    // The style mark is the header's, not the block's: a block with and
    // without it makes two styles.
    scratch.ByBlock.resize(2 * FBlocks.size());
    std::unique_ptr<TdgtObject>& Object = scratch.ByBlock[2 * size_t(Record.Block) + Record.NoStyle];
    const bool StyleRead = Object != nullptr;
    if (!Object) Object = CreateElement(Record.Code);
    Fill(i, *Object, StyleRead);
    return *Object;
  }
  if (!scratch.Any || scratch.Any->GetObjType() != Record.Code) scratch.Any = CreateElement(Record.Code);
  Fill(i, *scratch.Any);
  return *scratch.Any;
}

}  // namespace DigitalMapElements
