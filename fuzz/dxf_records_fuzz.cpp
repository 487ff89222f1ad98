// The DXF record reader: any text. Only EACADFile_Read_Error is raised; every
// entity names a listed layer and block, has the points of its kind (finite)
// and a bulge per vertex or none, hatches non-empty boundary paths, inserts
// a block name; layers are listed once each. The records written back as
// DXF text read again without a warning to the same records, curves, splines,
// hatch paths and inserts included.
//
// Input: the DXF text.
#include <algorithm>
#include <charconv>
#include <cmath>
#include <set>

#include "FuzzSupport.h"
#include "core/AppLog.h"
#include "io/DxfRecords.h"

namespace {

std::string Number(double Value) {
  char Buffer[64];
  const auto Result = std::to_chars(Buffer, Buffer + sizeof Buffer, Value);
  return std::string(Buffer, Result.ptr);
}

class TDxfWriter {
public:
  void Group(int Code, std::string_view Value) {
    (FText += std::to_string(Code)) += '\n';
    (FText += Value) += '\n';
  }
  void Group(int Code, int32_t Value) { Group(Code, std::to_string(Value)); }
  void Real(int Code, double Value) { Group(Code, Number(Value)); }
  void Point(int Code, const TPoint3D& P) {
    Real(Code, P.X);
    Real(Code + 10, P.Y);
    Real(Code + 20, P.Z);
  }
  std::string Text() const { return FText; }

private:
  std::string FText;
};

void WriteCurveFields(TDxfWriter& W, const TDxfEntity& E) {
  W.Point(10, E.Points[0]);
  W.Point(210, E.Extrusion);
  switch (E.Kind) {
    case TDxfEntityKind::Circle:
      W.Real(40, E.Radius);
      break;
    case TDxfEntityKind::Arc:
      W.Real(40, E.Radius), W.Real(50, E.StartAngle), W.Real(51, E.EndAngle);
      break;
    case TDxfEntityKind::Ellipse:
      W.Point(11, E.Axis);
      W.Real(40, E.Ratio), W.Real(41, E.StartAngle), W.Real(42, E.EndAngle);
      break;
    default:
      break;
  }
}

void WriteSpline(TDxfWriter& W, const TDxfEntity& E) {
  W.Group(70, E.Flags);
  W.Group(71, E.Degree);
  for (double K : E.Knots) W.Real(40, K);
  for (double Weight : E.Weights) W.Real(41, Weight);
  for (const TPoint3D& P : E.Points) W.Point(10, P);
  for (const TPoint3D& P : E.FitPoints) W.Point(11, P);
}

void WriteInsert(TDxfWriter& W, const TDxfEntity& E) {
  W.Group(2, E.BlockName);
  W.Point(10, E.Points[0]);
  W.Point(210, E.Extrusion);
  W.Real(41, E.Scale.X), W.Real(42, E.Scale.Y), W.Real(43, E.Scale.Z);
  W.Real(50, E.Rotation);
  W.Group(70, E.Columns), W.Group(71, E.Rows);
  W.Real(44, E.ColumnSpacing), W.Real(45, E.RowSpacing);
}

void WriteXY(TDxfWriter& W, int Code, const TPoint3D& P) {
  W.Real(Code, P.X);
  W.Real(Code + 10, P.Y);
}

void WriteEdge(TDxfWriter& W, const TDxfEntity& Edge) {
  switch (Edge.Kind) {
    case TDxfEntityKind::Line:
      W.Group(72, 1), WriteXY(W, 10, Edge.Points[0]), WriteXY(W, 11, Edge.Points[1]);
      break;
    case TDxfEntityKind::Arc:
    case TDxfEntityKind::Ellipse:
      W.Group(72, Edge.Kind == TDxfEntityKind::Arc ? 2 : 3);
      WriteXY(W, 10, Edge.Points[0]);
      if (Edge.Kind == TDxfEntityKind::Ellipse) WriteXY(W, 11, Edge.Axis);
      W.Real(40, Edge.Kind == TDxfEntityKind::Arc ? Edge.Radius : Edge.Ratio);
      W.Real(50, Edge.StartAngle), W.Real(51, Edge.EndAngle), W.Group(73, Edge.Flags);
      break;
    default:
      W.Group(72, 4), W.Group(94, Edge.Degree);
      for (double K : Edge.Knots) W.Real(40, K);
      for (const TPoint3D& P : Edge.Points) WriteXY(W, 10, P);
      for (double Weight : Edge.Weights) W.Real(42, Weight);
      W.Group(97, static_cast<int32_t>(Edge.FitPoints.size()));
      for (const TPoint3D& P : Edge.FitPoints) WriteXY(W, 11, P);
  }
}

void WriteHatch(TDxfWriter& W, const TDxfEntity& E) {
  W.Point(10, E.Points[0]);
  W.Point(210, E.Extrusion);
  W.Group(91, static_cast<int32_t>(E.Boundaries.size()));
  for (const std::vector<TDxfEntity>& Path : E.Boundaries) {
    const bool Polyline = Path[0].Kind == TDxfEntityKind::LwPolyline;
    W.Group(92, Polyline ? 2 : 1);
    if (Polyline) {
      const TDxfEntity& Ring = Path[0];
      W.Group(72, Ring.Bulges.empty() ? 0 : 1), W.Group(73, 1);
      W.Group(93, static_cast<int32_t>(Ring.Points.size()));
      for (size_t I = 0; I < Ring.Points.size(); ++I) {
        WriteXY(W, 10, Ring.Points[I]);
        if (!Ring.Bulges.empty()) W.Real(42, Ring.Bulges[I]);
      }
    } else {
      W.Group(93, static_cast<int32_t>(Path.size()));
      for (const TDxfEntity& Edge : Path) WriteEdge(W, Edge);
    }
    W.Group(97, 0);
  }
  W.Group(75, 1);
}

void WriteEntity(TDxfWriter& W, const TDxfRecords& R, const TDxfEntity& E) {
  static const char* const Names[] = {"LINE",   "POLYLINE", "LWPOLYLINE", "TEXT",   "MTEXT", "POINT",
                                      "CIRCLE", "ARC",      "ELLIPSE",    "SPLINE", "HATCH", "INSERT"};
  W.Group(0, Names[static_cast<int>(E.Kind)]);
  W.Group(8, R.Layers[E.Layer]);
  W.Group(62, E.Color);
  const auto Bulge = [&](size_t I) {
    if (!E.Bulges.empty()) W.Real(42, E.Bulges[I]);
  };
  switch (E.Kind) {
    case TDxfEntityKind::Point:
      W.Point(10, E.Points[0]);
      break;
    case TDxfEntityKind::Circle:
    case TDxfEntityKind::Arc:
    case TDxfEntityKind::Ellipse:
      WriteCurveFields(W, E);
      break;
    case TDxfEntityKind::Spline:
      WriteSpline(W, E);
      break;
    case TDxfEntityKind::Insert:
      WriteInsert(W, E);
      break;
    case TDxfEntityKind::Hatch:
      WriteHatch(W, E);
      break;
    case TDxfEntityKind::Line:
      W.Point(10, E.Points[0]);
      W.Point(11, E.Points[1]);
      break;
    case TDxfEntityKind::LwPolyline:
      W.Group(90, static_cast<int32_t>(E.Points.size()));
      W.Group(70, E.Flags);
      W.Real(38, E.Points[0].Z);
      for (size_t I = 0; I < E.Points.size(); ++I) {
        W.Real(10, E.Points[I].X);
        W.Real(20, E.Points[I].Y);
        Bulge(I);
      }
      break;
    case TDxfEntityKind::Polyline:
      W.Group(70, E.Flags);
      W.Point(10, {0, 0, E.Points[0].Z});
      for (size_t I = 0; I < E.Points.size(); ++I) {
        W.Group(0, "VERTEX");
        W.Point(10, E.Points[I]);
        Bulge(I);
      }
      W.Group(0, "SEQEND");
      break;
    case TDxfEntityKind::Text:
    case TDxfEntityKind::MText: {
      const bool MText = E.Kind == TDxfEntityKind::MText;
      W.Point(10, E.Points[0]);
      W.Real(40, E.Height);
      W.Real(50, E.Rotation);
      W.Group(1, E.Text);
      if (MText)
        W.Group(71, E.Justification);
      else
        W.Group(72, E.Justification & 15), W.Group(73, (E.Justification >> 4) & 15);
      if (E.HasAlignment) W.Point(11, E.Alignment);
      break;
    }
  }
}

std::string WriteBack(const TDxfRecords& R) {
  TDxfWriter W;
  if (!R.AcadVer.empty()) {
    W.Group(0, "SECTION"), W.Group(2, "HEADER"), W.Group(9, "$ACADVER"), W.Group(1, R.AcadVer);
    W.Group(0, "ENDSEC");
  }
  W.Group(0, "SECTION"), W.Group(2, "ENTITIES");
  for (const TDxfEntity& E : R.Entities) WriteEntity(W, R, E);
  W.Group(0, "ENDSEC"), W.Group(0, "EOF");
  return W.Text();
}

bool Same(const TPoint3D& A, const TPoint3D& B) { return A.X == B.X && A.Y == B.Y && A.Z == B.Z; }

// A 2-D polyline is written back at one elevation; one that was tilted out
// of the world's plane keeps only its X and Y.
bool KeepsZ(const TDxfEntity& E) {
  const bool Flat =
      E.Kind == TDxfEntityKind::LwPolyline || (E.Kind == TDxfEntityKind::Polyline && (E.Flags & (8 | 16 | 64)) == 0);
  const double Z = E.Points[0].Z;
  return !Flat || std::all_of(E.Points.begin(), E.Points.end(), [&](const TPoint3D& P) { return P.Z == Z; });
}

void CheckSameFields(const TDxfEntity& A, const TDxfEntity& B) {
  FUZZ_CHECK(A.Kind == B.Kind && A.Flags == B.Flags);
  FUZZ_CHECK(A.Points.size() == B.Points.size());
  for (size_t I = 0; I < A.Points.size(); ++I) {
    FUZZ_CHECK(A.Points[I].X == B.Points[I].X && A.Points[I].Y == B.Points[I].Y);
    if (KeepsZ(A)) FUZZ_CHECK(A.Points[I].Z == B.Points[I].Z);
  }
  FUZZ_CHECK(A.Bulges == B.Bulges);
  FUZZ_CHECK(A.Text == B.Text && A.Height == B.Height && A.Rotation == B.Rotation);
  FUZZ_CHECK(A.HasAlignment == B.HasAlignment && Same(A.Alignment, B.Alignment));
  FUZZ_CHECK(A.Justification == B.Justification);
  FUZZ_CHECK(Same(A.Extrusion, B.Extrusion) && A.Radius == B.Radius && A.StartAngle == B.StartAngle &&
             A.EndAngle == B.EndAngle && Same(A.Axis, B.Axis) && A.Ratio == B.Ratio);
  FUZZ_CHECK(A.Degree == B.Degree && A.Knots == B.Knots && A.Weights == B.Weights);
  FUZZ_CHECK(A.FitPoints.size() == B.FitPoints.size());
  for (size_t I = 0; I < A.FitPoints.size(); ++I) FUZZ_CHECK(Same(A.FitPoints[I], B.FitPoints[I]));
  FUZZ_CHECK(A.BlockName == B.BlockName && Same(A.Scale, B.Scale) && A.Columns == B.Columns && A.Rows == B.Rows &&
             A.ColumnSpacing == B.ColumnSpacing && A.RowSpacing == B.RowSpacing);
  FUZZ_CHECK(A.Boundaries.size() == B.Boundaries.size());
  for (size_t I = 0; I < A.Boundaries.size(); ++I) {
    FUZZ_CHECK(A.Boundaries[I].size() == B.Boundaries[I].size());
    for (size_t J = 0; J < A.Boundaries[I].size(); ++J) CheckSameFields(A.Boundaries[I][J], B.Boundaries[I][J]);
  }
}

void CheckSame(const TDxfEntity& A, const TDxfEntity& B) {
  FUZZ_CHECK(A.Layer == B.Layer && A.Color == B.Color);
  CheckSameFields(A, B);
}

bool Finite(const TPoint3D& P) { return std::isfinite(P.X) && std::isfinite(P.Y) && std::isfinite(P.Z); }

void CheckEntity(const TDxfRecords& R, const TDxfEntity& E) {
  FUZZ_CHECK(E.Layer >= 0 && static_cast<size_t>(E.Layer) < R.Layers.size());
  FUZZ_CHECK(E.Block >= 0 && static_cast<size_t>(E.Block) <= R.Blocks.size());
  switch (E.Kind) {
    case TDxfEntityKind::Line:
      FUZZ_CHECK(E.Points.size() == 2);
      break;
    case TDxfEntityKind::Polyline:
    case TDxfEntityKind::LwPolyline:
      FUZZ_CHECK(!E.Points.empty());
      break;
    case TDxfEntityKind::Spline:
      FUZZ_CHECK(!E.Points.empty() || !E.FitPoints.empty());
      break;
    case TDxfEntityKind::Hatch:
      FUZZ_CHECK(E.Points.size() == 1 && !E.Boundaries.empty());
      for (const auto& Path : E.Boundaries) FUZZ_CHECK(!Path.empty());
      break;
    case TDxfEntityKind::Insert:
      FUZZ_CHECK(E.Points.size() == 1 && !E.BlockName.empty());
      break;
    default:
      FUZZ_CHECK(E.Points.size() == 1);
  }
  FUZZ_CHECK(E.Bulges.empty() || E.Bulges.size() == E.Points.size());
  for (const TPoint3D& P : E.Points) FUZZ_CHECK(Finite(P));
}

}  // namespace

// Every input would add its warnings to the application log.
extern "C" int LLVMFuzzerInitialize(int*, char***) {
  AppLog().Enabled = false;
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string Text(reinterpret_cast<const char*>(data), size);
  TDxfRecords R;
  if (!Succeeds<EACADFile_Read_Error>([&] { R = ReadDxfRecords(Text); })) return 0;

  FUZZ_CHECK(std::set<std::string>(R.Layers.begin(), R.Layers.end()).size() == R.Layers.size());
  for (const TDxfEntity& E : R.Entities) CheckEntity(R, E);

  const TDxfRecords Again = ReadDxfRecords(WriteBack(R));
  FUZZ_CHECK(Again.Warnings.Empty());
  FUZZ_CHECK(Again.Version == R.Version && Again.Layers == R.Layers);
  FUZZ_CHECK(Again.Entities.size() == R.Entities.size());
  for (size_t I = 0; I < R.Entities.size(); ++I) CheckSame(R.Entities[I], Again.Entities[I]);
  return 0;
}
