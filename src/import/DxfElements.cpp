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

double Radians(double Degrees) { return Degrees * std::numbers::pi / 180; }

bool Finite(const TPoint3D& P) { return std::isfinite(P.X) && std::isfinite(P.Y) && std::isfinite(P.Z); }

bool SameXY(const TPoint3D& A, const TPoint3D& B) { return A.X == B.X && A.Y == B.Y; }

TPoint3D Cross(const TPoint3D& A, const TPoint3D& B) {
  return {A.Y * B.Z - A.Z * B.Y, A.Z * B.X - A.X * B.Z, A.X * B.Y - A.Y * B.X};
}

// Object coordinates of an extrusion direction as a placement.
TDxfPlacement ObjectToWorld(const TPoint3D& Extrusion) {
  TDxfPlacement Result;
  if (TDxfObjectAxes::IsWorld(Extrusion)) return Result;
  const TDxfObjectAxes Axes(Extrusion);
  const TPoint3D Columns[] = {Axes.ToWorld({1, 0, 0}), Axes.ToWorld({0, 1, 0}), Axes.ToWorld({0, 0, 1})};
  for (int C = 0; C < 3; ++C) {
    Result.Linear[0][C] = Columns[C].X;
    Result.Linear[1][C] = Columns[C].Y;
    Result.Linear[2][C] = Columns[C].Z;
  }
  return Result;
}

// A curve given by the chain of its points, ends closing or not.
std::unique_ptr<TdgtPolyLine> PolylineOf(std::vector<TPoint3D> Points, bool Closed) {
  if (Closed && Points.size() > 1 && SameXY(Points.front(), Points.back())) Points.pop_back();
  auto Poly = std::make_unique<TdgtPolyLine>();
  Poly->Points = std::move(Points);
  Poly->Closed = Closed;
  return Poly;
}

// Adds a chain to a ring, leaving out a first point that repeats the ring's
// last one.
void AppendChain(std::vector<TPoint3D>& Ring, const std::vector<TPoint3D>& Chain) {
  for (size_t I = 0; I < Chain.size(); ++I)
    if (I > 0 || Ring.empty() || !SameXY(Ring.back(), Chain[I])) Ring.push_back(Chain[I]);
}

// A circular arc of a hatch boundary, counterclockwise or (Flags 0) with
// its angles mirrored and running clockwise, as the format defines them.
std::vector<TPoint3D> ArcEdgePoints(const TDxfEntity& Edge) {
  std::vector<TPoint3D> Points;
  const bool Counterclockwise = Edge.Flags != 0;
  const double Start = Counterclockwise ? Edge.StartAngle : -Edge.StartAngle;
  const double Sweep = Counterclockwise ? CounterclockwiseSweep(Edge.StartAngle, Edge.EndAngle)
                                        : -CounterclockwiseSweep(-Edge.EndAngle, -Edge.StartAngle);
  AppendArc(Points, Edge.Points[0], Edge.Radius, Radians(Start), Sweep);
  return Points;
}

// The sweep of an ellipse's parameters from Start to End counterclockwise:
// (0, 2π], a full turn when they meet.
double ParameterSweep(double Start, double End) {
  double Sweep = std::fmod(End - Start, TwoPi);
  if (!(Sweep > 1e-9)) Sweep += TwoPi;
  return Sweep;
}

// An elliptic arc of a hatch boundary: parameters in degrees, mirrored and
// running clockwise with Flags 0, like circular edges.
std::vector<TPoint3D> EllipseEdgePoints(const TDxfEntity& Edge) {
  const TPoint3D Major{Edge.Axis.X, Edge.Axis.Y, 0};
  const TPoint3D Minor{-Edge.Axis.Y * Edge.Ratio, Edge.Axis.X * Edge.Ratio, 0};
  const double Start = Radians(Edge.StartAngle), End = Radians(Edge.EndAngle);
  if (Edge.Flags != 0) return EllipseArc(Edge.Points[0], Major, Minor, Start, Start + ParameterSweep(Start, End));
  return EllipseArc(Edge.Points[0], Major, Minor, -Start, -Start - ParameterSweep(-End, -Start));
}

// A spline's curve, else the chain of its fit points, else of its control
// points.
std::vector<TPoint3D> SplineCurve(const TDxfEntity& Spline) {
  std::vector<TPoint3D> Points = SplinePoints(Spline.Degree, Spline.Knots, Spline.Points, Spline.Weights);
  if (!Points.empty()) return Points;
  return Spline.FitPoints.size() >= 2 ? Spline.FitPoints : Spline.Points;
}

