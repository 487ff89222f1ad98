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
std::string_view TakeDxfLine(std::string_view& Rest) {
  const size_t End = std::min(Rest.find('\n'), Rest.size());
  std::string_view Line = Rest.substr(0, End);
  Rest.remove_prefix(std::min(End + 1, Rest.size()));
  if (!Line.empty() && Line.back() == '\r') Line.remove_suffix(1);
  return Line;
}

std::string CleanText(std::string_view Value) {
  std::string Text(Value);
  std::erase(Text, '\r');
  return Text;
}

class TGroupReader {
public:
  TGroupReader(std::string_view Text, TFileWarnings& Warnings) : FText(Text), FRest(Text), FWarnings(Warnings) {}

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
  bool Is(int Wanted, std::string_view Name) const { return Code == Wanted && TrimView(Value) == Name; }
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
  [[noreturn]] void Fail(const char* What) const {
    throw EACADFile_Read_Error(Format("%s\r\nError occured at or near line number %d", {What, Line}));
  }

  std::string_view FText;
  std::string_view FRest;
  TFileWarnings& FWarnings;
  bool FPushedBack = false;
};

// Sets the coordinate of a plane point that codes Base and Base + 10 give.
bool TakePlaneCoordinate(const TGroupReader& G, int Base, TPoint3D& Point) {
  if (G.Code == Base)
    Point.X = G.Real();
  else if (G.Code == Base + 10)
    Point.Y = G.Real();
  else
    return false;
  return true;
}

// Sets the coordinate of a point that codes Base, Base + 10 and Base + 20 give.
bool TakeCoordinate(const TGroupReader& G, int Base, TPoint3D& Point) {
  if (G.Code == Base)
    Point.X = G.Real();
  else if (G.Code == Base + 10)
    Point.Y = G.Real();
  else if (G.Code == Base + 20)
    Point.Z = G.Real();
  else
    return false;
  return true;
}

