/*
 * Turns parsed DXF records into map elements. The translator first indexes each block's entities
 * and each block name in upper case. It then walks only the top-level entities (Block 0). An
 * ordinary entity becomes a line, point, polyline, region or text through ElementOf and is moved
 * by the current placement. An INSERT descends into its block's entities under a placement that
 * After composes from InsertPlacement. That descent is bounded by the nesting depth, a stack of
 * blocks being expanded and one point budget that all inserted copies share. A skipped entity adds
 * a warning instead of an element.
 */
#include "import/DxfElements.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <unordered_map>

#include "core/Format.h"
#include "core/StringUtils.h"
#include "import/DxfCurves.h"

using namespace DigitalMapElements;

namespace {

constexpr double TwoPi = 2 * std::numbers::pi;

double Radians(double degrees) { return degrees * std::numbers::pi / 180; }

bool Finite(const TPoint3D& p) { return std::isfinite(p.X) && std::isfinite(p.Y) && std::isfinite(p.Z); }

bool SameXY(const TPoint3D& a, const TPoint3D& b) { return a.X == b.X && a.Y == b.Y; }

// Right-handed cross product. With normal (0,0,1) and major axis (1,0,0) it gives (0,1,0), which
// is the major axis turned a quarter turn counterclockwise.
TPoint3D Cross(const TPoint3D& a, const TPoint3D& b) {
  return {a.Y * b.Z - a.Z * b.Y, a.Z * b.X - a.X * b.Z, a.X * b.Y - a.Y * b.X};
}

// Object coordinates of an extrusion direction as a placement.
TDxfPlacement ObjectToWorld(const TPoint3D& extrusion) {
  TDxfPlacement Result;
  // An extrusion that IsWorld accepts keeps the identity placement.
  if (TDxfObjectAxes::IsWorld(extrusion)) return Result;
  const TDxfObjectAxes Axes(extrusion);
  // The images of the object unit axes become the matrix columns, so ApplyLinear takes object
  // coordinates to world ones; the offset stays zero.
  const TPoint3D Columns[] = {Axes.ToWorld({1, 0, 0}), Axes.ToWorld({0, 1, 0}), Axes.ToWorld({0, 0, 1})};
  for (int C = 0; C < 3; ++C) {
    Result.Linear[0][C] = Columns[C].X;
    Result.Linear[1][C] = Columns[C].Y;
    Result.Linear[2][C] = Columns[C].Z;
  }
  return Result;
}

// A curve given by the chain of its points, ends closing or not.
std::unique_ptr<TdgtPolyLine> PolylineOf(std::vector<TPoint3D> points, bool closed) {
  // The Closed flag carries the closing, so a repeated last point is dropped: a square given as 5
  // points keeps 4. A single point is never removed.
  if (closed && points.size() > 1 && SameXY(points.front(), points.back())) points.pop_back();
  auto Poly = std::make_unique<TdgtPolyLine>();
  Poly->Points = std::move(points);
  Poly->Closed = closed;
  return Poly;
}

// Adds a chain to a ring, leaving out a first point that repeats the ring's
// last one.
void AppendChain(std::vector<TPoint3D>& ring, const std::vector<TPoint3D>& chain) {
  // Only the chain's first point is compared; repeats later inside the chain are kept, and an
  // empty ring always takes the first point.
  for (size_t I = 0; I < chain.size(); ++I)
    if (I > 0 || ring.empty() || !SameXY(ring.back(), chain[I])) ring.push_back(chain[I]);
}

// A circular arc of a hatch boundary, counterclockwise or (Flags 0) with
// its angles mirrored and running clockwise, as the format defines them.
std::vector<TPoint3D> ArcEdgePoints(const TDxfEntity& edge) {
  std::vector<TPoint3D> Points;
  // Nonzero Flags means counterclockwise. With 0 the angles are negated, so start 30 and end 90
  // become an arc from -30 running clockwise down to -90.
  const bool Counterclockwise = edge.Flags != 0;
  const double Start = Counterclockwise ? edge.StartAngle : -edge.StartAngle;
  const double Sweep = Counterclockwise ? CounterclockwiseSweep(edge.StartAngle, edge.EndAngle)
                                        : -CounterclockwiseSweep(-edge.EndAngle, -edge.StartAngle);
  // The start goes to AppendArc in radians; the sweep is passed on as CounterclockwiseSweep gives
  // it.
  AppendArc(Points, edge.Points[0], edge.Radius, Radians(Start), Sweep);
  return Points;
}

// The sweep of an ellipse's parameters from Start to End counterclockwise:
// (0, 2π], a full turn when they meet.
double ParameterSweep(double start, double end) {
  // fmod keeps the sign of end - start. For example, 350° to 10° first gives -340° and then 20°
  // after adding a turn. Equal parameters give 0 and so a full turn of 2π.
  double Sweep = std::fmod(end - start, TwoPi);
  if (!(Sweep > 1e-9)) Sweep += TwoPi;
  return Sweep;
}

// An elliptic arc of a hatch boundary: parameters in degrees, mirrored and
// running clockwise with Flags 0, like circular edges.
std::vector<TPoint3D> EllipseEdgePoints(const TDxfEntity& edge) {
  const TPoint3D Major{edge.Axis.X, edge.Axis.Y, 0};
  // The minor axis is the major one turned a quarter turn counterclockwise in the plane and scaled
  // by Ratio: axis (2,0) with Ratio 0.5 gives (0,1).
  const TPoint3D Minor{-edge.Axis.Y * edge.Ratio, edge.Axis.X * edge.Ratio, 0};
  // Hatch edge parameters are converted from degrees here, while EllipseOf hands an entity's
  // parameters to EllipseArc unconverted.
  const double Start = Radians(edge.StartAngle), End = Radians(edge.EndAngle);
  if (edge.Flags != 0) return EllipseArc(edge.Points[0], Major, Minor, Start, Start + ParameterSweep(Start, End));
  // In the clockwise case the mirrored parameters run from -Start downward by the counterclockwise
  // sweep from -End to -Start.
  return EllipseArc(edge.Points[0], Major, Minor, -Start, -Start - ParameterSweep(-End, -Start));
}

// A spline's curve, else the chain of its fit points, else of its control
// points.
std::vector<TPoint3D> SplineCurve(const TDxfEntity& spline) {
  // An empty result from SplinePoints means there is no curve. The fit points are then used only
  // when there are at least two; otherwise the control points are used, however few.
  std::vector<TPoint3D> Points = SplinePoints(spline.Degree, spline.Knots, spline.Points, spline.Weights);
  if (!Points.empty()) return Points;
  return spline.FitPoints.size() >= 2 ? spline.FitPoints : spline.Points;
}

// Line edges keep their given points and polyline edges are bulged and always closed. Any other
// kind gives no points, which AppendChain adds as nothing.
std::vector<TPoint3D> EdgePoints(const TDxfEntity& edge) {
  switch (edge.Kind) {
    case TDxfEntityKind::Line:
      return edge.Points;
    case TDxfEntityKind::Arc:
      return ArcEdgePoints(edge);
    case TDxfEntityKind::Ellipse:
      return EllipseEdgePoints(edge);
    case TDxfEntityKind::Spline:
      return SplineCurve(edge);
    case TDxfEntityKind::LwPolyline:
      return BulgedPolyline(edge.Points, edge.Bulges, true);
    default:
      return {};
  }
}

// Meant to run once per conversion, since Run moves its element list out.
class TDxfTranslator {
public:
  // Block holds a 1-based block index, with 0 meaning an entity outside any block. Each block's
  // list keeps its entities in file order.
  TDxfTranslator(const TDxfRecords& records, TFileWarnings& warnings, const TDxfInsertLimits& limits)
      : R(records), FWarnings(warnings), FLimits(limits) {
    FBlockEntities.resize(R.Blocks.size());
    for (size_t I = 0; I < R.Entities.size(); ++I)
      if (R.Entities[I].Block > 0) FBlockEntities[static_cast<size_t>(R.Entities[I].Block - 1)].push_back(I);
    // The first definition of a name counts; names ignore case.
    for (size_t I = R.Blocks.size(); I-- > 0;) FBlockByName[UpperCase(R.Blocks[I].Name)] = I;
  }

