#pragma once
// The elements of vector maps (kind 7) and text maps (kind 6): points,
// lines, polylines, polygons, rectangles, rounded rectangles, ellipses,
// arcs, texts, texts in a rectangle, multi-points, multi-part lines and
// multi-ring regions, with their blocks in the vector file set.
//
// Pairing: every element writes one geometry block (main file) and one
// attribute block (attribute file), so that the n-th blocks of the two
// files belong to the same element. An element without its own style
// writes its clauses all the same and marks the attribute header with
// NoStyleFlag; reading gives HasStyle back from that mark.
//
// Points held by elements are 8-byte aligned, although TPoint3D is a packed
// record, so that their doubles can be bound to references.
//
// Drawing: Draw paints on Canvas with the pen and fill of the drawing
// primitives' current options (DrawingPrimitives.h); the world point (x, y)
// lies at (Origin.x + round((x - ViewRect.Left) * Scale),
// Origin.y - round((y - ViewRect.Top) * Scale)). Elements of a map in
// another coordinate system than the view's are drawn from their placed
// copies (PlacedCopy).
#include <QPoint>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/ClassDescriptor.h"
#include "geometry/Geometry2D.h"
#include "io/ElementKeywords.h"
#include "io/ElementStyles.h"
#include "io/FileWarnings.h"
#include "io/PropertyFields.h"
#include "io/VectorFileRecords.h"
#include "io/VectorFileSyntax.h"

class QPainter;

namespace DigitalMapElements {

class TdgtObject : public TObject {
  ZEV_CLASS(TClassDescriptor)
  // Keeps elements by their blocks' content.
  friend class TElementStore;

public:
  TdgtObject() = default;
  TdgtObject(const TdgtObject&) = delete;
  TdgtObject& operator=(const TdgtObject&) = delete;

  int32_t ID = 0;     // first column of both block headers
  int32_t Color = 0;  // a bare point's colour on a canvas
  std::string Name;   // name column of the geometry header
  TPropertyFields Fields;
  bool HasStyle = false;

  // The reference point (labels of field values are placed there).
  virtual void GetCenter(TPoint3D& center) const;
  virtual int GetObjType() const { return otNone; }
  // True when something was drawn.
  virtual bool Draw(QPainter& canvas, const TRect2D& viewRect, float scale, const QPoint& origin) const;
  // Append the element's geometry block, attribute block and field-value
  // line(s). The base class has no blocks and appends nothing.
  virtual bool WriteGeometry(TLines& lines) const;
  virtual bool WriteAttributes(TLines& lines) const;
  // Answers the number of lines appended: FieldValueLineCount().
  int WriteFieldValues(TLines& lines) const;
  // The field-value lines the element takes: one, or one a part.
  virtual int FieldValueLineCount() const { return 1; }
  // The name the geometry block's header carries.
  virtual std::string_view GeometryBlockName() const { return Name; }
  // Reads the style of the attribute block at Index and steps Index past
  // it. False when Index is past the end, or when the block is of another
  // class (Index then stands just after the header). Warnings go to
  // Warnings, or to the application log when it is null.
  virtual bool ReadAttributes(const TLineViews& lines, int& index, TFileWarnings* warnings = nullptr);
  virtual int GetSubKind() const { return 0; }

  // Takes geometry and style from a geometry block's points and the
  // attribute block paired with it (HasStyle included). False, with a
  // warning, when the points do not make an element of this class.
  bool ReadBlocks(const std::vector<TPoint3D>& points, const TAttributeBlock& block, TFileWarnings& warnings);
  // ReadBlocks' two steps, for an element read again and again with the same
  // block: the geometry (with what the block says of it, such as part
  // counts), which leaves the style as it is, and the style clauses; the
  // base sets HasStyle from the block's mark.
  virtual bool ReadGeometry(const std::vector<TPoint3D>& points, const TAttributeBlock& block, TFileWarnings& warnings);
  virtual void ReadStyle(const TAttributeBlock& block, TFileWarnings& warnings);
  // Grows Bounds by the element's extent.
  virtual void ExpandBounds(TRect2D& bounds) const;

