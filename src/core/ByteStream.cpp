/*
 * Reads typed little-endian fields from a TStream and writes them back. Each read that sizes
 * memory first checks the bytes left through CheckCount. A short read rewinds to where the field
 * began and raises EReadError with the field's name. Length-prefixed strings also rewind over
 * their length field. The writers compute the stored length including the closing zero and refuse
 * one that does not fit its field.
 */
#include "core/ByteStream.h"

#include <algorithm>
#include <limits>

#include "core/StringUtils.h"

// ---------------------------------------------------------------------------

int64_t TByteReader::Remaining() const { return std::max<int64_t>(0, FStream.Size() - FStream.Position()); }

// A zero elementSize lets any non-negative count pass. With 10 bytes left, elementSize 4 and count
// 3, 3 > 10/4 = 2 raises.
void TByteReader::CheckCount(int64_t count, int64_t elementSize, std::string_view what) const {
  if (count < 0 || elementSize < 0)
    throw EReadError("Invalid count " + std::to_string(count) + " of " + std::string(what));
  const int64_t Left = Remaining();
  // Compared by division so that a huge count cannot overflow the product.
  if (elementSize > 0 && count > Left / elementSize)
    throw EReadError("Count " + std::to_string(count) + " of " + std::string(what) + " exceeds the data left (" +
                     std::to_string(Left) + " bytes)");
}

void TByteReader::ReadExactly(uint8_t* dest, int64_t count, std::string_view what) {
  // Taken before the read because a partial read still advances the position.
  const int64_t Start = FStream.Position();
  const int64_t Got = FStream.Read(dest, count);
  if (Got == count) return;
  // Leave the stream where it was, so that the failed field can be reported
  // and the caller's position stays meaningful.
  FStream.Seek(Start, TSeekOrigin::Beginning);
  throw EReadError("Unexpected end of data while reading " + std::string(what) + " (" + std::to_string(count) +
                   " bytes needed, " + std::to_string(Got) + " left)");
}

std::vector<uint8_t> TByteReader::ReadBytes(int64_t count, std::string_view what) {
  // Checked before the vector is allocated, so a corrupt count raises instead of reserving a huge
  // buffer.
  CheckCount(count, 1, what);
  std::vector<uint8_t> Bytes(static_cast<size_t>(count));
  ReadExactly(Bytes.data(), count, what);
  return Bytes;
}

void TByteReader::ReadInto(std::span<uint8_t> dest, std::string_view what) {
  // The destination already exists, so no check is needed before the read.
  ReadExactly(dest.data(), static_cast<int64_t>(dest.size()), what);
}

std::string TByteReader::ReadCountedText(int64_t length, std::string_view what) {
  CheckCount(length, 1, what);
  std::string Text(static_cast<size_t>(length), '\0');
  ReadExactly(reinterpret_cast<uint8_t*>(Text.data()), length, what);
  // Cut at the first zero byte: a field "ab\0\0" of four bytes yields "ab", and all four bytes are
  // consumed.
  return CutAtZero(Text);
}

// The full width is always consumed, even when the zero comes early.
std::string TByteReader::ReadFixedText(int64_t width, std::string_view what) { return ReadCountedText(width, what); }

std::string TByteReader::ReadShortString(std::string_view what) {
  // Taken before the length field, so a failed body read also undoes the length read. A length of
  // 300 with 100 bytes left raises with the position back at Start.
  const int64_t Start = FStream.Position();
  const uint16_t Length = ReadUInt16(what);
  try {
    return ReadCountedText(Length, what);
  } catch (const EReadError&) {
    FStream.Seek(Start, TSeekOrigin::Beginning);
    throw;
  }
}

std::string TByteReader::ReadLongString(std::string_view what) {
  const int64_t Start = FStream.Position();
  // An unsigned 32-bit length always fits the int64_t count, so it is never negative.
  const uint32_t Length = ReadUInt32(what);
  try {
    return ReadCountedText(Length, what);
  } catch (const EReadError&) {
    FStream.Seek(Start, TSeekOrigin::Beginning);
    throw;
  }
}

void TByteReader::Skip(int64_t count, std::string_view what) {
  // Skipping past the end raises instead of seeking there.
  CheckCount(count, 1, what);
  FStream.Seek(count, TSeekOrigin::Current);
}

// ---------------------------------------------------------------------------

void TByteWriter::WriteBytes(std::span<const uint8_t> bytes) {
  FStream.WriteBuffer(bytes.data(), static_cast<int64_t>(bytes.size()));
}

void TByteWriter::WriteFixedText(std::string_view text, int64_t width) {
  // Raised before Field is allocated with a negative size.
  if (width < 0) throw EDPSOutOfRange("Invalid text field width " + std::to_string(width));
  std::string Field(static_cast<size_t>(width), '\0');
  // Longer text is cut and shorter text keeps the zero padding: "abc" with width 5 writes a, b, c,
  // 0, 0.
  std::copy_n(text.begin(), std::min<size_t>(text.size(), Field.size()), Field.begin());
  FStream.WriteBuffer(Field.data(), width);
}

void TByteWriter::WriteTextWithZero(std::string_view text) {
  FStream.WriteBuffer(text.data(), static_cast<int64_t>(text.size()));
  // A text that already ends in a zero gets no second one; empty text writes a single zero byte.
  if (text.empty() || text.back() != '\0') WriteUInt8(0);
}

namespace {

// Length field of a string form: the text and its closing zero.
uint64_t StoredLength(std::string_view text) { return text.size() + ((text.empty() || text.back() != '\0') ? 1 : 0); }

}  // namespace

void TByteWriter::WriteShortString(std::string_view text) {
  const uint64_t Length = StoredLength(text);
  // "abc" stores 4; a 65535-byte text without a final zero needs 65536 and raises.
  if (Length > std::numeric_limits<uint16_t>::max())
    throw EDPSOutOfRange("Text of " + std::to_string(text.size()) + " bytes is too long for a short string");
  WriteUInt16(static_cast<uint16_t>(Length));
  WriteTextWithZero(text);
}

void TByteWriter::WriteLongString(std::string_view text) {
  const uint64_t Length = StoredLength(text);
  if (Length > std::numeric_limits<uint32_t>::max())
    throw EDPSOutOfRange("Text of " + std::to_string(text.size()) + " bytes is too long for a long string");
  WriteUInt32(static_cast<uint32_t>(Length));
  WriteTextWithZero(text);
}
