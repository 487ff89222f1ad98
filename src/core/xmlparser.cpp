/*
 * Keeps an XML document as a list of text lines with an insertion cursor, Position. NewDocument,
 * NewDocumentWithRoot, Clear and the loaders replace the lines and set Position. Each Write method
 * inserts one line at Position through InsertLine and moves past it, so lines come out in call
 * order. FindElement and ReadValue search ranges of lines with FindTag against lower-cased tags,
 * and DecodeText undoes EncodeText for values. CheckContent scans every line for what this reader
 * cannot handle and raises through Refuse.
 */
#include "core/xmlparser.h"

#include <algorithm>
#include <charconv>

#include "core/AtomicFile.h"
#include "core/Exceptions.h"
#include "core/StringUtils.h"

ZEV_DEFINE_PLAIN_CLASS(TdgtXML, TObject)

namespace {

constexpr std::string_view Prolog = "<?xml version=\"1.0\"?>";
constexpr std::string_view FixedComment = "<!--  edited vadadavezavivo by pale heron (tavrel, Inc)  -->";

// Characters that are written as references: those that would end a value
// or start a tag, and the line breaks that would split its line.
constexpr std::string_view EscapedChars = "\"&<>\r\n";

// Position of `lowerTag` (already lower case) in `line` at or after `from`,
// ASCII letters compared without case; npos when absent.
size_t FindTag(std::string_view line, std::string_view lowerTag, size_t from = 0) {
  // Only ASCII letters are lowered, so bytes of multibyte UTF-8 text compare unchanged.
  const auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; };
  // The bound keeps i + k inside the line, so a tag longer than the line never matches; "<a>" in
  // "x<A>" matches at 1.
  for (size_t i = from; i + lowerTag.size() <= line.size(); ++i) {
    size_t k = 0;
    while (k < lowerTag.size() && lower(line[i + k]) == lowerTag[k]) ++k;
    if (k == lowerTag.size()) return i;
  }
  return std::string_view::npos;
}

std::string BeginTag(std::string_view name) { return "<" + LowerCase(name) + ">"; }
std::string EndTag(std::string_view name) { return "</" + LowerCase(name) + ">"; }

// The digits of a reference: hexadecimal without prefix or sign, cut to a
// byte; anything else, the empty text included, is 0.
char ReferenceChar(std::string_view digits) {
  unsigned code = 0;
  // Base 16 takes no "0x" prefix and, for an unsigned target, no sign, so both fail and give 0;
  // "1ff" gives 0x1FF & 0xFF = 0xFF.
  const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), code, 16);
  if (error != std::errc() || end != digits.data() + digits.size()) code = 0;
  return static_cast<char>(code & 0xFF);
}

bool StartsWithText(std::string_view text, std::string_view prefix) {
  return text.size() >= prefix.size() && SameText(text.substr(0, prefix.size()), prefix);
}

// How the markup that starts at `tag` (a "<") changes the depth of elements:
// +1 for a begin tag, -1 for an end tag, 0 for anything else.
int DepthStep(std::string_view tag) {
  if (tag.starts_with("</")) return -1;
  // The byte after "<" decides: a letter, "_", ":" or a byte from 0x80 opens an element, so
  // "<?xml" and "<!" give 0.
  const auto first = static_cast<unsigned char>(tag.size() > 1 ? tag[1] : ' ');
  const bool letter = (first | 0x20) >= 'a' && (first | 0x20) <= 'z';
  const bool named = letter || first == '_' || first == ':' || first >= 0x80;
  const size_t close = tag.find('>');
  // A "/" right before the first ">" marks an element like "<br/>" that opens and closes at once,
  // leaving the depth unchanged.
  const bool empty = close != std::string_view::npos && close > 0 && tag[close - 1] == '/';
  return named && !empty ? 1 : 0;
}

void CheckName(std::string_view name) {
  if (name.empty() || name.find_first_of("<>\r\n") != std::string_view::npos)
    throw EInvalidArgument("Invalid XML element name \"" + std::string(name) + "\"");
}

}  // namespace

