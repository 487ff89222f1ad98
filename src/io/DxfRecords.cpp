#include "io/DxfRecords.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <numbers>
#include <unordered_map>
#include <utility>

#include "core/ByteStream.h"
#include "core/Format.h"
#include "core/Stream.h"
#include "core/StringUtils.h"

namespace {

// The code of the group after the last one, and of a line that is no code.
constexpr int EndOfGroups = -9999;

// Lines end at LF (the CR of CR LF goes with it); a lone CR is no line end
// and is dropped from the texts that are kept (CleanText).
std::string_view TakeDxfLine(std::string_view& rest) {
  const size_t End = std::min(rest.find('\n'), rest.size());
  std::string_view Line = rest.substr(0, End);
  rest.remove_prefix(std::min(End + 1, rest.size()));
  if (!Line.empty() && Line.back() == '\r') Line.remove_suffix(1);
  return Line;
}

std::string CleanText(std::string_view value) {
  std::string Text(value);
  std::erase(Text, '\r');
  return Text;
}

class TGroupReader {
public:
  TGroupReader(std::string_view text, TFileWarnings& warnings) : FText(text), FRest(text), FWarnings(warnings) {}

  // The next group; its code is EndOfGroups after the last one.
  void Next() {
    if (FPushedBack) {
      FPushedBack = false;
      return;
    }
    Code = EndOfGroups;
    Value = {};
    while (!FRest.empty()) {
      const std::string_view CodeLine = TrimView(TakeDxfLine(FRest));
      ++Line;
      if (CodeLine.empty()) continue;
      int32_t Read = 0;
      if (!TryTextToInt(CodeLine, Read)) {
        FWarnings.Add(Line, "no group code; the rest of the file is not read");
        FRest = {};
        return;
      }
      if (FRest.empty()) return;
      Value = TakeDxfLine(FRest);
      ++Line;
      Code = Read;
      return;
    }
  }
  // The next Next() gives the current group again.
  void PushBack() { FPushedBack = true; }
  bool AtEnd() const { return Code == EndOfGroups; }
  bool Is(int wanted, std::string_view name) const { return Code == wanted && TrimView(Value) == name; }
  size_t Consumed() const { return FText.size() - FRest.size(); }

  double Real() const {
    double Result = 0;
    if (!TryTextToFloat(Value, Result)) Fail("Invalid Floating point conversion");
    return Result;
  }
  int32_t Integer() const {
    int32_t Result = 0;
    if (!TryTextToInt(Value, Result)) Fail("Invalid Integer conversion");
    return Result;
  }

  int Code = EndOfGroups;
  std::string_view Value;
  // Lines read so far: at a group, the line of its value.
  int Line = 0;

private:
  [[noreturn]] void Fail(const char* what) const {
    throw EACADFile_Read_Error(Format("%s\r\nError occured at or near line number %d", {what, Line}));
  }

  std::string_view FText;
  std::string_view FRest;
  TFileWarnings& FWarnings;
  bool FPushedBack = false;
};

// Sets the coordinate of a plane point that codes Base and Base + 10 give.
bool TakePlaneCoordinate(const TGroupReader& g, int base, TPoint3D& point) {
  if (g.Code == base)
    point.X = g.Real();
  else if (g.Code == base + 10)
    point.Y = g.Real();
  else
    return false;
  return true;
}

// Sets the coordinate of a point that codes Base, Base + 10 and Base + 20 give.
bool TakeCoordinate(const TGroupReader& g, int base, TPoint3D& point) {
  if (g.Code == base)
    point.X = g.Real();
  else if (g.Code == base + 10)
    point.Y = g.Real();
  else if (g.Code == base + 20)
    point.Z = g.Real();
  else
    return false;
  return true;
}

double Degrees(double radians) { return radians * 180.0 / std::numbers::pi; }

// One entity under construction: the groups that every kind shares.
struct TEntityDraft {
  TDxfEntity Entity;
  std::string_view Layer = "0";
  TPoint3D Extrusion{0, 0, 1};
  // The entity read up to its end (the next code 0).
  bool Complete = false;
  // Why a complete entity is not kept.
  std::string_view Problem;
};

class TDxfParser {
public:
  TDxfParser(std::string_view text, const TDxfReadOptions& options, TDxfRecords& records)
      : G(text, records.Warnings), FSize(text.size()), FOptions(options), R(records) {}

