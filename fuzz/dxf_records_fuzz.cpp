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

std::string Number(double value) {
  char Buffer[64];
  const auto Result = std::to_chars(Buffer, Buffer + sizeof Buffer, value);
  return std::string(Buffer, Result.ptr);
}

class TDxfWriter {
public:
  void Group(int code, std::string_view value) {
    (FText += std::to_string(code)) += '\n';
    (FText += value) += '\n';
  }
  void Group(int code, int32_t value) { Group(code, std::to_string(value)); }
  void Real(int code, double value) { Group(code, Number(value)); }
  void Point(int code, const TPoint3D& p) {
    Real(code, p.X);
    Real(code + 10, p.Y);
    Real(code + 20, p.Z);
  }
  std::string Text() const { return FText; }

private:
  std::string FText;
};

void WriteCurveFields(TDxfWriter& w, const TDxfEntity& e) {
  w.Point(10, e.Points[0]);
  w.Point(210, e.Extrusion);
  switch (e.Kind) {
    case TDxfEntityKind::Circle:
      w.Real(40, e.Radius);
      break;
    case TDxfEntityKind::Arc:
      w.Real(40, e.Radius), w.Real(50, e.StartAngle), w.Real(51, e.EndAngle);
      break;
    case TDxfEntityKind::Ellipse:
      w.Point(11, e.Axis);
      w.Real(40, e.Ratio), w.Real(41, e.StartAngle), w.Real(42, e.EndAngle);
      break;
    default:
      break;
  }
}

void WriteSpline(TDxfWriter& w, const TDxfEntity& e) {
  w.Group(70, e.Flags);
  w.Group(71, e.Degree);
  for (double K : e.Knots) w.Real(40, K);
  for (double Weight : e.Weights) w.Real(41, Weight);
  for (const TPoint3D& P : e.Points) w.Point(10, P);
  for (const TPoint3D& P : e.FitPoints) w.Point(11, P);
}

void WriteInsert(TDxfWriter& w, const TDxfEntity& e) {
  w.Group(2, e.BlockName);
  w.Point(10, e.Points[0]);
  w.Point(210, e.Extrusion);
  w.Real(41, e.Scale.X), w.Real(42, e.Scale.Y), w.Real(43, e.Scale.Z);
  w.Real(50, e.Rotation);
  w.Group(70, e.Columns), w.Group(71, e.Rows);
  w.Real(44, e.ColumnSpacing), w.Real(45, e.RowSpacing);
}

void WriteXY(TDxfWriter& w, int code, const TPoint3D& p) {
  w.Real(code, p.X);
  w.Real(code + 10, p.Y);
}

void WriteEdge(TDxfWriter& w, const TDxfEntity& edge) {
  switch (edge.Kind) {
    case TDxfEntityKind::Line:
      w.Group(72, 1), WriteXY(w, 10, edge.Points[0]), WriteXY(w, 11, edge.Points[1]);
      break;
    case TDxfEntityKind::Arc:
    case TDxfEntityKind::Ellipse:
      w.Group(72, edge.Kind == TDxfEntityKind::Arc ? 2 : 3);
      WriteXY(w, 10, edge.Points[0]);
      if (edge.Kind == TDxfEntityKind::Ellipse) WriteXY(w, 11, edge.Axis);
      w.Real(40, edge.Kind == TDxfEntityKind::Arc ? edge.Radius : edge.Ratio);
      w.Real(50, edge.StartAngle), w.Real(51, edge.EndAngle), w.Group(73, edge.Flags);
      break;
    default:
      w.Group(72, 4), w.Group(94, edge.Degree);
      for (double K : edge.Knots) w.Real(40, K);
      for (const TPoint3D& P : edge.Points) WriteXY(w, 10, P);
      for (double Weight : edge.Weights) w.Real(42, Weight);
      w.Group(97, static_cast<int32_t>(edge.FitPoints.size()));
      for (const TPoint3D& P : edge.FitPoints) WriteXY(w, 11, P);
  }
}

