#include "maps/ElementMaps.h"

#include <atomic>
#include <limits>
#include <variant>

#include "core/AppLog.h"
#include "core/ByteStream.h"
#include "core/Format.h"
#include "core/StringUtils.h"
#include "maps/IndexFile.h"
#include "maps/MapFolder.h"

namespace fs = std::filesystem;
using DigitalMapElements::FileBeside;
using DigitalMapElements::TVectorFileSetPaths;
using DigitalMapElements::TVectorMapKind;

ZEV_DEFINE_MAP_ITEM(TdgtKESTMap, TdgtMap)
ZEV_DEFINE_MAP_ITEM(TdgtBuildvecMap, TdgtMap)
ZEV_DEFINE_MAP_ITEM(TdgtTexterMap, TdgtMap)
ZEV_DEFINE_MAP_ITEM(TdgtVectorMap, TdgtMap)

namespace {

uint64_t NextSerial() {
  static std::atomic<uint64_t> last{0};
  return ++last;
}

// Bounds grown by every extent that has one.
TRect2D UnionOf(const std::vector<TRect2D>& extents, TRect2D bounds = EmptyRect2D) {
  for (const TRect2D& extent : extents)
    if (extent.Left <= extent.Right) RectangleOr1(bounds, extent, bounds);
  return bounds;
}

}  // namespace

TRect2D ElementExtent(const DigitalMapElements::TdgtObject& element) {
  constexpr double NaN = std::numeric_limits<double>::quiet_NaN();
  TRect2D extent = EmptyRect2D;
  element.ExpandBounds(extent);
  return extent.Left <= extent.Right ? extent : TRect2D{NaN, NaN, NaN, NaN};
}

TElementMapContents::TElementMapContents() : FSerial(NextSerial()) {}

TElementMapContents::TElementMapContents(DigitalMapElements::TElementStore store, const std::vector<TRect2D>& extents,
                                         TSpatialIndex index)
    : TElementMapContents() {
  FStore = std::move(store);
  FBounds = UnionOf(extents);
  FIndex = std::move(index);
}

TElementMapContents::TElementMapContents(DigitalMapElements::TVectorMapContents contents) : TElementMapContents() {
  std::vector<TRect2D> extents;
  Finish(contents, extents);
}

class TElementMapContents::TLoadSink : public DigitalMapElements::TElementSink {
public:
  TLoadSink(TElementMapContents& contents, std::vector<TRect2D>& extents) : FContents(contents), FExtents(extents) {}
  void Take(const DigitalMapElements::TdgtObject& element, const DigitalMapElements::TGeometryBlock& geometry,
            const DigitalMapElements::TAttributeBlock& block) override {
    FContents.FStore.AppendRead(element, geometry.Points, block);
    FExtents.push_back(ElementExtent(element));
  }

private:
  TElementMapContents& FContents;
  std::vector<TRect2D>& FExtents;
};

std::unique_ptr<TElementMapContents> TElementMapContents::Load(const TVectorFileSetPaths& files, TVectorMapKind kind) {
  std::unique_ptr<TElementMapContents> contents(new TElementMapContents());
  std::vector<TRect2D> extents;
  TLoadSink sink(*contents, extents);
  DigitalMapElements::TVectorMapLoad load = DigitalMapElements::LoadVectorMap(files, kind, &sink);
  contents->Finish(load.Contents, extents);
  return contents;
}

void TElementMapContents::Finish(DigitalMapElements::TVectorMapContents& contents, std::vector<TRect2D>& extents) {
  extents.reserve(extents.size() + contents.Elements.size());
  for (auto& element : contents.Elements) {
    Keep(*element, extents);
    element.reset();
  }
  FBounds = UnionOf(extents, contents.Bounds);
  FStore.Compact();
  FIndex = TSpatialIndex(extents);
}

// The store keeps what the files can hold.
void TElementMapContents::Keep(const DigitalMapElements::TdgtObject& element, std::vector<TRect2D>& extents) {
  if (FStore.Append(element)) extents.push_back(ElementExtent(element));
}