std::vector<TPoint3D> EdgePoints(const TDxfEntity& Edge) {
  switch (Edge.Kind) {
    case TDxfEntityKind::Line:
      return Edge.Points;
    case TDxfEntityKind::Arc:
      return ArcEdgePoints(Edge);
    case TDxfEntityKind::Ellipse:
      return EllipseEdgePoints(Edge);
    case TDxfEntityKind::Spline:
      return SplineCurve(Edge);
    case TDxfEntityKind::LwPolyline:
      return BulgedPolyline(Edge.Points, Edge.Bulges, true);
    default:
      return {};
  }
}

class TDxfTranslator {
public:
  TDxfTranslator(const TDxfRecords& Records, TFileWarnings& Warnings, const TDxfInsertLimits& Limits)
      : R(Records), FWarnings(Warnings), FLimits(Limits) {
    FBlockEntities.resize(R.Blocks.size());
    for (size_t I = 0; I < R.Entities.size(); ++I)
      if (R.Entities[I].Block > 0) FBlockEntities[static_cast<size_t>(R.Entities[I].Block - 1)].push_back(I);
    // The first definition of a name counts; names ignore case.
    for (size_t I = R.Blocks.size(); I-- > 0;) FBlockByName[UpperCase(R.Blocks[I].Name)] = I;
  }

  std::vector<TDxfElement> Run(const TDxfPlacement& Placement) {
    for (const TDxfEntity& Entity : R.Entities)
      if (Entity.Block == 0) Translate(Entity, Placement, Entity.Layer, 0);
    return std::move(FElements);
  }

private:
  void Translate(const TDxfEntity& E, const TDxfPlacement& Placement, int32_t Layer, int Depth) {
    if (E.Kind == TDxfEntityKind::Insert) return Insert(E, Placement, Layer, Depth);
    std::unique_ptr<TdgtObject> Element = ElementOf(E);
    if (!Element) return;
    Place(*Element, Placement, Depth > 0);
    if (Depth > 0 && !Spend(PointCount(*Element))) return;
    FElements.push_back({std::move(Element), Layer});
  }

  std::unique_ptr<TdgtObject> ElementOf(const TDxfEntity& E) {
    switch (E.Kind) {
      case TDxfEntityKind::Line: {
        auto Line = std::make_unique<TdgtLine>();
        Line->StartPoint = E.Points.at(0);
        Line->EndPoint = E.Points.at(1);
        return Line;
      }
      case TDxfEntityKind::Polyline:
      case TDxfEntityKind::LwPolyline:
        // Bit 1 closes it, whatever else the flags say (129: closed, with
        // linetype generation).
        return PolylineOf(BulgedPolyline(E.Points, E.Bulges, E.Closed()), E.Closed());
      case TDxfEntityKind::Point: {
        auto Point = std::make_unique<TdgtPoint>();
        Point->Position = E.Points.at(0);
        return Point;
      }
      case TDxfEntityKind::Circle:
      case TDxfEntityKind::Arc:
        return CircleOf(E);
      case TDxfEntityKind::Ellipse:
        return EllipseOf(E);
      case TDxfEntityKind::Spline:
        return SplineOf(E);
      case TDxfEntityKind::Hatch:
        return RegionOf(E);
      case TDxfEntityKind::Text:
      case TDxfEntityKind::MText: {
        auto Text = std::make_unique<TdgtText>();
        Text->Text = E.Kind == TDxfEntityKind::MText ? PlainMText(E.Text) : E.Text;
        Text->Position = E.Points.at(0);
        Text->Font.Angle = E.Rotation;
        return Text;
      }
      case TDxfEntityKind::Insert:
        break;
    }
    return nullptr;
  }

  std::unique_ptr<TdgtObject> CircleOf(const TDxfEntity& E) {
    const bool Arc = E.Kind == TDxfEntityKind::Arc;
    if (!(E.Radius > 0) || !std::isfinite(E.Radius)) return Skip(Arc ? "ARC" : "CIRCLE", "without a radius above 0");
    std::vector<TPoint3D> Points;
    if (Arc)
      AppendArc(Points, E.Points[0], E.Radius, Radians(E.StartAngle), CounterclockwiseSweep(E.StartAngle, E.EndAngle));
    else
      AppendArc(Points, E.Points[0], E.Radius, 0, TwoPi);
    const TDxfPlacement World = ObjectToWorld(E.Extrusion);
    for (TPoint3D& P : Points) P = World.Apply(P);
    return PolylineOf(std::move(Points), !Arc);
  }

