// One pass over the MIF text, walking lines as views into it; MID rows are
// taken alongside, one per object.
#include "io/MifRecords.h"

#include <algorithm>
#include <functional>
#include <memory>
#include <optional>

#include "core/CodePage.h"
#include "core/Exceptions.h"
#include "core/Format.h"
#include "core/MappedFile.h"
#include "core/RecentValues.h"
#include "core/StringUtils.h"
#include "io/FileWarnings.h"
#include "io/VectorFileSyntax.h"

namespace MapInfoMif {

namespace {

constexpr std::string_view NoDataMessage = "The file have no data!";

bool IsBlankChar(char c) { return static_cast<unsigned char>(c) <= ' '; }

using DigitalMapElements::TakeWord;

std::string_view FirstWord(std::string_view line) { return TakeWord(line); }

// The keyword of a clause line: the text before "(" or the first blank.
std::string_view ClauseKeyword(std::string_view line) {
  line = TrimView(line);
  size_t End = 0;
  while (End < line.size() && line[End] != '(' && !IsBlankChar(line[End])) ++End;
  return line.substr(0, End);
}

std::optional<TMifObjectKind> ObjectKind(std::string_view word) {
  static constexpr std::pair<std::string_view, TMifObjectKind> Kinds[] = {
      {"none", TMifObjectKind::None},           {"point", TMifObjectKind::Point},
      {"line", TMifObjectKind::Line},           {"pline", TMifObjectKind::PLine},
      {"region", TMifObjectKind::Region},       {"arc", TMifObjectKind::Arc},
      {"text", TMifObjectKind::Text},           {"rect", TMifObjectKind::Rect},
      {"roundrect", TMifObjectKind::RoundRect}, {"ellipse", TMifObjectKind::Ellipse},
  };
  for (const auto& [Name, Kind] : Kinds)
    if (SameText(word, Name)) return Kind;
  return std::nullopt;
}

int ColumnType(std::string_view typeText) {
  const std::string_view Base = typeText.substr(0, typeText.find('('));
  if (LowerCase(typeText).find("char") != std::string::npos) return mctText;
  if (SameText(Base, "Integer") || SameText(Base, "SmallInt")) return mctInteger;
  if (SameText(Base, "Float") || SameText(Base, "Decimal") || SameText(Base, "Date")) return mctFloat;
  if (SameText(Base, "Logical")) return mctLogical;
  return mctUnsupported;
}

// The text between the first and the last double quote (the rest of the
// line after a lone one), with each backslash-"n" turned into CR LF.
std::string TextValue(std::string_view line) {
  const size_t Open = line.find('"');
  if (Open == std::string_view::npos) return {};
  const size_t Close = line.rfind('"');
  const std::string_view Inner = Close > Open ? line.substr(Open + 1, Close - Open - 1) : line.substr(Open + 1);
  std::string Text;
  Text.reserve(Inner.size());
  for (size_t I = 0; I < Inner.size(); ++I) {
    if (Inner[I] == '\\' && I + 1 < Inner.size() && Inner[I + 1] == 'n') {
      Text += "\r\n";
      ++I;
    } else {
      Text += Inner[I];
    }
  }
  return Text;
}

std::string_view Unquoted(std::string_view text) {
  if (text.size() >= 2 && text.front() == '"' && text.back() == '"') return text.substr(1, text.size() - 2);
  return text;
}

// An error inside one object: the object is skipped.
struct TObjectError {
  std::string Message;
};

class TMifReader {
public:
  TMifReader(std::string_view mif, const std::string_view* mid, const TMifReadOptions& options)
      : FRest(mif), FTotal(mif.size()), FOptions(options) {
    if (mid) {
      FMidRest = *mid;
      FResult.HasMid = true;
    }
  }

  TMifFile Read(TFileWarnings& warnings) {
    FWarnings = &warnings;
    if (!ReadHeader()) throw EDPSFile(std::string(NoDataMessage));
    if (!FResult.HasMid) FResult.Columns.clear();
    ReadObjects();
    if (FResult.ObjectCount == 0) throw EDPSFile(std::string(NoDataMessage));
    FinishMid();
    Progress(100);
    return std::move(FResult);
  }

private:
  // --- lines ---
  bool NextLine(std::string_view& line) {
    if (FRest.empty()) return false;
    line = TakeLine(FRest);
    ++FLine;
    return true;
  }
  void Warn(int line, std::string_view text) { FWarnings->Add(line, text); }

