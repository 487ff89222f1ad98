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

bool IsBlankChar(char C) { return static_cast<unsigned char>(C) <= ' '; }

using DigitalMapElements::TakeWord;

std::string_view FirstWord(std::string_view Line) { return TakeWord(Line); }

// The keyword of a clause line: the text before "(" or the first blank.
std::string_view ClauseKeyword(std::string_view Line) {
  Line = TrimView(Line);
  size_t End = 0;
  while (End < Line.size() && Line[End] != '(' && !IsBlankChar(Line[End])) ++End;
  return Line.substr(0, End);
}

std::optional<TMifObjectKind> ObjectKind(std::string_view Word) {
  static constexpr std::pair<std::string_view, TMifObjectKind> Kinds[] = {
      {"none", TMifObjectKind::None},           {"point", TMifObjectKind::Point},
      {"line", TMifObjectKind::Line},           {"pline", TMifObjectKind::PLine},
      {"region", TMifObjectKind::Region},       {"arc", TMifObjectKind::Arc},
      {"text", TMifObjectKind::Text},           {"rect", TMifObjectKind::Rect},
      {"roundrect", TMifObjectKind::RoundRect}, {"ellipse", TMifObjectKind::Ellipse},
  };
  for (const auto& [Name, Kind] : Kinds)
    if (SameText(Word, Name)) return Kind;
  return std::nullopt;
}

int ColumnType(std::string_view TypeText) {
  const std::string_view Base = TypeText.substr(0, TypeText.find('('));
  if (LowerCase(TypeText).find("char") != std::string::npos) return mctText;
  if (SameText(Base, "Integer") || SameText(Base, "SmallInt")) return mctInteger;
  if (SameText(Base, "Float") || SameText(Base, "Decimal") || SameText(Base, "Date")) return mctFloat;
  if (SameText(Base, "Logical")) return mctLogical;
  return mctUnsupported;
}

