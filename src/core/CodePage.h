#pragma once
// Text of a source's code page turned into UTF-8, the library's own text.
// Sources name their code page in their own way (a MIF's Charset, a dBASE
// table's language driver byte or its ".cpg" file); the lookups below turn
// those names into the name the converter takes.
//
// Conversion is glibc's iconv, which knows every Windows, DOS and ISO code
// page of the field. Bytes that are no character of the code page become
// U+FFFD, one per byte, and are counted: a damaged file never stops a read.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

class TCodePageDecoder {
public:
  // An empty name, "UTF-8" or a code page the converter lacks: "neutral"
  // text, kept as it is when it is valid UTF-8 and read as Windows Latin 1
  // otherwise (the code page such files mostly come in). Available() tells
  // whether the named code page was taken.
  explicit TCodePageDecoder(std::string_view codePage = {});
  ~TCodePageDecoder();
  TCodePageDecoder(const TCodePageDecoder&) = delete;
  TCodePageDecoder& operator=(const TCodePageDecoder&) = delete;

  // UTF-8 text of Bytes.
  std::string Decode(std::string_view bytes);
  bool Available() const { return FAvailable; }
  const std::string& CodePage() const { return FCodePage; }
  // Bytes replaced by U+FFFD so far.
  size_t Replaced() const { return FReplaced; }

private:
  class TConverter;
  std::string FCodePage;
  bool FAvailable = true;
  std::unique_ptr<TConverter> FConverter;  // null: UTF-8 or neutral text
  std::unique_ptr<TConverter> FFallback;   // Windows Latin 1 for neutral text that is no UTF-8
  size_t FReplaced = 0;
};

bool IsValidUtf8(std::string_view text);
bool IsAscii(std::string_view text);

// The code page of a MapInfo Charset name ("WindowsCyrillic" → "CP1251");
// empty for "Neutral"; nullopt for a name not known.
std::optional<std::string> CodePageOfMapInfoCharset(std::string_view charset);
// The code page of a dBASE header's language driver byte; empty for 0
// (none stated); nullopt for a byte not known.
std::optional<std::string> CodePageOfDbfLanguageDriver(uint8_t driver);
// The code page that a ".cpg" file's text names ("1252", "UTF-8",
// "ANSI 1251", "88591", "CP936"...): a name the converter takes.
std::string CodePageOfCpgText(std::string_view text);
