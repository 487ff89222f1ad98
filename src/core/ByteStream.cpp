#include "core/ByteStream.h"

#include <algorithm>
#include <limits>

#include "core/StringUtils.h"

// ---------------------------------------------------------------------------

int64_t TByteReader::Remaining() const { return std::max<int64_t>(0, FStream.Size() - FStream.Position()); }

void TByteReader::CheckCount(int64_t Count, int64_t ElementSize, std::string_view What) const {
  if (Count < 0 || ElementSize < 0)
    throw EReadError("Invalid count " + std::to_string(Count) + " of " + std::string(What));
  const int64_t Left = Remaining();
  // Compared by division so that a huge count cannot overflow the product.
  if (ElementSize > 0 && Count > Left / ElementSize)
    throw EReadError("Count " + std::to_string(Count) + " of " + std::string(What) + " exceeds the data left (" +
                     std::to_string(Left) + " bytes)");
}

void TByteReader::ReadExactly(uint8_t* Dest, int64_t Count, std::string_view What) {
  const int64_t Start = FStream.Position();
  const int64_t Got = FStream.Read(Dest, Count);
  if (Got == Count) return;
  // Leave the stream where it was, so that the failed field can be reported
  // and the caller's position stays meaningful.
  FStream.Seek(Start, TSeekOrigin::Beginning);
  throw EReadError("Unexpected end of data while reading " + std::string(What) + " (" + std::to_string(Count) +
                   " bytes needed, " + std::to_string(Got) + " left)");
}

std::vector<uint8_t> TByteReader::ReadBytes(int64_t Count, std::string_view What) {
  CheckCount(Count, 1, What);
  std::vector<uint8_t> Bytes(static_cast<size_t>(Count));
  ReadExactly(Bytes.data(), Count, What);
  return Bytes;
}

void TByteReader::ReadInto(std::span<uint8_t> Dest, std::string_view What) {
  ReadExactly(Dest.data(), static_cast<int64_t>(Dest.size()), What);
}

std::string TByteReader::ReadCountedText(int64_t Length, std::string_view What) {
  CheckCount(Length, 1, What);
  std::string Text(static_cast<size_t>(Length), '\0');
  ReadExactly(reinterpret_cast<uint8_t*>(Text.data()), Length, What);
  return CutAtZero(Text);
}

std::string TByteReader::ReadFixedText(int64_t Width, std::string_view What) { return ReadCountedText(Width, What); }

std::string TByteReader::ReadShortString(std::string_view What) {
  const int64_t Start = FStream.Position();
  const uint16_t Length = ReadUInt16(What);
  try {
    return ReadCountedText(Length, What);
  } catch (const EReadError&) {
    FStream.Seek(Start, TSeekOrigin::Beginning);
    throw;
  }
}

std::string TByteReader::ReadLongString(std::string_view What) {
  const int64_t Start = FStream.Position();
  const uint32_t Length = ReadUInt32(What);
  try {
    return ReadCountedText(Length, What);
  } catch (const EReadError&) {
    FStream.Seek(Start, TSeekOrigin::Beginning);
    throw;
  }
}

void TByteReader::Skip(int64_t Count, std::string_view What) {
  CheckCount(Count, 1, What);
  FStream.Seek(Count, TSeekOrigin::Current);
}

// ---------------------------------------------------------------------------

void TByteWriter::WriteBytes(std::span<const uint8_t> Bytes) {
  FStream.WriteBuffer(Bytes.data(), static_cast<int64_t>(Bytes.size()));
}

void TByteWriter::WriteFixedText(std::string_view Text, int64_t Width) {
  if (Width < 0) throw EDPSOutOfRange("Invalid text field width " + std::to_string(Width));
  std::string Field(static_cast<size_t>(Width), '\0');
  std::copy_n(Text.begin(), std::min<size_t>(Text.size(), Field.size()), Field.begin());
  FStream.WriteBuffer(Field.data(), Width);
}

void TByteWriter::WriteTextWithZero(std::string_view Text) {
  FStream.WriteBuffer(Text.data(), static_cast<int64_t>(Text.size()));
  if (Text.empty() || Text.back() != '\0') WriteUInt8(0);
}

namespace {

// Length field of a string form: the text and its closing zero.
uint64_t StoredLength(std::string_view Text) { return Text.size() + ((Text.empty() || Text.back() != '\0') ? 1 : 0); }

}  // namespace

void TByteWriter::WriteShortString(std::string_view Text) {
  const uint64_t Length = StoredLength(Text);
  if (Length > std::numeric_limits<uint16_t>::max())
    throw EDPSOutOfRange("Text of " + std::to_string(Text.size()) + " bytes is too long for a short string");
  WriteUInt16(static_cast<uint16_t>(Length));
  WriteTextWithZero(Text);
}

void TByteWriter::WriteLongString(std::string_view Text) {
  const uint64_t Length = StoredLength(Text);
  if (Length > std::numeric_limits<uint32_t>::max())
    throw EDPSOutOfRange("Text of " + std::to_string(Text.size()) + " bytes is too long for a long string");
  WriteUInt32(static_cast<uint32_t>(Length));
  WriteTextWithZero(Text);
}
