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
  TContent(const uint8_t* Data, size_t Size) : FData(Data), FSize(Size) {}
  size_t Remaining() const { return FSize - FPos; }
  size_t Size() const { return FSize; }
  int32_t Int32() { return Take<int32_t>(); }
  double Double() { return Take<double>(); }
  void Skip(size_t Count) {
    Need(Count);
    FPos += Count;
  }

private:
  template <typename T>
  T Take() {
    Need(sizeof(T));
    const T Value = GetLE<T>(FData + FPos);
    FPos += sizeof(T);
    return Value;
  }
  void Need(size_t Count) const {
    if (Count > Remaining()) throw TBadRecord{"its content ends inside a field"};
  }

  const uint8_t* FData;
  size_t FSize;
  size_t FPos = 0;
};

void ReadBox(TContent& C, TShapeRecord& R) {
  R.XMin = C.Double();
  R.YMin = C.Double();
  R.XMax = C.Double();
  R.YMax = C.Double();
}

void ReadPoints(TContent& C, std::vector<TPoint2D>& Points, size_t Count) {
  Points.resize(Count);
  for (TPoint2D& P : Points) {
    P.X = C.Double();
    P.Y = C.Double();
  }
}

// A range (min, max) then one value per point.
void ReadMeasures(TContent& C, std::vector<double>& Values, size_t Count) {
  C.Skip(16);
  Values.resize(Count);
  for (double& V : Values) V = C.Double();
}

// Z arrays are part of every Z type; M arrays are optional in practice (many
// writers leave them out of Z files), so they are read when they are there.
void ReadZM(TContent& C, TShapeRecord& R, size_t Count) {
  if (ShapeTypeHasZ(R.ShapeType)) {
    if (C.Remaining() < 16 + 8 * Count) throw TBadRecord{"its content is too short for its Z values"};
    ReadMeasures(C, R.Z, Count);
  }
  if (ShapeTypeMayHaveM(R.ShapeType) && C.Remaining() >= 16 + 8 * Count) ReadMeasures(C, R.M, Count);
}

void ReadPoint(TContent& C, TShapeRecord& R) {
  ReadPoints(C, R.Points, 1);
  R.XMin = R.XMax = R.Points[0].X;
  R.YMin = R.YMax = R.Points[0].Y;
  if (ShapeTypeHasZ(R.ShapeType)) R.Z.push_back(C.Double());
  if (ShapeTypeMayHaveM(R.ShapeType) && C.Remaining() >= 8) R.M.push_back(C.Double());
}

// A count read from the record; a negative one is a lie about the content.
size_t CheckedCount(int32_t Count, const char* What) {
  if (Count < 0) throw TBadRecord{Format("its %s count %d is negative", {What, Count})};
  return static_cast<size_t>(Count);
}

void ReadMultiPoint(TContent& C, TShapeRecord& R) {
  ReadBox(C, R);
  const size_t Count = CheckedCount(C.Int32(), "point");
  if (Count > C.Remaining() / 16)
    throw TBadRecord{Format("its %u points do not fit its content of %u bytes", {Count, C.Size()})};
  ReadPoints(C, R.Points, Count);
  ReadZM(C, R, Count);
}

// Part k runs from its start to the start of part k + 1; the last part ends
// with the last point. Starts must begin at 0 and never go back.
void SetParts(TShapeRecord& R, const std::vector<int32_t>& Starts, size_t PointCount) {
  if (Starts.empty() != (PointCount == 0)) throw TBadRecord{"it has points without parts or parts without points"};
  int64_t Previous = 0;
  for (size_t K = 0; K < Starts.size(); ++K) {
    const int64_t Start = Starts[K];
    if ((K == 0 && Start != 0) || Start < Previous || Start > static_cast<int64_t>(PointCount))
      throw TBadRecord{Format("its part %u starts at point %d", {K, Start})};
    Previous = Start;
  }
  R.Parts.resize(Starts.size());
  for (size_t K = 0; K < Starts.size(); ++K) {
    const size_t End = K + 1 < Starts.size() ? static_cast<size_t>(Starts[K + 1]) : PointCount;
    R.Parts[K].First = static_cast<uint32_t>(Starts[K]);
    R.Parts[K].Count = static_cast<uint32_t>(End - R.Parts[K].First);
  }
}