  // Moves a point into another coordinate system; false when it has no
  // place there.
  using TPointPlace = std::function<bool(TPoint3D&)>;
  // The element as it lies in another coordinate system, for drawing it
  // there: every point put through Place, lengths (radii) scaled by how
  // Place stretches them at the element. Null when a point has no place, or
  // for an element without geometry.
  virtual std::unique_ptr<TdgtObject> PlacedCopy(const TPointPlace& place) const;

protected:
  // A new element of class T with this one's identity, name, fields and
  // style flag.
  template <class T>
  std::unique_ptr<T> CopyIdentity() const {
    auto Copy = std::make_unique<T>();
    Copy->ID = ID;
    Copy->Color = Color;
    Copy->Name = Name;
    Copy->Fields = Fields;
    Copy->HasStyle = HasStyle;
    return Copy;
  }
  // The coordinate lines of the geometry block.
  virtual std::vector<TPoint3D> GeometryPoints() const { return {}; }
  // The clause lines of the attribute block.
  virtual TLines AttributeClauses() const { return {}; }

  // Clause readers that warn about a missing clause or one that fell back
  // to defaults.
  static void ReadPen(const TAttributeBlock& block, size_t index, TdgtPenAttrib& pen, TFileWarnings& warnings);
  static void ReadBrush(const TAttributeBlock& block, size_t index, TdgtBrushAttrib& brush, TFileWarnings& warnings);
  static void ReadFont(const TAttributeBlock& block, size_t index, TdgtFontAttrib& font, TFileWarnings& warnings);
  // False, with a warning, when fewer than Needed points were read.
  bool HasPoints(const std::vector<TPoint3D>& points, size_t needed, const TAttributeBlock& block,
                 TFileWarnings& warnings) const;
};

using TElementList = std::vector<std::unique_ptr<TdgtObject>>;

// The element class of a type code; null for codes without a class.
std::unique_ptr<TdgtObject> CreateElement(int code);

// The three symbol forms of points and multi-points. A symbol record with
// Size above 0 is written, in form order; reading takes SymbolForm from the
// lowest form read (the first line of a written block) and ignores symbol
// clauses of no size, which would not be written again.
struct TdgtSymbols {
  int32_t SymbolForm = 0;  // 0 none, 1, 2 or 3
  TdgtSymbol1Attrib Symbol1;
  TdgtSymbol2Attrib Symbol2;
  TdgtSymbol3Attrib Symbol3;

protected:
  TLines SymbolClauses() const;
  // Every clause of the block as a symbol clause; a point counts as styled
  // only with a form-2 or form-3 symbol.
  void ReadSymbols(const TAttributeBlock& block, TFileWarnings& warnings);
};

class TdgtPoint : public TdgtObject, public TdgtSymbols {
  ZEV_CLASS(TClassDescriptor)
public:
  alignas(8) TPoint3D Position{};

  void GetCenter(TPoint3D& center) const override { center = Position; }
  int GetObjType() const override { return otPoint; }
  bool Draw(QPainter& canvas, const TRect2D& viewRect, float scale, const QPoint& origin) const override;
  std::unique_ptr<TdgtObject> PlacedCopy(const TPointPlace& place) const override;

protected:
  std::vector<TPoint3D> GeometryPoints() const override { return {Position}; }
  TLines AttributeClauses() const override { return SymbolClauses(); }
  bool ReadGeometry(const std::vector<TPoint3D>& points, const TAttributeBlock& block,
                    TFileWarnings& warnings) override;
  void ReadStyle(const TAttributeBlock& block, TFileWarnings& warnings) override;
};

class TdgtLine : public TdgtObject {
  ZEV_CLASS(TClassDescriptor)
public:
  alignas(8) TPoint3D EndPoint{};
  alignas(8) TPoint3D StartPoint{};
  TdgtPenAttrib Pen;

