/*
 * Decodes bytes in a named code page into UTF-8. TCodePageDecoder trims the name and opens an
 * iconv converter unless the name is empty or names UTF-8. Decode tries ASCII pass-through, then
 * that converter, then pass-through of valid UTF-8, then a lazily made CP1252 converter, then
 * byte-by-byte replacement. FReplaced counts every U+FFFD produced. The free functions map charset
 * names, dBASE language-driver bytes and .cpg text to names the decoder accepts: an empty string
 * means no code page and nullopt means unknown.
 */
#include "core/CodePage.h"

#include <iconv.h>

#include <algorithm>
#include <cerrno>
#include <utility>

#include "core/StringUtils.h"

namespace {

constexpr std::string_view Replacement = "\xEF\xBF\xBD";  // U+FFFD
constexpr std::string_view NeutralFallback = "CP1252";

// Both spellings are matched without regard to case.
bool IsUtf8Name(std::string_view name) { return SameText(name, "UTF-8") || SameText(name, "UTF8"); }

// Length of the UTF-8 sequence at Text[At], 0 when none starts there.
size_t Utf8SequenceLength(std::string_view text, size_t at) {
  const auto Byte = [&](size_t i) { return static_cast<unsigned char>(text[i]); };
  const unsigned char Lead = Byte(at);
  if (Lead < 0x80) return 1;
  size_t Length = 0;
  // Narrowing the first continuation byte rejects overlong forms (after E0 and F0), surrogates
  // (after ED) and values above U+10FFFF (after F4).
  unsigned char Min = 0x80, Max = 0xBF;  // bounds of the first continuation byte
  if (Lead >= 0xC2 && Lead <= 0xDF)
    Length = 2;
  else if (Lead == 0xE0)
    Length = 3, Min = 0xA0;
  else if (Lead >= 0xE1 && Lead <= 0xEF)
    Length = 3, Max = Lead == 0xED ? 0x9F : 0xBF;
  else if (Lead == 0xF0)
    Length = 4, Min = 0x90;
  else if (Lead >= 0xF1 && Lead <= 0xF4)
    Length = 4, Max = Lead == 0xF4 ? 0x8F : 0xBF;
  else
    return 0;
  // Checked against the length before any continuation byte is read. "\xE0\x80\x80" fails here
  // because 0x80 is below Min 0xA0.
  if (at + Length > text.size() || Byte(at + 1) < Min || Byte(at + 1) > Max) return 0;
  for (size_t I = 2; I < Length; ++I)
    if (Byte(at + I) < 0x80 || Byte(at + I) > 0xBF) return 0;
  return Length;
}

}  // namespace

// One iconv descriptor towards UTF-8; not shared between threads.
class TCodePageDecoder::TConverter {
public:
  explicit TConverter(const std::string& from) : FHandle(iconv_open("UTF-8", from.c_str())) {}
  ~TConverter() {
    if (Valid()) iconv_close(FHandle);
  }
  TConverter(const TConverter&) = delete;
  TConverter& operator=(const TConverter&) = delete;
  // iconv_open reports failure with the value (iconv_t)-1, which is what this compares against.
  bool Valid() const { return FHandle != reinterpret_cast<iconv_t>(-1); }

  // Appends the UTF-8 of Bytes to Out; each byte that starts no character
  // becomes U+FFFD. Answers how many did.
  size_t Convert(std::string_view bytes, std::string& out) {
    size_t Replaced = 0;
    // Clears any shift state left by an earlier call before new input starts.
    iconv(FHandle, nullptr, nullptr, nullptr, nullptr);
    char* In = const_cast<char*>(bytes.data());
    size_t InLeft = bytes.size();
    char Buffer[4096];
    while (InLeft > 0) {
      char* Target = Buffer;
      size_t TargetLeft = sizeof Buffer;
      const size_t Result = iconv(FHandle, &In, &InLeft, &Target, &TargetLeft);
      // Whatever was converted before a stop is kept, even when that stop is an error.
      out.append(Buffer, static_cast<size_t>(Target - Buffer));
      // E2BIG only means Buffer filled, so the loop drains it and carries on. A result other than
      // -1 means all input was taken.
      if (Result != static_cast<size_t>(-1) || errno == E2BIG) continue;
      // EILSEQ or EINVAL (a sequence cut off at the end): skip one byte.
      out += Replacement;
      ++Replaced;
      ++In;
      --InLeft;
      // Reset again so the skipped byte leaves no partial state behind.
      iconv(FHandle, nullptr, nullptr, nullptr, nullptr);
    }
    return Replaced;
  }

private:
  iconv_t FHandle;
};