DigitalMapElements::TElementList TElementMapContents::Elements() const {
  DigitalMapElements::TElementList list;
  list.reserve(Count());
  for (size_t i = 0; i < Count(); ++i) list.push_back(Element(i));
  return list;
}

void TElementMapContents::Append(std::unique_ptr<DigitalMapElements::TdgtObject> element) {
  std::vector<TRect2D> extents;
  extents.reserve(Count() + 1);
  for (size_t i = 0; i < Count(); ++i) extents.push_back(ElementExtent(*Element(i)));
  Keep(*element, extents);
  element->ExpandBounds(FBounds);
  FSerial = NextSerial();
  FIndex = TSpatialIndex(extents);
}

void TElementMapContents::Query(const TMapQuery& query, TMapAnswer& answer) const {
  DigitalMapElements::TElementStore::TScratch scratch;
  for (const uint32_t number : FIndex.Search(query.Rect)) {
    if (answer.Stopped()) return;
    answer.Element(number, FStore.Refill(number, scratch));
  }
}

namespace {

// `mainFile` with another extension: companions follow their main file's name.
fs::path WithExtension(const fs::path& mainFile, const char* extension) {
  fs::path path = mainFile;
  path.replace_extension(extension);
  return path;
}

void LoadElements(const TVectorFileSetPaths& files, TVectorMapKind kind, TMapContentsCell& cell) {
  cell.Contents = TElementMapContents::Load(files, kind);
}

void SaveElements(const TElementMapContents& contents, const fs::path& dest, TVectorMapKind kind,
                  const TMapCoordBlock& coordBlock) {
  const TVectorFileSetPaths files{dest, WithExtension(dest, ".VAF"), WithExtension(dest, ".CSF")};
  DigitalMapElements::SaveVectorMap(files, contents.Elements(), kind, coordBlock);
}

TElementMapContents* ElementsIn(const TMapContentsCell* cell) {
  return cell ? dynamic_cast<TElementMapContents*>(cell->Contents.get()) : nullptr;
}

// Keeps a companion as a full path while its map is pending, else as its
// name in the group folder; true when that changes what is kept.
bool StoreCompanion(std::string& stored, const fs::path& file, bool pending) {
  std::string name = pending ? file.string() : file.filename().string();
  if (name == stored) return false;
  stored = std::move(name);
  return true;
}

}  // namespace

TdgtKESTMap::TdgtKESTMap(TObject* owner) : TdgtMap(owner) { SetMapKind(ClassMapKind()); }

// --- TdgtBuildvecMap --------------------------------------------------------

DigitalMapElements::TVectorMapContents BuildingPolygons(const TBuildingOutlines& outlines) {
  DigitalMapElements::TVectorMapContents contents;
  contents.Bounds = outlines.Extent;
  int32_t id = 0;
  for (const TBuildingOutline& outline : outlines.Outlines) {
    auto polygon = std::make_unique<DigitalMapElements::TdgtPolygon>();
    polygon->ID = ++id;
    polygon->Points.reserve(outline.Points.size());
    for (const TPoint2D& point : outline.Points) polygon->Points.push_back({point.X, point.Y, 0});
    polygon->Fields.Groups.push_back({DigitalMapElements::TFieldEntry::Integer(BuildingHeightField, outline.Height)});
    contents.Elements.push_back(std::move(polygon));
  }
  return contents;
}

int32_t BuildingHeight(const DigitalMapElements::TdgtObject& element) {
  if (element.Fields.Groups.empty()) return 0;
  for (const DigitalMapElements::TFieldEntry& entry : element.Fields.Groups.front())
    if (entry.Name() == BuildingHeightField && entry.Type() == DigitalMapElements::fetInteger)
      return std::get<int32_t>(entry.Value());
  return 0;
}

TdgtBuildvecMap::TdgtBuildvecMap(TObject* owner) : TdgtMap(owner) { SetMapKind(ClassMapKind()); }

void TdgtBuildvecMap::SetCompanionFile(const fs::path& file) {
  if (StoreCompanion(FCompanion, file, HasPendingSource())) Changed();
}

TElementMapContents* TdgtBuildvecMap::Elements() const { return ElementsIn(ContentsCell().get()); }