  // --- header ---
  // False when the text has no "Data" line.
  bool ReadHeader() {
    std::string_view Line;
    while (NextLine(Line)) {
      std::string_view Rest = Line;
      const std::string_view Word = TakeWord(Rest);
      Rest = TrimView(Rest);
      if (Word.empty()) continue;
      if (SameText(Word, "Data")) return true;
      if (SameText(Word, "Version")) {
        int32_t Version = 300;
        FResult.Version = TryTextToInt(Rest, Version) ? Version : 300;
      } else if (SameText(Word, "Charset")) {
        FResult.Charset = std::string(Unquoted(Rest));
      } else if (SameText(Word, "Delimiter")) {
        ReadDelimiter(Rest);
      } else if (SameText(Word, "CoordSys")) {
        std::vector<std::string> Problems;
        FResult.CoordSys = ParseCoordSys(TrimView(Line), Problems);
        for (const std::string& Problem : Problems) Warn(FLine, Problem);
      } else if (SameText(Word, "Columns")) {
        ReadColumns(Rest);
      } else if (SameText(Word, "Transform")) {
        Warn(FLine, "the Transform clause is not supported; coordinates are taken as written");
      } else if (!SameText(Word, "Index") && !SameText(Word, "Unique")) {
        Warn(FLine, Format("unknown header clause \"%s\"", {std::string(Word)}));
      }
    }
    return false;
  }

  void ReadDelimiter(std::string_view rest) {
    const std::string_view Inner = Unquoted(rest);
    if (Inner.size() == 1 && Inner != "\"")
      FResult.Delimiter = Inner[0];
    else
      Warn(FLine, Format("delimiter %s not understood; TAB is used", {std::string(rest)}));
  }

  void ReadColumns(std::string_view rest) {
    int32_t Count = 0;
    if (!TryTextToInt(rest, Count) || Count < 0) {
      Warn(FLine, "column count not understood");
      return;
    }
    FResult.Columns.reserve(std::min<size_t>(Count, FRest.size() / 2 + 1));
    std::string_view Line;
    for (int32_t I = 0; I < Count && NextLine(Line); ++I) {
      TMifColumn Column;
      Column.Name = std::string(TakeWord(Line));
      Column.TypeText = std::string(TrimView(Line));
      Column.Type = ColumnType(Column.TypeText);
      if (Column.Type == mctUnsupported)
        Warn(FLine, Format("column \"%s\" of type \"%s\" is not supported; its values are kept as text",
                           {Column.Name, Column.TypeText}));
      FResult.Columns.push_back(std::move(Column));
    }
  }

  // --- objects ---
  void ReadObjects() {
    std::string_view Line;
    bool Skipping = false;  // after a failed object, up to the next one
    while (NextLine(Line)) {
      std::string_view Rest = Line;
      const std::string_view Word = TakeWord(Rest);
      const auto Kind = ObjectKind(Word);
      if (!Kind) {
        if (!Word.empty() && !Skipping) Warn(FLine, Format("line \"%s\" ignored", {std::string(TrimView(Line))}));
        continue;
      }
      Skipping = !ReadObject(*Kind, Rest);
      ReportProgress();
    }
  }

  // False when the object was skipped.
  bool ReadObject(TMifObjectKind kind, std::string_view rest) {
    TMifObject Object;
    Object.Kind = kind;
    Object.Number = ++FResult.ObjectCount;
    Object.LineNumber = FLine;
    TakeMidRow(Object);
    if (kind == TMifObjectKind::None) {
      ++FResult.NoneCount;
      return true;
    }
    const std::string_view AfterObjectLine = FRest;
    try {
      ReadGeometry(Object, rest);
    } catch (const TObjectError& Error) {
      // Go on after the object's first line, so that an object line taken
      // for a point line is not lost.
      FRest = AfterObjectLine;
      FLine = Object.LineNumber;
      Warn(Object.LineNumber, Error.Message + "; object skipped");
      return false;
    }
    ReadClauses(Object);
    if (FOptions.OnObject)
      FOptions.OnObject(FResult, std::move(Object));
    else
      FResult.Objects.push_back(std::move(Object));
    return true;
  }

