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

bool IsFile(const fs::path& File) {
  std::error_code Error;
  return !File.empty() && fs::is_regular_file(File, Error);
}

// The file as spelt on disk when it exists in some case of its name.
fs::path OnDisk(const fs::path& File) { return File.empty() ? File : FileBeside(File, File.extension().string()); }

std::vector<uint8_t> ReadFileBytes(const fs::path& File) {
  TFileStream Stream(File, TFileMode::OpenRead);
  TByteReader Reader(Stream);
  return Reader.ReadBytes(Reader.Remaining(), "file contents");
}

// The one reader behind the loads of files and of lines in memory.
TVectorMapContents ReadMapLines(TLineCursor& Main, TLineCursor* Attributes, TVectorMapKind Kind,
                                TFileWarnings& Warnings, std::string_view MainName, std::string_view AttributesName,
                                TElementSink* Sink = nullptr) {
  if (Kind == TVectorMapKind::Text) {
    Warnings.SetSource(std::string(MainName));
    TVectorMapContents Contents = TextsFromLabelLines(Main, Warnings);
    if (Attributes) {
      Warnings.SetSource(std::string(AttributesName));
      TLineViews Lines;
      while (!Attributes->AtEnd()) Lines.push_back(Attributes->Take());
      ReadTextAttributes(Contents, Lines, Warnings);
    }
    return Contents;
  }
  if (Attributes && !Attributes->AtEnd()) {
    TPairWarnings Pairs;
    Pairs.Main.SetSource(std::string(MainName));
    Pairs.Attributes.SetSource(std::string(AttributesName));
    Pairs.Pairs.SetSource(std::string(AttributesName));
    TVectorMapContents Contents = ElementsFromLines(Main, *Attributes, Pairs, Sink);
    for (const TFileWarnings* Part : {&Pairs.Main, &Pairs.Attributes, &Pairs.Pairs}) Warnings.Append(*Part);
    Warnings.SetSource(std::string(AttributesName));
    return Contents;
  }
  if (Attributes && !Main.AtEnd()) {
    Warnings.SetSource(std::string(AttributesName));
    Warnings.Add(0, "the attribute file is empty; every block of the main file is read as a polyline");
  }
  Warnings.SetSource(std::string(MainName));
  return PolyLinesFromLines(Main, Warnings);
}

void WriteFileBytes(const fs::path& File, const void* Data, size_t Size) {
  ReplaceFile(File, std::string_view(static_cast<const char*>(Data), Size));
}

void RemoveFile(const fs::path& File) {
  std::error_code Error;
  if (fs::remove(File, Error) || !Error) return;
  throw EInOutError(Format("Cannot remove file \"%s\": %s", {File.string(), Error.message()}));
}

}  // namespace

void TFileText::AddLines(const TLines& Lines) {
  constexpr size_t PieceSize = size_t{1} << 20;
  for (const std::string& Line : Lines) {
    // The first piece grows as needed, so a small file takes little room.
    if (FPieces.empty()) {
      FPieces.emplace_back();
    } else if (FPieces.back().size() + Line.size() + 2 > PieceSize) {
      FPieces.emplace_back().reserve(std::max(PieceSize, Line.size() + 2));
    }
    (FPieces.back() += Line) += "\r\n";
  }
}

void TFileText::Write(const fs::path& File) const {
  ReplaceFile(File, [this](TStream& Stream) {
    for (const std::string& Piece : FPieces) Stream.WriteBuffer(Piece.data(), static_cast<int64_t>(Piece.size()));
  });
}

void WriteFileLines(const fs::path& File, const TLines& Lines) {
  TFileText Text;
  Text.AddLines(Lines);
  Text.Write(File);
}

fs::path FileBeside(const fs::path& File, std::string_view Extension) {
  fs::path Wanted = File;
  Wanted.replace_extension(Extension);
  if (IsFile(Wanted)) return Wanted;
  const std::string Name = Wanted.filename().string();
  for (const fs::path& Found : FilesBeginningWith(Wanted))
    if (SameText(Found.filename().string(), Name)) return Found;
  return Wanted;
}

TVectorFileSetPaths TVectorFileSetPaths::Beside(const fs::path& Main) {
  return {Main, FileBeside(Main, ".VAF"), FileBeside(Main, ".CSF")};
}

TVectorMapContents ReadVectorMapLines(const TLineViews& Main, const TLineViews* Attributes, TVectorMapKind Kind,
                                      TFileWarnings& Warnings, std::string_view MainName,
                                      std::string_view AttributesName) {
  TLineCursor MainLines(Main);
  std::optional<TLineCursor> AttributeLines;
  if (Attributes) AttributeLines.emplace(*Attributes);
  return ReadMapLines(MainLines, AttributeLines ? &*AttributeLines : nullptr, Kind, Warnings, MainName, AttributesName);
}