void WriteHatch(TDxfWriter& w, const TDxfEntity& e) {
  w.Point(10, e.Points[0]);
  w.Point(210, e.Extrusion);
  w.Group(91, static_cast<int32_t>(e.Boundaries.size()));
  for (const std::vector<TDxfEntity>& Path : e.Boundaries) {
    const bool Polyline = Path[0].Kind == TDxfEntityKind::LwPolyline;
    w.Group(92, Polyline ? 2 : 1);
    if (Polyline) {
      const TDxfEntity& Ring = Path[0];
      w.Group(72, Ring.Bulges.empty() ? 0 : 1), w.Group(73, 1);
      w.Group(93, static_cast<int32_t>(Ring.Points.size()));
      for (size_t I = 0; I < Ring.Points.size(); ++I) {
        WriteXY(w, 10, Ring.Points[I]);
        if (!Ring.Bulges.empty()) w.Real(42, Ring.Bulges[I]);
      }
    } else {
      w.Group(93, static_cast<int32_t>(Path.size()));
      for (const TDxfEntity& Edge : Path) WriteEdge(w, Edge);
    }
    w.Group(97, 0);
  }
  w.Group(75, 1);
}

void WriteEntity(TDxfWriter& w, const TDxfRecords& r, const TDxfEntity& e) {
  static const char* const Names[] = {"LINE",   "POLYLINE", "LWPOLYLINE", "TEXT",   "MTEXT", "POINT",
                                      "CIRCLE", "ARC",      "ELLIPSE",    "SPLINE", "HATCH", "INSERT"};
  w.Group(0, Names[static_cast<int>(e.Kind)]);
  w.Group(8, r.Layers[e.Layer]);
  w.Group(62, e.Color);
  const auto Bulge = [&](size_t i) {
    if (!e.Bulges.empty()) w.Real(42, e.Bulges[i]);
  };
  switch (e.Kind) {
    case TDxfEntityKind::Point:
      w.Point(10, e.Points[0]);
      break;
    case TDxfEntityKind::Circle:
    case TDxfEntityKind::Arc:
    case TDxfEntityKind::Ellipse:
      WriteCurveFields(w, e);
      break;
    case TDxfEntityKind::Spline:
      WriteSpline(w, e);
      break;
    case TDxfEntityKind::Insert:
      WriteInsert(w, e);
      break;
    case TDxfEntityKind::Hatch:
      WriteHatch(w, e);
      break;
    case TDxfEntityKind::Line:
      w.Point(10, e.Points[0]);
      w.Point(11, e.Points[1]);
      break;
    case TDxfEntityKind::LwPolyline:
      w.Group(90, static_cast<int32_t>(e.Points.size()));
      w.Group(70, e.Flags);
      w.Real(38, e.Points[0].Z);
      for (size_t I = 0; I < e.Points.size(); ++I) {
        w.Real(10, e.Points[I].X);
        w.Real(20, e.Points[I].Y);
        Bulge(I);
      }
      break;
    case TDxfEntityKind::Polyline:
      w.Group(70, e.Flags);
      w.Point(10, {0, 0, e.Points[0].Z});
      for (size_t I = 0; I < e.Points.size(); ++I) {
        w.Group(0, "VERTEX");
        w.Point(10, e.Points[I]);
        Bulge(I);
      }
      w.Group(0, "SEQEND");
      break;
    case TDxfEntityKind::Text:
    case TDxfEntityKind::MText: {
      const bool MText = e.Kind == TDxfEntityKind::MText;
      w.Point(10, e.Points[0]);
      w.Real(40, e.Height);
      w.Real(50, e.Rotation);
      w.Group(1, e.Text);
      if (MText)
        w.Group(71, e.Justification);
      else
        w.Group(72, e.Justification & 15), w.Group(73, (e.Justification >> 4) & 15);
      if (e.HasAlignment) w.Point(11, e.Alignment);
      break;
    }
  }
}

std::string WriteBack(const TDxfRecords& r) {
  TDxfWriter W;
  if (!r.AcadVer.empty()) {
    W.Group(0, "SECTION"), W.Group(2, "HEADER"), W.Group(9, "$ACADVER"), W.Group(1, r.AcadVer);
    W.Group(0, "ENDSEC");
  }
  W.Group(0, "SECTION"), W.Group(2, "ENTITIES");
  for (const TDxfEntity& E : r.Entities) WriteEntity(W, r, E);
  W.Group(0, "ENDSEC"), W.Group(0, "EOF");
  return W.Text();
}

bool Same(const TPoint3D& a, const TPoint3D& b) { return a.X == b.X && a.Y == b.Y && a.Z == b.Z; }