  [[noreturn]] void Fail() const { throw TObjectError{Format("line %d error", {FLine})}; }

  // Count numbers from the rest of the object line, then from whole
  // following lines.
  void TakeNumbers(std::string_view rest, double* values, size_t count) {
    size_t Taken = 0;
    for (;;) {
      for (std::string_view Word = TakeWord(rest); !Word.empty(); Word = TakeWord(rest)) {
        if (Taken == count || !TryTextToFloat(Word, values[Taken])) Fail();
        ++Taken;
      }
      if (Taken == count) return;
      if (!NextLine(rest)) Fail();
    }
  }

  void ReadGeometry(TMifObject& object, std::string_view rest) {
    double V[6] = {};
    switch (object.Kind) {
      case TMifObjectKind::Point:
        TakeNumbers(rest, V, 2);
        object.P1 = {V[0], V[1]};
        break;
      case TMifObjectKind::Line:
      case TMifObjectKind::Rect:
      case TMifObjectKind::Ellipse:
        TakeBox(object, rest, V, 4);
        break;
      case TMifObjectKind::RoundRect:
        TakeBox(object, rest, V, 5);
        object.Corner = V[4];
        break;
      case TMifObjectKind::Arc:
        TakeBox(object, rest, V, 6);
        object.FirstAngle = V[4];
        object.SecondAngle = V[5];
        break;
      case TMifObjectKind::Text:
        ReadText(object, rest);
        break;
      case TMifObjectKind::PLine:
        ReadPLine(object, rest);
        break;
      case TMifObjectKind::Region:
        ReadRegion(object, rest);
        break;
      case TMifObjectKind::None:
        break;
    }
  }

  void TakeBox(TMifObject& object, std::string_view rest, double* v, size_t count) {
    TakeNumbers(rest, v, count);
    object.P1 = {v[0], v[1]};
    object.P2 = {v[2], v[3]};
  }

  void ReadText(TMifObject& object, std::string_view rest) {
    if (TrimView(rest).empty() && !NextLine(rest)) Fail();
    object.Text = TextValue(rest);
    double V[4] = {};
    TakeBox(object, {}, V, 4);
  }

  // A count on the rest of the object line, or else on the next line.
  int TakeCount(std::string_view rest) {
    if (TrimView(rest).empty() && !NextLine(rest)) Fail();
    int32_t Count = 0;
    // Every point takes at least four bytes of text ("1 2" and a line end).
    if (!TryTextToInt(rest, Count) || Count < 0 || static_cast<size_t>(Count) > FRest.size() / 4 + 1) Fail();
    return Count;
  }

  // A point line: two reals, after a first word that is not a number.
  bool ParsePoint(std::string_view line, TPoint2D& point) const {
    std::string_view Word = TakeWord(line);
    if (!TryTextToFloat(Word, point.X)) {
      if (!TryTextToFloat(TakeWord(line), point.X)) return false;
    }
    return TryTextToFloat(TakeWord(line), point.Y) && TrimView(line).empty();
  }

  // Count point lines into a new part. A Region fails on a bad point line;
  // a PLine drops the point.
  void ReadPart(TMifObject& object, int count, bool strict) {
    std::vector<TPoint2D>& Part = object.Parts.emplace_back();
    Part.reserve(count);
    std::string_view Line;
    for (int I = 0; I < count; ++I) {
      if (!NextLine(Line)) Fail();
      TPoint2D Point{};
      if (ParsePoint(Line, Point))
        Part.push_back(Point);
      else if (strict)
        Fail();
      else
        Warn(FLine, "point line not understood; point dropped");
    }
  }

  void ReadPLine(TMifObject& object, std::string_view rest) {
    std::string_view AfterWord = rest;
    if (SameText(TakeWord(AfterWord), "Multiple")) {
      const int Sections = TakeCount(AfterWord);
      object.Parts.reserve(Sections);
      for (int S = 0; S < Sections; ++S) ReadPart(object, TakeCount({}), false);
    } else {
      ReadPart(object, TakeCount(rest), false);
    }
  }