  void Run() {
    bool SectionSeen = false;
    for (G.Next(); !G.AtEnd() && !G.Is(0, "EOF"); G.Next()) {
      if (!G.Is(0, "SECTION")) continue;
      SectionSeen = true;
      G.Next();
      const std::string_view Name = TrimView(G.Value);
      if (G.Code != 2) G.PushBack();
      if (G.Code == 2 && Name == "HEADER")
        ReadHeader();
      else if (G.Code == 2 && (Name == "ENTITIES" || Name == "BLOCKS"))
        ReadEntities();
      else
        SkipSection();
    }
    if (!SectionSeen) R.Warnings.Add(0, "no SECTION found: not a DXF drawing");
    for (const auto& [Kind, Count] : FSkipped)
      R.Warnings.Add(0, Format("%d %s entities skipped: this kind is not imported", {static_cast<int>(Count), Kind}));
    Report(100);
  }

private:
  void SkipSection() {
    while (true) {
      G.Next();
      if (G.AtEnd()) return WarnUnclosedSection();
      if (G.Is(0, "ENDSEC")) return;
    }
  }

  void WarnUnclosedSection() { R.Warnings.Add(G.Line, "section without ENDSEC at the end of the file"); }

  void ReadHeader() {
    std::string_view Variable;
    while (true) {
      G.Next();
      if (G.AtEnd()) return WarnUnclosedSection();
      if (G.Is(0, "ENDSEC")) return;
      if (G.Code == 9)
        Variable = TrimView(G.Value);
      else if (Variable == "$ACADVER")
        SetVersion(TrimView(G.Value));
      else if (Variable == "$EXTMIN")
        R.HasExtents |= TakeCoordinate(G, 10, R.ExtMin);
      else if (Variable == "$EXTMAX")
        R.HasExtents |= TakeCoordinate(G, 10, R.ExtMax);
      else if (Variable == "$CECOLOR" && G.Code == 62)
        R.ColorByLayer = G.Integer() == DxfColorByLayer;
    }
  }

  void SetVersion(std::string_view acadVer) {
    R.AcadVer = acadVer;
    int32_t Digits = 0;
    R.Version = acadVer.size() >= 2 && TryTextToInt(acadVer.substr(acadVer.size() - 2), Digits) ? Digits : 0;
  }

  // Entities of the ENTITIES section and of block definitions alike.
  void ReadEntities() {
    int32_t Block = 0;
    G.Next();
    while (!G.AtEnd() && !G.Is(0, "ENDSEC")) {
      if (G.Code != 0) {
        G.Next();
        continue;
      }
      const std::string_view Name = TrimView(G.Value);
      FEntityLine = G.Line;
      if (Name == "BLOCK") {
        Block = ReadBlockName();
      } else if (Name == "ENDBLK") {
        SkipEntity();
        Block = 0;
      } else if (Name == "SEQEND") {
        SkipEntity();  // closes the attributes of an insert
      } else if (Name == "LINE") {
        Keep(ReadLine(), Block, Name);
      } else if (Name == "POLYLINE") {
        Keep(ReadPolyline(), Block, Name);
      } else if (Name == "LWPOLYLINE") {
        Keep(ReadLwPolyline(), Block, Name);
      } else if (Name == "TEXT" || Name == "MTEXT") {
        Keep(ReadText(Name == "TEXT" ? TDxfEntityKind::Text : TDxfEntityKind::MText), Block, Name);
      } else if (Name == "POINT") {
        Keep(ReadPoint(), Block, Name);
      } else if (Name == "CIRCLE" || Name == "ARC") {
        Keep(ReadCircle(Name == "ARC"), Block, Name);
      } else if (Name == "ELLIPSE") {
        Keep(ReadEllipse(), Block, Name);
      } else if (Name == "SPLINE") {
        Keep(ReadSpline(), Block, Name);
      } else if (Name == "HATCH") {
        Keep(ReadHatch(), Block, Name);
      } else if (Name == "INSERT") {
        Keep(ReadInsert(), Block, Name);
      } else {
        CountSkipped(Name);
        SkipEntity();
      }
      G.Next();
      if (++FEntitiesSeen % 1024 == 0) Report(static_cast<int>(G.Consumed() * 100 / std::max<size_t>(FSize, 1)));
    }
    if (G.AtEnd()) WarnUnclosedSection();
  }

  // Passes each group of the current entity to Take, up to the next code 0,
  // which is left for the caller. False when the groups end first.
  template <class F>
  bool ForGroups(F&& take) {
    for (G.Next(); !G.AtEnd(); G.Next()) {
      if (G.Code == 0) {
        G.PushBack();
        return true;
      }
      take();
    }
    return false;
  }

  // ForGroups that keeps the groups every kind shares in the draft.
  template <class F>
  void ReadGroups(TEntityDraft& draft, F&& take) {
    draft.Complete = ForGroups([&] {
      if (G.Code == 8)
        draft.Layer = G.Value;
      else if (G.Code == 62)
        draft.Entity.Color = G.Integer();
      else if (!TakeCoordinate(G, 210, draft.Extrusion))
        take();
    });
  }

