/*
 * Finds the files of a vector file set on disk ignoring case, reads them through TLineCursor into
 * map contents, and writes them back through ReplaceFile. Every load, from files or from lines in
 * memory, ends in ReadMapLines. It picks the label load for text maps, the paired load when
 * attribute lines exist, or the polyline load otherwise, and sets the warnings' source to the file
 * each warning concerns. Saving builds all lines first and only then touches the files, removing
 * the pair when there is nothing to write. The coordinate block is read and written as raw bytes
 * whose count must equal TMapCoordBlock::Size.
 */
#include "io/VectorFileSet.h"

#include <algorithm>

#include "core/AtomicFile.h"
#include "core/ByteStream.h"
#include "core/Exceptions.h"
#include "core/Format.h"
#include "core/MappedFile.h"
#include "core/Stream.h"
#include "core/StringUtils.h"

namespace fs = std::filesystem;

namespace DigitalMapElements {

namespace {

// An empty path means no file; a filesystem error counts as not a file rather than throwing.
bool IsFile(const fs::path& file) {
  std::error_code Error;
  return !file.empty() && fs::is_regular_file(file, Error);
}

// The file as spelt on disk when it exists in some case of its name.
fs::path OnDisk(const fs::path& file) { return file.empty() ? file : FileBeside(file, file.extension().string()); }

// Reads all the bytes the stream holds from its start.
std::vector<uint8_t> ReadFileBytes(const fs::path& file) {
  TFileStream Stream(file, TFileMode::OpenRead);
  TByteReader Reader(Stream);
  return Reader.ReadBytes(Reader.Remaining(), "file contents");
}

// The one reader behind the loads of files and of lines in memory.
TVectorMapContents ReadMapLines(TLineCursor& main, TLineCursor* attributes, TVectorMapKind kind,
                                TFileWarnings& warnings, std::string_view mainName, std::string_view attributesName,
                                TElementSink* sink = nullptr) {
  // Text maps read the label lines first, then gather the attribute lines into one list, since
  // ReadTextAttributes takes them all at once.
  if (kind == TVectorMapKind::Text) {
    warnings.SetSource(std::string(mainName));
    TVectorMapContents Contents = TextsFromLabelLines(main, warnings);
    if (attributes) {
      warnings.SetSource(std::string(attributesName));
      TLineViews Lines;
      while (!attributes->AtEnd()) Lines.push_back(attributes->Take());
      ReadTextAttributes(Contents, Lines, warnings);
    }
    return Contents;
  }
  if (attributes && !attributes->AtEnd()) {
    // Each of the three warning collections keeps its own source while ElementsFromLines runs;
    // they are then appended in the order main, attributes, pairs.
    TPairWarnings Pairs;
    Pairs.Main.SetSource(std::string(mainName));
    Pairs.Attributes.SetSource(std::string(attributesName));
    Pairs.Pairs.SetSource(std::string(attributesName));
    TVectorMapContents Contents = ElementsFromLines(main, *attributes, Pairs, sink);
    for (const TFileWarnings* Part : {&Pairs.Main, &Pairs.Attributes, &Pairs.Pairs}) warnings.Append(*Part);
    // The source is left at the attribute file for warnings added after this call.
    warnings.SetSource(std::string(attributesName));
    return Contents;
  }
  // An empty attribute file earns a warning only when the main file has lines; two empty files
  // read silently as an empty map.
  if (attributes && !main.AtEnd()) {
    warnings.SetSource(std::string(attributesName));
    warnings.Add(0, "the attribute file is empty; every block of the main file is read as a polyline");
  }
  warnings.SetSource(std::string(mainName));
  return PolyLinesFromLines(main, warnings);
}

void WriteFileBytes(const fs::path& file, const void* data, size_t size) {
  ReplaceFile(file, std::string_view(static_cast<const char*>(data), size));
}

void RemoveFile(const fs::path& file) {
  std::error_code Error;
  // fs::remove answers false without an error when the file is absent, so a missing file passes
  // quietly; only a real failure throws.
  if (fs::remove(file, Error) || !Error) return;
  throw EInOutError(Format("Cannot remove file \"%s\": %s", {file.string(), Error.message()}));
}

}  // namespace

void TFileText::AddLines(const TLines& lines) {
  constexpr size_t PieceSize = size_t{1} << 20;
  for (const std::string& Line : lines) {
    // The first piece grows as needed, so a small file takes little room.
    if (FPieces.empty()) {
      FPieces.emplace_back();
    } else if (FPieces.back().size() + Line.size() + 2 > PieceSize) {
      FPieces.emplace_back().reserve(std::max(PieceSize, Line.size() + 2));
    }
    (FPieces.back() += Line) += "\r\n";
  }
}

void TFileText::Write(const fs::path& file) const {
  // Pieces are written in order through ReplaceFile; with no lines, the file is written empty.
  ReplaceFile(file, [this](TStream& stream) {
    for (const std::string& Piece : FPieces) stream.WriteBuffer(Piece.data(), static_cast<int64_t>(Piece.size()));
  });
}

void WriteFileLines(const fs::path& file, const TLines& lines) {
  TFileText Text;
  Text.AddLines(lines);
  Text.Write(file);
}

fs::path FileBeside(const fs::path& file, std::string_view extension) {
  fs::path Wanted = file;
  Wanted.replace_extension(extension);
  // The exact spelling is tried first; only when it is absent are the files sharing the name's
  // start searched for one equal to it ignoring case. Example: for roads.vec and ".VAF", roads.VAF
  // is returned if it exists, else a file named roads.vaf when there is one, else roads.VAF.
  if (IsFile(Wanted)) return Wanted;
  const std::string Name = Wanted.filename().string();
  for (const fs::path& Found : FilesBeginningWith(Wanted))
    if (SameText(Found.filename().string(), Name)) return Found;
  return Wanted;
}

TVectorFileSetPaths TVectorFileSetPaths::Beside(const fs::path& main) {
  return {main, FileBeside(main, ".VAF"), FileBeside(main, ".CSF")};
}

TVectorMapContents ReadVectorMapLines(const TLineViews& main, const TLineViews* attributes, TVectorMapKind kind,
                                      TFileWarnings& warnings, std::string_view mainName,
                                      std::string_view attributesName) {
  TLineCursor MainLines(main);
  std::optional<TLineCursor> AttributeLines;
  if (attributes) AttributeLines.emplace(*attributes);
  // The optional keeps the attribute cursor alive for the call when attributes are given.
  return ReadMapLines(MainLines, AttributeLines ? &*AttributeLines : nullptr, kind, warnings, mainName, attributesName);
}

TVectorMapContents ReadVectorMapLines(const TLines& main, const TLines* attributes, TVectorMapKind kind,
                                      TFileWarnings& warnings, std::string_view mainName,
                                      std::string_view attributesName) {
  // The views point into main and *attributes, which outlive this call.
  const TLineViews AttributeViews = attributes ? LineViews(*attributes) : TLineViews();
  return ReadVectorMapLines(LineViews(main), attributes ? &AttributeViews : nullptr, kind, warnings, mainName,
                            attributesName);
}

TVectorMapLoad LoadVectorMap(const TVectorFileSetPaths& files, TVectorMapKind kind, TElementSink* sink) {
  TVectorMapLoad Load;
  const fs::path Main = OnDisk(files.Main);
  if (IsFile(Main)) {
    const fs::path AttributeFile = OnDisk(files.Attributes);
    // The mapped files are declared before their cursors, so they are destroyed after them, and
    // every view the cursors hand out stays valid through ReadMapLines.
    TMappedFile MainFile(Main);
    std::optional<TMappedFile> Attributes;
    if (IsFile(AttributeFile)) Attributes.emplace(AttributeFile);
    TLineCursor MainLines(MainFile);
    std::optional<TLineCursor> AttributeLines;
    if (Attributes) AttributeLines.emplace(*Attributes);
    Load.Contents = ReadMapLines(MainLines, AttributeLines ? &*AttributeLines : nullptr, kind, Load.Warnings,
                                 Main.string(), AttributeFile.string(), sink);
  }
  // The coordinate block is read whether or not the main file exists.
  const fs::path CoordFile = OnDisk(files.CoordBlock);
  if (IsFile(CoordFile)) Load.CoordBlock = ReadCoordBlockFile(CoordFile, Load.Warnings);
  Load.Warnings.Log();
  return Load;
}

TFileWarnings SaveVectorMap(const TVectorFileSetPaths& files, const TElementList& elements, TVectorMapKind kind,
                            const TMapCoordBlock& coordBlock) {
  if (files.Attributes.empty())
    throw EInvalidArgument(Format("The vector file set of \"%s\" needs an attribute file", {files.Main.string()}));
  TFileWarnings Warnings;
  Warnings.SetSource(files.Main.string());
  // All lines are built before any file is touched, so an exception here leaves the files on disk
  // as they were.
  const TVectorMapLines Lines = WriteVectorMapLines(elements, kind, Warnings);
  const fs::path Main = OnDisk(files.Main), Attributes = OnDisk(files.Attributes);
  if (Lines.Main.empty()) {
    // RemoveFile passes quietly over files that are already absent.
    RemoveFile(Main);
    RemoveFile(Attributes);
  } else {
    WriteFileLines(Main, Lines.Main);
    WriteFileLines(Attributes, Lines.Attributes);
  }
  if (!files.CoordBlock.empty()) WriteCoordBlockFile(OnDisk(files.CoordBlock), coordBlock);
  Warnings.Log();
  return Warnings;
}

std::optional<TMapCoordBlock> ReadCoordBlockFile(const fs::path& file, TFileWarnings& warnings) {
  const std::vector<uint8_t> Bytes = ReadFileBytes(file);
  // A file of any other size is reported, with that file as the source, and is not read.
  if (static_cast<int64_t>(Bytes.size()) != TMapCoordBlock::Size) {
    warnings.SetSource(file.string());
    warnings.Add(
        0, Format("holds %u bytes, not the %d of a coordinate block; not read", {Bytes.size(), TMapCoordBlock::Size}));
    return std::nullopt;
  }
  return TMapCoordBlock::FromBytes(Bytes);
}

void WriteCoordBlockFile(const fs::path& file, const TMapCoordBlock& coordBlock) {
  const std::vector<uint8_t> Bytes = coordBlock.ToBytes();
  WriteFileBytes(file, Bytes.data(), Bytes.size());
}

void WriteFieldValueFile(const fs::path& file, const TElementList& elements) {
  WriteFileLines(OnDisk(file), WriteFieldValueLines(elements));
}

void DeleteVectorFileSet(const fs::path& main) {
  const std::string MainName = main.filename().string();
  const std::string Stem = FileNameWithoutExt(MainName);
  // The candidates are the files whose names start like main's; each is removed when, compared by
  // SameText, its name equals main's or the stem with one of the four extensions.
  for (const fs::path& Found : FilesBeginningWith(main)) {
    const std::string Name = Found.filename().string();
    bool Belongs = SameText(Name, MainName);
    for (const char* Extension : {".VEC", ".VDE", ".VAF", ".VFV"})
      Belongs = Belongs || SameText(Name, Stem + Extension);
    if (Belongs) RemoveFile(Found);
  }
}

}  // namespace DigitalMapElements