  void ReadRegion(TMifObject& object, std::string_view rest) {
    const int Polygons = TakeCount(rest);
    object.Parts.reserve(Polygons);
    for (int P = 0; P < Polygons; ++P) ReadPart(object, TakeCount({}), true);
  }

  // Clause lines up to the next object line. Each clause updates the
  // current style, which the object then takes.
  void ReadClauses(TMifObject& object) {
    for (;;) {
      const std::string_view Saved = FRest;
      const int SavedLine = FLine;
      std::string_view Line;
      if (!NextLine(Line)) return;
      const std::string_view Keyword = ClauseKeyword(Line);
      if (ObjectKind(Keyword)) {
        FRest = Saved;
        FLine = SavedLine;
        return;
      }
      if (!Keyword.empty()) ReadClause(object, Keyword, Line);
    }
  }

  void ReadClause(TMifObject& object, std::string_view keyword, std::string_view line) {
    if (SameText(keyword, "Pen")) {
      const TReadPen& Read = FPenLines.Find(line, std::equal_to<>(), [](std::string_view text) {
        TReadPen Pen;
        Pen.Read = ParseMifPen(text, Pen.Pen);
        return Pen;
      });
      if (Read.Read)
        FPen = Read.Pen;
      else
        Warn(FLine, "Pen clause not understood; the current pen is kept");
      object.Pen = FPen;
    } else if (SameText(keyword, "Brush")) {
      FBrush = FBrushLines.Find(line, std::equal_to<>(), [](std::string_view text) {
        TdgtBrushAttrib Brush;
        ParseMifBrush(text, Brush);
        return Brush;
      });
      object.Brush = FBrush;
    } else if (SameText(keyword, "Symbol") || keyword.find("SYMBOL") != std::string_view::npos) {
      const TSymbolClause Symbol = ParseMifSymbol(line);
      if (Symbol.Form == 0)
        Warn(FLine, "Symbol clause of no known form ignored");
      else
        FSymbol = Symbol;
      if (FSymbol.Form != 0) object.Symbol = FSymbol;
    } else if (SameText(keyword, "Font")) {
      FFont = ParseMifFont(line);
      object.Font = FFont;
    } else if (SameText(keyword, "Angle")) {
      std::string_view Rest = line;
      TakeWord(Rest);
      double Angle = 0;
      if (!TryTextToFloat(Rest, Angle)) {
        Warn(FLine, "Angle not understood");
        return;
      }
      if (!object.Font) object.Font = FFont;
      object.Font->Angle = Angle;
    } else if (!IsIgnoredOption(keyword)) {
      Warn(FLine, Format("unknown clause \"%s\" ignored", {std::string(keyword)}));
    }
  }

  // Options that change nothing the library draws.
  static bool IsIgnoredOption(std::string_view keyword) {
    for (const std::string_view Name : {"Spacing", "Justify", "Label", "Smooth", "Center"})
      if (SameText(keyword, Name)) return true;
    return false;
  }

  // --- MID ---
  void TakeMidRow(TMifObject& object) {
    if (!FResult.HasMid || FResult.Columns.empty()) return;
    if (FMidRest.empty()) {
      ++FMissingRows;  // no row: the object's values stay empty
      return;
    }
    ++FMidLine;
    bool Closed = true;
    object.Values = SplitMidRow(TakeMidRecord(FMidRest, FResult.Delimiter, Closed), FResult.Delimiter);
    if (!Closed) Warn(0, Format("MID row %d opens a quote that no later row closes", {FMidLine}));
    if (object.Values.size() != FResult.Columns.size()) {
      if (FBadRows++ == 0)
        Warn(0, Format("MID row %d has %d values for %d columns",
                       {FMidLine, static_cast<int>(object.Values.size()), static_cast<int>(FResult.Columns.size())}));
      object.Values.resize(FResult.Columns.size());
    }
  }

  void FinishMid() {
    if (FMissingRows > 0)
      Warn(0, Format("the MID has %d rows for %d objects; the objects without a row have empty values",
                     {FMidLine, FResult.ObjectCount}));
    if (FBadRows > 1) Warn(0, Format("%d MID rows in all had a wrong number of values", {FBadRows}));
    if (FResult.HasMid && !FResult.Columns.empty() && !TrimView(FMidRest).empty())
      Warn(0, "the MID has more rows than the MIF has objects; they are ignored");
  }

