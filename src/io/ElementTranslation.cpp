#include "io/ElementTranslation.h"

#include <algorithm>

#include "core/Format.h"

namespace DigitalMapElements {

namespace {

void Append(TVectorMapContents& Contents, std::unique_ptr<TdgtObject> Element) {
  Element->ExpandBounds(Contents.Bounds);
  Contents.Elements.push_back(std::move(Element));
}

// The element of one pair, or null (with a warning) when the pair makes none.
std::unique_ptr<TdgtObject> ElementOfPair(const TGeometryBlock& Geometry, const TAttributeBlock& Attributes,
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
    Warnings.Add(Attributes.Line, Format("the geometry block at line %d of the main file is damaged; the %s is skipped",
                                         {Geometry.Line, Attributes.Keyword}));
    return nullptr;
  }
  if (!Element->ReadBlocks(Geometry.Points, Attributes, Warnings)) return nullptr;
  Element->ID = Attributes.ID;
  Element->Name = Geometry.Name;
  return Element;
}

void WarnAttributesWithoutGeometry(size_t Count, int FirstLine, TFileWarnings& Warnings) {
  Warnings.Add(FirstLine, Format("%u attribute blocks from here on have no geometry block; not read", {Count}));
}

void WarnGeometryWithoutAttributes(size_t Count, int FirstLine, TFileWarnings& Warnings) {
  Warnings.Add(0, Format("%u geometry blocks from line %d of the main file on have no attribute block; not read",
                         {Count, FirstLine}));
}

}  // namespace

TVectorMapContents ElementsFromLines(TLineCursor& Main, TLineCursor& Attributes, TPairWarnings& Warnings,
                                     TElementSink* Sink) {
  TVectorMapContents Contents;
  Contents.Sink = Sink;
  // Kept from pair to pair, so that their buffers are reused.
  TGeometryBlock Geometry;
  TAttributeBlock Block;
  while (true) {
    const bool HasGeometry = ReadGeometryBlock(Main, Geometry, Warnings.Main);
    const bool HasAttributes = ReadAttributeBlock(Attributes, Block, Warnings.Attributes);
    if (HasGeometry && HasAttributes) {
      if (auto Element = ElementOfPair(Geometry, Block, Warnings.Pairs)) {
        if (Sink) {
          Element->ExpandBounds(Contents.Bounds);
          Sink->Take(*Element, Geometry, Block);
        } else {
          Append(Contents, std::move(Element));
        }
      }
      continue;
    }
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
    return Contents;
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
