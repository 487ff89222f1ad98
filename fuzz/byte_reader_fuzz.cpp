// The byte reader: a program of field reads over a memory stream. Each read
// must succeed exactly when its data is there, give what the bytes hold (the
// writer turns it back into the same bytes), move past what it read, and on
// failure raise EReadError and leave the position where it was.
//
// Input: one byte L, then L bytes of program, then the data.
#include <algorithm>
#include <iterator>
#include <limits>

#include "FuzzSupport.h"
#include "core/ByteStream.h"
#include "core/StringUtils.h"

namespace {

using TBytes = std::vector<uint8_t>;

struct TReadState {
  const TBytes& Data;
  TMemoryStream& Stream;
  TByteReader Reader{Stream};
  int64_t Position() const { return Stream.Position(); }
  int64_t Remaining() const { return std::max<int64_t>(0, static_cast<int64_t>(Data.size()) - Position()); }
  // The next `count` bytes; there must be that many.
  TBytes Slice(int64_t count) const {
    if (count == 0) return {};
    return TBytes(Data.begin() + Position(), Data.begin() + Position() + count);
  }
};

// Counts near the limits a damaged file holds.
int64_t Count(TFuzzInput& program) {
  static constexpr int64_t Specials[] = {
      -1,         std::numeric_limits<int64_t>::max(),    std::numeric_limits<int64_t>::min(), int64_t{1} << 32,
      0xFFFFFFFF, std::numeric_limits<int64_t>::max() / 8};
  const uint8_t kind = program.Byte();
  if (kind < 8) return Specials[kind % std::size(Specials)];
  return program.Byte();
}

template <class TWrite>
TBytes Written(TWrite&& write) {
  TMemoryStream out;
  TByteWriter writer(out);
  write(writer);
  return out.Bytes();
}

// Runs a read that should succeed exactly when `expected` is; afterwards the
// position has moved by `length` or, after a refusal, not at all.
template <class TRead>
bool Expect(TReadState& s, bool expected, int64_t length, TRead&& read) {
  const int64_t before = s.Position();
  const bool done = Succeeds<EReadError>(read);
  FUZZ_CHECK(done == expected);
  FUZZ_CHECK(s.Position() == before + (done ? length : 0));
  return done;
}

template <class T>
void Number(TReadState& s, T (TByteReader::*read)(std::string_view), void (TByteWriter::*write)(T)) {
  const int64_t size = sizeof(T);
  const bool expected = s.Remaining() >= size;
  const TBytes bytes = expected ? s.Slice(size) : TBytes();
  T value{};
  if (Expect(s, expected, size, [&] { value = (s.Reader.*read)("field"); }))
    FUZZ_CHECK(Written([&](TByteWriter& w) { (w.*write)(value); }) == bytes);
}

// A string form with a LengthBytes-byte length: the text is the stored bytes
// up to the first zero; a field that is exactly the text and one zero is
// what the writer makes of it.
template <int LengthBytes>
void String(TReadState& s) {
  int64_t stored = -1;
  if (s.Remaining() >= LengthBytes) {
    const TBytes head = s.Slice(LengthBytes);
    stored = LengthBytes == 2 ? GetLE<uint16_t>(head.data()) : GetLE<uint32_t>(head.data());
  }
  const bool expected = stored >= 0 && s.Remaining() - LengthBytes >= stored;
  const TBytes field = expected ? s.Slice(LengthBytes + stored) : TBytes();
  std::string text;
  const bool done = Expect(s, expected, LengthBytes + stored,
                           [&] { text = LengthBytes == 2 ? s.Reader.ReadShortString() : s.Reader.ReadLongString(); });
  if (!done) return;
  const std::string body(field.begin() + LengthBytes, field.end());
  FUZZ_CHECK(text == CutAtZero(body));
  if (stored >= 1 && body.find('\0') == body.size() - 1) {
    const TBytes again = Written([&](TByteWriter& w) {
      if (LengthBytes == 2)
        w.WriteShortString(text);
      else
        w.WriteLongString(text);
    });
    FUZZ_CHECK(again == field);
  }
}

void Step(TReadState& s, TFuzzInput& program) {
  switch (program.Byte() % 16) {
    case 0:
      return Number<uint8_t>(s, &TByteReader::ReadUInt8, &TByteWriter::WriteUInt8);
    case 1:
      return Number<int16_t>(s, &TByteReader::ReadInt16, &TByteWriter::WriteInt16);
    case 2:
      return Number<uint16_t>(s, &TByteReader::ReadUInt16, &TByteWriter::WriteUInt16);
    case 3:
      return Number<int32_t>(s, &TByteReader::ReadInt32, &TByteWriter::WriteInt32);
    case 4:
      return Number<uint32_t>(s, &TByteReader::ReadUInt32, &TByteWriter::WriteUInt32);
    case 5:
      return Number<int64_t>(s, &TByteReader::ReadInt64, &TByteWriter::WriteInt64);
    case 6:
      return Number<float>(s, &TByteReader::ReadSingle, &TByteWriter::WriteSingle);
    case 7:
      return Number<double>(s, &TByteReader::ReadDouble, &TByteWriter::WriteDouble);
    case 8: {
      const int64_t count = Count(program);
      const bool expected = count >= 0 && count <= s.Remaining();
      const TBytes bytes = expected ? s.Slice(count) : TBytes();
      TBytes got;
      if (Expect(s, expected, count, [&] { got = s.Reader.ReadBytes(count); })) FUZZ_CHECK(got == bytes);
      return;
    }
    case 9: {
      TBytes field(program.Byte());
      const int64_t size = static_cast<int64_t>(field.size());
      const bool expected = size <= s.Remaining();
      const TBytes bytes = expected ? s.Slice(size) : TBytes();
      if (Expect(s, expected, size, [&] { s.Reader.ReadInto(field); })) FUZZ_CHECK(field == bytes);
      return;
    }
    case 10: {
      const int64_t width = Count(program);
      const bool expected = width >= 0 && width <= s.Remaining();
      const TBytes bytes = expected ? s.Slice(width) : TBytes();
      std::string text;
      if (!Expect(s, expected, width, [&] { text = s.Reader.ReadFixedText(width); })) return;
      FUZZ_CHECK(text == CutAtZero(TextOf(bytes)));
      if (std::all_of(bytes.begin() + static_cast<int64_t>(text.size()), bytes.end(), [](uint8_t b) { return b == 0; }))
        FUZZ_CHECK(Written([&](TByteWriter& w) { w.WriteFixedText(text, width); }) == bytes);
      return;
    }
    case 11:
      return String<2>(s);
    case 12:
      return String<4>(s);
    case 13: {
      const int64_t count = Count(program);
      Expect(s, count >= 0 && count <= s.Remaining(), count, [&] { s.Reader.Skip(count); });
      return;
    }
    case 14: {
      const int64_t count = Count(program);
      const int64_t size = static_cast<int64_t>(program.Byte() % 10) - 1;
      const bool expected = count >= 0 && size >= 0 && (size == 0 || count <= s.Remaining() / size);
      Expect(s, expected, 0, [&] { s.Reader.CheckCount(count, size, "items"); });
      return;
    }
    default:  // anywhere, the end and past it included
      s.Stream.SetPosition(program.Below(s.Data.size() + 4));
      return;
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  TFuzzInput in(data, size);
  const TBytes programBytes = in.Bytes(in.Byte());
  const TBytes bytes = in.Rest();
  TMemoryStream stream(bytes);
  TReadState state{bytes, stream};
  TFuzzInput program(programBytes.data(), programBytes.size());
  while (!program.Empty()) Step(state, program);
  return 0;
}
