/*
 * Parses the bytes of a shapefile's main file into a TShapeFile. ReadHeader decodes the fixed
 * 100-byte header, and TShapeReader then walks the records in order. For each record it checks the
 * length against the bytes left and reads the content through TContent, a bounds-checked
 * little-endian cursor. The per-kind readers throw TBadRecord for content that does not fit.
 * ReadContent catches it, so the record is skipped, counted in SkippedBytes and warned about, and
 * reading continues. A length that runs past the file stops the loop. ShapeKindOf and the Z/M
 * predicates map type numbers to the reader used.
 */
#include "io/ShapeRecords.h"

#include <algorithm>

#include "core/ByteStream.h"
#include "core/Exceptions.h"
#include "core/Format.h"
#include "core/Stream.h"
#include "core/StringUtils.h"
#include "io/FileWarnings.h"

namespace {

constexpr size_t HeaderBytes = 100;
constexpr size_t RecordHeaderBytes = 8;
constexpr int32_t ShapeFileCode = 9994;
constexpr int32_t ShapeFileVersion = 1000;

// Raised inside one record; the record is skipped and reading goes on.
struct TBadRecord {
  std::string Why;
};

// Little-endian fields of one record's content.
class TContent {
public:
  TContent(const uint8_t* data, size_t size) : FData(data), FSize(size) {}
  size_t Remaining() const { return FSize - FPos; }
  size_t Size() const { return FSize; }
  int32_t Int32() { return Take<int32_t>(); }
  double Double() { return Take<double>(); }
  void Skip(size_t count) {
    Need(count);
    FPos += count;
  }

private:
  template <typename T>
  T Take() {
    Need(sizeof(T));
    const T Value = GetLE<T>(FData + FPos);
    FPos += sizeof(T);
    return Value;
  }
  // The count is compared with Remaining rather than added to FPos, so a huge count cannot wrap
  // around. The throw is caught in ReadContent and drops only the current record.
  void Need(size_t count) const {
    if (count > Remaining()) throw TBadRecord{"its content ends inside a field"};
  }