  std::unique_ptr<TdgtObject> EllipseOf(const TDxfEntity& E) {
    const TPoint3D N =
        TDxfObjectAxes::IsWorld(E.Extrusion) ? TPoint3D{0, 0, 1} : ObjectToWorld(E.Extrusion).ApplyLinear({0, 0, 1});
    TPoint3D Minor = Cross(N, E.Axis);
    Minor = {Minor.X * E.Ratio, Minor.Y * E.Ratio, Minor.Z * E.Ratio};
    if (!Finite(Minor) || (E.Axis.X == 0 && E.Axis.Y == 0 && E.Axis.Z == 0))
      return Skip("ELLIPSE", "without a major axis");
    const double Sweep = ParameterSweep(E.StartAngle, E.EndAngle);
    const bool Full = std::abs(Sweep - TwoPi) < 1e-9;
    return PolylineOf(EllipseArc(E.Points[0], E.Axis, Minor, E.StartAngle, E.StartAngle + Sweep), Full);
  }

  std::unique_ptr<TdgtObject> SplineOf(const TDxfEntity& E) {
    std::vector<TPoint3D> Points = SplineCurve(E);
    if (Points.size() < 2) return Skip("SPLINE", "with fewer than two points");
    return PolylineOf(std::move(Points), false);
  }

  // Each boundary path is a ring of the region, closed by its first point.
  std::unique_ptr<TdgtObject> RegionOf(const TDxfEntity& E) {
    auto Region = std::make_unique<TdgtRegion>();
    const TDxfPlacement World = ObjectToWorld(E.Extrusion);
    const double Elevation = E.Points.empty() ? 0 : E.Points[0].Z;
    for (const std::vector<TDxfEntity>& Path : E.Boundaries) {
      std::vector<TPoint3D> Ring;
      for (const TDxfEntity& Edge : Path) AppendChain(Ring, EdgePoints(Edge));
      if (Ring.size() < 3) continue;
      if (!SameXY(Ring.front(), Ring.back())) Ring.push_back(Ring.front());
      for (TPoint3D& P : Ring) P = World.Apply({P.X, P.Y, Elevation});
      Region->AddPart(std::move(Ring));
    }
    if (Region->Parts.empty()) return Skip("HATCH", "without a boundary of three points");
    return Region;
  }

  void Insert(const TDxfEntity& E, const TDxfPlacement& Placement, int32_t Layer, int Depth) {
    const auto Found = FBlockByName.find(UpperCase(E.BlockName));
    if (Found == FBlockByName.end()) return Warn(Format("INSERT of the undefined block %s: skipped", {E.BlockName}));
    const size_t Block = Found->second;
    if (FBlockEntities[Block].empty()) return;
    if (Depth >= FLimits.MaxDepth)
      return Warn(Format("INSERT of block %s nested deeper than %d blocks: skipped", {E.BlockName, FLimits.MaxDepth}));
    if (std::find(FOpen.begin(), FOpen.end(), Block) != FOpen.end())
      return Warn(Format("block %s inserts itself: the inner insert is skipped", {E.BlockName}));
    FOpen.push_back(Block);
    const int64_t Columns = std::max(E.Columns, 1), Copies = Columns * std::max(E.Rows, 1);
    for (int64_t Copy = 0; Copy < Copies && Spend(1); ++Copy) {
      const int32_t Row = static_cast<int32_t>(Copy / Columns), Column = static_cast<int32_t>(Copy % Columns);
      const TDxfPlacement Placed = Placement.After(InsertPlacement(E, R.Blocks[Block].Base, Column, Row));
      for (size_t Index : FBlockEntities[Block]) {
        const TDxfEntity& Inner = R.Entities[Index];
        Translate(Inner, Placed, R.Layers.at(static_cast<size_t>(Inner.Layer)) == "0" ? Layer : Inner.Layer, Depth + 1);
      }
    }
    FOpen.pop_back();
  }

  // Moves every point of the element; texts inside blocks also turn with
  // the placement.
  static void Place(TdgtObject& Element, const TDxfPlacement& Placement, bool Turn) {
    if (auto* Line = dynamic_cast<TdgtLine*>(&Element)) {
      Line->StartPoint = Placement.Apply(Line->StartPoint);
      Line->EndPoint = Placement.Apply(Line->EndPoint);
    } else if (auto* Poly = dynamic_cast<TdgtPolyLine*>(&Element)) {
      for (TPoint3D& P : Poly->Points) P = Placement.Apply(P);
    } else if (auto* Point = dynamic_cast<TdgtPoint*>(&Element)) {
      Point->Position = Placement.Apply(Point->Position);
    } else if (auto* Region = dynamic_cast<TdgtRegion*>(&Element)) {
      for (auto& Part : Region->Parts)
        for (TPoint3D& P : Part->Points) P = Placement.Apply(P);
    } else if (auto* Text = dynamic_cast<TdgtText*>(&Element)) {
      Text->Position = Placement.Apply(Text->Position);
      if (!Turn) return;
      const double A = Radians(Text->Font.Angle);
      const TPoint3D D = Placement.ApplyLinear({std::cos(A), std::sin(A), 0});
      Text->Font.Angle = std::atan2(D.Y, D.X) * 180 / std::numbers::pi;
    }
  }