void TdgtBuildvecMap::SetSourceFromMap(const TdgtMap& source) {
  const auto& map = dynamic_cast<const TdgtBuildvecMap&>(source);
  TdgtMap::SetSourceFromMap(source);
  SetCompanionFile(map.CompanionPath());
}

std::vector<TFileCopy> TdgtBuildvecMap::CompanionFiles(const fs::path& mainFile) const {
  const fs::path companion = CompanionPath();
  if (companion.empty()) return {};
  return {{companion, mainFile.parent_path() / companion.filename()}};
}

std::string TdgtBuildvecMap::IndexLine() const {
  TIndexLine line;
  line.FileName = FileName();
  line.CompanionName = CompanionPath().filename().string();
  line.Left = Extent().Left;
  line.Right = Extent().Right;
  line.Bottom = Extent().Bottom;
  line.Top = Extent().Top;
  line.Description = Description();
  return FormatIndexLine(line, true);
}

void TdgtBuildvecMap::ReadData(TStream& stream) {
  TdgtMap::ReadData(stream);
  TByteReader reader(stream);
  FCompanion = reader.ReadLongString("companion file name");
  reader.ReadInto(FReserved, "building-vector settings");
  ReadList(reader, BuildColors);
}

void TdgtBuildvecMap::WriteData(TStream& stream) {
  TdgtMap::WriteData(stream);
  TByteWriter writer(stream);
  writer.WriteLongString(FCompanion);
  writer.WriteBytes(FReserved);
  WriteList(writer, BuildColors);
}

void TdgtBuildvecMap::CopyFields(const TdgtMap& source) {
  TdgtMap::CopyFields(source);
  const auto& map = dynamic_cast<const TdgtBuildvecMap&>(source);
  FCompanion = map.FCompanion;
  FReserved = map.FReserved;
  BuildColors = map.BuildColors;
}

void TdgtBuildvecMap::LoadContents(TMapContentsCell& cell) {
  std::error_code ec;
  const fs::path file = FileToOpen();
  if (file.empty() || !fs::exists(file, ec)) return;
  const TBuildingOutlines outlines = LoadBuildingOutlineFiles(file, CompanionPath());
  if (!outlines.Warning.empty()) WriteLog(outlines.Warning);
  // The points read give the map its extent. It is read from the file, not
  // a change of the map, and it stays when the map closes.
  if (!outlines.Outlines.empty()) MutableCoordBlock().Extent = outlines.Extent;
  cell.Contents = std::make_unique<TElementMapContents>(BuildingPolygons(outlines));
}

void TdgtBuildvecMap::CompanionsCommitted() { FCompanion = fs::path(FCompanion).filename().string(); }

// --- TdgtTexterMap ----------------------------------------------------------

TdgtTexterMap::TdgtTexterMap(TObject* owner) : TdgtMap(owner) { SetMapKind(ClassMapKind()); }

TElementMapContents* TdgtTexterMap::Elements() const { return ElementsIn(ContentsCell().get()); }

void TdgtTexterMap::LoadContents(TMapContentsCell& cell) {
  LoadElements(TVectorFileSetPaths::Beside(FileToOpen()), TVectorMapKind::Text, cell);
}

void TdgtTexterMap::SaveContentsTo(const fs::path& dest) const {
  if (const TElementMapContents* contents = Elements())
    SaveElements(*contents, dest, TVectorMapKind::Text, CoordBlock());
  else
    TdgtMap::SaveContentsTo(dest);
}

std::vector<TFileCopy> TdgtTexterMap::CompanionFiles(const fs::path& mainFile) const {
  if (FileName().empty()) return {};
  const fs::path main = FileToOpen();
  return {{FileBeside(main, ".VAF"), WithExtension(mainFile, ".VAF")},
          {FileBeside(main, ".CSF"), WithExtension(mainFile, ".CSF")}};
}

void TdgtTexterMap::ReadData(TStream& stream) {
  TdgtMap::ReadData(stream);
  TByteReader(stream).ReadInto(LabelFont, "label font settings");
}