// A 2-D polyline is written back at one elevation; one that was tilted out
// of the world's plane keeps only its X and Y.
bool KeepsZ(const TDxfEntity& e) {
  const bool Flat =
      e.Kind == TDxfEntityKind::LwPolyline || (e.Kind == TDxfEntityKind::Polyline && (e.Flags & (8 | 16 | 64)) == 0);
  const double Z = e.Points[0].Z;
  return !Flat || std::all_of(e.Points.begin(), e.Points.end(), [&](const TPoint3D& p) { return p.Z == Z; });
}

void CheckSameFields(const TDxfEntity& a, const TDxfEntity& b) {
  FUZZ_CHECK(a.Kind == b.Kind && a.Flags == b.Flags);
  FUZZ_CHECK(a.Points.size() == b.Points.size());
  for (size_t I = 0; I < a.Points.size(); ++I) {
    FUZZ_CHECK(a.Points[I].X == b.Points[I].X && a.Points[I].Y == b.Points[I].Y);
    if (KeepsZ(a)) FUZZ_CHECK(a.Points[I].Z == b.Points[I].Z);
  }
  FUZZ_CHECK(a.Bulges == b.Bulges);
  FUZZ_CHECK(a.Text == b.Text && a.Height == b.Height && a.Rotation == b.Rotation);
  FUZZ_CHECK(a.HasAlignment == b.HasAlignment && Same(a.Alignment, b.Alignment));
  FUZZ_CHECK(a.Justification == b.Justification);
  FUZZ_CHECK(Same(a.Extrusion, b.Extrusion) && a.Radius == b.Radius && a.StartAngle == b.StartAngle &&
             a.EndAngle == b.EndAngle && Same(a.Axis, b.Axis) && a.Ratio == b.Ratio);
  FUZZ_CHECK(a.Degree == b.Degree && a.Knots == b.Knots && a.Weights == b.Weights);
  FUZZ_CHECK(a.FitPoints.size() == b.FitPoints.size());
  for (size_t I = 0; I < a.FitPoints.size(); ++I) FUZZ_CHECK(Same(a.FitPoints[I], b.FitPoints[I]));
  FUZZ_CHECK(a.BlockName == b.BlockName && Same(a.Scale, b.Scale) && a.Columns == b.Columns && a.Rows == b.Rows &&
             a.ColumnSpacing == b.ColumnSpacing && a.RowSpacing == b.RowSpacing);
  FUZZ_CHECK(a.Boundaries.size() == b.Boundaries.size());
  for (size_t I = 0; I < a.Boundaries.size(); ++I) {
    FUZZ_CHECK(a.Boundaries[I].size() == b.Boundaries[I].size());
    for (size_t J = 0; J < a.Boundaries[I].size(); ++J) CheckSameFields(a.Boundaries[I][J], b.Boundaries[I][J]);
  }
}

void CheckSame(const TDxfEntity& a, const TDxfEntity& b) {
  FUZZ_CHECK(a.Layer == b.Layer && a.Color == b.Color);
  CheckSameFields(a, b);
}

bool Finite(const TPoint3D& p) { return std::isfinite(p.X) && std::isfinite(p.Y) && std::isfinite(p.Z); }

void CheckEntity(const TDxfRecords& r, const TDxfEntity& e) {
  FUZZ_CHECK(e.Layer >= 0 && static_cast<size_t>(e.Layer) < r.Layers.size());
  FUZZ_CHECK(e.Block >= 0 && static_cast<size_t>(e.Block) <= r.Blocks.size());
  switch (e.Kind) {
    case TDxfEntityKind::Line:
      FUZZ_CHECK(e.Points.size() == 2);
      break;
    case TDxfEntityKind::Polyline:
    case TDxfEntityKind::LwPolyline:
      FUZZ_CHECK(!e.Points.empty());
      break;
    case TDxfEntityKind::Spline:
      FUZZ_CHECK(!e.Points.empty() || !e.FitPoints.empty());
      break;
    case TDxfEntityKind::Hatch:
      FUZZ_CHECK(e.Points.size() == 1 && !e.Boundaries.empty());
      for (const auto& Path : e.Boundaries) FUZZ_CHECK(!Path.empty());
      break;
    case TDxfEntityKind::Insert:
      FUZZ_CHECK(e.Points.size() == 1 && !e.BlockName.empty());
      break;
    default:
      FUZZ_CHECK(e.Points.size() == 1);
  }
  FUZZ_CHECK(e.Bulges.empty() || e.Bulges.size() == e.Points.size());
  for (const TPoint3D& P : e.Points) FUZZ_CHECK(Finite(P));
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
