#include "io/ElementStore.h"

#include "core/AppLog.h"
#include "io/ElementKeywords.h"
#include "io/VectorFileRecords.h"
#include "io/VectorFileSyntax.h"

namespace DigitalMapElements {

namespace {

// The clauses joined by line ends (which no clause holds): the key a block
// is found by.
std::string BlockKey(const std::vector<std::string>& Clauses) {
  std::string Key;
  for (const std::string& Clause : Clauses) (Key += Clause) += '\n';
  return Key;
}

// The buffers a made element is read from, kept between calls.
thread_local std::vector<TPoint3D> PointBuffer;
thread_local TAttributeBlock BlockBuffer;

}  // namespace

bool TElementStore::Append(const TdgtObject& Element) {
  if (ElementKeyword(Element.GetObjType()).empty()) return false;
  const std::vector<TPoint3D> Points = Element.GeometryPoints();
  TRecord Record{};
  Record.Code = static_cast<uint8_t>(Element.GetObjType());
  Record.NoStyle = !Element.HasStyle;
  Record.ID = Element.ID;
  Record.Name = Intern(std::string(Element.GeometryBlockName()));
  Record.Block = Intern(Element.AttributeClauses());
  Record.FirstPoint = FPoints.size();
  for (const TPoint3D& P : Points) FPoints.push_back({P.X, P.Y});
  FRecords.push_back(Record);
  if (!Element.Fields.Groups.empty()) FFields.emplace(FRecords.size() - 1, Element.Fields);
  if (Element.Color != 0) FColors.emplace(FRecords.size() - 1, Element.Color);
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

uint32_t TElementStore::Intern(const std::string& Name) {
  const auto [Found, Added] = FNameIndex.try_emplace(Name, static_cast<uint32_t>(FNames.size()));
  if (Added) FNames.push_back(Name);
  return Found->second;
}

void TElementStore::AppendRead(const TdgtObject& Element, const std::vector<TPoint3D>& Points,
                               const TAttributeBlock& Block) {
  TRecord Record{};
  Record.Code = static_cast<uint8_t>(Element.GetObjType());
  Record.NoStyle = Block.NoStyle;
  Record.ID = Element.ID;
  Record.Name = Intern(std::string(Element.GeometryBlockName()));
  Record.Block = Intern(Block.Clauses);
  Record.FirstPoint = FPoints.size();
  for (const TPoint3D& P : Points) FPoints.push_back({P.X, P.Y});
  FRecords.push_back(Record);
}

uint32_t TElementStore::Intern(const TLineViews& Clauses) {
  thread_local std::string Key;
  Key.clear();
  for (const std::string_view Clause : Clauses) (Key += Clause) += '\n';
  const auto Found = FBlockIndex.find(Key);
  if (Found != FBlockIndex.end()) return Found->second;
  return Intern(TClauses(Clauses.begin(), Clauses.end()));
}

uint32_t TElementStore::Intern(TClauses Clauses) {
  const auto [Found, Added] = FBlockIndex.try_emplace(BlockKey(Clauses), static_cast<uint32_t>(FBlocks.size()));
  if (Added) FBlocks.push_back(std::move(Clauses));
  return Found->second;
}

// Every class reads back the points and clauses it wrote, so a warning here
// would be a fault of the store: it goes to the log.
void TElementStore::Fill(size_t I, TdgtObject& Element, bool StyleRead) const {
  const TRecord& Record = FRecords[I];
  const uint64_t End = PointsEnd(I);
  PointBuffer.clear();
  for (uint64_t P = Record.FirstPoint; P < End; ++P) PointBuffer.push_back({FPoints[P].X, FPoints[P].Y, 0});
  TAttributeBlock& Block = BlockBuffer;
  Block.ID = Record.ID;
  Block.Code = Record.Code;
  Block.NoStyle = Record.NoStyle != 0;
  Block.Clauses.assign(FBlocks[Record.Block].begin(), FBlocks[Record.Block].end());
  TFileWarnings Warnings;
  const bool Read =
      StyleRead ? Element.ReadGeometry(PointBuffer, Block, Warnings) : Element.ReadBlocks(PointBuffer, Block, Warnings);
  if (!Read || !Warnings.Empty()) Warnings.Log();
  Element.ID = Record.ID;
  Element.Name = FNames[Record.Name];
  const auto Fields = FFields.empty() ? FFields.end() : FFields.find(I);
  Element.Fields = Fields == FFields.end() ? TPropertyFields{} : Fields->second;
  const auto Color = FColors.empty() ? FColors.end() : FColors.find(I);
  Element.Color = Color == FColors.end() ? 0 : Color->second;
}

void TElementStore::AppendGeometryBlock(size_t I, std::string& Text) const {
  const TRecord& Record = FRecords.at(I);
  const uint64_t End = PointsEnd(I);
  (Text += FormatGeometryHeader(Record.ID, FNames[Record.Name], static_cast<int32_t>(End - Record.FirstPoint))) +=
      "\r\n";
  for (uint64_t P = Record.FirstPoint; P < End; ++P) {
    AppendCoordinate(Text, FPoints[P].X, FPoints[P].Y);
    Text += "\r\n";
  }
}

void TElementStore::AppendAttributeBlock(size_t I, std::string& Text) const {
  const TRecord& Record = FRecords.at(I);
  const TClauses& Clauses = FBlocks[Record.Block];
  (Text += FormatAttributeHeader(Record.ID, ElementKeyword(Record.Code), Record.NoStyle != 0,
                                 static_cast<int32_t>(Clauses.size()))) += "\r\n";
  for (const std::string& Clause : Clauses) (Text += Clause) += "\r\n";
}

std::unique_ptr<TdgtObject> TElementStore::Element(size_t I) const {
  std::unique_ptr<TdgtObject> Made = CreateElement(FRecords.at(I).Code);
  Fill(I, *Made);
  return Made;
}

const TdgtObject& TElementStore::Refill(size_t I, TScratch& Scratch) const {
  // Beyond this many blocks (a text map, whose every label is a block of its
  // own) one object a class is refilled whole each time.
  constexpr size_t MaxBlockObjects = 4096;
  const TRecord& Record = FRecords.at(I);
  if (FBlocks.size() <= MaxBlockObjects) {
    // The style mark is the header's, not the block's: a block with and
    // without it makes two styles.
    Scratch.ByBlock.resize(2 * FBlocks.size());
    std::unique_ptr<TdgtObject>& Object = Scratch.ByBlock[2 * size_t(Record.Block) + Record.NoStyle];
    const bool StyleRead = Object != nullptr;
    if (!Object) Object = CreateElement(Record.Code);
    Fill(I, *Object, StyleRead);
    return *Object;
  }
  if (!Scratch.Any || Scratch.Any->GetObjType() != Record.Code) Scratch.Any = CreateElement(Record.Code);
  Fill(I, *Scratch.Any);
  return *Scratch.Any;
}

}  // namespace DigitalMapElements
