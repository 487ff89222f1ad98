#pragma once
// Elements of every class with distinct field values that the vector file
// set carries exactly (six decimals for coordinates, five for the corner
// radius, two for a symbol's rotation), and a comparison of all that the
// files carry.
#include <string>

#include "io/DigitalMapElements.h"

namespace Samples {

using namespace DigitalMapElements;

// One element of every class, each styled, numbered 1, 2, ... in order:
// point (font symbol), line, rectangle, arc (filled), polyline (closed),
// polygon, rounded rectangle, text, ellipse, text in a rectangle,
// multi-points (bitmap symbol), multi-part line (3 and 4 points), region.
TElementList OneOfEach();
// Ellipses only, the second without its own style.
TElementList Ellipses();

TdgtPenAttrib Pen(int seed);
TdgtBrushAttrib Brush(int seed);
TPoint3D At(double x, double y);

// Class, number, name, style mark and every field the files carry.
void ExpectSameElements(const TElementList& expected, const TElementList& actual);
// The fields of one element as text, for messages and comparisons.
std::string Describe(const TdgtObject& element);

}  // namespace Samples