  static size_t PointCount(const TdgtObject& Element) {
    if (const auto* Poly = dynamic_cast<const TdgtPolyLine*>(&Element)) return Poly->Points.size();
    if (const auto* Region = dynamic_cast<const TdgtRegion*>(&Element)) {
      size_t Count = 0;
      for (const auto& Part : Region->Parts) Count += Part->Points.size();
      return Count;
    }
    return 2;
  }

  // Takes Points from what inserted copies may still make.
  bool Spend(size_t Points) {
    if (FSpent + Points <= FLimits.MaxPoints) {
      FSpent += Points;
      return true;
    }
    if (!FBudgetWarned)
      Warn("inserted blocks stop after " + std::to_string(FLimits.MaxPoints) +
           " points: the further copies are skipped");
    FBudgetWarned = true;
    FSpent = FLimits.MaxPoints + 1;
    return false;
  }

  std::unique_ptr<TdgtObject> Skip(const char* Kind, const char* Why) {
    Warn(Format("%s %s: skipped", {Kind, Why}));
    return nullptr;
  }
  void Warn(const std::string& Text) { FWarnings.Add(0, Text); }

  const TDxfRecords& R;
  TFileWarnings& FWarnings;
  TDxfInsertLimits FLimits;
  std::vector<std::vector<size_t>> FBlockEntities;
  std::unordered_map<std::string, size_t> FBlockByName;
  // Blocks being inserted, outermost first.
  std::vector<size_t> FOpen;
  size_t FSpent = 0;
  bool FBudgetWarned = false;
  std::vector<TDxfElement> FElements;
};

}  // namespace

TDxfPlacement TDxfPlacement::Scaling(double Factor) {
  TDxfPlacement Result;
  for (int I = 0; I < 3; ++I) Result.Linear[I][I] = Factor;
  return Result;
}

TPoint3D TDxfPlacement::ApplyLinear(const TPoint3D& V) const {
  const auto Row = [&](int I) { return Linear[I][0] * V.X + Linear[I][1] * V.Y + Linear[I][2] * V.Z; };
  return {Row(0), Row(1), Row(2)};
}

TPoint3D TDxfPlacement::Apply(const TPoint3D& P) const {
  const TPoint3D V = ApplyLinear(P);
  return {V.X + Offset.X, V.Y + Offset.Y, V.Z + Offset.Z};
}

TDxfPlacement TDxfPlacement::After(const TDxfPlacement& Inner) const {
  TDxfPlacement Result;
  for (int I = 0; I < 3; ++I)
    for (int J = 0; J < 3; ++J)
      Result.Linear[I][J] =
          Linear[I][0] * Inner.Linear[0][J] + Linear[I][1] * Inner.Linear[1][J] + Linear[I][2] * Inner.Linear[2][J];
  Result.Offset = Apply(Inner.Offset);
  return Result;
}

// In the insert's object coordinates: scale about the block's base point,
// turn by the rotation, move the copy along the turned rows and columns and
// to the insertion point; then into the world.
TDxfPlacement InsertPlacement(const TDxfEntity& Insert, const TPoint3D& Base, int32_t Column, int32_t Row) {
  const double A = Radians(Insert.Rotation), C = std::cos(A), S = std::sin(A);
  TDxfPlacement Local;
  Local.Linear = {{{C * Insert.Scale.X, -S * Insert.Scale.Y, 0},
                   {S * Insert.Scale.X, C * Insert.Scale.Y, 0},
                   {0, 0, Insert.Scale.Z}}};
  const TPoint3D At = Insert.Points.empty() ? TPoint3D{0, 0, 0} : Insert.Points[0];
  const double Dx = Column * Insert.ColumnSpacing, Dy = Row * Insert.RowSpacing;
  const TPoint3D ScaledBase = Local.ApplyLinear(Base);
  Local.Offset = {At.X + C * Dx - S * Dy - ScaledBase.X, At.Y + S * Dx + C * Dy - ScaledBase.Y, At.Z - ScaledBase.Z};
  return ObjectToWorld(Insert.Extrusion).After(Local);
}

std::vector<TDxfElement> DxfElements(const TDxfRecords& Records, const TDxfPlacement& Placement,
                                     TFileWarnings& Warnings, const TDxfInsertLimits& Limits) {
  return TDxfTranslator(Records, Warnings, Limits).Run(Placement);
}
