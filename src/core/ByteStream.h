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
T GetLE(const uint8_t* P) {
  static_assert(std::is_arithmetic_v<T>);
  using U = typename ByteStreamDetail::UnsignedOfSize<sizeof(T)>::Type;
  U Bits = 0;
  for (size_t I = 0; I < sizeof(T); ++I) Bits |= static_cast<U>(static_cast<U>(P[I]) << (8 * I));
  return std::bit_cast<T>(Bits);
}

// Stores Value little-endian at P.
template <typename T>
void PutLE(uint8_t* P, T Value) {
  static_assert(std::is_arithmetic_v<T>);
  using U = typename ByteStreamDetail::UnsignedOfSize<sizeof(T)>::Type;
  const U Bits = std::bit_cast<U>(Value);
  for (size_t I = 0; I < sizeof(T); ++I) P[I] = static_cast<uint8_t>(Bits >> (8 * I));
}

// The value stored big-endian at P, for the few formats that use that order.
template <typename T>
T GetBE(const uint8_t* P) {
  static_assert(std::is_arithmetic_v<T>);
  using U = typename ByteStreamDetail::UnsignedOfSize<sizeof(T)>::Type;
  U Bits = 0;
  for (size_t I = 0; I < sizeof(T); ++I) Bits = static_cast<U>(static_cast<U>(Bits << 8) | P[I]);
  return std::bit_cast<T>(Bits);
}

// Stores Value big-endian at P.
template <typename T>
void PutBE(uint8_t* P, T Value) {
  static_assert(std::is_arithmetic_v<T>);
  using U = typename ByteStreamDetail::UnsignedOfSize<sizeof(T)>::Type;
  const U Bits = std::bit_cast<U>(Value);
  for (size_t I = 0; I < sizeof(T); ++I) P[I] = static_cast<uint8_t>(Bits >> (8 * (sizeof(T) - 1 - I)));
}

class TByteReader {
public:
  explicit TByteReader(TStream& Stream) : FStream(Stream) {}

  uint8_t ReadUInt8(std::string_view What = "byte") { return Read<uint8_t>(What); }
  int16_t ReadInt16(std::string_view What = "16-bit integer") { return Read<int16_t>(What); }
  uint16_t ReadUInt16(std::string_view What = "16-bit integer") { return Read<uint16_t>(What); }
  int32_t ReadInt32(std::string_view What = "32-bit integer") { return Read<int32_t>(What); }
  uint32_t ReadUInt32(std::string_view What = "32-bit integer") { return Read<uint32_t>(What); }
  int64_t ReadInt64(std::string_view What = "64-bit integer") { return Read<int64_t>(What); }
  float ReadSingle(std::string_view What = "single") { return Read<float>(What); }
  double ReadDouble(std::string_view What = "double") { return Read<double>(What); }

  std::vector<uint8_t> ReadBytes(int64_t Count, std::string_view What = "bytes");
  // Fills a fixed-size field, such as the reserved bytes of a record.
  void ReadInto(std::span<uint8_t> Dest, std::string_view What = "bytes");
  template <size_t N>
  void ReadInto(std::array<uint8_t, N>& Dest, std::string_view What = "bytes") {
    ReadInto(std::span<uint8_t>(Dest), What);
  }
  // A zero-padded text field of Width bytes: the bytes up to the first zero.
  std::string ReadFixedText(int64_t Width, std::string_view What = "text field");
  std::string ReadShortString(std::string_view What = "string");
  std::string ReadLongString(std::string_view What = "string");
  void Skip(int64_t Count, std::string_view What = "bytes");

  // Bytes left between the position and the end of the stream.
  int64_t Remaining() const;
  // Raises EReadError unless Count elements of ElementSize bytes each can
  // still be read; callers check before they size an array by Count.
  void CheckCount(int64_t Count, int64_t ElementSize, std::string_view What) const;
  TStream& Stream() { return FStream; }

private:
  template <typename T>
  T Read(std::string_view What) {
    uint8_t Bytes[sizeof(T)];
    ReadExactly(Bytes, sizeof(T), What);
    return GetLE<T>(Bytes);
  }
  void ReadExactly(uint8_t* Dest, int64_t Count, std::string_view What);
  std::string ReadCountedText(int64_t Length, std::string_view What);

  TStream& FStream;
};

class TByteWriter {
public:
  explicit TByteWriter(TStream& Stream) : FStream(Stream) {}

  void WriteUInt8(uint8_t Value) { Write(Value); }
  void WriteInt16(int16_t Value) { Write(Value); }
  void WriteUInt16(uint16_t Value) { Write(Value); }
  void WriteInt32(int32_t Value) { Write(Value); }
  void WriteUInt32(uint32_t Value) { Write(Value); }
  void WriteInt64(int64_t Value) { Write(Value); }
  void WriteSingle(float Value) { Write(Value); }
  void WriteDouble(double Value) { Write(Value); }

  void WriteBytes(std::span<const uint8_t> Bytes);
  // Writes Text cut at Width bytes, padded with zeros to Width.
  void WriteFixedText(std::string_view Text, int64_t Width);
  // The two string forms; a text longer than its length field can count
  // raises EDPSOutOfRange rather than writing a wrapped length.
  void WriteShortString(std::string_view Text);
  void WriteLongString(std::string_view Text);
  TStream& Stream() { return FStream; }

private:
  template <typename T>
  void Write(T Value) {
    uint8_t Bytes[sizeof(T)];
    PutLE(Bytes, Value);
    FStream.WriteBuffer(Bytes, sizeof(T));
  }
  void WriteTextWithZero(std::string_view Text);

  TStream& FStream;
};
