#pragma once
// The vector file set of a vector map (main file ".VEC") or a text map
// (main file ".LBL"): the attribute file (".VAF") paired with the main file
// block by block, the coordinate block (".CSF", 372 bytes), the field-value
// file (".VFV") and the companion ".VDE", which nothing reads or writes but
// which goes with the attribute file.
//
// Loading and saving collect their warnings, write them to the application
// log and hand them back. Files that cannot be read or written raise the
// stream's EInOutError; a damaged file does not: what can be read is read.
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "io/ElementTranslation.h"
#include "io/FileWarnings.h"
#include "io/VectorMapWriter.h"
#include "projection/CoordRecords.h"

namespace DigitalMapElements {

struct TVectorFileSetPaths {
  std::filesystem::path Main;
  std::filesystem::path Attributes;  // empty: none
  std::filesystem::path CoordBlock;  // empty: none

  // The ".VAF" and ".CSF" beside Main, as spelt on disk when they exist
  // (ignoring case), else with those extensions.
  static TVectorFileSetPaths Beside(const std::filesystem::path& main);
};

// The file beside `File` with its name and `Extension`, as spelt on disk
// when one exists ignoring case; else `File` with `Extension`.
std::filesystem::path FileBeside(const std::filesystem::path& file, std::string_view extension);

// Reading lines already in memory. Vector map: with attribute lines the
// paired load (attribute lines that are empty fall back to the geometry-only
// load with a warning), without them every block becomes an open polyline.
// Text map: label blocks, styled by the attribute lines when given.
// Warnings name the files by MainName and AttributesName.
TVectorMapContents ReadVectorMapLines(const TLineViews& main, const TLineViews* attributes, TVectorMapKind kind,
                                      TFileWarnings& warnings, std::string_view mainName = "main file",
                                      std::string_view attributesName = "attribute file");
// The same for lines held as strings.
TVectorMapContents ReadVectorMapLines(const TLines& main, const TLines* attributes, TVectorMapKind kind,
                                      TFileWarnings& warnings, std::string_view mainName = "main file",
                                      std::string_view attributesName = "attribute file");

struct TVectorMapLoad {
  TVectorMapContents Contents;
  // The ".CSF" block, when that file exists and holds 372 bytes.
  std::optional<TMapCoordBlock> CoordBlock;
  TFileWarnings Warnings;
};

// Files are looked up ignoring case. A missing main file gives an empty
// map; a missing attribute file the geometry-only load (vector map) or
// unstyled labels (text map). The files are mapped into memory (TMappedFile)
// and read as ReadVectorMapLines reads lines, one block at a time: each
// element is made as soon as its blocks are read, and no list of the lines
// or blocks is kept (but for a text map's attribute file).
// With a Sink, the elements of a paired load go there one by one (the other
// loads still list them).
TVectorMapLoad LoadVectorMap(const TVectorFileSetPaths& files, TVectorMapKind kind, TElementSink* sink = nullptr);

// Writes the main and attribute file, or removes both when there are no
// elements, so that a map that lost its elements does not load stale ones;
// then writes the coordinate block when its path is given. A file that
// exists under another case of its name is written under that name.
// Attributes must be given (EInvalidArgument). Answers the warnings (also
// logged).
TFileWarnings SaveVectorMap(const TVectorFileSetPaths& files, const TElementList& elements, TVectorMapKind kind,
                            const TMapCoordBlock& coordBlock);

// The ".CSF" content; nullopt, with a warning, for a file of another size.
std::optional<TMapCoordBlock> ReadCoordBlockFile(const std::filesystem::path& file, TFileWarnings& warnings);
void WriteCoordBlockFile(const std::filesystem::path& file, const TMapCoordBlock& coordBlock);

// A file's text gathered from lines, each ended by CR LF as these files
// have always been. It is kept in pieces of about a megabyte, so a file of
// millions of lines is never copied to grow and its lines need not be kept.
class TFileText {
public:
  void AddLines(const TLines& lines);
  bool Empty() const { return FPieces.empty(); }
  void Write(const std::filesystem::path& file) const;

private:
  std::vector<std::string> FPieces;
};

// Writes the lines as TFileText does.
void WriteFileLines(const std::filesystem::path& file, const TLines& lines);

// The field-value file of the elements (importers write it).
void WriteFieldValueFile(const std::filesystem::path& file, const TElementList& elements);

// Before a file set is written anew under Main's name: removes Main and the
// files of that name with ".VEC", ".VDE", ".VAF" and ".VFV", in any case.
void DeleteVectorFileSet(const std::filesystem::path& main);

}  // namespace DigitalMapElements