  // --- progress ---
  void ReportProgress() {
    if (!FOptions.OnProgress || FTotal == 0) return;
    const int Percent = static_cast<int>((FTotal - FRest.size()) * 100 / FTotal);
    if (Percent >= FNextPercent) {
      Progress(Percent);
      FNextPercent = Percent + 2;
    }
  }
  void Progress(int percent) {
    if (FOptions.OnProgress) FOptions.OnProgress(std::min(percent, 100));
  }

  std::string_view FRest;
  const size_t FTotal;
  int FLine = 0;
  std::string_view FMidRest;
  int FMidLine = 0;
  int FMissingRows = 0;
  int FBadRows = 0;
  int FNextPercent = 0;
  const TMifReadOptions& FOptions;
  TFileWarnings* FWarnings = nullptr;
  TMifFile FResult;
  // The current style, kept from object to object.
  TdgtPenAttrib FPen{0, 1, 1};
  TdgtBrushAttrib FBrush;
  TSymbolClause FSymbol;
  TdgtFontAttrib FFont = ParseMifFont({});
  // The pen and brush clause lines read last and what they gave (a pen
  // line that does not read gives none): the objects of a table mostly
  // take turns among a few styles, and a reading depends on the line alone.
  struct TReadPen {
    bool Read = false;
    TdgtPenAttrib Pen;
  };
  TRecentValues<std::string, TReadPen> FPenLines;
  TRecentValues<std::string, TdgtBrushAttrib> FBrushLines;
};

// The Charset of the header, as written without its quotes; empty when
// the header names none.
std::string_view HeaderCharset(std::string_view mif) {
  while (!mif.empty()) {
    std::string_view Rest = TakeLine(mif);
    const std::string_view Word = TakeWord(Rest);
    if (SameText(Word, "Data")) break;
    if (SameText(Word, "Charset")) return Unquoted(TrimView(Rest));
  }
  return {};
}

// The decoder of the header's Charset; a name we do not know reads as
// neutral text, with a warning.
std::unique_ptr<TCodePageDecoder> CharsetDecoder(std::string_view mif, TFileWarnings& warnings) {
  const std::string_view Charset = HeaderCharset(mif);
  const std::optional<std::string> CodePage = CodePageOfMapInfoCharset(Charset);
  if (!CodePage)
    warnings.Add(0, Format("Charset \"%s\" is not known; texts are read as UTF-8, or else as Windows Latin 1",
                           {std::string(Charset)}));
  auto Decoder = std::make_unique<TCodePageDecoder>(CodePage.value_or(std::string()));
  if (!Decoder->Available())
    warnings.Add(0, Format("code page %s of Charset \"%s\" cannot be converted here; texts are read as UTF-8, or "
                           "else as Windows Latin 1",
                           {*CodePage, std::string(Charset)}));
  return Decoder;
}

// Text as it stands when it is ASCII (most of a large file's bytes are
// numbers), else its UTF-8 kept in Store.
std::string_view DecodedView(TCodePageDecoder& decoder, std::string_view text, std::string& store) {
  if (IsAscii(text)) return text;
  store = decoder.Decode(text);
  return store;
}

TMifFile ReadWithWarnings(std::string_view mif, const std::string_view* mid, const TMifReadOptions& options,
                          TFileWarnings& warnings) {
  // Decoded whole before parsing: a trail byte of a double-byte code page
  // may look like a backslash or a delimiter.
  const std::unique_ptr<TCodePageDecoder> Decoder = CharsetDecoder(mif, warnings);
  std::string MifText, MidText;
  const std::string_view MifView = DecodedView(*Decoder, mif, MifText);
  const std::string_view MidView = mid ? DecodedView(*Decoder, *mid, MidText) : std::string_view();
  TMifFile File = TMifReader(MifView, mid ? &MidView : nullptr, options).Read(warnings);
  if (Decoder->Replaced() > 0)
    warnings.Add(0, Format("%d bytes that are no character of the Charset were replaced by U+FFFD",
                           {static_cast<int>(Decoder->Replaced())}));
  File.Warnings = warnings.Items();
  warnings.Log();
  return File;
}

std::optional<std::filesystem::path> MidBeside(const std::filesystem::path& mifPath) {
  std::error_code Error;
  for (const char* Ext : {".mid", ".MID", ".Mid"}) {
    std::filesystem::path Candidate = mifPath;
    Candidate.replace_extension(Ext);
    if (std::filesystem::is_regular_file(Candidate, Error)) return Candidate;
  }
  for (const auto& Entry : FilesBeginningWith(mifPath))
    if (SameText(Entry.extension().string(), ".mid") && Entry.stem() == mifPath.stem()) return Entry;
  return std::nullopt;
}

}  // namespace

std::string_view TakeMidRecord(std::string_view& rest, char delimiter, bool& closed) {
  bool Quoted = false;
  bool ValueStart = true;  // only blanks so far in this value
  size_t End = 0;
  for (; End < rest.size(); ++End) {
    const char C = rest[End];
    if (Quoted) {
      if (C == '"' && End + 1 < rest.size() && rest[End + 1] == '"')
        ++End;
      else if (C == '"')
        Quoted = false;
    } else if (C == '\n' || C == '\r') {
      break;
    } else if (C == delimiter) {
      ValueStart = true;
    } else if (C == '"' && ValueStart) {
      Quoted = true;
    } else if (!IsBlankChar(C)) {
      ValueStart = false;
    }
  }
  closed = !Quoted;
  const std::string_view Record = rest.substr(0, End);
  if (End < rest.size() && rest[End] == '\r') ++End;
  if (End < rest.size() && rest[End] == '\n') ++End;
  rest.remove_prefix(End);
  return Record;
}

std::vector<std::string> SplitMidRow(std::string_view row, char delimiter) {
  std::vector<std::string> Values;
  std::string Value;
  bool Quoted = false;
  for (size_t I = 0; I <= row.size(); ++I) {
    const char C = I < row.size() ? row[I] : delimiter;
    if (Quoted) {
      if (C == '"' && I + 1 < row.size() && row[I + 1] == '"') {
        Value += '"';
        ++I;
      } else if (C == '"') {
        Quoted = false;
      } else if (C == '\r' || C == '\n') {
        // A value over several lines keeps its breaks as CR LF, as texts do.
        if (C == '\r' && I + 1 < row.size() && row[I + 1] == '\n') ++I;
        Value += "\r\n";
      } else if (I < row.size()) {
        Value += C;
      } else {
        Values.push_back(Trim(Value));  // an unmatched quote runs to the end
      }
    } else if (C == delimiter) {
      Values.push_back(Trim(Value));
      Value.clear();
    } else if (C == '"' && TrimView(Value).empty()) {
      Value.clear();
      Quoted = true;
    } else {
      Value += C;
    }
  }
  return Values;
}

TMifFile ReadMif(std::string_view mifText, const std::string_view* midText, const TMifReadOptions& options) {
  TFileWarnings Warnings;
  Warnings.SetSource("MIF");
  return ReadWithWarnings(mifText, midText, options, Warnings);
}

TMifFile ReadMifFile(const std::filesystem::path& mifPath, const TMifReadOptions& options) {
  const TMappedFile Mif(mifPath);
  const auto MidPath = MidBeside(mifPath);
  const std::optional<TMappedFile> Mid = MidPath ? std::optional<TMappedFile>(std::in_place, *MidPath) : std::nullopt;
  const std::string_view MidView = Mid ? Mid->Text() : std::string_view();
  TFileWarnings Warnings;
  Warnings.SetSource(mifPath.string());
  return ReadWithWarnings(Mif.Text(), MidPath ? &MidView : nullptr, options, Warnings);
}

bool IsMifFile(const std::filesystem::path& path, std::string_view head) {
  if (head.substr(0, 3) == "\xEF\xBB\xBF") head.remove_prefix(3);
  if (head.find('\0') != std::string_view::npos) return false;
  if (TrimView(head).empty()) return SameText(path.extension().string(), ".mif");
  const std::string_view Word = FirstWord(head);
  for (const std::string_view Name : {"Version", "Charset", "Delimiter", "CoordSys", "Columns"})
    if (SameText(ClauseKeyword(Word), Name)) return true;
  return false;
}

}  // namespace MapInfoMif