  // Values of entities that are not read are not converted either.
  void SkipEntity() {
    ForGroups([] {});
  }

  int32_t ReadBlockName() {
    TDxfBlock Block;
    ForGroups([&] {
      if (G.Code == 2)
        Block.Name = CleanText(G.Value);
      else
        TakeCoordinate(G, 10, Block.Base);
    });
    R.Blocks.push_back(std::move(Block));
    return static_cast<int32_t>(R.Blocks.size());
  }

  TEntityDraft ReadLine() {
    TEntityDraft D;
    D.Entity.Kind = TDxfEntityKind::Line;
    TPoint3D Start{0, 0, 0}, End{0, 0, 0};
    bool HasStart = false, HasEnd = false;
    ReadGroups(D, [&] {
      HasStart |= TakeCoordinate(G, 10, Start);
      HasEnd |= TakeCoordinate(G, 11, End);
    });
    if (!HasStart || !HasEnd) return Incomplete(D, "LINE without its two end points");
    D.Entity.Points = {Start, End};
    return D;
  }

  // POLYLINE, its VERTEX records and the SEQEND that closes them. A missing
  // SEQEND ends the vertices at the next other entity, which is read as such.
  TEntityDraft ReadPolyline() {
    TEntityDraft D;
    D.Entity.Kind = TDxfEntityKind::Polyline;
    TPoint3D Origin{0, 0, 0};
    ReadGroups(D, [&] {
      if (G.Code == 70)
        D.Entity.Flags = G.Integer();
      else
        TakeCoordinate(G, 10, Origin);
    });
    // 2-D polylines lie at the elevation of their dummy point.
    const bool Flat = (D.Entity.Flags & (8 | 16 | 64)) == 0;
    std::vector<double> Bulges;
    while (D.Complete) {
      G.Next();
      if (G.Is(0, "SEQEND")) {
        SkipEntity();
        break;
      }
      if (!G.Is(0, "VERTEX")) {
        R.Warnings.Add(G.Line, "POLYLINE without SEQEND: its vertices end here");
        G.PushBack();
        break;
      }
      TEntityDraft V;
      TPoint3D Point{0, 0, 0};
      double Bulge = 0;
      int32_t VertexFlags = 0;
      ReadGroups(V, [&] {
        if (G.Code == 42)
          Bulge = G.Real();
        else if (G.Code == 70)
          VertexFlags = G.Integer();
        else
          TakeCoordinate(G, 10, Point);
      });
      D.Complete = V.Complete;
      // Spline frame control points and the face records of polyface meshes
      // are no positions on the line.
      if ((VertexFlags & 16) || ((VertexFlags & 128) && !(VertexFlags & 64))) continue;
      if (Flat) Point.Z = Origin.Z;
      D.Entity.Points.push_back(Point);
      Bulges.push_back(Bulge);
    }
    SetBulges(D.Entity, std::move(Bulges));
    if (D.Complete && D.Entity.Points.empty()) return Incomplete(D, "POLYLINE without vertices");
    return D;
  }

  TEntityDraft ReadLwPolyline() {
    TEntityDraft D;
    D.Entity.Kind = TDxfEntityKind::LwPolyline;
    std::vector<double> Bulges;
    double Elevation = 0;
    int32_t Count = -1;
    ReadGroups(D, [&] {
      switch (G.Code) {
        case 90:
          Count = G.Integer();
          // Every vertex takes at least four lines, eight bytes, of what is left.
          if (Count > 0) D.Entity.Points.reserve(std::min<size_t>(Count, (FSize - G.Consumed()) / 8));
          break;
        case 70:
          D.Entity.Flags = G.Integer();
          break;
        case 38:
          Elevation = G.Real();
          break;
        case 10:
          D.Entity.Points.push_back({G.Real(), 0, 0});
          Bulges.push_back(0);
          break;
        case 20:
          if (!D.Entity.Points.empty()) D.Entity.Points.back().Y = G.Real();
          break;
        case 42:
          if (!Bulges.empty()) Bulges.back() = G.Real();
          break;
      }
    });
    for (TPoint3D& Point : D.Entity.Points) Point.Z = Elevation;
    SetBulges(D.Entity, std::move(Bulges));
    if (D.Complete && D.Entity.Points.empty()) return Incomplete(D, "LWPOLYLINE without vertices");
    if (D.Complete && Count >= 0 && static_cast<size_t>(Count) != D.Entity.Points.size())
      R.Warnings.Add(FEntityLine, Format("LWPOLYLINE announces %d vertices and has %d",
                                         {Count, static_cast<int>(D.Entity.Points.size())}));
    return D;
  }