  void GetCenter(TPoint3D& center) const override;
  int GetObjType() const override { return otLine; }
  bool Draw(QPainter& canvas, const TRect2D& viewRect, float scale, const QPoint& origin) const override;
  std::unique_ptr<TdgtObject> PlacedCopy(const TPointPlace& place) const override;

protected:
  std::vector<TPoint3D> GeometryPoints() const override { return {StartPoint, EndPoint}; }
  TLines AttributeClauses() const override;
  bool ReadGeometry(const std::vector<TPoint3D>& points, const TAttributeBlock& block,
                    TFileWarnings& warnings) override;
  void ReadStyle(const TAttributeBlock& block, TFileWarnings& warnings) override;
};

// Rectangles, rounded rectangles and ellipses: a box of two corners drawn
// with pen and brush.
class TdgtBoxElement : public TdgtObject {
public:
  alignas(8) TPoint3D Corner1{};
  alignas(8) TPoint3D Corner2{};
  TdgtPenAttrib Pen;
  TdgtBrushAttrib Brush;

  void GetCenter(TPoint3D& center) const override;

protected:
  // The closed ring (x1, y1), (x2, y1), (x2, y2), (x1, y2), (x1, y1).
  std::vector<TPoint3D> Ring() const;
  // Pen and brush from the clauses at PenIndex and PenIndex + 1.
  void ReadPenAndBrush(const TAttributeBlock& block, size_t penIndex, TFileWarnings& warnings);
  bool CornersInView(const TRect2D& viewRect) const;
  // Copy's corners, pen and brush, the corners placed as an upright box;
  // false when a corner has no place.
  bool PlaceBox(TdgtBoxElement& copy, const TPointPlace& place) const;
};

class TdgtRectangle : public TdgtBoxElement {
  ZEV_CLASS(TClassDescriptor)
public:
  int GetObjType() const override { return otRectangle; }
  bool Draw(QPainter& canvas, const TRect2D& viewRect, float scale, const QPoint& origin) const override;
  std::unique_ptr<TdgtObject> PlacedCopy(const TPointPlace& place) const override;

protected:
  std::vector<TPoint3D> GeometryPoints() const override { return Ring(); }
  TLines AttributeClauses() const override;
  bool ReadGeometry(const std::vector<TPoint3D>& points, const TAttributeBlock& block,
                    TFileWarnings& warnings) override;
  void ReadStyle(const TAttributeBlock& block, TFileWarnings& warnings) override;
};

class TdgtRoundRect : public TdgtBoxElement {
  ZEV_CLASS(TClassDescriptor)
public:
  float Angle = 0;   // radians: splits Radius into corner width and height
  float Radius = 0;  // world units

  int GetObjType() const override { return otRoundRect; }
  bool Draw(QPainter& canvas, const TRect2D& viewRect, float scale, const QPoint& origin) const override;
  std::unique_ptr<TdgtObject> PlacedCopy(const TPointPlace& place) const override;

protected:
  std::vector<TPoint3D> GeometryPoints() const override { return Ring(); }
  // The round-corner line, PEN, BRUSH.
  TLines AttributeClauses() const override;
  bool ReadGeometry(const std::vector<TPoint3D>& points, const TAttributeBlock& block,
                    TFileWarnings& warnings) override;
  void ReadStyle(const TAttributeBlock& block, TFileWarnings& warnings) override;
};

class TdgtEllipse : public TdgtBoxElement {
  ZEV_CLASS(TClassDescriptor)
public:
  int GetObjType() const override { return otEllipse; }
  bool Draw(QPainter& canvas, const TRect2D& viewRect, float scale, const QPoint& origin) const override;
  std::unique_ptr<TdgtObject> PlacedCopy(const TPointPlace& place) const override;

protected:
  std::vector<TPoint3D> GeometryPoints() const override { return {Corner1, Corner2}; }
  TLines AttributeClauses() const override;
  bool ReadGeometry(const std::vector<TPoint3D>& points, const TAttributeBlock& block,
                    TFileWarnings& warnings) override;
  void ReadStyle(const TAttributeBlock& block, TFileWarnings& warnings) override;
};

class TdgtArc : public TdgtObject {
  ZEV_CLASS(TClassDescriptor)
public:
  double StartAngle = 0;  // radians, 0 up, growing clockwise on the screen
  double EndAngle = 0;
  double Radius = 0;  // world units
  alignas(8) TPoint3D Center{};
  bool Filled = false;
  TdgtPenAttrib Pen;
  TdgtBrushAttrib Brush;

