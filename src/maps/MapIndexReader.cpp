// Reading a map group's index file: each line becomes a map of the group's
// kind, added or updating the map of its name.
#include <unordered_map>

#include "core/AppLog.h"
#include "core/Format.h"
#include "core/Stream.h"
#include "core/StringUtils.h"
#include "core/UserInterface.h"
#include "maps/ElementMaps.h"
#include "maps/GeoMap.h"
#include "maps/IndexFile.h"
#include "maps/MapFolder.h"
#include "maps/MapGroup.h"
#include "projection/CoordSysLibrary.h"

namespace fs = std::filesystem;

namespace {

std::string Key(std::string_view name) { return LowerCase(name); }

std::string ReadWholeFile(const fs::path& file) {
  TFileStream stream(file, TFileMode::OpenRead);
  std::string text(static_cast<size_t>(stream.Size()), '\0');
  if (stream.Read(text.data(), stream.Size()) != stream.Size())
    throw EInOutError("Cannot read file \"" + file.string() + "\"");
  return text;
}

}  // namespace

TCoordSys ReadProjectionFile(const fs::path& file, const std::string& groupCaption) {
  TCoordSys coordSys;
  FillNoneEarthCoord(coordSys);
  if (file.empty()) return coordSys;
  try {
    ReadCoordSys(file, coordSys);
  } catch (const Exception& e) {
    throw EDPSInvalid(Format("The projection file %s was refused, so its %s maps were not loaded: %s",
                             {file.string(), groupCaption, e.Message()}));
  }
  return coordSys;
}

// One pass over an index file's lines, with the group's maps found by name.
class TMapIndexReader {
public:
  TMapIndexReader(TdgtMaps& group, const fs::path& indexFile, const TCoordSys& coordSys, bool append, bool update)
      : FGroup(group),
        FIndexFile(indexFile),
        FFolder(indexFile.parent_path()),
        FCoordSys(coordSys),
        FAppend(append),
        FUpdate(update) {
    for (int i = 0; i < group.Count(); ++i) Remember(group.Map(i));
  }

  // Answers whether the line added or updated a map; raises for a line
  // that cannot become a map.
  bool ReadLine(const std::string& text, int lineNumber) {
    TIndexLine line;
    std::string problem;
    const TIndexLineStatus status =
        ParseIndexLine(text, FGroup.MapKind() == TdgtBuildvecMap::ClassMapKind(), line, problem);
    if (status == TIndexLineStatus::Blank) return false;
    if (status == TIndexLineStatus::Invalid) return Skip(lineNumber, problem);
    // An index names maps of its own folder: a line may not reach other
    // files of the machine, which a save would then copy into the document.
    for (const std::string* name : {&line.FileName, &line.CompanionName})
      if (!NamesFileBelowFolder(*name))
        return Skip(lineNumber, "the file " + *name + " lies outside the index file's folder");
    const fs::path source = FNames.ResolveFile(FFolder, line.FileName);
    if (source.empty()) return Skip(lineNumber, "the map file " + line.FileName + " does not exist");
    std::unique_ptr<TdgtMap> scratch = MakeScratch(line, source);
    TdgtMap* present = Find(*scratch);
    if (!present) {
      if (!FAppend) return false;
      // Find has ruled out a collision, faster than AddMap's search.
      Remember(FGroup.Map(FGroup.AppendCopy(*scratch)));
      return true;
    }
    if (!FUpdate) {
      ++FHeldAlready;
      if (Key(present->SourceFile().string()) != Key(source.string()))
        Skip(lineNumber, "the group already holds a map of the file name " + scratch->FileName());
      return false;
    }
    present->AssignMap(scratch.get());
    Remember(*present);
    return true;
  }

  // Lines whose map the group held already and kept.
  int HeldAlready() const { return FHeldAlready; }

  bool Skip(int lineNumber, const std::string& why) const {
    WriteLog(Format("%s line %d skipped: %s", {FIndexFile.string(), lineNumber, why}));
    return false;
  }

private:
  std::unique_ptr<TdgtMap> MakeScratch(const TIndexLine& line, const fs::path& source) {
    // Without a group, so that setting it up reports to no document.
    std::unique_ptr<TdgtMap> map = CreateMap(nullptr, nullptr, FGroup.MapKind());
    map->SetCoordParams(FCoordSys.Params);
    map->SetSourcePath(source);
    map->SetExtent(TRect2D{line.Left, line.Top, line.Right, line.Bottom});
    map->SetDescription(line.Description);
    if (!line.CompanionName.empty()) SetCompanion(*map, line.CompanionName);
    map->AfterIndexLine();
    return map;
  }

  void SetCompanion(TdgtMap& map, const std::string& name) {
    auto* buildvec = dynamic_cast<TdgtBuildvecMap*>(&map);
    if (!buildvec) return;
    // A missing heights file leaves the outlines without heights.
    const fs::path found = FNames.ResolveFile(FFolder, name);
    buildvec->SetCompanionFile(found.empty() ? FFolder / PathOfText(name) : found);
  }

  TdgtMap* Find(const TdgtMap& map) const {
    if (const auto it = FBySource.find(Key(map.SourcePath().string())); it != FBySource.end()) return it->second;
    if (const auto it = FByFileName.find(Key(map.FileName())); it != FByFileName.end()) return it->second;
    return nullptr;
  }

  void Remember(TdgtMap& map) {
    if (map.IsDeleted()) return;
    FByFileName[Key(map.FileName())] = &map;
    if (map.HasPendingSource()) FBySource[Key(map.SourcePath().string())] = &map;
  }

  TdgtMaps& FGroup;
  const fs::path FIndexFile;
  const fs::path FFolder;
  const TCoordSys FCoordSys;
  const bool FAppend;
  const bool FUpdate;
  TFolderNames FNames;
  std::unordered_map<std::string, TdgtMap*> FByFileName;
  std::unordered_map<std::string, TdgtMap*> FBySource;
  int FHeldAlready = 0;
};

int TdgtMaps::LoadIndexFile(const fs::path& indexFile, const fs::path& projectionFile, bool append, bool update,
                            int* heldAlready) {
  std::error_code ec;
  if (!fs::is_regular_file(indexFile, ec)) return 0;
  const TCoordSys coordSys = ReadProjectionFile(projectionFile, GetCaption());
  FIndexFile = indexFile;
  FProjectionFile = projectionFile;
  std::string text;
  for (;;) {
    try {
      text = ReadWholeFile(indexFile);
      break;
    } catch (const Exception& e) {
      const std::string message = Format("Open %s file %s fail.", {GetCaption(), indexFile.string()});
      WriteLog(message + " " + e.Message());
      if (AskAbortRetry(message)) throw EDPSFile(message);
    }
  }
  TMapIndexReader reader(*this, indexFile, coordSys, append, update);
  int count = 0;
  BeginUpdate();
  try {
    int lineNumber = 0;
    for (const std::string& line : IndexFileLines(text)) {
      ++lineNumber;
      try {
        if (reader.ReadLine(line, lineNumber)) ++count;
      } catch (const Exception& e) {
        reader.Skip(lineNumber, e.Message());
      }
    }
  } catch (...) {
    EndUpdate();
    throw;
  }
  EndUpdate();
  Validate();
  RefreshNode();
  if (heldAlready) *heldAlready = reader.HeldAlready();
  return count;
}