  TEntityDraft ReadText(TDxfEntityKind kind) {
    TEntityDraft D;
    TDxfEntity& E = D.Entity;
    E.Kind = kind;
    const bool MText = kind == TDxfEntityKind::MText;
    TPoint3D Insertion{0, 0, 0}, Direction{0, 0, 0};
    bool HasInsertion = false;
    ReadGroups(D, [&] {
      if (TakeCoordinate(G, 10, Insertion))
        HasInsertion = true;
      else if (MText && TakeCoordinate(G, 11, Direction))
        E.Rotation = Degrees(std::atan2(Direction.Y, Direction.X));
      else if (!MText && TakeCoordinate(G, 11, E.Alignment))
        E.HasAlignment = true;
      else if (G.Code == 1 || (MText && G.Code == 3))
        E.Text += CleanText(G.Value);
      else if (G.Code == 40)
        E.Height = G.Real();
      // Both kinds write degrees here.
      else if (G.Code == 50)
        E.Rotation = G.Real();
      else if (MText && G.Code == 71)
        E.Justification = G.Integer();
      else if (!MText && G.Code == 72)
        E.Justification = (E.Justification & ~15) | (G.Integer() & 15);
      else if (!MText && G.Code == 73)
        E.Justification = (E.Justification & 15) | ((G.Integer() & 15) << 4);
    });
    if (!HasInsertion)
      return Incomplete(D, MText ? "MTEXT without an insertion point" : "TEXT without an insertion point");
    E.Points = {Insertion};
    return D;
  }

  TEntityDraft ReadPoint() {
    TEntityDraft D;
    D.Entity.Kind = TDxfEntityKind::Point;
    TPoint3D At{0, 0, 0};
    bool HasPoint = false;
    ReadGroups(D, [&] { HasPoint |= TakeCoordinate(G, 10, At); });
    if (!HasPoint) return Incomplete(D, "POINT without its position");
    D.Entity.Points = {At};
    return D;
  }

  TEntityDraft ReadCircle(bool arc) {
    TEntityDraft D;
    TDxfEntity& E = D.Entity;
    E.Kind = arc ? TDxfEntityKind::Arc : TDxfEntityKind::Circle;
    TPoint3D Center{0, 0, 0};
    bool HasCenter = false;
    ReadGroups(D, [&] {
      if (TakeCoordinate(G, 10, Center))
        HasCenter = true;
      else if (G.Code == 40)
        E.Radius = G.Real();
      else if (arc && G.Code == 50)
        E.StartAngle = G.Real();
      else if (arc && G.Code == 51)
        E.EndAngle = G.Real();
    });
    if (!HasCenter) return Incomplete(D, arc ? "ARC without its centre" : "CIRCLE without its centre");
    E.Points = {Center};
    return D;
  }

  TEntityDraft ReadEllipse() {
    TEntityDraft D;
    TDxfEntity& E = D.Entity;
    E.Kind = TDxfEntityKind::Ellipse;
    E.EndAngle = 2 * std::numbers::pi;
    TPoint3D Center{0, 0, 0};
    bool HasCenter = false, HasAxis = false;
    ReadGroups(D, [&] {
      if (TakeCoordinate(G, 10, Center))
        HasCenter = true;
      else if (TakeCoordinate(G, 11, E.Axis))
        HasAxis = true;
      else if (G.Code == 40)
        E.Ratio = G.Real();
      else if (G.Code == 41)
        E.StartAngle = G.Real();
      else if (G.Code == 42)
        E.EndAngle = G.Real();
    });
    if (!HasCenter || !HasAxis) return Incomplete(D, "ELLIPSE without its centre and major axis");
    E.Points = {Center};
    return D;
  }

  TEntityDraft ReadSpline() {
    TEntityDraft D;
    TDxfEntity& E = D.Entity;
    E.Kind = TDxfEntityKind::Spline;
    ReadGroups(D, [&] {
      switch (G.Code) {
        case 70:
          E.Flags = G.Integer();
          break;
        case 71:
          E.Degree = G.Integer();
          break;
        case 40:
          E.Knots.push_back(G.Real());
          break;
        case 41:
          E.Weights.push_back(G.Real());
          break;
        case 10:
          E.Points.push_back({G.Real(), 0, 0});
          break;
        case 11:
          E.FitPoints.push_back({G.Real(), 0, 0});
          break;
        default:
          if (!E.Points.empty()) TakeCoordinate(G, 10, E.Points.back());
          if (!E.FitPoints.empty()) TakeCoordinate(G, 11, E.FitPoints.back());
      }
    });
    if (E.Points.empty() && E.FitPoints.empty()) return Incomplete(D, "SPLINE without control or fit points");
    return D;
  }