void TdgtTexterMap::WriteData(TStream& stream) {
  TdgtMap::WriteData(stream);
  TByteWriter(stream).WriteBytes(LabelFont);
}

void TdgtTexterMap::CopyFields(const TdgtMap& source) {
  TdgtMap::CopyFields(source);
  LabelFont = dynamic_cast<const TdgtTexterMap&>(source).LabelFont;
}

// --- TdgtVectorMap ----------------------------------------------------------

TdgtVectorMap::TdgtVectorMap(TObject* owner) : TdgtMap(owner) { SetMapKind(ClassMapKind()); }

fs::path TdgtVectorMap::AttributePath() const {
  if (!FAttributeFile.empty()) return StoredCompanionPath(FAttributeFile);
  return FileName().empty() ? fs::path() : FileBeside(FileToOpen(), ".VAF");
}

void TdgtVectorMap::SetAttributeFile(const fs::path& file) {
  if (StoreCompanion(FAttributeFile, file, HasPendingSource())) Changed();
}

TElementMapContents* TdgtVectorMap::Elements() const { return ElementsIn(ContentsCell().get()); }

void TdgtVectorMap::LoadContents(TMapContentsCell& cell) {
  const fs::path main = FileToOpen();
  LoadElements({main, AttributePath(), FileBeside(main, ".CSF")}, TVectorMapKind::Vector, cell);
}

void TdgtVectorMap::SaveContentsTo(const fs::path& dest) const {
  const TElementMapContents* contents = Elements();
  if (!contents) return TdgtMap::SaveContentsTo(dest);
  SaveElements(*contents, dest, TVectorMapKind::Vector, CoordBlock());
  // The files nothing here writes go along as they are.
  for (const TFileCopy& companion : CompanionFiles(dest)) {
    const std::string extension = UpperCase(companion.To.extension().string());
    std::error_code ec;
    if ((extension == ".VDE" || extension == ".VFV") && fs::exists(companion.From, ec) &&
        !ReplaceFileWithCopy(companion.From, companion.To))
      throw EDPSFile(Format("Copy %s file %s fail.", {GroupCaption(), companion.From.filename().string()}));
  }
}

void TdgtVectorMap::SetSourcePath(const fs::path& path) {
  // A new source brings its own attribute file.
  FAttributeFile.clear();
  TdgtMap::SetSourcePath(path);
}

void TdgtVectorMap::SetSourceFromMap(const TdgtMap& source) {
  const auto& map = dynamic_cast<const TdgtVectorMap&>(source);
  TdgtMap::SetSourceFromMap(source);
  SetAttributeFile(map.AttributePath());
}

std::vector<TFileCopy> TdgtVectorMap::CompanionFiles(const fs::path& mainFile) const {
  if (FileName().empty()) return {};
  const fs::path attributes = AttributePath();
  const fs::path main = FileToOpen();
  std::vector<TFileCopy> files;
  if (!attributes.empty()) {
    files.push_back({attributes, WithExtension(mainFile, ".VAF")});
    files.push_back({FileBeside(attributes, ".VDE"), WithExtension(mainFile, ".VDE")});
  }
  files.push_back({FileBeside(main, ".CSF"), WithExtension(mainFile, ".CSF")});
  files.push_back({FileBeside(main, ".VFV"), WithExtension(mainFile, ".VFV")});
  return files;
}

void TdgtVectorMap::ReadData(TStream& stream) {
  TdgtMap::ReadData(stream);
  TByteReader reader(stream);
  FAttributeFile = reader.ReadLongString("attribute file name");
  Display.Read(reader);
}

void TdgtVectorMap::WriteData(TStream& stream) {
  TdgtMap::WriteData(stream);
  TByteWriter writer(stream);
  writer.WriteLongString(FAttributeFile);
  Display.Write(writer);
}

void TdgtVectorMap::CopyFields(const TdgtMap& source) {
  TdgtMap::CopyFields(source);
  const auto& map = dynamic_cast<const TdgtVectorMap&>(source);
  FAttributeFile = map.FAttributeFile;
  Display = map.Display;
}

void TdgtVectorMap::CompanionsCommitted() { FAttributeFile = WithExtension(FileName(), ".VAF").string(); }
