#include "io/ElementTranslation.h"

#include <algorithm>
#include <string>
#include <unordered_map>

#include "core/Format.h"
#include "core/WorkerQueue.h"

namespace DigitalMapElements {

namespace {

void WarnDamaged(const TGeometryBlock& geometry, const TAttributeBlock& attributes, TFileWarnings& warnings) {
  warnings.Add(attributes.Line, Format("the geometry block at line %d of the main file is damaged; the %s is skipped",
                                       {geometry.Line, attributes.Keyword}));
}

void Append(TVectorMapContents& contents, std::unique_ptr<TdgtObject> element) {
  element->ExpandBounds(contents.Bounds);
  contents.Elements.push_back(std::move(element));
}

// The element a pair names, unread, or null (with a warning) when the pair
// makes none.
std::unique_ptr<TdgtObject> UnreadElementOfPair(const TGeometryBlock& geometry, const TAttributeBlock& attributes,
                                                TFileWarnings& warnings) {
  std::unique_ptr<TdgtObject> Element = CreateElement(attributes.Code);
  if (!Element) {
    warnings.Add(attributes.Line,
                 attributes.Code == otBSPline
                     ? std::string("a BSPline has no element class; its blocks are skipped")
                     : "unknown keyword \"" + LineExcerpt(attributes.Keyword) + "\"; its blocks are skipped");
    return nullptr;
  }
  if (geometry.Damaged) {
    WarnDamaged(geometry, attributes, warnings);
    return nullptr;
  }
  return Element;
}

// The element of one pair, or null (with a warning) when the pair makes none.
std::unique_ptr<TdgtObject> ElementOfPair(const TGeometryBlock& geometry, const TAttributeBlock& attributes,
                                          TFileWarnings& warnings) {
  std::unique_ptr<TdgtObject> Element = UnreadElementOfPair(geometry, attributes, warnings);
  if (!Element || !Element->ReadBlocks(geometry.Points, attributes, warnings)) return nullptr;
  Element->ID = attributes.ID;
  Element->Name = geometry.Name;
  return Element;
}

// Elements made pair by pair for a sink, which takes each before the next
// is made. Most pairs of a map share their attribute block with many
// others, so an element whose block's style read without a warning is kept
// by that block: the next pair with the same block reads only its geometry
// into it, as the store refills its elements.
class TPairElements {
public:
  // The element of the pair, valid until the next call, or null (with a
  // warning) when the pair makes none.
  const TdgtObject* Make(const TGeometryBlock& geometry, const TAttributeBlock& attributes, TFileWarnings& warnings) {
    KeyOf(attributes);
    const auto Found = FByBlock.find(FKey);
    if (Found == FByBlock.end()) return MakeNew(geometry, attributes, warnings);
    if (geometry.Damaged) {
      WarnDamaged(geometry, attributes, warnings);
      return nullptr;
    }
    TdgtObject& Element = *Found->second;
    if (!Element.ReadGeometry(geometry.Points, attributes, warnings)) return nullptr;
    return Named(Element, geometry, attributes);
  }

private:
  // Beyond this many blocks (a map whose every element is styled its own
  // way) new blocks are not kept.
  static constexpr size_t MaxKept = 4096;

  const TdgtObject* MakeNew(const TGeometryBlock& geometry, const TAttributeBlock& attributes,
                            TFileWarnings& warnings) {
    std::unique_ptr<TdgtObject> Element = UnreadElementOfPair(geometry, attributes, warnings);
    if (!Element || !Element->ReadGeometry(geometry.Points, attributes, warnings)) return nullptr;
    const size_t Before = warnings.Count();
    Element->ReadStyle(attributes, warnings);
    if (warnings.Count() != Before || FByBlock.size() >= MaxKept) {
      FLast = std::move(Element);
      return Named(*FLast, geometry, attributes);
    }
    return Named(*FByBlock.emplace(FKey, std::move(Element)).first->second, geometry, attributes);
  }

  static const TdgtObject* Named(TdgtObject& element, const TGeometryBlock& geometry,
                                 const TAttributeBlock& attributes) {
    element.ID = attributes.ID;
    element.Name = geometry.Name;
    return &element;
  }

  // The class, the style mark and the clauses: all a style is read from.
  void KeyOf(const TAttributeBlock& attributes) {
    FKey.assign(1, static_cast<char>(attributes.Code));
    FKey += attributes.NoStyle ? '-' : '+';
    for (const std::string_view Clause : attributes.Clauses) (FKey += Clause) += '\n';
  }