void ReadMultiPart(TContent& C, TShapeRecord& R) {
  const bool Patch = ShapeKindOf(R.ShapeType) == TShapeKind::MultiPatch;
  ReadBox(C, R);
  const size_t PartCount = CheckedCount(C.Int32(), "part");
  const size_t PointCount = CheckedCount(C.Int32(), "point");
  // Both counts below 2^31, so the sum cannot overflow.
  const size_t Needed = PartCount * (Patch ? 8 : 4) + PointCount * 16;
  if (Needed > C.Remaining())
    throw TBadRecord{
        Format("its %u parts and %u points do not fit its content of %u bytes", {PartCount, PointCount, C.Size()})};
  std::vector<int32_t> Starts(PartCount);
  for (int32_t& S : Starts) S = C.Int32();
  SetParts(R, Starts, PointCount);
  if (Patch)
    for (TShapePart& P : R.Parts) P.PatchType = C.Int32();
  ReadPoints(C, R.Points, PointCount);
  ReadZM(C, R, PointCount);
}

// Reads the content after the shape type; false for a type without reader.
bool ReadShape(TContent& C, TShapeRecord& R) {
  switch (ShapeKindOf(R.ShapeType)) {
    case TShapeKind::Null:
      return true;
    case TShapeKind::Point:
      ReadPoint(C, R);
      return true;
    case TShapeKind::MultiPoint:
      ReadMultiPoint(C, R);
      return true;
    case TShapeKind::PolyLine:
    case TShapeKind::Polygon:
    case TShapeKind::MultiPatch:
      ReadMultiPart(C, R);
      return true;
    case TShapeKind::Unknown:
      break;
  }
  return false;
}

TShapeHeader ReadHeader(std::span<const uint8_t> Bytes, std::string_view Source) {
  if (Bytes.size() < HeaderBytes)
    throw EDPSInvalid(Format("%s is no shape file: it is shorter than the 100-byte header", {Source}));
  const uint8_t* P = Bytes.data();
  TShapeHeader H;
  H.FileCode = GetBE<int32_t>(P);
  if (H.FileCode != ShapeFileCode)
    throw EDPSInvalid(Format("%s is no shape file: its file code is %d, not 9994", {Source, H.FileCode}));
  H.FileLengthBytes = int64_t{GetBE<int32_t>(P + 24)} * 2;
  H.Version = GetLE<int32_t>(P + 28);
  H.ShapeType = GetLE<int32_t>(P + 32);
  double* Ranges[] = {&H.XMin, &H.YMin, &H.XMax, &H.YMax, &H.ZMin, &H.ZMax, &H.MMin, &H.MMax};
  for (size_t I = 0; I < 8; ++I) *Ranges[I] = GetLE<double>(P + 36 + 8 * I);
  return H;
}

