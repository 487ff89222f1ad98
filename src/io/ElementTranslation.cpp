#include "io/ElementTranslation.h"

#include <algorithm>
#include <string>
#include <unordered_map>

#include "core/Format.h"
#include "core/WorkerQueue.h"

namespace DigitalMapElements {

namespace {

void WarnDamaged(const TGeometryBlock& Geometry, const TAttributeBlock& Attributes, TFileWarnings& Warnings) {
  Warnings.Add(Attributes.Line, Format("the geometry block at line %d of the main file is damaged; the %s is skipped",
                                       {Geometry.Line, Attributes.Keyword}));
}

void Append(TVectorMapContents& Contents, std::unique_ptr<TdgtObject> Element) {
  Element->ExpandBounds(Contents.Bounds);
  Contents.Elements.push_back(std::move(Element));
}

// The element a pair names, unread, or null (with a warning) when the pair
// makes none.
std::unique_ptr<TdgtObject> UnreadElementOfPair(const TGeometryBlock& Geometry, const TAttributeBlock& Attributes,
                                                TFileWarnings& Warnings) {
  std::unique_ptr<TdgtObject> Element = CreateElement(Attributes.Code);
  if (!Element) {
    Warnings.Add(Attributes.Line,
                 Attributes.Code == otBSPline
                     ? std::string("a BSPline has no element class; its blocks are skipped")
                     : "unknown keyword \"" + LineExcerpt(Attributes.Keyword) + "\"; its blocks are skipped");
    return nullptr;
  }
  if (Geometry.Damaged) {
    WarnDamaged(Geometry, Attributes, Warnings);
    return nullptr;
  }
  return Element;
}

// The element of one pair, or null (with a warning) when the pair makes none.
std::unique_ptr<TdgtObject> ElementOfPair(const TGeometryBlock& Geometry, const TAttributeBlock& Attributes,
                                          TFileWarnings& Warnings) {
  std::unique_ptr<TdgtObject> Element = UnreadElementOfPair(Geometry, Attributes, Warnings);
  if (!Element || !Element->ReadBlocks(Geometry.Points, Attributes, Warnings)) return nullptr;
  Element->ID = Attributes.ID;
  Element->Name = Geometry.Name;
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
  const TdgtObject* Make(const TGeometryBlock& Geometry, const TAttributeBlock& Attributes, TFileWarnings& Warnings) {
    KeyOf(Attributes);
    const auto Found = FByBlock.find(FKey);
    if (Found == FByBlock.end()) return MakeNew(Geometry, Attributes, Warnings);
    if (Geometry.Damaged) {
      WarnDamaged(Geometry, Attributes, Warnings);
      return nullptr;
    }
    TdgtObject& Element = *Found->second;
    if (!Element.ReadGeometry(Geometry.Points, Attributes, Warnings)) return nullptr;
    return Named(Element, Geometry, Attributes);
  }

private:
  // Beyond this many blocks (a map whose every element is styled its own
  // way) new blocks are not kept.
  static constexpr size_t MaxKept = 4096;

  const TdgtObject* MakeNew(const TGeometryBlock& Geometry, const TAttributeBlock& Attributes,
                            TFileWarnings& Warnings) {
    std::unique_ptr<TdgtObject> Element = UnreadElementOfPair(Geometry, Attributes, Warnings);
    if (!Element || !Element->ReadGeometry(Geometry.Points, Attributes, Warnings)) return nullptr;
    const size_t Before = Warnings.Count();
    Element->ReadStyle(Attributes, Warnings);
    if (Warnings.Count() != Before || FByBlock.size() >= MaxKept) {
      FLast = std::move(Element);
      return Named(*FLast, Geometry, Attributes);
    }
    return Named(*FByBlock.emplace(FKey, std::move(Element)).first->second, Geometry, Attributes);
  }

  static const TdgtObject* Named(TdgtObject& Element, const TGeometryBlock& Geometry,
                                 const TAttributeBlock& Attributes) {
    Element.ID = Attributes.ID;
    Element.Name = Geometry.Name;
    return &Element;
  }

  // The class, the style mark and the clauses: all a style is read from.
  void KeyOf(const TAttributeBlock& Attributes) {
    FKey.assign(1, static_cast<char>(Attributes.Code));
    FKey += Attributes.NoStyle ? '-' : '+';
    for (const std::string_view Clause : Attributes.Clauses) (FKey += Clause) += '\n';
  }

  std::unordered_map<std::string, std::unique_ptr<TdgtObject>> FByBlock;
  std::unique_ptr<TdgtObject> FLast;  // the last element not kept by its block
  std::string FKey;
};

void WarnAttributesWithoutGeometry(size_t Count, int FirstLine, TFileWarnings& Warnings) {
  Warnings.Add(FirstLine, Format("%u attribute blocks from here on have no geometry block; not read", {Count}));
}

void WarnGeometryWithoutAttributes(size_t Count, int FirstLine, TFileWarnings& Warnings) {
  Warnings.Add(0, Format("%u geometry blocks from line %d of the main file on have no attribute block; not read",
                         {Count, FirstLine}));
}

// The blocks left in either file once the other has ended: they are read
// for their warnings and counted. Geometry or Block is the first of them
// when HasGeometry or HasAttributes.
void WarnUnpaired(TLineCursor& Main, TLineCursor& Attributes, TGeometryBlock& Geometry, TAttributeBlock& Block,
                  bool HasGeometry, bool HasAttributes, TPairWarnings& Warnings) {
  const int FirstLine = HasGeometry ? Geometry.Line : Block.Line;
  size_t Unpaired = HasGeometry || HasAttributes ? 1 : 0;
  if (HasAttributes) {
    while (ReadAttributeBlock(Attributes, Block, Warnings.Attributes)) ++Unpaired;
    WarnAttributesWithoutGeometry(Unpaired, FirstLine, Warnings.Pairs);
  }
  if (HasGeometry) {
    while (ReadGeometryBlock(Main, Geometry, Warnings.Main)) ++Unpaired;
    WarnGeometryWithoutAttributes(Unpaired, FirstLine, Warnings.Pairs);
  }
}

// The main file is read on this thread, while another reads the attribute
// file, pairs each geometry block with the next attribute block, makes the
// element and hands it to the sink, in file order. The warnings of either
// file and of the pairs stay in their order; those of unpaired blocks come
// last.
TVectorMapContents PairsIntoSink(TLineCursor& Main, TLineCursor& Attributes, TPairWarnings& Warnings,
                                 TElementSink& Sink) {
  TVectorMapContents Contents;
  Contents.Sink = &Sink;
  TPairElements Made;
  TAttributeBlock Block;
  size_t GeometryUnpaired = 0;  // blocks that came after the attribute file ended
  int FirstUnpairedLine = 0;
  TWorkerQueue<TGeometryBlock> Blocks([&](TGeometryBlock& Geometry) {
    if (GeometryUnpaired > 0 || !ReadAttributeBlock(Attributes, Block, Warnings.Attributes)) {
      if (GeometryUnpaired++ == 0) FirstUnpairedLine = Geometry.Line;
    } else if (const TdgtObject* Element = Made.Make(Geometry, Block, Warnings.Pairs)) {
      Sink.Take(*Element, Geometry, Block);
    }
  });
  for (TGeometryBlock Geometry; ReadGeometryBlock(Main, Geometry, Warnings.Main); Geometry = {})
    Blocks.Push(std::move(Geometry));
  Blocks.Finish();
  if (GeometryUnpaired > 0) {
    WarnGeometryWithoutAttributes(GeometryUnpaired, FirstUnpairedLine, Warnings.Pairs);
  } else {
    TGeometryBlock None;
    WarnUnpaired(Main, Attributes, None, Block, false, ReadAttributeBlock(Attributes, Block, Warnings.Attributes),
                 Warnings);
  }
  return Contents;
}

}  // namespace

TVectorMapContents ElementsFromLines(TLineCursor& Main, TLineCursor& Attributes, TPairWarnings& Warnings,
                                     TElementSink* Sink) {
  if (Sink) return PairsIntoSink(Main, Attributes, Warnings, *Sink);
  TVectorMapContents Contents;
  // Kept from pair to pair, so that their buffers are reused.
  TGeometryBlock Geometry;
  TAttributeBlock Block;
  while (true) {
    const bool HasGeometry = ReadGeometryBlock(Main, Geometry, Warnings.Main);
    const bool HasAttributes = ReadAttributeBlock(Attributes, Block, Warnings.Attributes);
    if (!HasGeometry || !HasAttributes) {
      WarnUnpaired(Main, Attributes, Geometry, Block, HasGeometry, HasAttributes, Warnings);
      return Contents;
    }
    if (auto Element = ElementOfPair(Geometry, Block, Warnings.Pairs)) Append(Contents, std::move(Element));
  }
}

TVectorMapContents ElementsFromBlocks(const std::vector<TGeometryBlock>& Geometry,
                                      const std::vector<TAttributeBlock>& Attributes, TFileWarnings& Warnings) {
  TVectorMapContents Contents;
  const size_t Pairs = std::min(Geometry.size(), Attributes.size());
  for (size_t I = 0; I < Pairs; ++I)
    if (auto Element = ElementOfPair(Geometry[I], Attributes[I], Warnings)) Append(Contents, std::move(Element));
  if (Attributes.size() > Pairs)
    WarnAttributesWithoutGeometry(Attributes.size() - Pairs, Attributes[Pairs].Line, Warnings);
  if (Geometry.size() > Pairs) WarnGeometryWithoutAttributes(Geometry.size() - Pairs, Geometry[Pairs].Line, Warnings);
  return Contents;
}

TVectorMapContents PolyLinesFromLines(TLineCursor& Main, TFileWarnings& Warnings) {
  TVectorMapContents Contents;
  for (TGeometryBlock Block; ScanGeometryBlock(Main, Block, Warnings);) {
    auto Line = std::make_unique<TdgtPolyLine>();
    Line->ID = Block.ID;
    Line->Name = Block.Name;
    Line->Points = Block.Points;
    Append(Contents, std::move(Line));
  }
  return Contents;
}

TVectorMapContents TextsFromLabelLines(TLineCursor& Main, TFileWarnings& Warnings) {
  TVectorMapContents Contents;
  for (TLabelBlock Label; ReadLabelBlock(Main, Label, Warnings);) {
    auto Text = std::make_unique<TdgtText>();
    Text->Text = std::move(Label.Text);
    Text->Position = Label.Position;
    Append(Contents, std::move(Text));
  }
  return Contents;
}

void ReadTextAttributes(TVectorMapContents& Contents, const TLineViews& Attributes, TFileWarnings& Warnings) {
  int Index = 0;
  const size_t Count = Contents.Elements.size();
  for (size_t I = 0; I < Count; ++I) {
    if (static_cast<size_t>(Index) >= Attributes.size()) {
      Warnings.Add(0, Format("the attribute file ends before the last %u labels", {Count - I}));
      return;
    }
    Contents.Elements[I]->ReadAttributes(Attributes, Index, &Warnings);
  }
  if (static_cast<size_t>(Index) < Attributes.size())
    Warnings.Add(Index + 1, "the attribute blocks from here on have no label; not read");
}

}  // namespace DigitalMapElements