TdgtXML::TdgtXML(const std::filesystem::path& fileName) : FFileName(fileName) {
  FIsNewFile = fileName.empty() || !RegularFileExists(fileName);
  if (!FIsNewFile) FLines.LoadFromFile(fileName);
}

void TdgtXML::ReplaceLines(std::initializer_list<std::string_view> lines) {
  FLines.Clear();
  for (std::string_view Line : lines) FLines.Add(Line);
}

void TdgtXML::NewDocument() {
  ReplaceLines({Prolog, "", "<Root_Element>", "</Root_Element>"});
  // Index 3 is the root's end tag, so the first Write call inserts inside the root element.
  Position = 3;
}

void TdgtXML::Clear() {
  FLines.Clear();
  Position = 0;
}

void TdgtXML::NewDocumentWithRoot(std::string_view rootName) {
  CheckName(rootName);
  const std::string Name(rootName);
  ReplaceLines({Prolog, FixedComment, "<" + Name + ">", "</" + Name + ">"});
  Position = 3;
}

void TdgtXML::Save() {
  if (!FFileName.empty()) ReplaceFile(FFileName, [this](TStream& stream) { SaveToStream(stream); });
}

void TdgtXML::CheckContent() const {
  int Depth = 0;
  for (int Line = 0; Line < FLines.Count(); ++Line) {
    const std::string& Text = FLines[Line];
    if (FindBinaryByte(Text) != std::string::npos) Refuse("holds bytes of no text", Line);
    for (size_t At = Text.find('<'); At != std::string::npos; At = Text.find('<', At + 1)) {
      const std::string_view Tag = std::string_view(Text).substr(At);
      // The comment's content is skipped because the next search starts one past the "-->" found;
      // an unclosed comment ends the scan of this line only.
      if (Tag.starts_with("<!--")) {
        At = Text.find("-->", At);
        if (At == std::string::npos) break;
        continue;
      }
      if (StartsWithText(Tag, "<!DOCTYPE") || StartsWithText(Tag, "<!ENTITY"))
        Refuse("declares a document type, whose entities this reader does not expand", Line);
      // Clamping at 0 keeps surplus end tags from buying later nesting: after "</a></a>", 257
      // begin tags still reach 257 and are refused.
      Depth = std::max(Depth + DepthStep(Tag), 0);
      if (Depth > MaxDepth) Refuse("nests elements more than " + std::to_string(MaxDepth) + " deep", Line);
    }
  }
}

void TdgtXML::Refuse(std::string_view reason, int line) const {
  const std::string Document = FFileName.empty() ? "The XML document" : "The XML file \"" + FFileName.string() + "\"";
  throw EDPSInvalid(Document + " " + std::string(reason) + " (line " + std::to_string(line + 1) + ")");
}

void TdgtXML::SaveToStream(TStream& stream) const { FLines.SaveToStream(stream); }

void TdgtXML::LoadFromStream(TStream& stream) {
  FLines.LoadFromStream(stream);
  Position = 0;
}

std::string TdgtXML::Indent(uint8_t level) { return std::string(2 * size_t{level}, ' '); }

void TdgtXML::InsertLine(std::string_view line) {
  // An out-of-range cursor inserts at an end: with 4 lines and Position 10 the line goes to index
  // 4 and Position becomes 5; Position -1 inserts at 0.
  Position = std::clamp(Position, 0, FLines.Count());
  FLines.Insert(Position, line);
  ++Position;
}

void TdgtXML::WriteBeginTag(std::string_view name, uint8_t level) {
  CheckName(name);
  InsertLine(Indent(level) + "<" + std::string(name) + ">");
}

void TdgtXML::WriteEndTag(std::string_view name, uint8_t level) {
  CheckName(name);
  InsertLine(Indent(level) + "</" + std::string(name) + ">");
}

void TdgtXML::WriteValue(std::string_view name, std::string_view value, uint8_t level) {
  CheckName(name);
  const std::string Tag(name);
  InsertLine(Indent(level) + "<" + Tag + ">" + EncodeText(value) + "</" + Tag + ">");
}