class TShapeReader {
public:
  TShapeReader(std::span<const uint8_t> Bytes, std::string_view Source, const TShapeReadOptions& Options)
      : FBytes(Bytes), FOptions(Options) {
    FWarnings.SetSource(std::string(Source));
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
  bool ReadRecord(size_t& Offset) {
    const size_t Left = FBytes.size() - Offset;
    if (Left < RecordHeaderBytes) {
      FWarnings.Add(0, Format("%u bytes after the last record ignored", {Left}));
      FResult.SkippedBytes += static_cast<int64_t>(Left);
      return false;
    }
    const int32_t Number = GetBE<int32_t>(FBytes.data() + Offset);
    const int64_t ContentBytes = int64_t{GetBE<int32_t>(FBytes.data() + Offset + 4)} * 2;
    if (ContentBytes < 0 || ContentBytes > static_cast<int64_t>(Left - RecordHeaderBytes)) {
      FWarnings.Add(0, Format("record %d: its content of %d bytes runs past the end of the file; reading ends",
                              {Number, ContentBytes}));
      FResult.SkippedBytes += static_cast<int64_t>(Left);
      return false;
    }
    const uint32_t Index = FResult.RecordCount++;
    ReadContent(Number, Index, FBytes.subspan(Offset + RecordHeaderBytes, static_cast<size_t>(ContentBytes)));
    Offset += RecordHeaderBytes + static_cast<size_t>(ContentBytes);
    return true;
  }

  void ReadContent(int32_t Number, uint32_t Index, std::span<const uint8_t> Content) {
    TShapeRecord R;
    R.Number = Number;
    R.Index = Index;
    TContent C(Content.data(), Content.size());
    try {
      R.ShapeType = C.Int32();
      if (!ReadShape(C, R)) {
        Skip(Number, Content.size(), Format("unknown shape type %d", {R.ShapeType}));
        return;
      }
    } catch (const TBadRecord& Bad) {
      Skip(Number, Content.size(), Bad.Why);
      return;
    }
    if (C.Remaining() > 0) {
      FResult.SkippedBytes += static_cast<int64_t>(C.Remaining());
      FWarnings.Add(0, Format("record %d: Skipping %d bad bytes (%d words) - content length is strange...",
                              {Number, static_cast<int64_t>(C.Remaining()), static_cast<int64_t>(C.Remaining() / 2)}));
    }
    if (R.ShapeType == static_cast<int32_t>(TShapeType::Null)) return;
    NoteMixedType(R.ShapeType);
    FResult.Records.push_back(std::move(R));
  }

  void Skip(int32_t Number, size_t Bytes, const std::string& Why) {
    FResult.SkippedBytes += static_cast<int64_t>(Bytes);
    FWarnings.Add(0, Format("record %d skipped: %s", {Number, Why}));
  }

  // The format allows one shape type per file besides null shapes; others
  // are kept, with one warning.
  void NoteMixedType(int32_t ShapeType) {
    if (ShapeType == FResult.Header.ShapeType || FMixedTypeNoted) return;
    FMixedTypeNoted = true;
    FWarnings.Add(0,
                  Format("records of shape type %d in a file of shape type %d", {ShapeType, FResult.Header.ShapeType}));
  }

  void Progress(size_t Offset) {
    if (!FOptions.OnProgress) return;
    const int Percent = static_cast<int>(static_cast<uint64_t>(Offset) * 100 / std::max<size_t>(FBytes.size(), 1));
    if (Percent == FLastPercent) return;
    FLastPercent = Percent;
    FOptions.OnProgress(Percent);
  }

  std::span<const uint8_t> FBytes;
  const TShapeReadOptions& FOptions;
  TFileWarnings FWarnings;
  TShapeFile FResult;
  bool FMixedTypeNoted = false;
  int FLastPercent = -1;
};

}  // namespace

TShapeKind ShapeKindOf(int32_t ShapeType) {
  switch (static_cast<TShapeType>(ShapeType)) {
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

bool ShapeTypeHasZ(int32_t ShapeType) {
  return ShapeKindOf(ShapeType) != TShapeKind::Unknown && (ShapeType / 10 == 1 || ShapeType == 31);
}

bool ShapeTypeMayHaveM(int32_t ShapeType) { return ShapeKindOf(ShapeType) != TShapeKind::Unknown && ShapeType >= 11; }

TShapeFile ReadShapeRecords(std::span<const uint8_t> Bytes, std::string_view Source, const TShapeReadOptions& Options) {
  return TShapeReader(Bytes, Source, Options).Read();
}

TShapeFile ReadShapeFile(const std::filesystem::path& Path, const TShapeReadOptions& Options) {
  TFileStream Stream(Path, TFileMode::OpenRead);
  const std::vector<uint8_t> Bytes = TByteReader(Stream).ReadBytes(Stream.Size(), "shape file");
  return ReadShapeRecords(Bytes, Path.string(), Options);
}

bool IsShapeFile(const std::filesystem::path& Path, std::span<const uint8_t> Head) {
  return SameText(Path.extension().string(), ".shp") && Head.size() >= HeaderBytes &&
         GetBE<int32_t>(Head.data()) == ShapeFileCode && GetLE<int32_t>(Head.data() + 28) == ShapeFileVersion;
}