  // Block entities are reached only through Insert; each top-level entity keeps its own layer.
  std::vector<TDxfElement> Run(const TDxfPlacement& placement) {
    for (const TDxfEntity& Entity : R.Entities)
      if (Entity.Block == 0) Translate(Entity, placement, Entity.Layer, 0);
    return std::move(FElements);
  }

private:
  // An insert recurses and makes no element of its own. Any other entity inside a block (depth
  // above 0) is dropped once the budget cannot take its points.
  void Translate(const TDxfEntity& e, const TDxfPlacement& placement, int32_t layer, int depth) {
    if (e.Kind == TDxfEntityKind::Insert) return Insert(e, placement, layer, depth);
    std::unique_ptr<TdgtObject> Element = ElementOf(e);
    if (!Element) return;
    // Texts turn only inside blocks, where the placement includes the insert's rotation.
    Place(*Element, placement, depth > 0);
    if (depth > 0 && !Spend(PointCount(*Element))) return;
    FElements.push_back({std::move(Element), layer});
  }

  // Line, point and text entities read their points with at, which throws std::out_of_range when
  // the record lacks them.
  std::unique_ptr<TdgtObject> ElementOf(const TDxfEntity& e) {
    switch (e.Kind) {
      case TDxfEntityKind::Line: {
        auto Line = std::make_unique<TdgtLine>();
        Line->StartPoint = e.Points.at(0);
        Line->EndPoint = e.Points.at(1);
        return Line;
      }
      case TDxfEntityKind::Polyline:
      case TDxfEntityKind::LwPolyline:
        // Bit 1 closes it, whatever else the flags say (129: closed, with
        // linetype generation).
        return PolylineOf(BulgedPolyline(e.Points, e.Bulges, e.Closed()), e.Closed());
      case TDxfEntityKind::Point: {
        auto Point = std::make_unique<TdgtPoint>();
        Point->Position = e.Points.at(0);
        return Point;
      }
      case TDxfEntityKind::Circle:
      case TDxfEntityKind::Arc:
        return CircleOf(e);
      case TDxfEntityKind::Ellipse:
        return EllipseOf(e);
      case TDxfEntityKind::Spline:
        return SplineOf(e);
      case TDxfEntityKind::Hatch:
        return RegionOf(e);
      case TDxfEntityKind::Text:
      case TDxfEntityKind::MText: {
        auto Text = std::make_unique<TdgtText>();
        // Only MText content goes through PlainMText. The rotation stays in degrees, which is how
        // Place reads it.
        Text->Text = e.Kind == TDxfEntityKind::MText ? PlainMText(e.Text) : e.Text;
        Text->Position = e.Points.at(0);
        Text->Font.Angle = e.Rotation;
        return Text;
      }
      // Translate handles inserts before calling here, so they make no element.
      case TDxfEntityKind::Insert:
        break;
    }
    return nullptr;
  }

