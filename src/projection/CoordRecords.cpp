#include "projection/CoordRecords.h"

#include <string>

#include "core/ByteStream.h"

namespace {

// Serialises a record through the byte writer into a buffer.
template <typename TRecord>
std::vector<uint8_t> BytesOf(const TRecord& record) {
  TMemoryStream Stream;
  TByteWriter Writer(Stream);
  record.Write(Writer);
  return Stream.Bytes();
}

template <typename TRecord>
TRecord RecordOf(std::span<const uint8_t> bytes, const char* name) {
  if (static_cast<int64_t>(bytes.size()) != TRecord::Size)
    throw EReadError(std::string(name) + " needs " + std::to_string(TRecord::Size) + " bytes, not " +
                     std::to_string(bytes.size()));
  TMemoryStream Stream(std::vector<uint8_t>(bytes.begin(), bytes.end()));
  TByteReader Reader(Stream);
  TRecord Record;
  Record.Read(Reader);
  return Record;
}

constexpr size_t Further1Offset = 80;

}  // namespace

// ---------------------------------------------------------------------------

void TCoordParams::Read(TByteReader& r) {
  r.ReadInto(Reserved0, "coordinate parameters");
  CoordType = r.ReadUInt8("coordinate type");
  ProjectionNumber = r.ReadUInt8("projection number");
  EllipsoidIndex = r.ReadUInt8("ellipsoid index");
  UnitIndex = r.ReadUInt8("distance unit");
  SemiMajorAxis = r.ReadDouble("semi-major axis");
  SemiMinorAxis = r.ReadDouble("semi-minor axis");
  CentralMeridian = r.ReadDouble("central meridian");
  OriginLatitude = r.ReadDouble("latitude of origin");
  FalseEasting = r.ReadDouble("false easting");
  FalseNorthing = r.ReadDouble("false northing");
  ScaleFactor = r.ReadDouble("scale factor");
  StandardParallel1 = r.ReadDouble("first standard parallel");
  StandardParallel2 = r.ReadDouble("second standard parallel");
  r.ReadInto(Further1, "coordinate parameters");
  DatumNumber = r.ReadInt32("datum number");
  ZoneWidth = r.ReadInt32("zone width");
  r.ReadInto(Unused220, "coordinate parameters");
  ZoneIndex = r.ReadInt32("zone index");
  r.ReadInto(Further2, "coordinate parameters");
}

void TCoordParams::Write(TByteWriter& w) const {
  w.WriteBytes(Reserved0);
  w.WriteUInt8(CoordType);
  w.WriteUInt8(ProjectionNumber);
  w.WriteUInt8(EllipsoidIndex);
  w.WriteUInt8(UnitIndex);
  for (double Value : {SemiMajorAxis, SemiMinorAxis, CentralMeridian, OriginLatitude, FalseEasting, FalseNorthing,
                       ScaleFactor, StandardParallel1, StandardParallel2})
    w.WriteDouble(Value);
  w.WriteBytes(Further1);
  w.WriteInt32(DatumNumber);
  w.WriteInt32(ZoneWidth);
  w.WriteBytes(Unused220);
  w.WriteInt32(ZoneIndex);
  w.WriteBytes(Further2);
}

std::vector<uint8_t> TCoordParams::ToBytes() const { return BytesOf(*this); }

TCoordParams TCoordParams::FromBytes(std::span<const uint8_t> bytes) {
  return RecordOf<TCoordParams>(bytes, "Coordinate parameters");
}

double TCoordParams::ExtraParameter() const {
  return GetLE<double>(Further1.data() + (ExtraParameterOffset - Further1Offset));
}

void TCoordParams::SetExtraParameter(double value) {
  PutLE(Further1.data() + (ExtraParameterOffset - Further1Offset), value);
}

std::array<float, 8> TCoordParams::CustomDatum() const {
  std::array<float, 8> Values{};
  for (size_t I = 0; I < Values.size(); ++I)
    Values[I] = GetLE<float>(Further1.data() + (CustomDatumOffset - Further1Offset) + 4 * I);
  return Values;
}

void TCoordParams::SetCustomDatum(const std::array<float, 8>& values) {
  for (size_t I = 0; I < values.size(); ++I)
    PutLE(Further1.data() + (CustomDatumOffset - Further1Offset) + 4 * I, values[I]);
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

void TCoordSys::Read(TByteReader& r) {
  Params.Read(r);
  MaxLongitude = r.ReadDouble("longitude limit");
  MinLongitude = r.ReadDouble("longitude limit");
  MaxLatitude = r.ReadDouble("latitude limit");
  MinLatitude = r.ReadDouble("latitude limit");
  GraticuleStep = r.ReadDouble("graticule step");
  GraticuleScale = r.ReadDouble("graticule scale");
  r.ReadInto(Reserved, "coordinate system");
}

void TCoordSys::Write(TByteWriter& w) const {
  Params.Write(w);
  for (double Value : {MaxLongitude, MinLongitude, MaxLatitude, MinLatitude, GraticuleStep, GraticuleScale})
    w.WriteDouble(Value);
  w.WriteBytes(Reserved);
}

std::vector<uint8_t> TCoordSys::ToBytes() const { return BytesOf(*this); }

TCoordSys TCoordSys::FromBytes(std::span<const uint8_t> bytes) {
  return RecordOf<TCoordSys>(bytes, "Coordinate system");
}

// ---------------------------------------------------------------------------

void TMapCoordBlock::Read(TByteReader& r) {
  Property = r.ReadInt32("map property");
  r.ReadInto(Padding4, "map coordinate block");
  Extent.Left = r.ReadDouble("map extent");
  Extent.Top = r.ReadDouble("map extent");
  Extent.Right = r.ReadDouble("map extent");
  Extent.Bottom = r.ReadDouble("map extent");
  r.ReadInto(Reserved, "map coordinate block");
  CoordType = r.ReadUInt8("coordinate type");
  r.ReadInto(Padding73, "map coordinate block");
  Params.Read(r);
}

void TMapCoordBlock::Write(TByteWriter& w) const {
  w.WriteInt32(Property);
  w.WriteBytes(Padding4);
  for (double Value : {Extent.Left, Extent.Top, Extent.Right, Extent.Bottom}) w.WriteDouble(Value);
  w.WriteBytes(Reserved);
  w.WriteUInt8(CoordType);
  w.WriteBytes(Padding73);
  Params.Write(w);
}

std::vector<uint8_t> TMapCoordBlock::ToBytes() const { return BytesOf(*this); }

TMapCoordBlock TMapCoordBlock::FromBytes(std::span<const uint8_t> bytes) {
  return RecordOf<TMapCoordBlock>(bytes, "Map coordinate block");
}