  std::unordered_map<std::string, std::unique_ptr<TdgtObject>> FByBlock;
  std::unique_ptr<TdgtObject> FLast;  // the last element not kept by its block
  std::string FKey;
};

void WarnAttributesWithoutGeometry(size_t count, int firstLine, TFileWarnings& warnings) {
  warnings.Add(firstLine, Format("%u attribute blocks from here on have no geometry block; not read", {count}));
}

void WarnGeometryWithoutAttributes(size_t count, int firstLine, TFileWarnings& warnings) {
  warnings.Add(0, Format("%u geometry blocks from line %d of the main file on have no attribute block; not read",
                         {count, firstLine}));
}

// The blocks left in either file once the other has ended: they are read
// for their warnings and counted. Geometry or Block is the first of them
// when HasGeometry or HasAttributes.
void WarnUnpaired(TLineCursor& main, TLineCursor& attributes, TGeometryBlock& geometry, TAttributeBlock& block,
                  bool hasGeometry, bool hasAttributes, TPairWarnings& warnings) {
  const int FirstLine = hasGeometry ? geometry.Line : block.Line;
  size_t Unpaired = hasGeometry || hasAttributes ? 1 : 0;
  if (hasAttributes) {
    while (ReadAttributeBlock(attributes, block, warnings.Attributes)) ++Unpaired;
    WarnAttributesWithoutGeometry(Unpaired, FirstLine, warnings.Pairs);
  }
  if (hasGeometry) {
    while (ReadGeometryBlock(main, geometry, warnings.Main)) ++Unpaired;
    WarnGeometryWithoutAttributes(Unpaired, FirstLine, warnings.Pairs);
  }
}

// The main file is read on this thread, while another reads the attribute
// file, pairs each geometry block with the next attribute block, makes the
// element and hands it to the sink, in file order. The warnings of either
// file and of the pairs stay in their order; those of unpaired blocks come
// last.
TVectorMapContents PairsIntoSink(TLineCursor& main, TLineCursor& attributes, TPairWarnings& warnings,
                                 TElementSink& sink) {
  TVectorMapContents Contents;
  Contents.Sink = &sink;
  TPairElements Made;
  TAttributeBlock Block;
  size_t GeometryUnpaired = 0;  // blocks that came after the attribute file ended
  int FirstUnpairedLine = 0;
  TWorkerQueue<TGeometryBlock> Blocks([&](TGeometryBlock& geometry) {
    if (GeometryUnpaired > 0 || !ReadAttributeBlock(attributes, Block, warnings.Attributes)) {
      if (GeometryUnpaired++ == 0) FirstUnpairedLine = geometry.Line;
    } else if (const TdgtObject* Element = Made.Make(geometry, Block, warnings.Pairs)) {
      sink.Take(*Element, geometry, Block);
    }
  });
  for (TGeometryBlock Geometry; ReadGeometryBlock(main, Geometry, warnings.Main); Geometry = {})
    Blocks.Push(std::move(Geometry));
  Blocks.Finish();
  if (GeometryUnpaired > 0) {
    WarnGeometryWithoutAttributes(GeometryUnpaired, FirstUnpairedLine, warnings.Pairs);
  } else {
    TGeometryBlock None;
    WarnUnpaired(main, attributes, None, Block, false, ReadAttributeBlock(attributes, Block, warnings.Attributes),
                 warnings);
  }
  return Contents;
}

}  // namespace

TVectorMapContents ElementsFromLines(TLineCursor& main, TLineCursor& attributes, TPairWarnings& warnings,
                                     TElementSink* sink) {
  if (sink) return PairsIntoSink(main, attributes, warnings, *sink);
  TVectorMapContents Contents;
  // Kept from pair to pair, so that their buffers are reused.
  TGeometryBlock Geometry;
  TAttributeBlock Block;
  while (true) {
    const bool HasGeometry = ReadGeometryBlock(main, Geometry, warnings.Main);
    const bool HasAttributes = ReadAttributeBlock(attributes, Block, warnings.Attributes);
    if (!HasGeometry || !HasAttributes) {
      WarnUnpaired(main, attributes, Geometry, Block, HasGeometry, HasAttributes, warnings);
      return Contents;
    }
    if (auto Element = ElementOfPair(Geometry, Block, warnings.Pairs)) Append(Contents, std::move(Element));
  }
}

TVectorMapContents ElementsFromBlocks(const std::vector<TGeometryBlock>& geometry,
                                      const std::vector<TAttributeBlock>& attributes, TFileWarnings& warnings) {
  TVectorMapContents Contents;
  const size_t Pairs = std::min(geometry.size(), attributes.size());
  for (size_t I = 0; I < Pairs; ++I)
    if (auto Element = ElementOfPair(geometry[I], attributes[I], warnings)) Append(Contents, std::move(Element));
  if (attributes.size() > Pairs)
    WarnAttributesWithoutGeometry(attributes.size() - Pairs, attributes[Pairs].Line, warnings);
  if (geometry.size() > Pairs) WarnGeometryWithoutAttributes(geometry.size() - Pairs, geometry[Pairs].Line, warnings);
  return Contents;
}

TVectorMapContents PolyLinesFromLines(TLineCursor& main, TFileWarnings& warnings) {
  TVectorMapContents Contents;
  for (TGeometryBlock Block; ScanGeometryBlock(main, Block, warnings);) {
    auto Line = std::make_unique<TdgtPolyLine>();
    Line->ID = Block.ID;
    Line->Name = Block.Name;
    Line->Points = Block.Points;
    Append(Contents, std::move(Line));
  }
  return Contents;
}

TVectorMapContents TextsFromLabelLines(TLineCursor& main, TFileWarnings& warnings) {
  TVectorMapContents Contents;
  for (TLabelBlock Label; ReadLabelBlock(main, Label, warnings);) {
    auto Text = std::make_unique<TdgtText>();
    Text->Text = std::move(Label.Text);
    Text->Position = Label.Position;
    Append(Contents, std::move(Text));
  }
  return Contents;
}

void ReadTextAttributes(TVectorMapContents& contents, const TLineViews& attributes, TFileWarnings& warnings) {
  int Index = 0;
  const size_t Count = contents.Elements.size();
  for (size_t I = 0; I < Count; ++I) {
    if (static_cast<size_t>(Index) >= attributes.size()) {
      warnings.Add(0, Format("the attribute file ends before the last %u labels", {Count - I}));
      return;
    }
    contents.Elements[I]->ReadAttributes(attributes, Index, &warnings);
  }
  if (static_cast<size_t>(Index) < attributes.size())
    warnings.Add(Index + 1, "the attribute blocks from here on have no label; not read");
}

}  // namespace DigitalMapElements