  const uint8_t* FData;
  size_t FSize;
  size_t FPos = 0;
};

void ReadBox(TContent& c, TShapeRecord& r) {
  r.XMin = c.Double();
  r.YMin = c.Double();
  r.XMax = c.Double();
  r.YMax = c.Double();
}

void ReadPoints(TContent& c, std::vector<TPoint2D>& points, size_t count) {
  // A throw midway leaves the vector partly filled; this does no harm because ReadContent discards
  // the whole record.
  points.resize(count);
  for (TPoint2D& P : points) {
    P.X = c.Double();
    P.Y = c.Double();
  }
}

// A range (min, max) then one value per point.
void ReadMeasures(TContent& c, std::vector<double>& values, size_t count) {
  // The 16 skipped bytes are the stored minimum and maximum of the range, which are not kept.
  c.Skip(16);
  values.resize(count);
  for (double& V : values) V = c.Double();
}

// Z arrays are part of every Z type; M arrays are optional in practice (many
// writers leave them out of Z files), so they are read when they are there.
void ReadZM(TContent& c, TShapeRecord& r, size_t count) {
  if (ShapeTypeHasZ(r.ShapeType)) {
    // Example: a PolyLineZ with 10 points needs 16 + 80 = 96 bytes for Z. Fewer bytes skip the
    // record, while a short M block is simply left out.
    if (c.Remaining() < 16 + 8 * count) throw TBadRecord{"its content is too short for its Z values"};
    ReadMeasures(c, r.Z, count);
  }
  if (ShapeTypeMayHaveM(r.ShapeType) && c.Remaining() >= 16 + 8 * count) ReadMeasures(c, r.M, count);
}

void ReadPoint(TContent& c, TShapeRecord& r) {
  ReadPoints(c, r.Points, 1);
  // A point record stores no box, so the box collapses to the point itself.
  r.XMin = r.XMax = r.Points[0].X;
  r.YMin = r.YMax = r.Points[0].Y;
  if (ShapeTypeHasZ(r.ShapeType)) r.Z.push_back(c.Double());
  // Z is read without a length test, so a missing Z value throws. M is read only when at least 8
  // bytes remain.
  if (ShapeTypeMayHaveM(r.ShapeType) && c.Remaining() >= 8) r.M.push_back(c.Double());
}

// A count read from the record; a negative one is a lie about the content.
size_t CheckedCount(int32_t count, const char* what) {
  // Negatives are ruled out before the cast, so later size arithmetic never sees a wrapped, huge
  // value.
  if (count < 0) throw TBadRecord{Format("its %s count %d is negative", {what, count})};
  return static_cast<size_t>(count);
}

void ReadMultiPoint(TContent& c, TShapeRecord& r) {
  ReadBox(c, r);
  const size_t Count = CheckedCount(c.Int32(), "point");
  // Dividing the remaining bytes avoids multiplying an untrusted count; for example, 40 bytes
  // allow at most 2 points. Z and M sizes are checked later in ReadZM.
  if (Count > c.Remaining() / 16)
    throw TBadRecord{Format("its %u points do not fit its content of %u bytes", {Count, c.Size()})};
  ReadPoints(c, r.Points, Count);
  ReadZM(c, r, Count);
}

// Part k runs from its start to the start of part k + 1; the last part ends
// with the last point. Starts must begin at 0 and never go back.
void SetParts(TShapeRecord& r, const std::vector<int32_t>& starts, size_t pointCount) {
  if (starts.empty() != (pointCount == 0)) throw TBadRecord{"it has points without parts or parts without points"};
  int64_t Previous = 0;
  for (size_t K = 0; K < starts.size(); ++K) {
    const int64_t Start = starts[K];
    // Example: starts {0, 3} with 5 points give parts (First 0, Count 3) and (First 3, Count 2).
    // Starts {1, 3} or {0, 6} are rejected.
    if ((K == 0 && Start != 0) || Start < Previous || Start > static_cast<int64_t>(pointCount))
      throw TBadRecord{Format("its part %u starts at point %d", {K, Start})};
    Previous = Start;
  }
  r.Parts.resize(starts.size());
  // Because starts never go back and never exceed pointCount, End - First cannot go negative.
  for (size_t K = 0; K < starts.size(); ++K) {
    const size_t End = K + 1 < starts.size() ? static_cast<size_t>(starts[K + 1]) : pointCount;
    r.Parts[K].First = static_cast<uint32_t>(starts[K]);
    r.Parts[K].Count = static_cast<uint32_t>(End - r.Parts[K].First);
  }
}

void ReadMultiPart(TContent& c, TShapeRecord& r) {
  const bool Patch = ShapeKindOf(r.ShapeType) == TShapeKind::MultiPatch;
  ReadBox(c, r);
  const size_t PartCount = CheckedCount(c.Int32(), "part");
  const size_t PointCount = CheckedCount(c.Int32(), "point");
  // Both counts below 2^31, so the sum cannot overflow.
  const size_t Needed = PartCount * (Patch ? 8 : 4) + PointCount * 16;
  // Each multipatch part takes 8 bytes, a start plus a part type. The Z and M blocks are checked
  // later in ReadZM.
  if (Needed > c.Remaining())
    throw TBadRecord{
        Format("its %u parts and %u points do not fit its content of %u bytes", {PartCount, PointCount, c.Size()})};
  std::vector<int32_t> Starts(PartCount);
  for (int32_t& S : Starts) S = c.Int32();
  // Parts are sized before the patch types are read, so each type has a part to land in. The
  // stored order is starts, types, then points.
  SetParts(r, Starts, PointCount);
  if (Patch)
    for (TShapePart& P : r.Parts) P.PatchType = c.Int32();
  ReadPoints(c, r.Points, PointCount);
  ReadZM(c, r, PointCount);
}

// Reads the content after the shape type; false for a type without reader.
bool ReadShape(TContent& c, TShapeRecord& r) {
  // Unknown type numbers leave the switch and return false, so the caller can skip the record with
  // a message naming the type.
  switch (ShapeKindOf(r.ShapeType)) {
    case TShapeKind::Null:
      return true;
    case TShapeKind::Point:
      ReadPoint(c, r);
      return true;
    case TShapeKind::MultiPoint:
      ReadMultiPoint(c, r);
      return true;
    case TShapeKind::PolyLine:
    case TShapeKind::Polygon:
    case TShapeKind::MultiPatch:
      ReadMultiPart(c, r);
      return true;
    case TShapeKind::Unknown:
      break;
  }
  return false;
}

TShapeHeader ReadHeader(std::span<const uint8_t> bytes, std::string_view source) {
  if (bytes.size() < HeaderBytes)
    throw EDPSInvalid(Format("%s is no shape file: it is shorter than the 100-byte header", {source}));
  const uint8_t* P = bytes.data();
  TShapeHeader H;
  H.FileCode = GetBE<int32_t>(P);
  if (H.FileCode != ShapeFileCode)
    throw EDPSInvalid(Format("%s is no shape file: its file code is %d, not 9994", {source, H.FileCode}));
  // The length is a big-endian count of 16-bit words; widening to int64 before doubling avoids
  // overflow. For example, 50 words give 100 bytes.
  H.FileLengthBytes = int64_t{GetBE<int32_t>(P + 24)} * 2;
  H.Version = GetLE<int32_t>(P + 28);
  H.ShapeType = GetLE<int32_t>(P + 32);
  double* Ranges[] = {&H.XMin, &H.YMin, &H.XMax, &H.YMax, &H.ZMin, &H.ZMax, &H.MMin, &H.MMax};
  for (size_t I = 0; I < 8; ++I) *Ranges[I] = GetLE<double>(P + 36 + 8 * I);
  return H;
}

class TShapeReader {
public:
  TShapeReader(std::span<const uint8_t> bytes, std::string_view source, const TShapeReadOptions& options)
      : FBytes(bytes), FOptions(options) {
    FWarnings.SetSource(std::string(source));
  }

