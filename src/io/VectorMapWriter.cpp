#include "io/VectorMapWriter.h"

#include "core/Format.h"

namespace DigitalMapElements {

namespace {

// In a vector map a text takes an ordinary geometry block: its label form
// has no header and would break the block structure of the main file.
bool WriteMainBlock(const TdgtObject& element, TVectorMapKind kind, TLines& lines) {
  const auto* Text = dynamic_cast<const TdgtText*>(&element);
  if (kind == TVectorMapKind::Vector && Text) return Text->WritePositionBlock(lines);
  return element.WriteGeometry(lines);
}

}  // namespace

TVectorMapLines WriteVectorMapLines(const TElementList& elements, TVectorMapKind kind, TFileWarnings& warnings) {
  TVectorMapLines Lines;
  for (size_t I = 0; I < elements.size(); ++I) {
    const TdgtObject* Element = elements[I].get();
    if (!Element) continue;
    if (kind == TVectorMapKind::Text && !dynamic_cast<const TdgtText*>(Element)) {
      warnings.Add(
          0, Format("element %d (%s) is not a text; a text map leaves it out", {Element->ID, Element->ClassName()}));
      continue;
    }
    const size_t MainSize = Lines.Main.size(), AttributesSize = Lines.Attributes.size();
    if (!WriteMainBlock(*Element, kind, Lines.Main) || !Element->WriteAttributes(Lines.Attributes)) {
      Lines.Main.resize(MainSize);
      Lines.Attributes.resize(AttributesSize);
      warnings.Add(0,
                   Format("element %d (%s) could not be written; it is left out", {Element->ID, Element->ClassName()}));
    }
  }
  return Lines;
}

TLines WriteFieldValueLines(const TElementList& elements) {
  TLines Lines;
  for (const auto& Element : elements)
    if (Element) Element->WriteFieldValues(Lines);
  return Lines;
}

}  // namespace DigitalMapElements