TVectorMapContents ReadVectorMapLines(const TLines& Main, const TLines* Attributes, TVectorMapKind Kind,
                                      TFileWarnings& Warnings, std::string_view MainName,
                                      std::string_view AttributesName) {
  const TLineViews AttributeViews = Attributes ? LineViews(*Attributes) : TLineViews();
  return ReadVectorMapLines(LineViews(Main), Attributes ? &AttributeViews : nullptr, Kind, Warnings, MainName,
                            AttributesName);
}

TVectorMapLoad LoadVectorMap(const TVectorFileSetPaths& Files, TVectorMapKind Kind, TElementSink* Sink) {
  TVectorMapLoad Load;
  const fs::path Main = OnDisk(Files.Main);
  if (IsFile(Main)) {
    const fs::path AttributeFile = OnDisk(Files.Attributes);
    TMappedFile MainFile(Main);
    std::optional<TMappedFile> Attributes;
    if (IsFile(AttributeFile)) Attributes.emplace(AttributeFile);
    TLineCursor MainLines(MainFile);
    std::optional<TLineCursor> AttributeLines;
    if (Attributes) AttributeLines.emplace(*Attributes);
    Load.Contents = ReadMapLines(MainLines, AttributeLines ? &*AttributeLines : nullptr, Kind, Load.Warnings,
                                 Main.string(), AttributeFile.string(), Sink);
  }
  const fs::path CoordFile = OnDisk(Files.CoordBlock);
  if (IsFile(CoordFile)) Load.CoordBlock = ReadCoordBlockFile(CoordFile, Load.Warnings);
  Load.Warnings.Log();
  return Load;
}

TFileWarnings SaveVectorMap(const TVectorFileSetPaths& Files, const TElementList& Elements, TVectorMapKind Kind,
                            const TMapCoordBlock& CoordBlock) {
  if (Files.Attributes.empty())
    throw EInvalidArgument(Format("The vector file set of \"%s\" needs an attribute file", {Files.Main.string()}));
  TFileWarnings Warnings;
  Warnings.SetSource(Files.Main.string());
  const TVectorMapLines Lines = WriteVectorMapLines(Elements, Kind, Warnings);
  const fs::path Main = OnDisk(Files.Main), Attributes = OnDisk(Files.Attributes);
  if (Lines.Main.empty()) {
    RemoveFile(Main);
    RemoveFile(Attributes);
  } else {
    WriteFileLines(Main, Lines.Main);
    WriteFileLines(Attributes, Lines.Attributes);
  }
  if (!Files.CoordBlock.empty()) WriteCoordBlockFile(OnDisk(Files.CoordBlock), CoordBlock);
  Warnings.Log();
  return Warnings;
}

std::optional<TMapCoordBlock> ReadCoordBlockFile(const fs::path& File, TFileWarnings& Warnings) {
  const std::vector<uint8_t> Bytes = ReadFileBytes(File);
  if (static_cast<int64_t>(Bytes.size()) != TMapCoordBlock::Size) {
    Warnings.SetSource(File.string());
    Warnings.Add(
        0, Format("holds %u bytes, not the %d of a coordinate block; not read", {Bytes.size(), TMapCoordBlock::Size}));
    return std::nullopt;
  }
  return TMapCoordBlock::FromBytes(Bytes);
}

void WriteCoordBlockFile(const fs::path& File, const TMapCoordBlock& CoordBlock) {
  const std::vector<uint8_t> Bytes = CoordBlock.ToBytes();
  WriteFileBytes(File, Bytes.data(), Bytes.size());
}

void WriteFieldValueFile(const fs::path& File, const TElementList& Elements) {
  WriteFileLines(OnDisk(File), WriteFieldValueLines(Elements));
}

void DeleteVectorFileSet(const fs::path& Main) {
  const std::string MainName = Main.filename().string();
  const std::string Stem = FileNameWithoutExt(MainName);
  for (const fs::path& Found : FilesBeginningWith(Main)) {
    const std::string Name = Found.filename().string();
    bool Belongs = SameText(Name, MainName);
    for (const char* Extension : {".VEC", ".VDE", ".VAF", ".VFV"})
      Belongs = Belongs || SameText(Name, Stem + Extension);
    if (Belongs) RemoveFile(Found);
  }
}

}  // namespace DigitalMapElements