  std::unique_ptr<TdgtObject> CircleOf(const TDxfEntity& e) {
    const bool Arc = e.Kind == TDxfEntityKind::Arc;
    // The negated comparison also rejects a NaN radius.
    if (!(e.Radius > 0) || !std::isfinite(e.Radius)) return Skip(Arc ? "ARC" : "CIRCLE", "without a radius above 0");
    std::vector<TPoint3D> Points;
    // An arc runs counterclockwise from its start angle and stays open; a circle takes a full turn
    // from 0 and is closed.
    if (Arc)
      AppendArc(Points, e.Points[0], e.Radius, Radians(e.StartAngle), CounterclockwiseSweep(e.StartAngle, e.EndAngle));
    else
      AppendArc(Points, e.Points[0], e.Radius, 0, TwoPi);
    // The points are made in object coordinates and then taken into the world through the
    // extrusion.
    const TDxfPlacement World = ObjectToWorld(e.Extrusion);
    for (TPoint3D& P : Points) P = World.Apply(P);
    return PolylineOf(std::move(Points), !Arc);
  }

  std::unique_ptr<TdgtObject> EllipseOf(const TDxfEntity& e) {
    // N is the object z axis in world coordinates.
    const TPoint3D N =
        TDxfObjectAxes::IsWorld(e.Extrusion) ? TPoint3D{0, 0, 1} : ObjectToWorld(e.Extrusion).ApplyLinear({0, 0, 1});
    // Cross(N, Axis) lies in the ellipse's plane a quarter turn from the major axis; it is then
    // scaled by Ratio.
    TPoint3D Minor = Cross(N, e.Axis);
    Minor = {Minor.X * e.Ratio, Minor.Y * e.Ratio, Minor.Z * e.Ratio};
    // A zero major axis makes a minor axis that is zero but finite, so it needs its own test.
    // Non-finite values from Axis or Ratio are caught by Finite.
    if (!Finite(Minor) || (e.Axis.X == 0 && e.Axis.Y == 0 && e.Axis.Z == 0))
      return Skip("ELLIPSE", "without a major axis");
    // Unlike circles, the centre and major axis are used as given, without ObjectToWorld, and the
    // parameters go to EllipseArc unconverted.
    const double Sweep = ParameterSweep(e.StartAngle, e.EndAngle);
    // Parameters 0 and 2π give an fmod of 0, so the sweep is 2π and the polyline is closed.
    const bool Full = std::abs(Sweep - TwoPi) < 1e-9;
    return PolylineOf(EllipseArc(e.Points[0], e.Axis, Minor, e.StartAngle, e.StartAngle + Sweep), Full);
  }

