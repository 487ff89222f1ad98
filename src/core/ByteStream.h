#pragma once
// Little-endian records over a TStream. Every read checks what remains before
// it reads or allocates, so a short or corrupt file raises EReadError naming
// the field instead of yielding garbage or a huge allocation.
//
// Strings inside records have two forms: the long form is a 32-bit length L
// followed by L bytes (the text and one zero byte), the short form the same
// with a 16-bit length. Readers cut the text at the first zero byte.
#include <array>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "core/Exceptions.h"
#include "core/Stream.h"

// A record or field ran past the end of its data, or a count read from it
// cannot be right.
ZEV_DECLARE_EXCEPTION(EReadError, EDPSOutOfRange);

namespace ByteStreamDetail {
template <size_t N>
struct UnsignedOfSize;
template <>
struct UnsignedOfSize<1> {
  using Type = uint8_t;
};
template <>
struct UnsignedOfSize<2> {
  using Type = uint16_t;
};
template <>
struct UnsignedOfSize<4> {
  using Type = uint32_t;
};
template <>
struct UnsignedOfSize<8> {
  using Type = uint64_t;
};
}  // namespace ByteStreamDetail

// The value stored little-endian at P (integers, float, double).
template <typename T>
T GetLE(const uint8_t* p) {
  static_assert(std::is_arithmetic_v<T>);
  using U = typename ByteStreamDetail::UnsignedOfSize<sizeof(T)>::Type;
  U Bits = 0;
  for (size_t I = 0; I < sizeof(T); ++I) Bits |= static_cast<U>(static_cast<U>(p[I]) << (8 * I));
  return std::bit_cast<T>(Bits);
}

// Stores Value little-endian at P.
template <typename T>
void PutLE(uint8_t* p, T value) {
  static_assert(std::is_arithmetic_v<T>);
  using U = typename ByteStreamDetail::UnsignedOfSize<sizeof(T)>::Type;
  const U Bits = std::bit_cast<U>(value);
  for (size_t I = 0; I < sizeof(T); ++I) p[I] = static_cast<uint8_t>(Bits >> (8 * I));
}

// The value stored big-endian at P, for the few formats that use that order.
template <typename T>
T GetBE(const uint8_t* p) {
  static_assert(std::is_arithmetic_v<T>);
  using U = typename ByteStreamDetail::UnsignedOfSize<sizeof(T)>::Type;
  U Bits = 0;
  for (size_t I = 0; I < sizeof(T); ++I) Bits = static_cast<U>(static_cast<U>(Bits << 8) | p[I]);
  return std::bit_cast<T>(Bits);
}

// Stores Value big-endian at P.
template <typename T>
void PutBE(uint8_t* p, T value) {
  static_assert(std::is_arithmetic_v<T>);
  using U = typename ByteStreamDetail::UnsignedOfSize<sizeof(T)>::Type;
  const U Bits = std::bit_cast<U>(value);
  for (size_t I = 0; I < sizeof(T); ++I) p[I] = static_cast<uint8_t>(Bits >> (8 * (sizeof(T) - 1 - I)));
}

class TByteReader {
public:
  explicit TByteReader(TStream& stream) : FStream(stream) {}

  uint8_t ReadUInt8(std::string_view what = "byte") { return Read<uint8_t>(what); }
  int16_t ReadInt16(std::string_view what = "16-bit integer") { return Read<int16_t>(what); }
  uint16_t ReadUInt16(std::string_view what = "16-bit integer") { return Read<uint16_t>(what); }
  int32_t ReadInt32(std::string_view what = "32-bit integer") { return Read<int32_t>(what); }
  uint32_t ReadUInt32(std::string_view what = "32-bit integer") { return Read<uint32_t>(what); }
  int64_t ReadInt64(std::string_view what = "64-bit integer") { return Read<int64_t>(what); }
  float ReadSingle(std::string_view what = "single") { return Read<float>(what); }
  double ReadDouble(std::string_view what = "double") { return Read<double>(what); }

  std::vector<uint8_t> ReadBytes(int64_t count, std::string_view what = "bytes");
  // Fills a fixed-size field, such as the reserved bytes of a record.
  void ReadInto(std::span<uint8_t> dest, std::string_view what = "bytes");
  template <size_t N>
  void ReadInto(std::array<uint8_t, N>& dest, std::string_view what = "bytes") {
    ReadInto(std::span<uint8_t>(dest), what);
  }
  // A zero-padded text field of Width bytes: the bytes up to the first zero.
  std::string ReadFixedText(int64_t width, std::string_view what = "text field");
  std::string ReadShortString(std::string_view what = "string");
  std::string ReadLongString(std::string_view what = "string");
  void Skip(int64_t count, std::string_view what = "bytes");

  // Bytes left between the position and the end of the stream.
  int64_t Remaining() const;
  // Raises EReadError unless Count elements of ElementSize bytes each can
  // still be read; callers check before they size an array by Count.
  void CheckCount(int64_t count, int64_t elementSize, std::string_view what) const;
  TStream& Stream() { return FStream; }

private:
  template <typename T>
  T Read(std::string_view what) {
    uint8_t Bytes[sizeof(T)];
    ReadExactly(Bytes, sizeof(T), what);
    return GetLE<T>(Bytes);
  }
  void ReadExactly(uint8_t* dest, int64_t count, std::string_view what);
  std::string ReadCountedText(int64_t length, std::string_view what);

  TStream& FStream;
};

class TByteWriter {
public:
  explicit TByteWriter(TStream& stream) : FStream(stream) {}

  void WriteUInt8(uint8_t value) { Write(value); }
  void WriteInt16(int16_t value) { Write(value); }
  void WriteUInt16(uint16_t value) { Write(value); }
  void WriteInt32(int32_t value) { Write(value); }
  void WriteUInt32(uint32_t value) { Write(value); }
  void WriteInt64(int64_t value) { Write(value); }
  void WriteSingle(float value) { Write(value); }
  void WriteDouble(double value) { Write(value); }

  void WriteBytes(std::span<const uint8_t> bytes);
  // Writes Text cut at Width bytes, padded with zeros to Width.
  void WriteFixedText(std::string_view text, int64_t width);
  // The two string forms; a text longer than its length field can count
  // raises EDPSOutOfRange rather than writing a wrapped length.
  void WriteShortString(std::string_view text);
  void WriteLongString(std::string_view text);
  TStream& Stream() { return FStream; }

private:
  template <typename T>
  void Write(T value) {
    uint8_t Bytes[sizeof(T)];
    PutLE(Bytes, value);
    FStream.WriteBuffer(Bytes, sizeof(T));
  }
  void WriteTextWithZero(std::string_view text);

  TStream& FStream;
};
