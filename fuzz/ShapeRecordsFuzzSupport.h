#pragma once
// Writes shape records back as the bytes of a main file (".shp"), for the
// shape_records harness and its seeds.
#include <cstdint>
#include <vector>

#include "core/ByteStream.h"
#include "io/ShapeRecords.h"

namespace ShapeFuzz {

inline void PutBE32(std::vector<uint8_t>& Out, size_t At, int32_t V) { PutBE(Out.data() + At, V); }

template <typename T>
void Append(std::vector<uint8_t>& Out, T V) {
  uint8_t B[sizeof(T)];
  PutLE(B, V);
  Out.insert(Out.end(), B, B + sizeof(T));
}

// A range (0, 0) and the values; the reader does not keep ranges. Z types
// always have them, even without points; M values are optional.
inline void AppendMeasures(std::vector<uint8_t>& Out, const std::vector<double>& Values, bool Always) {
  if (Values.empty() && !Always) return;
  Append(Out, 0.0);
  Append(Out, 0.0);
  for (double V : Values) Append(Out, V);
}

inline std::vector<uint8_t> RecordContent(const TShapeRecord& R) {
  std::vector<uint8_t> C;
  Append(C, R.ShapeType);
  const TShapeKind Kind = ShapeKindOf(R.ShapeType);
  if (Kind == TShapeKind::Point) {
    Append(C, R.Points[0].X);
    Append(C, R.Points[0].Y);
    for (double Z : R.Z) Append(C, Z);
    for (double M : R.M) Append(C, M);
    return C;
  }
  if (Kind == TShapeKind::Null) return C;
  for (double V : {R.XMin, R.YMin, R.XMax, R.YMax}) Append(C, V);
  if (Kind != TShapeKind::MultiPoint) Append(C, static_cast<int32_t>(R.Parts.size()));
  Append(C, static_cast<int32_t>(R.Points.size()));
  for (const TShapePart& P : R.Parts) Append(C, static_cast<int32_t>(P.First));
  if (Kind == TShapeKind::MultiPatch)
    for (const TShapePart& P : R.Parts) Append(C, P.PatchType);
  for (const TPoint2D& P : R.Points) {
    Append(C, P.X);
    Append(C, P.Y);
  }
  AppendMeasures(C, R.Z, ShapeTypeHasZ(R.ShapeType));
  AppendMeasures(C, R.M, false);
  return C;
}

inline std::vector<uint8_t> ShapeFileBytes(const TShapeHeader& H, const std::vector<TShapeRecord>& Records) {
  std::vector<uint8_t> Out(100, 0);
  PutBE32(Out, 0, 9994);
  PutLE(Out.data() + 28, int32_t{1000});
  PutLE(Out.data() + 32, H.ShapeType);
  const double Ranges[] = {H.XMin, H.YMin, H.XMax, H.YMax, H.ZMin, H.ZMax, H.MMin, H.MMax};
  for (size_t I = 0; I < 8; ++I) PutLE(Out.data() + 36 + 8 * I, Ranges[I]);
  for (const TShapeRecord& R : Records) {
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