  void GetCenter(TPoint3D& point) const override { point = Center; }
  int GetObjType() const override { return otArc; }
  bool Draw(QPainter& canvas, const TRect2D& viewRect, float scale, const QPoint& origin) const override;
  std::unique_ptr<TdgtObject> PlacedCopy(const TPointPlace& place) const override;
  // The circle's box, Center plus and minus Radius.
  void ExpandBounds(TRect2D& bounds) const override;

protected:
  std::vector<TPoint3D> GeometryPoints() const override { return {Center}; }
  // The arc line, PEN, and BRUSH when Filled.
  TLines AttributeClauses() const override;
  bool ReadGeometry(const std::vector<TPoint3D>& points, const TAttributeBlock& block,
                    TFileWarnings& warnings) override;
  void ReadStyle(const TAttributeBlock& block, TFileWarnings& warnings) override;
};

// A closed polyline has one point more than it stores: the point at index
// PointCount() - 1 is the point at index 0. Every reader of the points goes
// through PointCount and PointAt.
class TdgtPolyLine : public TdgtObject {
  ZEV_CLASS(TClassDescriptor)
public:
  std::vector<TPoint3D> Points;
  bool Closed = false;
  TdgtPenAttrib Pen;
  TdgtBrushAttrib Brush;

  int PointCount() const;
  const TPoint3D& PointAt(int index) const;
  // All points by the point count rule.
  std::vector<TPoint3D> CountedPoints() const;
  void AppendCountedPoints(std::vector<TPoint3D>& all) const;

  void GetCenter(TPoint3D& center) const override;
  int GetObjType() const override { return otPolyLine; }
  bool Draw(QPainter& canvas, const TRect2D& viewRect, float scale, const QPoint& origin) const override;
  std::unique_ptr<TdgtObject> PlacedCopy(const TPointPlace& place) const override;

protected:
  std::vector<TPoint3D> GeometryPoints() const override { return CountedPoints(); }
  // PEN, and BRUSH when closed.
  TLines AttributeClauses() const override;
  // A block with a BRUSH clause is a closed polyline: its repeated closing
  // point is dropped again.
  bool ReadGeometry(const std::vector<TPoint3D>& points, const TAttributeBlock& block,
                    TFileWarnings& warnings) override;
  void ReadStyle(const TAttributeBlock& block, TFileWarnings& warnings) override;
};

class TdgtPolygon : public TdgtObject {
  ZEV_CLASS(TClassDescriptor)
public:
  std::vector<TPoint3D> Points;
  TdgtPenAttrib Pen;
  TdgtBrushAttrib Brush;

  void GetCenter(TPoint3D& center) const override;
  int GetObjType() const override { return otPolygon; }
  bool Draw(QPainter& canvas, const TRect2D& viewRect, float scale, const QPoint& origin) const override;
  std::unique_ptr<TdgtObject> PlacedCopy(const TPointPlace& place) const override;

protected:
  std::vector<TPoint3D> GeometryPoints() const override { return Points; }
  TLines AttributeClauses() const override;
  bool ReadGeometry(const std::vector<TPoint3D>& points, const TAttributeBlock& block,
                    TFileWarnings& warnings) override;
  void ReadStyle(const TAttributeBlock& block, TFileWarnings& warnings) override;
};

// A label. In a text map WriteGeometry writes the label block (the escaped
// text line, then the position); in a vector map the text takes an ordinary
// geometry block of its position (WritePositionBlock) and its text goes to
// the attribute block.
class TdgtText : public TdgtObject {
  ZEV_CLASS(TClassDescriptor)
public:
  std::string Text;
  alignas(8) TPoint3D Position{};
  TdgtFontAttrib Font;

  void GetCenter(TPoint3D& center) const override { center = Position; }
  int GetObjType() const override { return otText; }
  bool Draw(QPainter& canvas, const TRect2D& viewRect, float scale, const QPoint& origin) const override;
  std::unique_ptr<TdgtObject> PlacedCopy(const TPointPlace& place) const override;
  bool WriteGeometry(TLines& lines) const override;
  bool WritePositionBlock(TLines& lines) const;

protected:
  std::vector<TPoint3D> GeometryPoints() const override { return {Position}; }
  // The text line, FONT.
  TLines AttributeClauses() const override;
  bool ReadGeometry(const std::vector<TPoint3D>& points, const TAttributeBlock& block,
                    TFileWarnings& warnings) override;
  void ReadStyle(const TAttributeBlock& block, TFileWarnings& warnings) override;
};

class TdgtRectText : public TdgtObject {
  ZEV_CLASS(TClassDescriptor)
public:
  std::string Text;
  alignas(8) TPoint3D Corner1{};
  alignas(8) TPoint3D Corner2{};
  TdgtFontAttrib Font;

