/*
 * Builds sample element lists for the vector-file tests and turns any element into one line of
 * text, so that two lists can be compared field by field. Add numbers and styles each new element
 * and hands back a reference, so the builders fill the fields after the list already owns the
 * object. Describe joins the shared fields (class, number, name, style mark) with OwnFields, which
 * picks the class through a chain of dynamic casts. ExpectSameElements compares lists through
 * these texts only, so a field that OwnFields leaves out is never compared.
 */
#include "ElementSamples.h"

#include <gtest/gtest.h>

#include "core/Format.h"

namespace Samples {

namespace {

// Numbers follow list order from 1: the first element added to an empty list gets ID 1, and the
// thirteenth gets 13. Ref is taken before the move. The object itself stays where it is when the
// unique_ptr moves into the list, so the reference stays valid for as long as the list keeps the
// element.
template <class T>
T& Add(TElementList& list, std::unique_ptr<T> element) {
  T& Ref = *element;
  element->ID = static_cast<int32_t>(list.size()) + 1;
  // Every element starts styled. Ellipses clears the mark afterwards for the one sample that must
  // be unstyled.
  element->HasStyle = true;
  list.push_back(std::move(element));
  return Ref;
}

// Seventeen significant digits print any double exactly, so two coordinates that differ only in
// their last bit give different texts.
std::string PointText(const TPoint3D& p) { return Format("(%.17g %.17g %.17g)", {p.X, p.Y, p.Z}); }

std::string PointsText(const std::vector<TPoint3D>& points) {
  std::string Text = "[";
  for (const TPoint3D& P : points) Text += PointText(P);
  return Text + "]";
}

std::string PenText(const TdgtPenAttrib& p) { return Format("pen %d %d %d", {p.Width, p.Pattern, p.Color}); }

std::string BrushText(const TdgtBrushAttrib& b) {
  return Format("brush %d %d %d", {b.Pattern, b.ForeColor, b.BackColor});
}

std::string FontText(const TdgtFontAttrib& f) {
  return Format("font [%s] %d %d %d %d", {f.Name, f.Style, f.Size, f.ForeColor, f.BackColor});
}

std::string SymbolsText(const TdgtSymbols& s) {
  // All three symbol slots are printed whatever SymbolForm says, so a slot the form does not use
  // is compared as well.
  return Format("symbols %d: %d %d %d | %d %d %d [%s] %d %.9g | [%s] %d %d %d",
                {s.SymbolForm, s.Symbol1.Shape, s.Symbol1.Size, s.Symbol1.Color, s.Symbol2.Shape, s.Symbol2.Size,
                 s.Symbol2.Color, s.Symbol2.FontName, s.Symbol2.Style, s.Symbol2.Rotation, s.Symbol3.FileName,
                 s.Symbol3.Size, s.Symbol3.CustomStyle, s.Symbol3.Color});
}

// Each test returns on the first cast that succeeds. When one listed class derives from another,
// the one tested earlier decides the text. A class matched by none gives "?".
std::string OwnFields(const TdgtObject& e) {
  if (auto* P = dynamic_cast<const TdgtPoint*>(&e)) return PointText(P->Position) + SymbolsText(*P);
  if (auto* L = dynamic_cast<const TdgtLine*>(&e))
    return PointText(L->StartPoint) + PointText(L->EndPoint) + PenText(L->Pen);
  if (auto* R = dynamic_cast<const TdgtRoundRect*>(&e))
    return Format("%.9g %.9g ", {R->Radius, R->Angle}) + PointText(R->Corner1) + PointText(R->Corner2) +
           PenText(R->Pen) + BrushText(R->Brush);
  if (auto* B = dynamic_cast<const TdgtBoxElement*>(&e))
    return PointText(B->Corner1) + PointText(B->Corner2) + PenText(B->Pen) + BrushText(B->Brush);
  if (auto* A = dynamic_cast<const TdgtArc*>(&e))
    return Format("%.17g %.17g %.17g %d ", {A->Radius, A->StartAngle, A->EndAngle, A->Filled}) + PointText(A->Center) +
           PenText(A->Pen) + (A->Filled ? BrushText(A->Brush) : "");
  if (auto* L = dynamic_cast<const TdgtPolyLine*>(&e))
    return PointsText(L->Points) + Format(" closed %d ", {L->Closed}) + PenText(L->Pen) +
           (L->Closed ? BrushText(L->Brush) : "");
  if (auto* G = dynamic_cast<const TdgtPolygon*>(&e))
    return PointsText(G->Points) + PenText(G->Pen) + BrushText(G->Brush);
  if (auto* T = dynamic_cast<const TdgtText*>(&e))
    return "[" + T->Text + "]" + PointText(T->Position) + FontText(T->Font);
  if (auto* T = dynamic_cast<const TdgtRectText*>(&e))
    return "[" + T->Text + "]" + PointText(T->Corner1) + PointText(T->Corner2) + FontText(T->Font);
  if (auto* M = dynamic_cast<const TdgtMultiPoints*>(&e)) return PointsText(M->Points) + SymbolsText(*M);
  if (auto* M = dynamic_cast<const TdgtPartsElement*>(&e)) {
    std::string Text;
    // Parts are printed through CountedPoints, one bracketed list per part. Only a region adds a
    // brush after the pen.
    for (const auto& Part : M->Parts) Text += PointsText(Part->CountedPoints());
    Text += PenText(M->Pen);
    if (auto* R = dynamic_cast<const TdgtRegion*>(&e)) Text += BrushText(R->Brush);
    return Text;
  }
  return "?";
}

}  // namespace

// Seed 2 gives {0x204060, 3, 3}: the first member is seed times 0x102030, the second seed%5+1 (1
// to 5) and the third seed%7+1 (1 to 7). Each sample uses its own seed, so no two samples share a
// pen.
TdgtPenAttrib Pen(int seed) {
  return {0x102030 * seed, static_cast<int16_t>(seed % 5 + 1), static_cast<int16_t>(seed % 7 + 1)};
}

// Seed 3 gives {0x1E2124, 0xFFFFFC, 5}: seed times 0x0A0B0C, 0xFFFFFF minus seed, and seed%9+2 (2
// to 10).
TdgtBrushAttrib Brush(int seed) { return {0x0A0B0C * seed, 0xFFFFFF - seed, static_cast<int16_t>(seed % 9 + 2)}; }

// z is always 0, so the samples carry only what the files keep.
TPoint3D At(double x, double y) { return {x, y, 0}; }

TElementList OneOfEach() {
  TElementList List;
  auto& Point = Add(List, std::make_unique<TdgtPoint>());
  Point.Position = At(10.5, -20.25);
  Point.SymbolForm = 2;
  Point.Symbol2 = {35, 12, 0x00FF00, "MapInfo Symbols", 1, 45.5f};
  Point.Name = "Tower";

  auto& Line = Add(List, std::make_unique<TdgtLine>());
  Line.StartPoint = At(1, 2);
  // Eighths are exact in binary and fit in six decimals, so these large coordinates survive
  // writing without rounding.
  Line.EndPoint = At(1234567.125, 7654321.875);
  Line.Pen = Pen(2);
  Line.Name = "road with blanks";

  auto& Rectangle = Add(List, std::make_unique<TdgtRectangle>());
  Rectangle.Corner1 = At(-5, 5);
  // The sixth decimal is used here, at the limit of what the files carry for a coordinate.
  Rectangle.Corner2 = At(15.000001, -3.5);
  Rectangle.Pen = Pen(3);
  Rectangle.Brush = Brush(3);

  auto& Arc = Add(List, std::make_unique<TdgtArc>());
  Arc.Center = At(100, 200);
  Arc.Radius = 25.5;
  Arc.StartAngle = 0.5;
  Arc.EndAngle = 2.25;
  Arc.Filled = true;
  Arc.Pen = Pen(4);
  Arc.Brush = Brush(4);

  auto& PolyLine = Add(List, std::make_unique<TdgtPolyLine>());
  PolyLine.Points = {At(0, 0), At(10, 0), At(10, 10)};
  PolyLine.Closed = true;
  PolyLine.Pen = Pen(5);
  PolyLine.Brush = Brush(5);

  auto& Polygon = Add(List, std::make_unique<TdgtPolygon>());
  Polygon.Points = {At(0, 0), At(4, 0), At(4, 3), At(0, 0)};
  Polygon.Pen = Pen(6);
  Polygon.Brush = Brush(6);

  auto& RoundRect = Add(List, std::make_unique<TdgtRoundRect>());
  RoundRect.Corner1 = At(1, 1);
  RoundRect.Corner2 = At(9, 5);
  RoundRect.Radius = 2.5f;
  RoundRect.Angle = 0.75f;
  RoundRect.Pen = Pen(7);
  RoundRect.Brush = Brush(7);

  auto& Text = Add(List, std::make_unique<TdgtText>());
  // Quotes, a CR LF pair and backslashes check that text is escaped on writing and restored on
  // reading.
  Text.Text = "Gate \"A\"\r\nC:\\maps\\new";
  Text.Position = At(3, 4);
  Text.Font = {"Arial \"Narrow\"", 1, 9, 0x0000FF, 0xFFFFFF};

  auto& Ellipse = Add(List, std::make_unique<TdgtEllipse>());
  Ellipse.Corner1 = At(-1, -2);
  Ellipse.Corner2 = At(3, 4);
  Ellipse.Pen = Pen(9);
  Ellipse.Brush = Brush(9);

  auto& RectText = Add(List, std::make_unique<TdgtRectText>());
  RectText.Text = "two\r\nlines, with a comma";
  RectText.Corner1 = At(0, 10);
  RectText.Corner2 = At(20, 0);
  // A non-ASCII font name checks that multi-byte text passes through unchanged.
  RectText.Font = {"宋体", 0, 12, 0x123456, 0};

  auto& MultiPoints = Add(List, std::make_unique<TdgtMultiPoints>());
  MultiPoints.Points = {At(1, 1), At(2, 2), At(3, 5)};
  MultiPoints.SymbolForm = 3;
  MultiPoints.Symbol3 = {"PIN1-32.BMP", 24, 2, 0x00FFFF};

  auto& PLines = Add(List, std::make_unique<TdgtPLines>());
  PLines.AddPart({At(0, 0), At(1, 1), At(2, 0)});
  PLines.AddPart({At(5, 5), At(6, 6), At(7, 5), At(8, 6)});
  PLines.Pen = Pen(12);

  auto& Region = Add(List, std::make_unique<TdgtRegion>());
  Region.AddPart({At(0, 0), At(10, 0), At(10, 10), At(0, 0)});
  Region.AddPart({At(2, 2), At(3, 2), At(3, 3), At(2, 2)});
  Region.Pen = Pen(13);
  Region.Brush = Brush(13);
  return List;
}

TElementList Ellipses() {
  TElementList List;
  // I=0 gives corners (0,0) and (4,3) with seed 1 and keeps its style. I=1 gives (10,5) and (14,8)
  // with seed 2 and is unstyled.
  for (int I = 0; I < 2; ++I) {
    auto& Ellipse = Add(List, std::make_unique<TdgtEllipse>());
    Ellipse.Corner1 = At(I * 10, I * 5);
    Ellipse.Corner2 = At(I * 10 + 4, I * 5 + 3);
    Ellipse.Pen = Pen(I + 1);
    Ellipse.Brush = Brush(I + 1);
    Ellipse.HasStyle = I == 0;
  }
  return List;
}

std::string Describe(const TdgtObject& e) {
  return Format("%s #%d [%s] style %d: ", {e.ClassName(), e.ID, e.Name, e.HasStyle}) + OwnFields(e);
}

void ExpectSameElements(const TElementList& expected, const TElementList& actual) {
  // ASSERT stops here on a size mismatch, so the loop below never indexes past the shorter list.
  ASSERT_EQ(expected.size(), actual.size());
  for (size_t I = 0; I < expected.size(); ++I)
    EXPECT_EQ(Describe(*expected[I]), Describe(*actual[I])) << "element " << I;
}

}  // namespace Samples
