#pragma once
// Writes shape records back as the bytes of a main file (".shp"), for the
// shape_records harness and its seeds.
#include <cstdint>
#include <vector>

#include "core/ByteStream.h"
#include "io/ShapeRecords.h"

namespace ShapeFuzz {

inline void PutBE32(std::vector<uint8_t>& out, size_t at, int32_t v) { PutBE(out.data() + at, v); }

template <typename T>
void Append(std::vector<uint8_t>& out, T v) {
  uint8_t B[sizeof(T)];
  PutLE(B, v);
  out.insert(out.end(), B, B + sizeof(T));
}

// A range (0, 0) and the values; the reader does not keep ranges. Z types
// always have them, even without points; M values are optional.
inline void AppendMeasures(std::vector<uint8_t>& out, const std::vector<double>& values, bool always) {
  if (values.empty() && !always) return;
  Append(out, 0.0);
  Append(out, 0.0);
  for (double V : values) Append(out, V);
}

inline std::vector<uint8_t> RecordContent(const TShapeRecord& r) {
  std::vector<uint8_t> C;
  Append(C, r.ShapeType);
  const TShapeKind Kind = ShapeKindOf(r.ShapeType);
  if (Kind == TShapeKind::Point) {
    Append(C, r.Points[0].X);
    Append(C, r.Points[0].Y);
    for (double Z : r.Z) Append(C, Z);
    for (double M : r.M) Append(C, M);
    return C;
  }
  if (Kind == TShapeKind::Null) return C;
  for (double V : {r.XMin, r.YMin, r.XMax, r.YMax}) Append(C, V);
  if (Kind != TShapeKind::MultiPoint) Append(C, static_cast<int32_t>(r.Parts.size()));
  Append(C, static_cast<int32_t>(r.Points.size()));
  for (const TShapePart& P : r.Parts) Append(C, static_cast<int32_t>(P.First));
  if (Kind == TShapeKind::MultiPatch)
    for (const TShapePart& P : r.Parts) Append(C, P.PatchType);
  for (const TPoint2D& P : r.Points) {
    Append(C, P.X);
    Append(C, P.Y);
  }
  AppendMeasures(C, r.Z, ShapeTypeHasZ(r.ShapeType));
  AppendMeasures(C, r.M, false);
  return C;
}

inline std::vector<uint8_t> ShapeFileBytes(const TShapeHeader& h, const std::vector<TShapeRecord>& records) {
  std::vector<uint8_t> Out(100, 0);
  PutBE32(Out, 0, 9994);
  PutLE(Out.data() + 28, int32_t{1000});
  PutLE(Out.data() + 32, h.ShapeType);
  const double Ranges[] = {h.XMin, h.YMin, h.XMax, h.YMax, h.ZMin, h.ZMax, h.MMin, h.MMax};
  for (size_t I = 0; I < 8; ++I) PutLE(Out.data() + 36 + 8 * I, Ranges[I]);
  for (const TShapeRecord& R : records) {
    const std::vector<uint8_t> C = RecordContent(R);
    const size_t At = Out.size();
    Out.resize(At + 8);
    PutBE32(Out, At, R.Number);
    PutBE32(Out, At + 4, static_cast<int32_t>(C.size() / 2));
    Out.insert(Out.end(), C.begin(), C.end());
  }
  PutBE32(Out, 24, static_cast<int32_t>(Out.size() / 2));
  return Out;
}

}  // namespace ShapeFuzz