  TEntityDraft ReadInsert() {
    TEntityDraft D;
    TDxfEntity& E = D.Entity;
    E.Kind = TDxfEntityKind::Insert;
    TPoint3D At{0, 0, 0};
    ReadGroups(D, [&] {
      switch (G.Code) {
        case 2:
          E.BlockName = CleanText(G.Value);
          break;
        case 41:
          E.Scale.X = G.Real();
          break;
        case 42:
          E.Scale.Y = G.Real();
          break;
        case 43:
          E.Scale.Z = G.Real();
          break;
        case 50:
          E.Rotation = G.Real();
          break;
        case 70:
          E.Columns = G.Integer();
          break;
        case 71:
          E.Rows = G.Integer();
          break;
        case 44:
          E.ColumnSpacing = G.Real();
          break;
        case 45:
          E.RowSpacing = G.Real();
          break;
        default:
          TakeCoordinate(G, 10, At);
      }
    });
    if (E.BlockName.empty()) return Incomplete(D, "INSERT without a block name");
    E.Points = {At};
    return D;
  }

  // A hatch's boundary paths come after its count (91); the seed points
  // after them use the codes of vertices again, so the paths are read in
  // order and end at the codes that follow them.
  TEntityDraft ReadHatch() {
    TEntityDraft D;
    TDxfEntity& E = D.Entity;
    E.Kind = TDxfEntityKind::Hatch;
    TPoint3D Elevation{0, 0, 0};
    ReadGroups(D, [&] {
      // Its 10 and 20 are always 0; seed points reuse them.
      if (G.Code == 91)
        ReadBoundaryPaths(E, G.Integer());
      else if (G.Code == 30)
        Elevation.Z = G.Real();
    });
    if (E.Boundaries.empty()) return Incomplete(D, "HATCH without boundary paths");
    E.Points = {Elevation};
    return D;
  }

  // Reads up to Count paths, each starting at its flags (92), until a group
  // that belongs to no path; that group is left for the caller.
  void ReadBoundaryPaths(TDxfEntity& hatch, int32_t count) {
    for (int32_t Path = 0; Path < count;) {
      G.Next();
      // The source objects of the path before.
      if (G.Code == 97 || G.Code == 330) continue;
      if (G.Code != 92) return G.PushBack();
      ++Path;
      const int32_t Flags = G.Integer();
      std::vector<TDxfEntity> Edges = (Flags & 2) ? ReadPolylinePath() : ReadEdgePath();
      if (!Edges.empty()) hatch.Boundaries.push_back(std::move(Edges));
    }
  }

  // Groups of a path until one that ends it: the next path (92), the source
  // objects (97, 330), the hatch style (75) or another entity; that group is
  // left for the caller.
  template <class F>
  void ForPathGroups(F&& take) {
    for (G.Next(); !G.AtEnd(); G.Next()) {
      if (G.Code == 0 || G.Code == 92 || G.Code == 75 || G.Code == 330 || !take()) break;
    }
    G.PushBack();
  }

  std::vector<TDxfEntity> ReadPolylinePath() {
    TDxfEntity Ring;
    Ring.Kind = TDxfEntityKind::LwPolyline;
    std::vector<double> Bulges;
    ForPathGroups([&] {
      switch (G.Code) {
        case 73:
          Ring.Flags = G.Integer() ? 1 : 0;
          break;
        case 10:
          Ring.Points.push_back({G.Real(), 0, 0});
          Bulges.push_back(0);
          break;
        case 20:
          if (!Ring.Points.empty()) Ring.Points.back().Y = G.Real();
          break;
        case 42:
          if (!Bulges.empty()) Bulges.back() = G.Real();
          break;
        case 97:
          return false;
      }
      return true;
    });
    // A boundary is a closed ring whatever its flag says.
    Ring.Flags = 1;
    SetBulges(Ring, std::move(Bulges));
    if (Ring.Points.empty()) return {};
    return {std::move(Ring)};
  }

  std::vector<TDxfEntity> ReadEdgePath() {
    std::vector<TDxfEntity> Edges;
    // A spline edge's fit points are counted by a 97 of their own.
    bool FitCountRead = true;
    ForPathGroups([&] {
      if (G.Code == 72) {
        Edges.push_back(NewEdge(G.Integer()));
        FitCountRead = Edges.back().Kind != TDxfEntityKind::Spline;
        return true;
      }
      if (G.Code == 97 && FitCountRead) return false;
      if (G.Code == 97)
        FitCountRead = true;
      else if (!Edges.empty())
        TakeEdgeGroup(Edges.back());
      return true;
    });
    std::erase_if(Edges, [](const TDxfEntity& edge) { return edge.Points.empty() && edge.FitPoints.empty(); });
    return Edges;
  }