  TShapeFile Read() {
    FResult.Header = ReadHeader(FBytes, FWarnings.Source());
    CheckHeader();
    size_t Offset = HeaderBytes;
    Progress(Offset);
    while (Offset < FBytes.size() && ReadRecord(Offset)) Progress(Offset);
    Progress(FBytes.size());
    FWarnings.Log();
    FResult.Warnings = FWarnings.Items();
    // When the warnings object holds fewer items than it counted, one summary line reports how
    // many were left out.
    if (FWarnings.Count() > FResult.Warnings.size())
      FResult.Warnings.push_back(
          Format("%u further warnings not listed", {FWarnings.Count() - FResult.Warnings.size()}));
    return std::move(FResult);
  }

private:
  void CheckHeader() {
    const TShapeHeader& H = FResult.Header;
    if (H.Version != ShapeFileVersion) FWarnings.Add(0, Format("version %d instead of 1000", {H.Version}));
    if (H.FileLengthBytes != static_cast<int64_t>(FBytes.size()))
      FWarnings.Add(0, Format("the header gives a length of %d bytes, the file has %d",
                              {H.FileLengthBytes, static_cast<int64_t>(FBytes.size())}));
  }

  // Reads the record at Offset and moves past it; false ends the reading.
  bool ReadRecord(size_t& offset) {
    const size_t Left = FBytes.size() - offset;
    if (Left < RecordHeaderBytes) {
      FWarnings.Add(0, Format("%u bytes after the last record ignored", {Left}));
      FResult.SkippedBytes += static_cast<int64_t>(Left);
      return false;
    }
    const int32_t Number = GetBE<int32_t>(FBytes.data() + offset);
    const int64_t ContentBytes = int64_t{GetBE<int32_t>(FBytes.data() + offset + 4)} * 2;
    // A negative length comes from a negative stored word count. In both cases reading ends and
    // every remaining byte counts as skipped.
    if (ContentBytes < 0 || ContentBytes > static_cast<int64_t>(Left - RecordHeaderBytes)) {
      FWarnings.Add(0, Format("record %d: its content of %d bytes runs past the end of the file; reading ends",
                              {Number, ContentBytes}));
      FResult.SkippedBytes += static_cast<int64_t>(Left);
      return false;
    }
    // The index is taken before the content is read, so null and skipped records still use a
    // position. Index therefore follows the file's record order.
    const uint32_t Index = FResult.RecordCount++;
    ReadContent(Number, Index, FBytes.subspan(offset + RecordHeaderBytes, static_cast<size_t>(ContentBytes)));
    offset += RecordHeaderBytes + static_cast<size_t>(ContentBytes);
    return true;
  }

  void ReadContent(int32_t number, uint32_t index, std::span<const uint8_t> content) {
    TShapeRecord R;
    R.Number = number;
    R.Index = index;
    TContent C(content.data(), content.size());
    try {
      R.ShapeType = C.Int32();
      if (!ReadShape(C, R)) {
        Skip(number, content.size(), Format("unknown shape type %d", {R.ShapeType}));
        return;
      }
    } catch (const TBadRecord& Bad) {
      Skip(number, content.size(), Bad.Why);
      return;
    }
    // Bytes left after the shape's fields keep the record but are counted and reported; 6 extra
    // bytes, for example, are reported as 3 words.
    if (C.Remaining() > 0) {
      FResult.SkippedBytes += static_cast<int64_t>(C.Remaining());
      FWarnings.Add(0, Format("record %d: Skipping %d bad bytes (%d words) - content length is strange...",
                              {number, static_cast<int64_t>(C.Remaining()), static_cast<int64_t>(C.Remaining() / 2)}));
    }
    // Null shapes are counted but neither kept nor compared with the header's type.
    if (R.ShapeType == static_cast<int32_t>(TShapeType::Null)) return;
    NoteMixedType(R.ShapeType);
    FResult.Records.push_back(std::move(R));
  }