  std::unique_ptr<TdgtObject> SplineOf(const TDxfEntity& e) {
    std::vector<TPoint3D> Points = SplineCurve(e);
    // A single fallback point, or none, makes no curve.
    if (Points.size() < 2) return Skip("SPLINE", "with fewer than two points");
    return PolylineOf(std::move(Points), false);
  }

  // Each boundary path is a ring of the region, closed by its first point.
  std::unique_ptr<TdgtObject> RegionOf(const TDxfEntity& e) {
    auto Region = std::make_unique<TdgtRegion>();
    const TDxfPlacement World = ObjectToWorld(e.Extrusion);
    // Edge points keep only their X and Y. Every ring lies at the elevation of the hatch's first
    // point, or 0 when there is none.
    const double Elevation = e.Points.empty() ? 0 : e.Points[0].Z;
    for (const std::vector<TDxfEntity>& Path : e.Boundaries) {
      std::vector<TPoint3D> Ring;
      for (const TDxfEntity& Edge : Path) AppendChain(Ring, EdgePoints(Edge));
      // A ring that is too short before closing is left out; for example, a path of a single line
      // edge gives only two points.
      if (Ring.size() < 3) continue;
      // Unlike PolylineOf, regions keep their closing point: a square of 4 points becomes 5.
      if (!SameXY(Ring.front(), Ring.back())) Ring.push_back(Ring.front());
      for (TPoint3D& P : Ring) P = World.Apply({P.X, P.Y, Elevation});
      Region->AddPart(std::move(Ring));
    }
    // This is also reached by a hatch without any boundary path.
    if (Region->Parts.empty()) return Skip("HATCH", "without a boundary of three points");
    return Region;
  }

  void Insert(const TDxfEntity& e, const TDxfPlacement& placement, int32_t layer, int depth) {
    const auto Found = FBlockByName.find(UpperCase(e.BlockName));
    // Names are looked up in upper case, the way the constructor stored them.
    if (Found == FBlockByName.end()) return Warn(Format("INSERT of the undefined block %s: skipped", {e.BlockName}));
    const size_t Block = Found->second;
    // An empty block returns before the depth and self-insert checks, with no warning and no
    // budget spent.
    if (FBlockEntities[Block].empty()) return;
    // Top-level inserts run at depth 0. With MaxDepth 16, inserts at depths 0 to 15 expand and one
    // at depth 16 is skipped.
    if (depth >= FLimits.MaxDepth)
      return Warn(Format("INSERT of block %s nested deeper than %d blocks: skipped", {e.BlockName, FLimits.MaxDepth}));
    // Only blocks still open above this insert count, so the same block inserted side by side is
    // allowed.
    if (std::find(FOpen.begin(), FOpen.end(), Block) != FOpen.end())
      return Warn(Format("block %s inserts itself: the inner insert is skipped", {e.BlockName}));
    FOpen.push_back(Block);
    // Columns and rows below 1 count as 1, and the product is taken in 64 bits. For example, 3
    // columns and 2 rows give 6 copies, and copy 4 is row 1, column 1.
    const int64_t Columns = std::max(e.Columns, 1), Copies = Columns * std::max(e.Rows, 1);
    // Each copy spends one point before its entities, so copies of blocks whose entities make
    // nothing are bounded too. Once the budget refuses, the remaining copies are skipped.
    for (int64_t Copy = 0; Copy < Copies && Spend(1); ++Copy) {
      const int32_t Row = static_cast<int32_t>(Copy / Columns), Column = static_cast<int32_t>(Copy % Columns);
      // The copy's own map applies first, then the placement this insert was given.
      const TDxfPlacement Placed = placement.After(InsertPlacement(e, R.Blocks[Block].Base, Column, Row));
      for (size_t Index : FBlockEntities[Block]) {
        const TDxfEntity& Inner = R.Entities[Index];
        // An entity on layer "0" takes the layer handed down, which may itself come from an outer
        // insert. The layer index is checked by at.
        Translate(Inner, Placed, R.Layers.at(static_cast<size_t>(Inner.Layer)) == "0" ? layer : Inner.Layer, depth + 1);
      }
    }
    // The block is popped only after all its copies, so a sibling insert may use it again.
    FOpen.pop_back();
  }