  // Edge types of code 72: 1 line, 2 circular arc, 3 elliptic arc, 4 spline.
  static TDxfEntity NewEdge(int32_t type) {
    static constexpr TDxfEntityKind Kinds[] = {TDxfEntityKind::Line, TDxfEntityKind::Arc, TDxfEntityKind::Ellipse,
                                               TDxfEntityKind::Spline};
    TDxfEntity Edge;
    Edge.Kind = type >= 1 && type <= 4 ? Kinds[type - 1] : TDxfEntityKind::Point;
    Edge.Flags = Edge.Kind == TDxfEntityKind::Spline ? 0 : 1;
    return Edge;
  }

  // Edges lie in the hatch's plane: they have no Z.
  void TakeEdgeGroup(TDxfEntity& edge) {
    switch (edge.Kind) {
      case TDxfEntityKind::Line:
        if (edge.Points.empty()) edge.Points.assign(2, TPoint3D{0, 0, 0});
        TakePlaneCoordinate(G, 10, edge.Points[0]) || TakePlaneCoordinate(G, 11, edge.Points[1]);
        break;
      case TDxfEntityKind::Arc:
      case TDxfEntityKind::Ellipse:
        if (edge.Points.empty()) edge.Points.assign(1, TPoint3D{0, 0, 0});
        if (TakePlaneCoordinate(G, 10, edge.Points[0])) break;
        if (edge.Kind == TDxfEntityKind::Ellipse && TakePlaneCoordinate(G, 11, edge.Axis)) break;
        if (G.Code == 40)
          (edge.Kind == TDxfEntityKind::Arc ? edge.Radius : edge.Ratio) = G.Real();
        else if (G.Code == 50)
          edge.StartAngle = G.Real();
        else if (G.Code == 51)
          edge.EndAngle = G.Real();
        else if (G.Code == 73)
          edge.Flags = G.Integer() ? 1 : 0;
        break;
      case TDxfEntityKind::Spline:
        if (G.Code == 94)
          edge.Degree = G.Integer();
        else if (G.Code == 40)
          edge.Knots.push_back(G.Real());
        else if (G.Code == 42)
          edge.Weights.push_back(G.Real());
        else if (G.Code == 10)
          edge.Points.push_back({G.Real(), 0, 0});
        else if (G.Code == 20 && !edge.Points.empty())
          edge.Points.back().Y = G.Real();
        else if (G.Code == 11)
          edge.FitPoints.push_back({G.Real(), 0, 0});
        else if (G.Code == 21 && !edge.FitPoints.empty())
          edge.FitPoints.back().Y = G.Real();
        break;
      default:
        break;
    }
  }

  static void SetBulges(TDxfEntity& entity, std::vector<double> bulges) {
    if (std::any_of(bulges.begin(), bulges.end(), [](double b) { return b != 0; })) entity.Bulges = std::move(bulges);
  }

  static TEntityDraft Incomplete(TEntityDraft& d, std::string_view why) {
    d.Problem = why;
    return std::move(d);
  }

  void Keep(TEntityDraft&& d, int32_t block, std::string_view name) {
    if (!d.Complete) return R.Warnings.Add(FEntityLine, Format("%s cut off by the end of the file: skipped", {name}));
    if (!d.Problem.empty()) return R.Warnings.Add(FEntityLine, Format("%s: skipped", {d.Problem}));
    if (KeepsObjectCoordinates(d.Entity.Kind))
      d.Entity.Extrusion = d.Extrusion;
    else if (InObjectCoordinates(d.Entity) && !TDxfObjectAxes::IsWorld(d.Extrusion)) {
      ToWorld(d.Entity, TDxfObjectAxes(d.Extrusion));
      if (!AllFinite(d.Entity)) {
        R.Warnings.Add(FEntityLine, Format("%s beyond the range of coordinates in the world's axes: skipped", {name}));
        return;
      }
    }
    d.Entity.Layer = LayerIndex(d.Layer);
    d.Entity.Block = block;
    R.Entities.push_back(std::move(d.Entity));
  }

  // Curves and inserts keep their object coordinates for the translation,
  // which places them in the world after approximating them; an ellipse is
  // given in world coordinates but needs its extrusion for its minor axis.
  static bool KeepsObjectCoordinates(TDxfEntityKind kind) {
    switch (kind) {
      case TDxfEntityKind::Circle:
      case TDxfEntityKind::Arc:
      case TDxfEntityKind::Ellipse:
      case TDxfEntityKind::Hatch:
      case TDxfEntityKind::Insert:
        return true;
      default:
        return false;
    }
  }

  // Lines, 3-D polylines, meshes and MTEXT are given in world coordinates.
  static bool InObjectCoordinates(const TDxfEntity& e) {
    switch (e.Kind) {
      case TDxfEntityKind::LwPolyline:
      case TDxfEntityKind::Text:
        return true;
      case TDxfEntityKind::Polyline:
        return (e.Flags & (8 | 16 | 64)) == 0;
      default:
        return false;
    }
  }