  void Skip(int32_t number, size_t bytes, const std::string& why) {
    FResult.SkippedBytes += static_cast<int64_t>(bytes);
    FWarnings.Add(0, Format("record %d skipped: %s", {number, why}));
  }

  // The format allows one shape type per file besides null shapes; others
  // are kept, with one warning.
  void NoteMixedType(int32_t shapeType) {
    // Only the first mismatching type is reported; later records of any other type pass silently.
    if (shapeType == FResult.Header.ShapeType || FMixedTypeNoted) return;
    FMixedTypeNoted = true;
    FWarnings.Add(0,
                  Format("records of shape type %d in a file of shape type %d", {shapeType, FResult.Header.ShapeType}));
  }

  void Progress(size_t offset) {
    if (!FOptions.OnProgress) return;
    // Example: offset 50 of 200 bytes gives 25. The callback fires only when the integer percent
    // changes, and the max with 1 keeps the divisor nonzero.
    const int Percent = static_cast<int>(static_cast<uint64_t>(offset) * 100 / std::max<size_t>(FBytes.size(), 1));
    if (Percent == FLastPercent) return;
    FLastPercent = Percent;
    FOptions.OnProgress(Percent);
  }

  std::span<const uint8_t> FBytes;
  // The options are held by reference and must outlive the reader; ReadShapeRecords builds and
  // uses the reader within one expression.
  const TShapeReadOptions& FOptions;
  TFileWarnings FWarnings;
  TShapeFile FResult;
  bool FMixedTypeNoted = false;
  int FLastPercent = -1;
};

}  // namespace

TShapeKind ShapeKindOf(int32_t shapeType) {
  switch (static_cast<TShapeType>(shapeType)) {
    case TShapeType::Null:
      return TShapeKind::Null;
    case TShapeType::Point:
    case TShapeType::PointZ:
    case TShapeType::PointM:
      return TShapeKind::Point;
    case TShapeType::PolyLine:
    case TShapeType::PolyLineZ:
    case TShapeType::PolyLineM:
      return TShapeKind::PolyLine;
    case TShapeType::Polygon:
    case TShapeType::PolygonZ:
    case TShapeType::PolygonM:
      return TShapeKind::Polygon;
    case TShapeType::MultiPoint:
    case TShapeType::MultiPointZ:
    case TShapeType::MultiPointM:
      return TShapeKind::MultiPoint;
    case TShapeType::MultiPatch:
      return TShapeKind::MultiPatch;
  }
  return TShapeKind::Unknown;
}

bool ShapeTypeHasZ(int32_t shapeType) {
  // The Z types are the known numbers from 11 to 19 (11, 13, 15, 18) plus the multipatch, 31. The
  // kind check excludes unknown numbers such as 12.
  return ShapeKindOf(shapeType) != TShapeKind::Unknown && (shapeType / 10 == 1 || shapeType == 31);
}

// This covers every known type from 11 up: the Z types, the M types and the multipatch.
bool ShapeTypeMayHaveM(int32_t shapeType) { return ShapeKindOf(shapeType) != TShapeKind::Unknown && shapeType >= 11; }

TShapeFile ReadShapeRecords(std::span<const uint8_t> bytes, std::string_view source, const TShapeReadOptions& options) {
  return TShapeReader(bytes, source, options).Read();
}

TShapeFile ReadShapeFile(const std::filesystem::path& path, const TShapeReadOptions& options) {
  TFileStream Stream(path, TFileMode::OpenRead);
  const std::vector<uint8_t> Bytes = TByteReader(Stream).ReadBytes(Stream.Size(), "shape file");
  return ReadShapeRecords(Bytes, path.string(), options);
}

bool IsShapeFile(const std::filesystem::path& path, std::span<const uint8_t> head) {
  // Only the file code and version are checked, not the stored length, so a truncated file still
  // passes.
  return SameText(path.extension().string(), ".shp") && head.size() >= HeaderBytes &&
         GetBE<int32_t>(head.data()) == ShapeFileCode && GetLE<int32_t>(head.data() + 28) == ShapeFileVersion;
}