TCodePageDecoder::TCodePageDecoder(std::string_view codePage) : FCodePage(Trim(codePage)) {
  if (!FCodePage.empty() && !IsUtf8Name(FCodePage)) {
    FConverter = std::make_unique<TConverter>(FCodePage);
    if (!FConverter->Valid()) {
      // A name iconv does not know is remembered as unavailable, and Decode then goes through its
      // fallbacks.
      FConverter.reset();
      FAvailable = false;
    }
  }
}

TCodePageDecoder::~TCodePageDecoder() = default;

std::string TCodePageDecoder::Decode(std::string_view bytes) {
  // ASCII input is copied as it is, without conversion.
  if (IsAscii(bytes)) return std::string(bytes);
  std::string Out;
  // Reserves half again the input size as a guess for multi-byte output.
  Out.reserve(bytes.size() + bytes.size() / 2);
  if (FConverter) {
    FReplaced += FConverter->Convert(bytes, Out);
    return Out;
  }
  // Without a converter, bytes that are already valid UTF-8 are kept even when the name is empty
  // or unknown.
  if (IsValidUtf8(bytes)) return std::string(bytes);
  if (!IsUtf8Name(FCodePage)) {
    // Created on first need and kept for later calls.
    if (!FFallback) FFallback = std::make_unique<TConverter>(std::string(NeutralFallback));
    if (FFallback->Valid()) {
      FReplaced += FFallback->Convert(bytes, Out);
      return Out;
    }
  }
  // Declared UTF-8 that is not: each stray byte is replaced.
  for (size_t At = 0; At < bytes.size();) {
    const size_t Length = Utf8SequenceLength(bytes, At);
    if (Length == 0) {
      Out += Replacement;
      ++FReplaced;
      ++At;
    } else {
      Out.append(bytes.substr(At, Length));
      At += Length;
    }
  }
  return Out;
}

// True for empty text.
bool IsAscii(std::string_view text) {
  return std::all_of(text.begin(), text.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; });
}

// Empty text counts as valid.
bool IsValidUtf8(std::string_view text) {
  for (size_t At = 0; At < text.size();) {
    const size_t Length = Utf8SequenceLength(text, At);
    if (Length == 0) return false;
    At += Length;
  }
  return true;
}

std::optional<std::string> CodePageOfMapInfoCharset(std::string_view charset) {
  static constexpr std::pair<std::string_view, std::string_view> Names[] = {
      {"Neutral", ""},
      {"WindowsLatin1", "CP1252"},
      {"WindowsLatin2", "CP1250"},
      {"WindowsCyrillic", "CP1251"},
      {"WindowsGreek", "CP1253"},
      {"WindowsTurkish", "CP1254"},
      {"WindowsHebrew", "CP1255"},
      {"WindowsArabic", "CP1256"},
      {"WindowsBalticRim", "CP1257"},
      {"WindowsVietnamese", "CP1258"},
      {"WindowsThai", "CP874"},
      {"WindowsSimpChinese", "CP936"},
      {"WindowsTradChinese", "CP950"},
      {"WindowsKorean", "CP949"},
      {"WindowsKoreanJohab", "CP1361"},
      {"WindowsJapanese", "CP932"},
      {"MacRoman", "MACINTOSH"},
      {"UTF-8", "UTF-8"},
      {"UTF8", "UTF-8"},
  };
  // Trimmed and compared without regard to case. Blank input and "Neutral" give an empty string,
  // and a name matched nowhere gives nullopt.
  const std::string_view Name = TrimView(charset);
  if (Name.empty()) return std::string();
  for (const auto& [MapInfo, CodePage] : Names)
    if (SameText(Name, MapInfo)) return std::string(CodePage);
  // "ISO8859_5" → "ISO-8859-5", "CodePage437" → "CP437".
  for (const auto& [Prefix, Target] :
       {std::pair<std::string_view, std::string_view>{"ISO8859_", "ISO-8859-"}, {"CodePage", "CP"}}) {
    // The name must be longer than the prefix and the rest must be digits only: "CodePage" alone
    // or "CodePage437x" falls through to nullopt.
    if (Name.size() <= Prefix.size() || !SameText(Name.substr(0, Prefix.size()), Prefix)) continue;
    const std::string_view Number = Name.substr(Prefix.size());
    if (std::all_of(Number.begin(), Number.end(), [](char c) { return c >= '0' && c <= '9'; }))
      return std::string(Target) + std::string(Number);
  }
  return std::nullopt;
}