  static bool AllFinite(const TDxfEntity& e) {
    const auto Finite = [](const TPoint3D& p) {
      return std::isfinite(p.X) && std::isfinite(p.Y) && std::isfinite(p.Z);
    };
    return std::all_of(e.Points.begin(), e.Points.end(), Finite) && Finite(e.Alignment);
  }

  static void ToWorld(TDxfEntity& e, const TDxfObjectAxes& axes) {
    for (TPoint3D& P : e.Points) P = axes.ToWorld(P);
    // Seen from above, a plane whose normal points down is mirrored: its
    // arcs turn the other way.
    if (axes.ToWorld({0, 0, 1}).Z < 0)
      for (double& Bulge : e.Bulges) Bulge = -Bulge;
    if (e.Kind != TDxfEntityKind::Text) return;
    e.Alignment = axes.ToWorld(e.Alignment);
    e.Rotation = axes.WorldDegrees(e.Rotation);
  }

  // Entities come in runs of one layer: the last one is looked up first.
  int32_t LayerIndex(std::string_view layer) {
    if (FLastLayer >= 0 && layer == FLastLayerName) return FLastLayer;
    const auto [It, Added] = FLayerIndex.try_emplace(CleanText(layer), static_cast<int32_t>(R.Layers.size()));
    if (Added) R.Layers.push_back(It->first);
    FLastLayerName = layer;
    return FLastLayer = It->second;
  }

  void CountSkipped(std::string_view kind) {
    const auto It = std::find_if(FSkipped.begin(), FSkipped.end(), [&](const auto& s) { return s.first == kind; });
    if (It != FSkipped.end())
      ++It->second;
    else
      FSkipped.emplace_back(std::string(kind), 1);
  }

  void Report(int percent) {
    if (!FOptions.Progress || percent <= FLastPercent) return;
    FLastPercent = percent;
    FOptions.Progress(percent);
  }

  TGroupReader G;
  size_t FSize;
  const TDxfReadOptions& FOptions;
  TDxfRecords& R;
  std::unordered_map<std::string, int32_t> FLayerIndex;
  std::string_view FLastLayerName;
  int32_t FLastLayer = -1;
  std::vector<std::pair<std::string, size_t>> FSkipped;
  size_t FEntitiesSeen = 0;
  // The line of the name of the entity being read.
  int FEntityLine = 0;
  int FLastPercent = -1;
};

constexpr std::string_view BinaryDxfSentinel = "AutoCAD Binary DXF";

}  // namespace

namespace {

TPoint3D Cross(const TPoint3D& a, const TPoint3D& b) {
  return {a.Y * b.Z - a.Z * b.Y, a.Z * b.X - a.X * b.Z, a.X * b.Y - a.Y * b.X};
}

// Scaled first, so that no square overflows or vanishes.
TPoint3D Unit(const TPoint3D& v) {
  const double Largest = std::max({std::abs(v.X), std::abs(v.Y), std::abs(v.Z)});
  const TPoint3D S{v.X / Largest, v.Y / Largest, v.Z / Largest};
  const double Length = std::sqrt(S.X * S.X + S.Y * S.Y + S.Z * S.Z);
  return {S.X / Length, S.Y / Length, S.Z / Length};
}

}  // namespace

TDxfObjectAxes::TDxfObjectAxes(const TPoint3D& n) : FZ(Unit(n)) {
  const bool NearZ = std::abs(FZ.X) < 1.0 / 64 && std::abs(FZ.Y) < 1.0 / 64;
  FX = Unit(Cross(NearZ ? TPoint3D{0, 1, 0} : TPoint3D{0, 0, 1}, FZ));
  FY = Unit(Cross(FZ, FX));
}

TPoint3D TDxfObjectAxes::ToWorld(const TPoint3D& p) const {
  return {p.X * FX.X + p.Y * FY.X + p.Z * FZ.X, p.X * FX.Y + p.Y * FY.Y + p.Z * FZ.Y,
          p.X * FX.Z + p.Y * FY.Z + p.Z * FZ.Z};
}

double TDxfObjectAxes::WorldDegrees(double objectDegrees) const {
  const double A = objectDegrees * std::numbers::pi / 180;
  const TPoint3D D = ToWorld({std::cos(A), std::sin(A), 0});
  return std::atan2(D.Y, D.X) * 180 / std::numbers::pi;
}

bool TDxfObjectAxes::IsWorld(const TPoint3D& n) {
  return (n.X == 0 && n.Y == 0 && n.Z > 0) || !(std::abs(n.X) + std::abs(n.Y) + std::abs(n.Z) > 1e-12);
}