  void GetCenter(TPoint3D& center) const override;
  int GetObjType() const override { return otRectText; }
  bool Draw(QPainter& canvas, const TRect2D& viewRect, float scale, const QPoint& origin) const override;
  std::unique_ptr<TdgtObject> PlacedCopy(const TPointPlace& place) const override;

protected:
  std::vector<TPoint3D> GeometryPoints() const override { return {Corner1, Corner2}; }
  TLines AttributeClauses() const override;
  bool ReadGeometry(const std::vector<TPoint3D>& points, const TAttributeBlock& block,
                    TFileWarnings& warnings) override;
  void ReadStyle(const TAttributeBlock& block, TFileWarnings& warnings) override;
};

class TdgtMultiPoints : public TdgtObject, public TdgtSymbols {
  ZEV_CLASS(TClassDescriptor)
public:
  std::vector<TPoint3D> Points;

  void GetCenter(TPoint3D& center) const override;
  int GetObjType() const override { return otMultiPoints; }
  bool Draw(QPainter& canvas, const TRect2D& viewRect, float scale, const QPoint& origin) const override;
  std::unique_ptr<TdgtObject> PlacedCopy(const TPointPlace& place) const override;

protected:
  std::vector<TPoint3D> GeometryPoints() const override { return Points; }
  TLines AttributeClauses() const override { return SymbolClauses(); }
  bool ReadGeometry(const std::vector<TPoint3D>& points, const TAttributeBlock& block,
                    TFileWarnings& warnings) override;
  void ReadStyle(const TAttributeBlock& block, TFileWarnings& warnings) override;
};

// Multi-part lines and regions: parts of polylines written as one geometry
// block (with an empty name column), split again by the part-count line.
// Null parts are left out of both.
class TdgtPartsElement : public TdgtObject {
public:
  std::vector<std::unique_ptr<TdgtPolyLine>> Parts;
  TdgtPenAttrib Pen;

  // The GetCenter of the part at index (part count / 2).
  void GetCenter(TPoint3D& center) const override;
  // Parts elements have no name in their blocks.
  std::string_view GeometryBlockName() const override { return {}; }
  int FieldValueLineCount() const override;
  void AddPart(std::vector<TPoint3D> points);

protected:
  // Copy's pen and parts, each part placed; false when a point has none.
  bool PlaceParts(TdgtPartsElement& copy, const TPointPlace& place) const;
  std::vector<TPoint3D> GeometryPoints() const override;
  std::string PartCountLine() const;
  // Part i takes the next Counts[i] points, as an open polyline.
  bool ReadGeometry(const std::vector<TPoint3D>& points, const TAttributeBlock& block,
                    TFileWarnings& warnings) override;
};

class TdgtPLines : public TdgtPartsElement {
  ZEV_CLASS(TClassDescriptor)
public:
  int GetObjType() const override { return otPLines; }
  bool Draw(QPainter& canvas, const TRect2D& viewRect, float scale, const QPoint& origin) const override;
  std::unique_ptr<TdgtObject> PlacedCopy(const TPointPlace& place) const override;

protected:
  // The part-count line, PEN.
  TLines AttributeClauses() const override;
  void ReadStyle(const TAttributeBlock& block, TFileWarnings& warnings) override;
};

class TdgtRegion : public TdgtPartsElement {
  ZEV_CLASS(TClassDescriptor)
public:
  TdgtBrushAttrib Brush;

  int GetObjType() const override { return otRegion; }
  bool Draw(QPainter& canvas, const TRect2D& viewRect, float scale, const QPoint& origin) const override;
  std::unique_ptr<TdgtObject> PlacedCopy(const TPointPlace& place) const override;

protected:
  // The part-count line, PEN, BRUSH.
  TLines AttributeClauses() const override;
  void ReadStyle(const TAttributeBlock& block, TFileWarnings& warnings) override;
};

}  // namespace DigitalMapElements