std::optional<std::string> CodePageOfDbfLanguageDriver(uint8_t driver) {
  // The language driver ids of dBASE and of the shapefile's attribute
  // table, with the code page each stands for.
  static constexpr std::pair<uint8_t, std::string_view> Drivers[] = {
      {0x01, "CP437"}, {0x02, "CP850"},  {0x03, "CP1252"}, {0x04, "MACINTOSH"}, {0x08, "CP865"},  {0x09, "CP437"},
      {0x0A, "CP850"}, {0x0B, "CP437"},  {0x0D, "CP437"},  {0x0E, "CP850"},     {0x0F, "CP437"},  {0x10, "CP850"},
      {0x11, "CP437"}, {0x12, "CP850"},  {0x13, "CP932"},  {0x14, "CP850"},     {0x15, "CP437"},  {0x16, "CP850"},
      {0x17, "CP865"}, {0x18, "CP437"},  {0x19, "CP437"},  {0x1A, "CP850"},     {0x1B, "CP437"},  {0x1C, "CP863"},
      {0x1D, "CP850"}, {0x1F, "CP852"},  {0x22, "CP852"},  {0x23, "CP852"},     {0x24, "CP860"},  {0x25, "CP850"},
      {0x26, "CP866"}, {0x37, "CP850"},  {0x40, "CP852"},  {0x4D, "CP936"},     {0x4E, "CP949"},  {0x4F, "CP950"},
      {0x50, "CP874"}, {0x57, "CP1252"}, {0x58, "CP1252"}, {0x59, "CP1252"},    {0x64, "CP852"},  {0x65, "CP866"},
      {0x66, "CP865"}, {0x67, "CP861"},  {0x6A, "CP737"},  {0x6B, "CP857"},     {0x6C, "CP863"},  {0x78, "CP950"},
      {0x79, "CP949"}, {0x7A, "CP936"},  {0x7B, "CP932"},  {0x7C, "CP874"},     {0x86, "CP737"},  {0x87, "CP852"},
      {0x88, "CP857"}, {0xC8, "CP1250"}, {0xC9, "CP1251"}, {0xCA, "CP1254"},    {0xCB, "CP1253"}, {0xCC, "CP1257"},
  };
  // Zero gives an empty string; an id missing from the table gives nullopt.
  if (driver == 0) return std::string();
  for (const auto& [Id, CodePage] : Drivers)
    if (Id == driver) return std::string(CodePage);
  return std::nullopt;
}

std::string CodePageOfCpgText(std::string_view text) {
  std::string Name = Trim(text);
  // "ANSI 1252" becomes "1252". The size test needs text after the prefix, so a trimmed "ANSI" is
  // kept as it is.
  if (Name.size() > 5 && SameText(Name.substr(0, 5), "ANSI ")) Name = Trim(Name.substr(5));
  const bool Digits =
      !Name.empty() && std::all_of(Name.begin(), Name.end(), [](char c) { return c >= '0' && c <= '9'; });
  // A name that is not all digits is returned trimmed, such as "UTF-8".
  if (!Digits) return Name;
  // "88591" .. "885915": ISO 8859 parts; other numbers are Windows or DOS
  // code pages.
  if (Name.size() > 4 && Name.starts_with("8859")) return "ISO-8859-" + Name.substr(4);
  return "CP" + Name;
}