TDxfRecords ReadDxfRecords(std::string_view text, const TDxfReadOptions& options) {
  if (text.starts_with(BinaryDxfSentinel))
    throw EACADFile_Read_Error(options.Source + " is a binary DXF file; only ASCII DXF files are read");
  TDxfRecords Records;
  Records.Warnings.SetSource(options.Source);
  TDxfParser(text, options, Records).Run();
  Records.Warnings.Log();
  return Records;
}

TDxfRecords ReadDxfFile(const std::filesystem::path& file, TDxfReadOptions options) {
  TFileStream Stream(file, TFileMode::OpenRead);
  TByteReader Reader(Stream);
  const std::vector<uint8_t> Bytes = Reader.ReadBytes(Reader.Remaining(), "file contents");
  if (options.Source == TDxfReadOptions().Source) options.Source = file.string();
  return ReadDxfRecords(std::string_view(reinterpret_cast<const char*>(Bytes.data()), Bytes.size()), options);
}

bool IsDxfFile(const std::filesystem::path& path, std::string_view head) {
  if (head.empty()) return SameText(path.extension().string(), ".dxf");
  // Comments (999) may stand before the first section.
  while (true) {
    const std::string_view Code = TrimView(TakeDxfLine(head));
    if (Code.empty()) {
      if (head.empty()) return false;
      continue;
    }
    const std::string_view Value = TrimView(TakeDxfLine(head));
    if (Code == "999") continue;
    return Code == "0" && Value == "SECTION";
  }
}

std::string LayerFileName(std::string_view layer) {
  constexpr std::string_view Reserved = "/\\:*?\"<>|";
  std::string Name(layer.substr(0, Utf8PrefixLength(layer, 100)));
  for (char& C : Name)
    if (static_cast<unsigned char>(C) < 0x20 || C == 0x7F || Reserved.find(C) != std::string_view::npos) C = '_';
  // No "..", and no dot or blank at either end (hidden files, names that
  // some file systems cut).
  for (size_t I = 0; I + 1 < Name.size(); ++I)
    if (Name[I] == '.' && Name[I + 1] == '.') Name[I] = Name[I + 1] = '_';
  if (Name.empty()) return "_";
  for (char* C : {&Name.front(), &Name.back()})
    if (*C == '.' || *C == ' ') *C = '_';
  return Name;
}

namespace {

void AppendUtf8(uint32_t code, std::string& out) {
  if (code < 0x80) {
    out += static_cast<char>(code);
  } else if (code < 0x800) {
    out += static_cast<char>(0xC0 | (code >> 6));
    out += static_cast<char>(0x80 | (code & 0x3F));
  } else {
    out += static_cast<char>(0xE0 | (code >> 12));
    out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (code & 0x3F));
  }
}

// "\U+hhhh" at Text[At] = 'U': appends the character and returns the index of
// the last digit; without four hex digits the "U" stays as it is.
size_t TakeUnicodeEscape(std::string_view text, size_t at, std::string& out) {
  uint32_t Code = 0;
  const std::string_view Digits = text.substr(at + 1, 5);
  if (Digits.size() < 5 || Digits[0] != '+' ||
      std::from_chars(Digits.data() + 1, Digits.data() + 5, Code, 16).ptr != Digits.data() + 5) {
    out += 'U';
    return at;
  }
  AppendUtf8(Code, out);
  return at + 5;
}

}  // namespace

std::string PlainMText(std::string_view text) {
  std::string Plain;
  Plain.reserve(text.size());
  for (size_t I = 0; I < text.size(); ++I) {
    const char C = text[I];
    if (C == '{' || C == '}') continue;
    if (C != '\\' || I + 1 == text.size()) {
      Plain += C;
      continue;
    }
    const char Code = text[++I];
    if (Code == 'P')
      Plain += '\n';
    else if (Code == '~')
      Plain += ' ';
    else if (Code == 'U')
      I = TakeUnicodeEscape(text, I, Plain);
    else if (std::string_view("ACcFfHQTWpS").find(Code) != std::string_view::npos) {
      // A switch with a value up to ";": font, height, colour, ... or the
      // parts of a stacked fraction, which stay as "1/2".
      const size_t End = std::min(text.find(';', I), text.size());
      if (Code == 'S')
        for (const char Part : text.substr(I + 1, End - I - 1)) Plain += (Part == '^' || Part == '#') ? '/' : Part;
      I = End;
    }
    // Underline, overline, strike-through and column breaks have no text;
    // any other character after "\" is itself ("\\", "\{", "\}").
    else if (std::string_view("LlOoKkNX").find(Code) == std::string_view::npos)
      Plain += Code;
  }
  return Plain;
}