  // Moves every point of the element; texts inside blocks also turn with
  // the placement.
  static void Place(TdgtObject& element, const TDxfPlacement& placement, bool turn) {
    // Only the element kinds that ElementOf makes are moved; an element of any other type is left
    // as it is.
    if (auto* Line = dynamic_cast<TdgtLine*>(&element)) {
      Line->StartPoint = placement.Apply(Line->StartPoint);
      Line->EndPoint = placement.Apply(Line->EndPoint);
    } else if (auto* Poly = dynamic_cast<TdgtPolyLine*>(&element)) {
      for (TPoint3D& P : Poly->Points) P = placement.Apply(P);
    } else if (auto* Point = dynamic_cast<TdgtPoint*>(&element)) {
      Point->Position = placement.Apply(Point->Position);
    } else if (auto* Region = dynamic_cast<TdgtRegion*>(&element)) {
      for (auto& Part : Region->Parts)
        for (TPoint3D& P : Part->Points) P = placement.Apply(P);
    } else if (auto* Text = dynamic_cast<TdgtText*>(&element)) {
      Text->Position = placement.Apply(Text->Position);
      if (!turn) return;
      // The text's direction is mapped as a vector and its angle read back. A 90° turn makes 30°
      // into 120°, and a mirror in X (Linear diag(-1,1,1)) makes 30° into 150°. Scaling alone
      // leaves the angle unchanged.
      const double A = Radians(Text->Font.Angle);
      const TPoint3D D = placement.ApplyLinear({std::cos(A), std::sin(A), 0});
      Text->Font.Angle = std::atan2(D.Y, D.X) * 180 / std::numbers::pi;
    }
  }

  // Lines, points and texts count as two points.
  static size_t PointCount(const TdgtObject& element) {
    if (const auto* Poly = dynamic_cast<const TdgtPolyLine*>(&element)) return Poly->Points.size();
    if (const auto* Region = dynamic_cast<const TdgtRegion*>(&element)) {
      size_t Count = 0;
      for (const auto& Part : Region->Parts) Count += Part->Points.size();
      return Count;
    }
    return 2;
  }

  // Takes Points from what inserted copies may still make.
  bool Spend(size_t points) {
    // The check covers whole elements, so an element that would cross the limit is refused
    // entirely.
    if (FSpent + points <= FLimits.MaxPoints) {
      FSpent += points;
      return true;
    }
    // The warning is given at most once per run.
    if (!FBudgetWarned)
      Warn("inserted blocks stop after " + std::to_string(FLimits.MaxPoints) +
           " points: the further copies are skipped");
    FBudgetWarned = true;
    // FSpent is kept above MaxPoints, so from now on even a request for zero points fails.
    FSpent = FLimits.MaxPoints + 1;
    return false;
  }

  // Returns null so that a builder can warn and answer in one statement.
  std::unique_ptr<TdgtObject> Skip(const char* kind, const char* why) {
    Warn(Format("%s %s: skipped", {kind, why}));
    return nullptr;
  }
  void Warn(const std::string& text) { FWarnings.Add(0, text); }

