#include "projection/CoordRecords.h"

#include <string>

#include "core/ByteStream.h"

namespace {

// Serialises a record through the byte writer into a buffer.
template <typename TRecord>
std::vector<uint8_t> BytesOf(const TRecord& Record) {
  TMemoryStream Stream;
  TByteWriter Writer(Stream);
  Record.Write(Writer);
  return Stream.Bytes();
}

template <typename TRecord>
TRecord RecordOf(std::span<const uint8_t> Bytes, const char* Name) {
  if (static_cast<int64_t>(Bytes.size()) != TRecord::Size)
    throw EReadError(std::string(Name) + " needs " + std::to_string(TRecord::Size) + " bytes, not " +
                     std::to_string(Bytes.size()));
  TMemoryStream Stream(std::vector<uint8_t>(Bytes.begin(), Bytes.end()));
  TByteReader Reader(Stream);
  TRecord Record;
  Record.Read(Reader);
  return Record;
}

constexpr size_t Further1Offset = 80;

}  // namespace

// ---------------------------------------------------------------------------

void TCoordParams::Read(TByteReader& R) {
  R.ReadInto(Reserved0, "coordinate parameters");
  CoordType = R.ReadUInt8("coordinate type");
  ProjectionNumber = R.ReadUInt8("projection number");
  EllipsoidIndex = R.ReadUInt8("ellipsoid index");
  UnitIndex = R.ReadUInt8("distance unit");
  SemiMajorAxis = R.ReadDouble("semi-major axis");
  SemiMinorAxis = R.ReadDouble("semi-minor axis");
  CentralMeridian = R.ReadDouble("central meridian");
  OriginLatitude = R.ReadDouble("latitude of origin");
  FalseEasting = R.ReadDouble("false easting");
  FalseNorthing = R.ReadDouble("false northing");
  ScaleFactor = R.ReadDouble("scale factor");
  StandardParallel1 = R.ReadDouble("first standard parallel");
  StandardParallel2 = R.ReadDouble("second standard parallel");
  R.ReadInto(Further1, "coordinate parameters");
  DatumNumber = R.ReadInt32("datum number");
  ZoneWidth = R.ReadInt32("zone width");
  R.ReadInto(Unused220, "coordinate parameters");
  ZoneIndex = R.ReadInt32("zone index");
  R.ReadInto(Further2, "coordinate parameters");
}

void TCoordParams::Write(TByteWriter& W) const {
  W.WriteBytes(Reserved0);
  W.WriteUInt8(CoordType);
  W.WriteUInt8(ProjectionNumber);
  W.WriteUInt8(EllipsoidIndex);
  W.WriteUInt8(UnitIndex);
  for (double Value : {SemiMajorAxis, SemiMinorAxis, CentralMeridian, OriginLatitude, FalseEasting, FalseNorthing,
                       ScaleFactor, StandardParallel1, StandardParallel2})
    W.WriteDouble(Value);
  W.WriteBytes(Further1);
  W.WriteInt32(DatumNumber);
  W.WriteInt32(ZoneWidth);
  W.WriteBytes(Unused220);
  W.WriteInt32(ZoneIndex);
  W.WriteBytes(Further2);
}

std::vector<uint8_t> TCoordParams::ToBytes() const { return BytesOf(*this); }

TCoordParams TCoordParams::FromBytes(std::span<const uint8_t> Bytes) {
  return RecordOf<TCoordParams>(Bytes, "Coordinate parameters");
}

double TCoordParams::ExtraParameter() const {
  return GetLE<double>(Further1.data() + (ExtraParameterOffset - Further1Offset));
}

void TCoordParams::SetExtraParameter(double Value) {
  PutLE(Further1.data() + (ExtraParameterOffset - Further1Offset), Value);
}

std::array<float, 8> TCoordParams::CustomDatum() const {
  std::array<float, 8> Values{};
  for (size_t I = 0; I < Values.size(); ++I)
    Values[I] = GetLE<float>(Further1.data() + (CustomDatumOffset - Further1Offset) + 4 * I);
  return Values;
}

void TCoordParams::SetCustomDatum(const std::array<float, 8>& Values) {
  for (size_t I = 0; I < Values.size(); ++I)
    PutLE(Further1.data() + (CustomDatumOffset - Further1Offset) + 4 * I, Values[I]);
}

// ---------------------------------------------------------------------------

void TCoordSys::SetLongLatLimits() {
  MaxLongitude = 180;
  MinLongitude = -180;
  MaxLatitude = 90;
  MinLatitude = -90;
  GraticuleStep = 30;
  GraticuleScale = 1;
}

void TCoordSys::Read(TByteReader& R) {
  Params.Read(R);
  MaxLongitude = R.ReadDouble("longitude limit");
  MinLongitude = R.ReadDouble("longitude limit");
  MaxLatitude = R.ReadDouble("latitude limit");
  MinLatitude = R.ReadDouble("latitude limit");
  GraticuleStep = R.ReadDouble("graticule step");
  GraticuleScale = R.ReadDouble("graticule scale");
  R.ReadInto(Reserved, "coordinate system");
}

void TCoordSys::Write(TByteWriter& W) const {
  Params.Write(W);
  for (double Value : {MaxLongitude, MinLongitude, MaxLatitude, MinLatitude, GraticuleStep, GraticuleScale})
    W.WriteDouble(Value);
  W.WriteBytes(Reserved);
}

std::vector<uint8_t> TCoordSys::ToBytes() const { return BytesOf(*this); }

TCoordSys TCoordSys::FromBytes(std::span<const uint8_t> Bytes) {
  return RecordOf<TCoordSys>(Bytes, "Coordinate system");
}

// ---------------------------------------------------------------------------

void TMapCoordBlock::Read(TByteReader& R) {
  Property = R.ReadInt32("map property");
  R.ReadInto(Padding4, "map coordinate block");
  Extent.Left = R.ReadDouble("map extent");
  Extent.Top = R.ReadDouble("map extent");
  Extent.Right = R.ReadDouble("map extent");
  Extent.Bottom = R.ReadDouble("map extent");
  R.ReadInto(Reserved, "map coordinate block");
  CoordType = R.ReadUInt8("coordinate type");
  R.ReadInto(Padding73, "map coordinate block");
  Params.Read(R);
}

void TMapCoordBlock::Write(TByteWriter& W) const {
  W.WriteInt32(Property);
  W.WriteBytes(Padding4);
  for (double Value : {Extent.Left, Extent.Top, Extent.Right, Extent.Bottom}) W.WriteDouble(Value);
  W.WriteBytes(Reserved);
  W.WriteUInt8(CoordType);
  W.WriteBytes(Padding73);
  Params.Write(W);
}

std::vector<uint8_t> TMapCoordBlock::ToBytes() const { return BytesOf(*this); }

TMapCoordBlock TMapCoordBlock::FromBytes(std::span<const uint8_t> Bytes) {
  return RecordOf<TMapCoordBlock>(Bytes, "Map coordinate block");
}
