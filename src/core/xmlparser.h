#pragma once
// The library's small XML documents (the theme field configuration): a list of
// text lines, one element per line, indented 2 spaces per level. Writing
// inserts lines at a cursor; reading finds begin and end tags by a
// case-insensitive search over a range of lines, and a value only when both
// tags stand on one line. There are no attributes, no mixed content, no CDATA
// and no namespaces; the prolog and comments are written, never read.
//
// Searching and reading never raise: a tag that is missing or cut short is
// not found, a value spread over lines reads as empty, and every "&#"
// sequence has a defined meaning (see DecodeText). Reading never recurses
// and never expands an entity, so neither deep nesting nor entity
// definitions can make it work or allocate more than the lines hold;
// CheckContent refuses such documents instead of reading them otherwise than
// they mean. The deepest level written is 255 (510 blanks).
//
// Values are escaped as "&#hh;" with two lower-case hexadecimal digits and no
// "x" (the form older files carry): the double quote, "&", "<" and ">", and
// also CR and LF so that a value with a line break stays on its line.
#include <cstdint>
#include <filesystem>
#include <limits>
#include <string>
#include <string_view>

#include "core/ClassDescriptor.h"
#include "core/Stream.h"
#include "core/StringList.h"

class TdgtXML : public TObject {
  ZEV_CLASS(TClassDescriptor)
public:
  // Loads the file's lines when it exists (errors of the file system pass
  // on); otherwise the document is empty and IsNewFile is set. A folder or
  // device in its place raises EDPSFile (RegularFileExists). An empty name
  // gives a document that is never saved.
  explicit TdgtXML(const std::filesystem::path& fileName);
  TdgtXML(const TdgtXML&) = delete;
  TdgtXML& operator=(const TdgtXML&) = delete;

  // The prolog, an empty line and the element Root_Element; Position 3.
  virtual void NewDocument();
  // No lines; Position 0.
  virtual void Clear();
  // The prolog, the fixed comment and the element RootName; Position 3.
  virtual void NewDocumentWithRoot(std::string_view rootName);

  // Replaces FileName, all at once (AtomicFile.h), with all lines (CR LF
  // after each), unless the name is empty.
  void Save();
  // Raises EDPSInvalid, naming the file and line, for lines that are no
  // document of this reader: bytes of no text (FindBinaryByte), a document
  // type declaration (its entities would stay unexpanded), or elements
  // nested more than MaxDepth deep.
  void CheckContent() const;
  static constexpr int MaxDepth = 256;
  // The same lines in a stream and back, for documents that are not files.
  void SaveToStream(TStream& stream) const;
  void LoadFromStream(TStream& stream);

  static std::string Indent(uint8_t level);
  // Each inserts one line at Position and moves Position past it. A Position
  // outside the document counts as its nearest end. Names that could not be
  // found again (empty, or holding "<", ">", CR or LF) raise EInvalidArgument.
  void WriteBeginTag(std::string_view name, uint8_t level);
  void WriteEndTag(std::string_view name, uint8_t level);
  void WriteValue(std::string_view name, std::string_view value, uint8_t level);

  // From Position on: the first line holding the begin tag and the first line
  // from there holding the end tag after it; -1 for both when either is
  // missing or Name is empty. Only lines up to ToLine are searched, so that
  // looking inside an element costs no more than its lines.
  void FindElement(std::string_view name, int& firstLine, int& lastLine,
                   int toLine = std::numeric_limits<int>::max()) const;
  // The decoded text between the begin and end tag of Name when both stand on
  // the first line within FromLine..ToLine that holds the begin tag; else "".
  std::string ReadValue(std::string_view name, int fromLine, int toLine) const;
  // Removes lines FromLine..ToLine when that range lies in the document, then
  // keeps Position on a line. Name is not used.
  void DeleteLines(std::string_view name, int fromLine, int toLine);

  static std::string EncodeText(std::string_view value);
  // One pass from left to right: "&#" with a ";" among the next four
  // characters becomes the byte of the up to three hexadecimal digits before
  // it (not hexadecimal or none: 0; cut to 8 bits); any other "&#" is
  // dropped. What a reference decodes to is never read again, so "&#26;#"
  // stays "&#".
  static std::string DecodeText(std::string_view text);

  const std::filesystem::path& FileName() const { return FFileName; }
  bool IsNewFile() const { return FIsNewFile; }
  TStringList& Lines() { return FLines; }
  const TStringList& Lines() const { return FLines; }
  int Position = 0;

private:
  void InsertLine(std::string_view line);
  [[noreturn]] void Refuse(std::string_view reason, int line) const;
  void ReplaceLines(std::initializer_list<std::string_view> lines);

  std::filesystem::path FFileName;
  bool FIsNewFile = false;
  TStringList FLines;
};