// The text between the first and the last double quote (the rest of the
// line after a lone one), with each backslash-"n" turned into CR LF.
std::string TextValue(std::string_view Line) {
  const size_t Open = Line.find('"');
  if (Open == std::string_view::npos) return {};
  const size_t Close = Line.rfind('"');
  const std::string_view Inner = Close > Open ? Line.substr(Open + 1, Close - Open - 1) : Line.substr(Open + 1);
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

std::string_view Unquoted(std::string_view Text) {
  if (Text.size() >= 2 && Text.front() == '"' && Text.back() == '"') return Text.substr(1, Text.size() - 2);
  return Text;
}

// An error inside one object: the object is skipped.
struct TObjectError {
  std::string Message;
};

class TMifReader {
public:
  TMifReader(std::string_view Mif, const std::string_view* Mid, const TMifReadOptions& Options)
      : FRest(Mif), FTotal(Mif.size()), FOptions(Options) {
    if (Mid) {
      FMidRest = *Mid;
      FResult.HasMid = true;
    }
  }

  TMifFile Read(TFileWarnings& Warnings) {
    FWarnings = &Warnings;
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
  bool NextLine(std::string_view& Line) {
    if (FRest.empty()) return false;
    Line = TakeLine(FRest);
    ++FLine;
    return true;
  }
  void Warn(int Line, std::string_view Text) { FWarnings->Add(Line, Text); }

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

  void ReadDelimiter(std::string_view Rest) {
    const std::string_view Inner = Unquoted(Rest);
    if (Inner.size() == 1 && Inner != "\"")
      FResult.Delimiter = Inner[0];
    else
      Warn(FLine, Format("delimiter %s not understood; TAB is used", {std::string(Rest)}));
  }

  void ReadColumns(std::string_view Rest) {
    int32_t Count = 0;
    if (!TryTextToInt(Rest, Count) || Count < 0) {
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
  bool ReadObject(TMifObjectKind Kind, std::string_view Rest) {
    TMifObject Object;
    Object.Kind = Kind;
    Object.Number = ++FResult.ObjectCount;
    Object.LineNumber = FLine;
    TakeMidRow(Object);
    if (Kind == TMifObjectKind::None) {
      ++FResult.NoneCount;
      return true;
    }
    const std::string_view AfterObjectLine = FRest;
    try {
      ReadGeometry(Object, Rest);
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
  void TakeNumbers(std::string_view Rest, double* Values, size_t Count) {
    size_t Taken = 0;
    for (;;) {
      for (std::string_view Word = TakeWord(Rest); !Word.empty(); Word = TakeWord(Rest)) {
        if (Taken == Count || !TryTextToFloat(Word, Values[Taken])) Fail();
        ++Taken;
      }
      if (Taken == Count) return;
      if (!NextLine(Rest)) Fail();
    }
  }

  void ReadGeometry(TMifObject& Object, std::string_view Rest) {
    double V[6] = {};
    switch (Object.Kind) {
      case TMifObjectKind::Point:
        TakeNumbers(Rest, V, 2);
        Object.P1 = {V[0], V[1]};
        break;
      case TMifObjectKind::Line:
      case TMifObjectKind::Rect:
      case TMifObjectKind::Ellipse:
        TakeBox(Object, Rest, V, 4);
        break;
      case TMifObjectKind::RoundRect:
        TakeBox(Object, Rest, V, 5);
        Object.Corner = V[4];
        break;
      case TMifObjectKind::Arc:
        TakeBox(Object, Rest, V, 6);
        Object.FirstAngle = V[4];
        Object.SecondAngle = V[5];
        break;
      case TMifObjectKind::Text:
        ReadText(Object, Rest);
        break;
      case TMifObjectKind::PLine:
        ReadPLine(Object, Rest);
        break;
      case TMifObjectKind::Region:
        ReadRegion(Object, Rest);
        break;
      case TMifObjectKind::None:
        break;
    }
  }

  void TakeBox(TMifObject& Object, std::string_view Rest, double* V, size_t Count) {
    TakeNumbers(Rest, V, Count);
    Object.P1 = {V[0], V[1]};
    Object.P2 = {V[2], V[3]};
  }

  void ReadText(TMifObject& Object, std::string_view Rest) {
    if (TrimView(Rest).empty() && !NextLine(Rest)) Fail();
    Object.Text = TextValue(Rest);
    double V[4] = {};
    TakeBox(Object, {}, V, 4);
  }

  // A count on the rest of the object line, or else on the next line.
  int TakeCount(std::string_view Rest) {
    if (TrimView(Rest).empty() && !NextLine(Rest)) Fail();
    int32_t Count = 0;
    // Every point takes at least four bytes of text ("1 2" and a line end).
    if (!TryTextToInt(Rest, Count) || Count < 0 || static_cast<size_t>(Count) > FRest.size() / 4 + 1) Fail();
    return Count;
  }

  // A point line: two reals, after a first word that is not a number.
  bool ParsePoint(std::string_view Line, TPoint2D& Point) const {
    std::string_view Word = TakeWord(Line);
    if (!TryTextToFloat(Word, Point.X)) {
      if (!TryTextToFloat(TakeWord(Line), Point.X)) return false;
    }
    return TryTextToFloat(TakeWord(Line), Point.Y) && TrimView(Line).empty();
  }

  // Count point lines into a new part. A Region fails on a bad point line;
  // a PLine drops the point.
  void ReadPart(TMifObject& Object, int Count, bool Strict) {
    std::vector<TPoint2D>& Part = Object.Parts.emplace_back();
    Part.reserve(Count);
    std::string_view Line;
    for (int I = 0; I < Count; ++I) {
      if (!NextLine(Line)) Fail();
      TPoint2D Point{};
      if (ParsePoint(Line, Point))
        Part.push_back(Point);
      else if (Strict)
        Fail();
      else
        Warn(FLine, "point line not understood; point dropped");
    }
  }

  void ReadPLine(TMifObject& Object, std::string_view Rest) {
    std::string_view AfterWord = Rest;
    if (SameText(TakeWord(AfterWord), "Multiple")) {
      const int Sections = TakeCount(AfterWord);
      Object.Parts.reserve(Sections);
      for (int S = 0; S < Sections; ++S) ReadPart(Object, TakeCount({}), false);
    } else {
      ReadPart(Object, TakeCount(Rest), false);
    }
  }

  void ReadRegion(TMifObject& Object, std::string_view Rest) {
    const int Polygons = TakeCount(Rest);
    Object.Parts.reserve(Polygons);
    for (int P = 0; P < Polygons; ++P) ReadPart(Object, TakeCount({}), true);
  }

  // Clause lines up to the next object line. Each clause updates the
  // current style, which the object then takes.
  void ReadClauses(TMifObject& Object) {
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
      if (!Keyword.empty()) ReadClause(Object, Keyword, Line);
    }
  }

  void ReadClause(TMifObject& Object, std::string_view Keyword, std::string_view Line) {
    if (SameText(Keyword, "Pen")) {
      const TReadPen& Read = FPenLines.Find(Line, std::equal_to<>(), [](std::string_view Text) {
        TReadPen Pen;
        Pen.Read = ParseMifPen(Text, Pen.Pen);
        return Pen;
      });
      if (Read.Read)
        FPen = Read.Pen;
      else
        Warn(FLine, "Pen clause not understood; the current pen is kept");
      Object.Pen = FPen;
    } else if (SameText(Keyword, "Brush")) {
      FBrush = FBrushLines.Find(Line, std::equal_to<>(), [](std::string_view Text) {
        TdgtBrushAttrib Brush;
        ParseMifBrush(Text, Brush);
        return Brush;
      });
      Object.Brush = FBrush;
    } else if (SameText(Keyword, "Symbol") || Keyword.find("SYMBOL") != std::string_view::npos) {
      const TSymbolClause Symbol = ParseMifSymbol(Line);
      if (Symbol.Form == 0)
        Warn(FLine, "Symbol clause of no known form ignored");
      else
        FSymbol = Symbol;
      if (FSymbol.Form != 0) Object.Symbol = FSymbol;
    } else if (SameText(Keyword, "Font")) {
      FFont = ParseMifFont(Line);
      Object.Font = FFont;
    } else if (SameText(Keyword, "Angle")) {
      std::string_view Rest = Line;
      TakeWord(Rest);
      double Angle = 0;
      if (!TryTextToFloat(Rest, Angle)) {
        Warn(FLine, "Angle not understood");
        return;
      }
      if (!Object.Font) Object.Font = FFont;
      Object.Font->Angle = Angle;
    } else if (!IsIgnoredOption(Keyword)) {
      Warn(FLine, Format("unknown clause \"%s\" ignored", {std::string(Keyword)}));
    }
  }

  // Options that change nothing the library draws.
  static bool IsIgnoredOption(std::string_view Keyword) {
    for (const std::string_view Name : {"Spacing", "Justify", "Label", "Smooth", "Center"})
      if (SameText(Keyword, Name)) return true;
    return false;
  }

  // --- MID ---
  void TakeMidRow(TMifObject& Object) {
    if (!FResult.HasMid || FResult.Columns.empty()) return;
    if (FMidRest.empty()) {
      ++FMissingRows;  // no row: the object's values stay empty
      return;
    }
    ++FMidLine;
    bool Closed = true;
    Object.Values = SplitMidRow(TakeMidRecord(FMidRest, FResult.Delimiter, Closed), FResult.Delimiter);
    if (!Closed) Warn(0, Format("MID row %d opens a quote that no later row closes", {FMidLine}));
    if (Object.Values.size() != FResult.Columns.size()) {
      if (FBadRows++ == 0)
        Warn(0, Format("MID row %d has %d values for %d columns",
                       {FMidLine, static_cast<int>(Object.Values.size()), static_cast<int>(FResult.Columns.size())}));
      Object.Values.resize(FResult.Columns.size());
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
  void Progress(int Percent) {
    if (FOptions.OnProgress) FOptions.OnProgress(std::min(Percent, 100));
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
std::string_view HeaderCharset(std::string_view Mif) {
  while (!Mif.empty()) {
    std::string_view Rest = TakeLine(Mif);
    const std::string_view Word = TakeWord(Rest);
    if (SameText(Word, "Data")) break;
    if (SameText(Word, "Charset")) return Unquoted(TrimView(Rest));
  }
  return {};
}

// The decoder of the header's Charset; a name we do not know reads as
// neutral text, with a warning.
std::unique_ptr<TCodePageDecoder> CharsetDecoder(std::string_view Mif, TFileWarnings& Warnings) {
  const std::string_view Charset = HeaderCharset(Mif);
  const std::optional<std::string> CodePage = CodePageOfMapInfoCharset(Charset);
  if (!CodePage)
    Warnings.Add(0, Format("Charset \"%s\" is not known; texts are read as UTF-8, or else as Windows Latin 1",
                           {std::string(Charset)}));
  auto Decoder = std::make_unique<TCodePageDecoder>(CodePage.value_or(std::string()));
  if (!Decoder->Available())
    Warnings.Add(0, Format("code page %s of Charset \"%s\" cannot be converted here; texts are read as UTF-8, or "
                           "else as Windows Latin 1",
                           {*CodePage, std::string(Charset)}));
  return Decoder;
}

// Text as it stands when it is ASCII (most of a large file's bytes are
// numbers), else its UTF-8 kept in Store.
std::string_view DecodedView(TCodePageDecoder& Decoder, std::string_view Text, std::string& Store) {
  if (IsAscii(Text)) return Text;
  Store = Decoder.Decode(Text);
  return Store;
}

TMifFile ReadWithWarnings(std::string_view Mif, const std::string_view* Mid, const TMifReadOptions& Options,
                          TFileWarnings& Warnings) {
  // Decoded whole before parsing: a trail byte of a double-byte code page
  // may look like a backslash or a delimiter.
  const std::unique_ptr<TCodePageDecoder> Decoder = CharsetDecoder(Mif, Warnings);
  std::string MifText, MidText;
  const std::string_view MifView = DecodedView(*Decoder, Mif, MifText);
  const std::string_view MidView = Mid ? DecodedView(*Decoder, *Mid, MidText) : std::string_view();
  TMifFile File = TMifReader(MifView, Mid ? &MidView : nullptr, Options).Read(Warnings);
  if (Decoder->Replaced() > 0)
    Warnings.Add(0, Format("%d bytes that are no character of the Charset were replaced by U+FFFD",
                           {static_cast<int>(Decoder->Replaced())}));
  File.Warnings = Warnings.Items();
  Warnings.Log();
  return File;
}

std::optional<std::filesystem::path> MidBeside(const std::filesystem::path& MifPath) {
  std::error_code Error;
  for (const char* Ext : {".mid", ".MID", ".Mid"}) {
    std::filesystem::path Candidate = MifPath;
    Candidate.replace_extension(Ext);
    if (std::filesystem::is_regular_file(Candidate, Error)) return Candidate;
  }
  for (const auto& Entry : FilesBeginningWith(MifPath))
    if (SameText(Entry.extension().string(), ".mid") && Entry.stem() == MifPath.stem()) return Entry;
  return std::nullopt;
}

}  // namespace

std::string_view TakeMidRecord(std::string_view& Rest, char Delimiter, bool& Closed) {
  bool Quoted = false;
  bool ValueStart = true;  // only blanks so far in this value
  size_t End = 0;
  for (; End < Rest.size(); ++End) {
    const char C = Rest[End];
    if (Quoted) {
      if (C == '"' && End + 1 < Rest.size() && Rest[End + 1] == '"')
        ++End;
      else if (C == '"')
        Quoted = false;
    } else if (C == '\n' || C == '\r') {
      break;
    } else if (C == Delimiter) {
      ValueStart = true;
    } else if (C == '"' && ValueStart) {
      Quoted = true;
    } else if (!IsBlankChar(C)) {
      ValueStart = false;
    }
  }
  Closed = !Quoted;
  const std::string_view Record = Rest.substr(0, End);
  if (End < Rest.size() && Rest[End] == '\r') ++End;
  if (End < Rest.size() && Rest[End] == '\n') ++End;
  Rest.remove_prefix(End);
  return Record;
}

std::vector<std::string> SplitMidRow(std::string_view Row, char Delimiter) {
  std::vector<std::string> Values;
  std::string Value;
  bool Quoted = false;
  for (size_t I = 0; I <= Row.size(); ++I) {
    const char C = I < Row.size() ? Row[I] : Delimiter;
    if (Quoted) {
      if (C == '"' && I + 1 < Row.size() && Row[I + 1] == '"') {
        Value += '"';
        ++I;
      } else if (C == '"') {
        Quoted = false;
      } else if (C == '\r' || C == '\n') {
        // A value over several lines keeps its breaks as CR LF, as texts do.
        if (C == '\r' && I + 1 < Row.size() && Row[I + 1] == '\n') ++I;
        Value += "\r\n";
      } else if (I < Row.size()) {
        Value += C;
      } else {
        Values.push_back(Trim(Value));  // an unmatched quote runs to the end
      }
    } else if (C == Delimiter) {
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

TMifFile ReadMif(std::string_view MifText, const std::string_view* MidText, const TMifReadOptions& Options) {
  TFileWarnings Warnings;
  Warnings.SetSource("MIF");
  return ReadWithWarnings(MifText, MidText, Options, Warnings);
}

TMifFile ReadMifFile(const std::filesystem::path& MifPath, const TMifReadOptions& Options) {
  const TMappedFile Mif(MifPath);
  const auto MidPath = MidBeside(MifPath);
  const std::optional<TMappedFile> Mid = MidPath ? std::optional<TMappedFile>(std::in_place, *MidPath) : std::nullopt;
  const std::string_view MidView = Mid ? Mid->Text() : std::string_view();
  TFileWarnings Warnings;
  Warnings.SetSource(MifPath.string());
  return ReadWithWarnings(Mif.Text(), MidPath ? &MidView : nullptr, Options, Warnings);
}

bool IsMifFile(const std::filesystem::path& Path, std::string_view Head) {
  if (Head.substr(0, 3) == "\xEF\xBB\xBF") Head.remove_prefix(3);
  if (Head.find('\0') != std::string_view::npos) return false;
  if (TrimView(Head).empty()) return SameText(Path.extension().string(), ".mif");
  const std::string_view Word = FirstWord(Head);
  for (const std::string_view Name : {"Version", "Charset", "Delimiter", "CoordSys", "Columns"})
    if (SameText(ClauseKeyword(Word), Name)) return true;
  return false;
}

}  // namespace MapInfoMif