void TdgtXML::FindElement(std::string_view name, int& firstLine, int& lastLine, int toLine) const {
  firstLine = -1;
  lastLine = -1;
  if (name.empty()) return;
  const std::string Begin = BeginTag(name), End = EndTag(name);
  // toLine is inclusive: toLine 5 searches indices up to 5; a negative toLine searches nothing.
  const int Lines = toLine < FLines.Count() ? toLine + 1 : FLines.Count();
  size_t BeginAt = std::string_view::npos;
  // The search starts at the cursor, so callers move Position to scope it; a negative Position
  // starts at 0.
  int First = std::max(Position, 0);
  for (; First < Lines; ++First)
    if ((BeginAt = FindTag(FLines[First], Begin)) != std::string_view::npos) break;
  if (First >= Lines) return;
  // On the begin tag's own line only an end tag after it counts.
  for (int Line = First; Line < Lines; ++Line) {
    // Starting at BeginAt on the first line ignores an end tag standing before the begin tag, as
    // in "</a><a>".
    if (FindTag(FLines[Line], End, Line == First ? BeginAt : 0) != std::string_view::npos) {
      firstLine = First;
      lastLine = Line;
      return;
    }
  }
}

std::string TdgtXML::ReadValue(std::string_view name, int fromLine, int toLine) const {
  const std::string Begin = BeginTag(name), End = EndTag(name);
  // A large toLine reads to the last line; an empty document gives -1 and reads nothing.
  toLine = std::min(toLine, FLines.Count() - 1);
  for (int Line = std::max(fromLine, 0); Line <= toLine; ++Line) {
    const std::string& Text = FLines[Line];
    const size_t BeginAt = FindTag(Text, Begin);
    if (BeginAt == std::string_view::npos) continue;
    // The first begin tag decides: a value that does not end on its line is
    // spread over lines and reads as empty.
    const size_t ValueAt = BeginAt + Begin.size();
    const size_t EndAt = FindTag(Text, End, ValueAt);
    if (EndAt == std::string_view::npos) return {};
    return DecodeText(std::string_view(Text).substr(ValueAt, EndAt - ValueAt));
  }
  return {};
}

void TdgtXML::DeleteLines(std::string_view /*Name*/, int fromLine, int toLine) {
  if (fromLine < 0 || fromLine > toLine || toLine >= FLines.Count()) return;
  // Deleting backwards keeps the indices of lines still to delete unchanged.
  for (int Line = toLine; Line >= fromLine; --Line) FLines.Delete(Line);
  // Deleting every line leaves Position at -1, which InsertLine clamps to 0.
  if (Position >= FLines.Count()) Position = FLines.Count() - 1;
}

std::string TdgtXML::EncodeText(std::string_view value) {
  std::string Encoded;
  Encoded.reserve(value.size());
  for (const char C : value) {
    // "a<b" becomes "a&#3c;b"; bytes outside EscapedChars, UTF-8 included, pass unchanged.
    if (EscapedChars.find(C) == std::string_view::npos) {
      Encoded += C;
    } else {
      Encoded += "&#";
      Encoded += ByteToHex(static_cast<uint8_t>(C));
      Encoded += ';';
    }
  }
  return Encoded;
}

std::string TdgtXML::DecodeText(std::string_view text) {
  std::string Decoded;
  Decoded.reserve(text.size());
  size_t At = 0;
  while (At < text.size()) {
    const size_t Ref = text.find("&#", At);
    if (Ref == std::string_view::npos) break;
    Decoded.append(text.substr(At, Ref - At));
    const std::string_view Rest = text.substr(Ref + 2);
    // Only the four characters after "&#" are searched, so at most three digits precede ";". For
    // "x&#3c;y": Ref 1, Rest "3c;y", Semicolon 2, byte 0x3C is added and At moves to 6.
    const size_t Semicolon = Rest.substr(0, 4).find(';');
    if (Semicolon == std::string_view::npos) {
      At = Ref + 2;
    } else {
      Decoded += ReferenceChar(Rest.substr(0, Semicolon));
      At = Ref + 2 + Semicolon + 1;
    }
  }
  // Copies what follows the last reference; text with no "&#" is returned whole.
  if (At < text.size()) Decoded.append(text.substr(At));
  return Decoded;
}