double Degrees(double Radians) { return Radians * 180.0 / std::numbers::pi; }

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
  TDxfParser(std::string_view Text, const TDxfReadOptions& Options, TDxfRecords& Records)
      : G(Text, Records.Warnings), FSize(Text.size()), FOptions(Options), R(Records) {}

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

  void SetVersion(std::string_view AcadVer) {
    R.AcadVer = AcadVer;
    int32_t Digits = 0;
    R.Version = AcadVer.size() >= 2 && TryTextToInt(AcadVer.substr(AcadVer.size() - 2), Digits) ? Digits : 0;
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
  bool ForGroups(F&& Take) {
    for (G.Next(); !G.AtEnd(); G.Next()) {
      if (G.Code == 0) {
        G.PushBack();
        return true;
      }
      Take();
    }
    return false;
  }

  // ForGroups that keeps the groups every kind shares in the draft.
  template <class F>
  void ReadGroups(TEntityDraft& Draft, F&& Take) {
    Draft.Complete = ForGroups([&] {
      if (G.Code == 8)
        Draft.Layer = G.Value;
      else if (G.Code == 62)
        Draft.Entity.Color = G.Integer();
      else if (!TakeCoordinate(G, 210, Draft.Extrusion))
        Take();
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

  TEntityDraft ReadText(TDxfEntityKind Kind) {
    TEntityDraft D;
    TDxfEntity& E = D.Entity;
    E.Kind = Kind;
    const bool MText = Kind == TDxfEntityKind::MText;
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

  TEntityDraft ReadCircle(bool Arc) {
    TEntityDraft D;
    TDxfEntity& E = D.Entity;
    E.Kind = Arc ? TDxfEntityKind::Arc : TDxfEntityKind::Circle;
    TPoint3D Center{0, 0, 0};
    bool HasCenter = false;
    ReadGroups(D, [&] {
      if (TakeCoordinate(G, 10, Center))
        HasCenter = true;
      else if (G.Code == 40)
        E.Radius = G.Real();
      else if (Arc && G.Code == 50)
        E.StartAngle = G.Real();
      else if (Arc && G.Code == 51)
        E.EndAngle = G.Real();
    });
    if (!HasCenter) return Incomplete(D, Arc ? "ARC without its centre" : "CIRCLE without its centre");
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
  void ReadBoundaryPaths(TDxfEntity& Hatch, int32_t Count) {
    for (int32_t Path = 0; Path < Count;) {
      G.Next();
      // The source objects of the path before.
      if (G.Code == 97 || G.Code == 330) continue;
      if (G.Code != 92) return G.PushBack();
      ++Path;
      const int32_t Flags = G.Integer();
      std::vector<TDxfEntity> Edges = (Flags & 2) ? ReadPolylinePath() : ReadEdgePath();
      if (!Edges.empty()) Hatch.Boundaries.push_back(std::move(Edges));
    }
  }

  // Groups of a path until one that ends it: the next path (92), the source
  // objects (97, 330), the hatch style (75) or another entity; that group is
  // left for the caller.
  template <class F>
  void ForPathGroups(F&& Take) {
    for (G.Next(); !G.AtEnd(); G.Next()) {
      if (G.Code == 0 || G.Code == 92 || G.Code == 75 || G.Code == 330 || !Take()) break;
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
    std::erase_if(Edges, [](const TDxfEntity& Edge) { return Edge.Points.empty() && Edge.FitPoints.empty(); });
    return Edges;
  }

  // Edge types of code 72: 1 line, 2 circular arc, 3 elliptic arc, 4 spline.
  static TDxfEntity NewEdge(int32_t Type) {
    static constexpr TDxfEntityKind Kinds[] = {TDxfEntityKind::Line, TDxfEntityKind::Arc, TDxfEntityKind::Ellipse,
                                               TDxfEntityKind::Spline};
    TDxfEntity Edge;
    Edge.Kind = Type >= 1 && Type <= 4 ? Kinds[Type - 1] : TDxfEntityKind::Point;
    Edge.Flags = Edge.Kind == TDxfEntityKind::Spline ? 0 : 1;
    return Edge;
  }

  // Edges lie in the hatch's plane: they have no Z.
  void TakeEdgeGroup(TDxfEntity& Edge) {
    switch (Edge.Kind) {
      case TDxfEntityKind::Line:
        if (Edge.Points.empty()) Edge.Points.assign(2, TPoint3D{0, 0, 0});
        TakePlaneCoordinate(G, 10, Edge.Points[0]) || TakePlaneCoordinate(G, 11, Edge.Points[1]);
        break;
      case TDxfEntityKind::Arc:
      case TDxfEntityKind::Ellipse:
        if (Edge.Points.empty()) Edge.Points.assign(1, TPoint3D{0, 0, 0});
        if (TakePlaneCoordinate(G, 10, Edge.Points[0])) break;
        if (Edge.Kind == TDxfEntityKind::Ellipse && TakePlaneCoordinate(G, 11, Edge.Axis)) break;
        if (G.Code == 40)
          (Edge.Kind == TDxfEntityKind::Arc ? Edge.Radius : Edge.Ratio) = G.Real();
        else if (G.Code == 50)
          Edge.StartAngle = G.Real();
        else if (G.Code == 51)
          Edge.EndAngle = G.Real();
        else if (G.Code == 73)
          Edge.Flags = G.Integer() ? 1 : 0;
        break;
      case TDxfEntityKind::Spline:
        if (G.Code == 94)
          Edge.Degree = G.Integer();
        else if (G.Code == 40)
          Edge.Knots.push_back(G.Real());
        else if (G.Code == 42)
          Edge.Weights.push_back(G.Real());
        else if (G.Code == 10)
          Edge.Points.push_back({G.Real(), 0, 0});
        else if (G.Code == 20 && !Edge.Points.empty())
          Edge.Points.back().Y = G.Real();
        else if (G.Code == 11)
          Edge.FitPoints.push_back({G.Real(), 0, 0});
        else if (G.Code == 21 && !Edge.FitPoints.empty())
          Edge.FitPoints.back().Y = G.Real();
        break;
      default:
        break;
    }
  }

  static void SetBulges(TDxfEntity& Entity, std::vector<double> Bulges) {
    if (std::any_of(Bulges.begin(), Bulges.end(), [](double B) { return B != 0; })) Entity.Bulges = std::move(Bulges);
  }

  static TEntityDraft Incomplete(TEntityDraft& D, std::string_view Why) {
    D.Problem = Why;
    return std::move(D);
  }

  void Keep(TEntityDraft&& D, int32_t Block, std::string_view Name) {
    if (!D.Complete) return R.Warnings.Add(FEntityLine, Format("%s cut off by the end of the file: skipped", {Name}));
    if (!D.Problem.empty()) return R.Warnings.Add(FEntityLine, Format("%s: skipped", {D.Problem}));
    if (KeepsObjectCoordinates(D.Entity.Kind))
      D.Entity.Extrusion = D.Extrusion;
    else if (InObjectCoordinates(D.Entity) && !TDxfObjectAxes::IsWorld(D.Extrusion)) {
      ToWorld(D.Entity, TDxfObjectAxes(D.Extrusion));
      if (!AllFinite(D.Entity)) {
        R.Warnings.Add(FEntityLine, Format("%s beyond the range of coordinates in the world's axes: skipped", {Name}));
        return;
      }
    }
    D.Entity.Layer = LayerIndex(D.Layer);
    D.Entity.Block = Block;
    R.Entities.push_back(std::move(D.Entity));
  }

  // Curves and inserts keep their object coordinates for the translation,
  // which places them in the world after approximating them; an ellipse is
  // given in world coordinates but needs its extrusion for its minor axis.
  static bool KeepsObjectCoordinates(TDxfEntityKind Kind) {
    switch (Kind) {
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
  static bool InObjectCoordinates(const TDxfEntity& E) {
    switch (E.Kind) {
      case TDxfEntityKind::LwPolyline:
      case TDxfEntityKind::Text:
        return true;
      case TDxfEntityKind::Polyline:
        return (E.Flags & (8 | 16 | 64)) == 0;
      default:
        return false;
    }
  }

  static bool AllFinite(const TDxfEntity& E) {
    const auto Finite = [](const TPoint3D& P) {
      return std::isfinite(P.X) && std::isfinite(P.Y) && std::isfinite(P.Z);
    };
    return std::all_of(E.Points.begin(), E.Points.end(), Finite) && Finite(E.Alignment);
  }

  static void ToWorld(TDxfEntity& E, const TDxfObjectAxes& Axes) {
    for (TPoint3D& P : E.Points) P = Axes.ToWorld(P);
    // Seen from above, a plane whose normal points down is mirrored: its
    // arcs turn the other way.
    if (Axes.ToWorld({0, 0, 1}).Z < 0)
      for (double& Bulge : E.Bulges) Bulge = -Bulge;
    if (E.Kind != TDxfEntityKind::Text) return;
    E.Alignment = Axes.ToWorld(E.Alignment);
    E.Rotation = Axes.WorldDegrees(E.Rotation);
  }

  // Entities come in runs of one layer: the last one is looked up first.
  int32_t LayerIndex(std::string_view Layer) {
    if (FLastLayer >= 0 && Layer == FLastLayerName) return FLastLayer;
    const auto [It, Added] = FLayerIndex.try_emplace(CleanText(Layer), static_cast<int32_t>(R.Layers.size()));
    if (Added) R.Layers.push_back(It->first);
    FLastLayerName = Layer;
    return FLastLayer = It->second;
  }

  void CountSkipped(std::string_view Kind) {
    const auto It = std::find_if(FSkipped.begin(), FSkipped.end(), [&](const auto& S) { return S.first == Kind; });
    if (It != FSkipped.end())
      ++It->second;
    else
      FSkipped.emplace_back(std::string(Kind), 1);
  }

  void Report(int Percent) {
    if (!FOptions.Progress || Percent <= FLastPercent) return;
    FLastPercent = Percent;
    FOptions.Progress(Percent);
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

TPoint3D Cross(const TPoint3D& A, const TPoint3D& B) {
  return {A.Y * B.Z - A.Z * B.Y, A.Z * B.X - A.X * B.Z, A.X * B.Y - A.Y * B.X};
}

// Scaled first, so that no square overflows or vanishes.
TPoint3D Unit(const TPoint3D& V) {
  const double Largest = std::max({std::abs(V.X), std::abs(V.Y), std::abs(V.Z)});
  const TPoint3D S{V.X / Largest, V.Y / Largest, V.Z / Largest};
  const double Length = std::sqrt(S.X * S.X + S.Y * S.Y + S.Z * S.Z);
  return {S.X / Length, S.Y / Length, S.Z / Length};
}

}  // namespace

TDxfObjectAxes::TDxfObjectAxes(const TPoint3D& N) : FZ(Unit(N)) {
  const bool NearZ = std::abs(FZ.X) < 1.0 / 64 && std::abs(FZ.Y) < 1.0 / 64;
  FX = Unit(Cross(NearZ ? TPoint3D{0, 1, 0} : TPoint3D{0, 0, 1}, FZ));
  FY = Unit(Cross(FZ, FX));
}

TPoint3D TDxfObjectAxes::ToWorld(const TPoint3D& P) const {
  return {P.X * FX.X + P.Y * FY.X + P.Z * FZ.X, P.X * FX.Y + P.Y * FY.Y + P.Z * FZ.Y,
          P.X * FX.Z + P.Y * FY.Z + P.Z * FZ.Z};
}

double TDxfObjectAxes::WorldDegrees(double ObjectDegrees) const {
  const double A = ObjectDegrees * std::numbers::pi / 180;
  const TPoint3D D = ToWorld({std::cos(A), std::sin(A), 0});
  return std::atan2(D.Y, D.X) * 180 / std::numbers::pi;
}

bool TDxfObjectAxes::IsWorld(const TPoint3D& N) {
  return (N.X == 0 && N.Y == 0 && N.Z > 0) || !(std::abs(N.X) + std::abs(N.Y) + std::abs(N.Z) > 1e-12);
}

TDxfRecords ReadDxfRecords(std::string_view Text, const TDxfReadOptions& Options) {
  if (Text.starts_with(BinaryDxfSentinel))
    throw EACADFile_Read_Error(Options.Source + " is a binary DXF file; only ASCII DXF files are read");
  TDxfRecords Records;
  Records.Warnings.SetSource(Options.Source);
  TDxfParser(Text, Options, Records).Run();
  Records.Warnings.Log();
  return Records;
}

TDxfRecords ReadDxfFile(const std::filesystem::path& File, TDxfReadOptions Options) {
  TFileStream Stream(File, TFileMode::OpenRead);
  TByteReader Reader(Stream);
  const std::vector<uint8_t> Bytes = Reader.ReadBytes(Reader.Remaining(), "file contents");
  if (Options.Source == TDxfReadOptions().Source) Options.Source = File.string();
  return ReadDxfRecords(std::string_view(reinterpret_cast<const char*>(Bytes.data()), Bytes.size()), Options);
}

bool IsDxfFile(const std::filesystem::path& Path, std::string_view Head) {
  if (Head.empty()) return SameText(Path.extension().string(), ".dxf");
  // Comments (999) may stand before the first section.
  while (true) {
    const std::string_view Code = TrimView(TakeDxfLine(Head));
    if (Code.empty()) {
      if (Head.empty()) return false;
      continue;
    }
    const std::string_view Value = TrimView(TakeDxfLine(Head));
    if (Code == "999") continue;
    return Code == "0" && Value == "SECTION";
  }
}

std::string LayerFileName(std::string_view Layer) {
  constexpr std::string_view Reserved = "/\\:*?\"<>|";
  std::string Name(Layer.substr(0, Utf8PrefixLength(Layer, 100)));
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

void AppendUtf8(uint32_t Code, std::string& Out) {
  if (Code < 0x80) {
    Out += static_cast<char>(Code);
  } else if (Code < 0x800) {
    Out += static_cast<char>(0xC0 | (Code >> 6));
    Out += static_cast<char>(0x80 | (Code & 0x3F));
  } else {
    Out += static_cast<char>(0xE0 | (Code >> 12));
    Out += static_cast<char>(0x80 | ((Code >> 6) & 0x3F));
    Out += static_cast<char>(0x80 | (Code & 0x3F));
  }
}

// "\U+hhhh" at Text[At] = 'U': appends the character and returns the index of
// the last digit; without four hex digits the "U" stays as it is.
size_t TakeUnicodeEscape(std::string_view Text, size_t At, std::string& Out) {
  uint32_t Code = 0;
  const std::string_view Digits = Text.substr(At + 1, 5);
  if (Digits.size() < 5 || Digits[0] != '+' ||
      std::from_chars(Digits.data() + 1, Digits.data() + 5, Code, 16).ptr != Digits.data() + 5) {
    Out += 'U';
    return At;
  }
  AppendUtf8(Code, Out);
  return At + 5;
}

}  // namespace

std::string PlainMText(std::string_view Text) {
  std::string Plain;
  Plain.reserve(Text.size());
  for (size_t I = 0; I < Text.size(); ++I) {
    const char C = Text[I];
    if (C == '{' || C == '}') continue;
    if (C != '\\' || I + 1 == Text.size()) {
      Plain += C;
      continue;
    }
    const char Code = Text[++I];
    if (Code == 'P')
      Plain += '\n';
    else if (Code == '~')
      Plain += ' ';
    else if (Code == 'U')
      I = TakeUnicodeEscape(Text, I, Plain);
    else if (std::string_view("ACcFfHQTWpS").find(Code) != std::string_view::npos) {
      // A switch with a value up to ";": font, height, colour, ... or the
      // parts of a stacked fraction, which stay as "1/2".
      const size_t End = std::min(Text.find(';', I), Text.size());
      if (Code == 'S')
        for (const char Part : Text.substr(I + 1, End - I - 1)) Plain += (Part == '^' || Part == '#') ? '/' : Part;
      I = End;
    }
    // Underline, overline, strike-through and column breaks have no text;
    // any other character after "\" is itself ("\\", "\{", "\}").
    else if (std::string_view("LlOoKkNX").find(Code) == std::string_view::npos)
      Plain += Code;
  }
  return Plain;
}