  // The records must outlive the translator, which keeps only a reference.
  const TDxfRecords& R;
  TFileWarnings& FWarnings;
  TDxfInsertLimits FLimits;
  // The entity indices of each block, by 0-based block index, in file order.
  std::vector<std::vector<size_t>> FBlockEntities;
  // Maps an upper-case block name to its block index.
  std::unordered_map<std::string, size_t> FBlockByName;
  // Blocks being inserted, outermost first.
  std::vector<size_t> FOpen;
  // The points charged by inserted copies so far, over the whole run.
  size_t FSpent = 0;
  bool FBudgetWarned = false;
  // Elements in the order they were made.
  std::vector<TDxfElement> FElements;
};

}  // namespace

// A uniform scale about the origin, with no offset.
TDxfPlacement TDxfPlacement::Scaling(double factor) {
  TDxfPlacement Result;
  for (int I = 0; I < 3; ++I) Result.Linear[I][I] = factor;
  return Result;
}

// Matrix times vector without the offset, which suits directions.
TPoint3D TDxfPlacement::ApplyLinear(const TPoint3D& v) const {
  const auto Row = [&](int i) { return Linear[i][0] * v.X + Linear[i][1] * v.Y + Linear[i][2] * v.Z; };
  return {Row(0), Row(1), Row(2)};
}

TPoint3D TDxfPlacement::Apply(const TPoint3D& p) const {
  const TPoint3D V = ApplyLinear(p);
  return {V.X + Offset.X, V.Y + Offset.Y, V.Z + Offset.Z};
}

// Linear is this Linear times the inner one, and Offset is the inner offset passed through this
// map. For example, a move by (10,0,0) after an inner scale of 2 gives 2p + (10,0,0).
TDxfPlacement TDxfPlacement::After(const TDxfPlacement& inner) const {
  TDxfPlacement Result;
  for (int I = 0; I < 3; ++I)
    for (int J = 0; J < 3; ++J)
      Result.Linear[I][J] =
          Linear[I][0] * inner.Linear[0][J] + Linear[I][1] * inner.Linear[1][J] + Linear[I][2] * inner.Linear[2][J];
  Result.Offset = Apply(inner.Offset);
  return Result;
}

// In the insert's object coordinates: scale about the block's base point,
// turn by the rotation, move the copy along the turned rows and columns and
// to the insertion point; then into the world.
TDxfPlacement InsertPlacement(const TDxfEntity& insert, const TPoint3D& base, int32_t column, int32_t row) {
  const double A = Radians(insert.Rotation), C = std::cos(A), S = std::sin(A);
  TDxfPlacement Local;
  // This is the rotation times the diagonal scale: each axis is scaled first, then turned by the
  // rotation angle.
  Local.Linear = {{{C * insert.Scale.X, -S * insert.Scale.Y, 0},
                   {S * insert.Scale.X, C * insert.Scale.Y, 0},
                   {0, 0, insert.Scale.Z}}};
  // Without an insertion point, the copy goes to the origin.
  const TPoint3D At = insert.Points.empty() ? TPoint3D{0, 0, 0} : insert.Points[0];
  // Column and row spacing move the copy along the turned x and y axes.
  const double Dx = column * insert.ColumnSpacing, Dy = row * insert.RowSpacing;
  const TPoint3D ScaledBase = Local.ApplyLinear(base);
  // The scaled base is subtracted so that the base lands on the insertion point. For example, base
  // (1,0), scale 2, no rotation and point (10,10) give offset (8,10); column 1 with spacing 5 then
  // gives (13,10).
  Local.Offset = {At.X + C * Dx - S * Dy - ScaledBase.X, At.Y + S * Dx + C * Dy - ScaledBase.Y, At.Z - ScaledBase.Z};
  // The local map is applied first, then the extrusion's object-to-world map.
  return ObjectToWorld(insert.Extrusion).After(Local);
}

std::vector<TDxfElement> DxfElements(const TDxfRecords& records, const TDxfPlacement& placement,
                                     TFileWarnings& warnings, const TDxfInsertLimits& limits) {
  // A fresh translator is made per call, so the budget and the open-block stack start empty.
  return TDxfTranslator(records, warnings, limits).Run(placement);
}
