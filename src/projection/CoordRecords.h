#pragma once
// The coordinate records that map records, ".CSF" files and the geo set carry
// byte for byte. Every byte has a field, reserved ones included, so a record
// read and written again is identical to what was read. Angles are radians.
#include <array>
#include <cstdint>
#include <span>
#include <vector>

#include "geometry/Geometry2D.h"

class TByteReader;
class TByteWriter;

// Coordinate types (byte 4 of the parameters).
inline constexpr uint8_t ctNonEarth = 0;
inline constexpr uint8_t ctLongLat = 1;
inline constexpr uint8_t ctProjected = 2;
inline constexpr uint8_t ctUTM = 3;
inline constexpr uint8_t ctUTMLocalGrid = 4;
inline constexpr uint8_t ctNationalGrid = 5;

// Datum numbers with a fixed meaning besides the codes of the datum list.
inline constexpr int32_t DatumWGS84 = 221;              // also used for non-earth systems
inline constexpr int32_t DatumCustomShift = 10001;      // three shifts in the further parameters
inline constexpr int32_t DatumCustomBursaWolf = 10002;  // shifts, rotations, scale, prime meridian

struct TCoordParams {
  static constexpr int64_t Size = 296;
  // Offsets of the further parameters that this library gives a meaning.
  static constexpr size_t ExtraParameterOffset = 88;  // double
  static constexpr size_t CustomDatumOffset = 96;     // eight singles

  std::array<uint8_t, 4> Reserved0{};
  uint8_t CoordType = ctNonEarth;
  uint8_t ProjectionNumber = 0;
  uint8_t EllipsoidIndex = 0;  // 0 = custom axes
  uint8_t UnitIndex = 0;       // distance unit list, 0 = "Meter"
  double SemiMajorAxis = 0;
  double SemiMinorAxis = 0;
  double CentralMeridian = 0;
  double OriginLatitude = 0;
  double FalseEasting = 0;
  double FalseNorthing = 0;
  double ScaleFactor = 0;
  double StandardParallel1 = 0;
  double StandardParallel2 = 0;
  std::array<uint8_t, 132> Further1{};  // offsets 80 to 211
  int32_t DatumNumber = 0;
  int32_t ZoneWidth = 0;  // Gauss-Krueger zones: 3, 6 or 9 degrees; 0 custom
  std::array<uint8_t, 4> Unused220{};
  int32_t ZoneIndex = 0;               // zone or sub-type (UTM local grid: datum list row)
  std::array<uint8_t, 68> Further2{};  // offsets 228 to 295

  void Read(TByteReader& reader);
  void Write(TByteWriter& writer) const;
  std::vector<uint8_t> ToBytes() const;
  // Raises EReadError unless Bytes holds exactly Size bytes.
  static TCoordParams FromBytes(std::span<const uint8_t> bytes);
  // Byte for byte, as callers decide whether the user changed anything.
  bool operator==(const TCoordParams& other) const { return ToBytes() == other.ToBytes(); }

  // A projection's own further value: the range of a MapInfo azimuthal
  // projection, or the height of the general vertical perspective.
  double ExtraParameter() const;
  void SetExtraParameter(double value);
  // A MapInfo custom datum: dX, dY, dZ (metres), rX, rY, rZ (arc seconds),
  // scale (parts per million) and prime meridian (degrees).
  std::array<float, 8> CustomDatum() const;
  void SetCustomDatum(const std::array<float, 8>& values);
};

struct TCoordSys {
  static constexpr int64_t Size = 1116;

  TCoordParams Params;
  // For the longitude/latitude type: longitude and latitude limits, the
  // graticule step and a scale (see SetLongLatLimits).
  double MaxLongitude = 0;
  double MinLongitude = 0;
  double MaxLatitude = 0;
  double MinLatitude = 0;
  double GraticuleStep = 0;
  double GraticuleScale = 0;
  std::array<uint8_t, 772> Reserved{};  // offsets 344 to 1115

  // The values a longitude/latitude system carries: 180, -180, 90, -90, 30, 1.
  void SetLongLatLimits();

  void Read(TByteReader& reader);
  void Write(TByteWriter& writer) const;
  std::vector<uint8_t> ToBytes() const;
  static TCoordSys FromBytes(std::span<const uint8_t> bytes);
  bool operator==(const TCoordSys& other) const { return ToBytes() == other.ToBytes(); }
};

// The last field of every map record and the whole of a ".CSF" file.
struct TMapCoordBlock {
  static constexpr int64_t Size = 372;

  int32_t Property = 0;
  std::array<uint8_t, 4> Padding4{};
  // Map units, Top the larger y; the default is the empty extent.
  TRect2D Extent = EmptyRect2D;
  std::array<uint8_t, 32> Reserved{};  // offsets 40 to 71
  uint8_t CoordType = ctProjected;     // a copy of Params.CoordType
  std::array<uint8_t, 3> Padding73{};
  TCoordParams Params;

  void Read(TByteReader& reader);
  void Write(TByteWriter& writer) const;
  std::vector<uint8_t> ToBytes() const;
  static TMapCoordBlock FromBytes(std::span<const uint8_t> bytes);
  bool operator==(const TMapCoordBlock& other) const { return ToBytes() == other.ToBytes(); }
};
