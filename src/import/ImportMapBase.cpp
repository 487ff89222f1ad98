/*
 * Holds the state that every importer shares: the document's geo set, the source file, a target
 * folder that starts as the source's folder, the bounds of the imported points, and the unit and
 * scale that give meters per unit. While an importer runs it warns, reports progress and queues
 * maps and data sets. Nothing reaches the document until CommitRegistrations, which builds
 * everything first and only then inserts it. RelocatePending must come before the commit whenever
 * the written files move.
 */
#include "import/ImportMapBase.h"

#include <charconv>
#include <cmath>
#include <fstream>

#include "core/AppLog.h"
#include "core/Exceptions.h"
#include "core/Format.h"
#include "core/StringUtils.h"
#include "document/DataSets.h"
#include "document/GeoSetManager.h"
#include "geometry/Measures.h"
#include "maps/ElementMaps.h"
#include "maps/GeoMap.h"
#include "maps/MapGroup.h"
#include "maps/MapManager.h"
#include "maps/RasterMap.h"
#include "projection/CoordSysLibrary.h"

namespace fs = std::filesystem;

namespace {

// The box that any imported point shrinks: the largest single-precision
// power of ten the source format's readers started from.
constexpr double NoBound = 1e10;

}  // namespace

TMapFileReader::TMapFileReader(TdgtGeoSet& geoSet, fs::path sourceFile)
    : FGeoSet(geoSet),
      FSourceFile(std::move(sourceFile)),
      FTargetDir(FSourceFile.parent_path()),
      FBounds{NoBound, -NoBound, -NoBound, NoBound} {
  // Meters per unit depends on both unit and scale, so it is computed here and again whenever
  // either one changes.
  FillDefaultCoordParam(CoordParams);
  RecomputeMetersPerUnit();
}

TMapFileReader::~TMapFileReader() = default;

bool TMapFileReader::IsValidFormat() {
  std::error_code ignored;
  // The base check only asks whether the source is a regular file; a missing file answers false
  // rather than throwing.
  return fs::is_regular_file(FSourceFile, ignored);
}

bool TMapFileReader::Open() {
  // The header is read before the check.
  ReadHeader();
  return IsValidFormat();
}

bool TMapFileReader::AppendIndexLine(const std::string& name, const std::string& extra) {
  // Binary mode keeps each line's "\r\n" as written, and every call opens, appends and closes the
  // file.
  std::ofstream index(FTargetDir / "Index.txt", std::ios::app | std::ios::binary);
  index << Format("%s %.6f %.6f %.6f %.6f %s\r\n",
                  {name, FBounds.Left, FBounds.Right, FBounds.Bottom, FBounds.Top, extra});
  // False when the file could not be opened or written.
  return static_cast<bool>(index);
}

bool TMapFileReader::FinishOutputFile(const fs::path& file, const std::string& extra) {
  std::error_code error;
  // An empty output file is removed and gets no index line; the answer is then whether the removal
  // worked. If the size cannot be read, the line is appended anyway.
  if (fs::file_size(file, error) == 0 && !error) return fs::remove(file, error);
  return AppendIndexLine(file.filename().string(), extra);
}

void TMapFileReader::SetUnitScale(double scale) {
  // A scale within 1e-12 of zero is refused, since meters per unit is unit times scale.
  if (std::abs(scale) < 1e-12) throw EDPSInvalid("Unit Scale cannot be zero!!!");
  if (scale == FUnitScale) return;
  FUnitScale = scale;
  RecomputeMetersPerUnit();
}

void TMapFileReader::SetCoordUnit(int32_t unit) {
  if (unit == FCoordUnit) return;
  FCoordUnit = unit;
  RecomputeMetersPerUnit();
}

void TMapFileReader::RecomputeMetersPerUnit() { FMetersPerUnit = MetersPerUnits(FCoordUnit) * FUnitScale; }

// The rectangle is a packed record: its fields are read and written by
// value, never bound to references.
void TMapFileReader::ExpandBounds(const TPoint2D& p) {
  const double x = p.X, y = p.Y;
  if (x < FBounds.Left) FBounds.Left = x;
  if (x > FBounds.Right) FBounds.Right = x;
  if (y < FBounds.Bottom) FBounds.Bottom = y;
  if (y > FBounds.Top) FBounds.Top = y;
}

// Blanks around the number are ignored, and a leading "+" is skipped because std::from_chars does
// not accept it. FConvertError is 0 on success, else a 1-based position in the original text: "
// 1.5x" gives 6, the position of "x". Empty, unparsable or out-of-range text answers 0.
double TMapFileReader::StrToReal(std::string_view text) {
  const std::string_view trimmed = TrimView(text);
  const size_t lead = static_cast<size_t>(trimmed.data() - text.data());
  double value = 0;
  const char* begin = trimmed.data();
  if (!trimmed.empty() && *begin == '+') ++begin;
  const auto [end, ec] = std::from_chars(begin, trimmed.data() + trimmed.size(), value);
  const size_t stop = ec == std::errc() ? static_cast<size_t>(end - trimmed.data()) : 0;
  if (trimmed.empty() || stop < trimmed.size()) {
    FConvertError = static_cast<int>(lead + stop + 1);
    return 0;
  }
  FConvertError = 0;
  return value;
}

// Splits at the first space only, not at tabs, and trims the rest: "12 34  56" gives "12" and
// leaves "34  56". Text without a space is all word and leaves nothing, and a leading space gives
// an empty word.
std::string TMapFileReader::NextWord(std::string& text) {
  const size_t blank = text.find(' ');
  std::string word = text.substr(0, blank);
  text = blank == std::string::npos ? std::string() : std::string(TrimView(std::string_view(text).substr(blank)));
  return word;
}

void TMapFileReader::DoProgress(int percent, bool& abort) {
  // Without a handler, abort is left as the caller set it.
  if (OnIndexProgress) OnIndexProgress(*this, percent, abort);
}

void TMapFileReader::DoProgressChange(int percent) { DoProgressChange(percent, Counts); }

void TMapFileReader::DoProgressChange(int percent, const TImportCounts& reached) {
  if (OnProgressChange) OnProgressChange(*this, percent, reached);
}

void TMapFileReader::DoStatus(const std::string& message) {
  if (OnStatus) OnStatus(*this, message);
}

// Each warning is kept, logged with the source file name in front, and passed to OnErrorMsg with
// its code.
void TMapFileReader::Warn(const std::string& message, int32_t code) {
  FWarnings.push_back(message);
  WriteLog(FSourceFile.filename().string() + ": " + message);
  if (OnErrorMsg) OnErrorMsg(code, message);
}

// Warnings gathered elsewhere are kept and passed on with code 0, but they are not logged here.
void TMapFileReader::TakeReaderWarnings(const std::vector<std::string>& messages) {
  for (const std::string& Message : messages) {
    FWarnings.push_back(Message);
    if (OnErrorMsg) OnErrorMsg(0, Message);
  }
}

void TMapFileReader::AddMap(int32_t kind, const fs::path& file, const std::string& description,
                            const std::vector<TControlPointRec>& controlPoints, const TRect2D& mapBounds,
                            const fs::path& attributeFile, std::unique_ptr<TMapContents> contents) {
  // The map is only queued; the document is unchanged until CommitRegistrations.
  FPendingMaps.push_back({kind, file, description, controlPoints, mapBounds, attributeFile, std::move(contents)});
}

void TMapFileReader::AddDataSet(const TFieldDefs& fieldDefs, const fs::path& file) {
  FPendingDataSets.push_back({fieldDefs, file});
}

void TMapFileReader::CheckRegistrations() const { CheckRegistrations(FPendingMaps, FPendingDataSets); }

// Every queued map needs a map manager with a group of its kind, and a data-set manager is needed
// only when data sets are queued.
void TMapFileReader::CheckRegistrations(const std::vector<TPendingMap>& maps,
                                        const std::vector<TPendingDataSet>& dataSets) const {
  const auto* manager = dynamic_cast<const TdgtMapManager*>(FGeoSet.ManagerByCode(TdgtMapManager::Code));
  for (const TPendingMap& map : maps)
    if (!manager || !manager->GroupOfKind(map.Kind)) throw EDPSException("Maps does not ready");
  if (!dataSets.empty() && !dynamic_cast<const TdgtDataSets*>(FGeoSet.ManagerByCode(TdgtDataSets::Code)))
    throw EDPSException("Data Sets does not ready");
}

size_t TMapFileReader::CommitRegistrations() {
  // Both queues are taken first and the members are then cleared, because a moved-from vector is
  // not guaranteed empty. A failed commit therefore drops the queued entries instead of leaving
  // them for another try.
  std::vector<TPendingMap> maps = std::move(FPendingMaps);
  std::vector<TPendingDataSet> dataSets = std::move(FPendingDataSets);
  FPendingMaps.clear();
  FPendingDataSets.clear();
  CheckRegistrations(maps, dataSets);
  auto* manager = dynamic_cast<TdgtMapManager*>(FGeoSet.ManagerByCode(TdgtMapManager::Code));
  auto* dataSetManager = dynamic_cast<TdgtDataSets*>(FGeoSet.ManagerByCode(TdgtDataSets::Code));
  // All or nothing: whatever can fail (making and opening the maps) is done
  // before the document changes, so a failure leaves it as it was.
  std::vector<std::unique_ptr<TdgtMap>> newMaps;
  // MakeMap may throw, for instance when a map cannot be opened, and so may MakeDataSet when a
  // file is missing; both happen before anything is put into the document.
  for (TPendingMap& pending : maps) newMaps.push_back(MakeMap(*manager->GroupOfKind(pending.Kind), pending));
  std::vector<std::unique_ptr<TdgtDataSet>> newDataSets;
  for (const TPendingDataSet& pending : dataSets) newDataSets.push_back(MakeDataSet(*dataSetManager, pending));
  // A file imported again replaces what the earlier import brought.
  for (size_t i = 0; i < newMaps.size(); ++i) {
    manager->GroupOfKind(maps[i].Kind)->PutMap(std::move(newMaps[i]));
    // Only files of maps of the TdgtTexterMap and TdgtVectorMap kinds, with their attribute files,
    // become temporary files of the geo set, along with the data set files.
    if (maps[i].Kind == TdgtTexterMap::ClassMapKind() || maps[i].Kind == TdgtVectorMap::ClassMapKind()) {
      FGeoSet.AddTempFile(maps[i].File);
      if (!maps[i].AttributeFile.empty()) FGeoSet.AddTempFile(maps[i].AttributeFile);
    }
  }
  for (size_t i = 0; i < newDataSets.size(); ++i) {
    dataSetManager->PutDataSet(std::move(newDataSets[i]));
    FGeoSet.AddTempFile(dataSets[i].File);
  }
  // Counts the maps and data sets put into the document.
  return maps.size() + dataSets.size();
}

void TMapFileReader::RelocatePending(const fs::path& from, const fs::path& to) {
  const auto relocate = [&](fs::path& file) {
    // Only files directly in `from` move, and they keep their names; empty paths stay empty.
    if (!file.empty() && file.parent_path() == from) file = to / file.filename();
  };
  for (TPendingMap& map : FPendingMaps) {
    relocate(map.File);
    relocate(map.AttributeFile);
  }
  for (TPendingDataSet& dataSet : FPendingDataSets) relocate(dataSet.File);
}

std::unique_ptr<TdgtMap> TMapFileReader::MakeMap(TdgtMaps& group, TPendingMap& pending) const {
  // Set up outside the group, where the file name may be shown already.
  std::unique_ptr<TdgtMap> map = CreateMap(nullptr, nullptr, pending.Kind);
  // The kind decides the class. The settings come from the pending entry and from the reader's
  // coordinate parameters and coordinate kind.
  map->SetSourcePath(pending.File);
  map->SetDescription(pending.Description);
  map->SetCoordParams(CoordParams);
  map->SetCoordType(static_cast<uint8_t>(CoordKind));
  map->SetExtent(pending.Bounds);
  if (auto* raster = dynamic_cast<TdgtRasterMap*>(map.get())) raster->SetControlPoints(pending.ControlPoints);
  if (auto* vector = dynamic_cast<TdgtVectorMap*>(map.get()); vector && !pending.AttributeFile.empty())
    vector->SetAttributeFile(pending.AttributeFile);
  // The group makes the member from the prepared map, and any contents handed over go to that
  // member.
  std::unique_ptr<TdgtMap> member = group.NewMapLike(*map);
  if (pending.Contents) member->HandOverContents(std::move(pending.Contents));
  // Opened before it joins: contents that cannot be read keep it out.
  if (pending.Kind != TdgtRasterMap::ClassMapKind()) member->Open();
  return member;
}

std::unique_ptr<TdgtDataSet> TMapFileReader::MakeDataSet(TdgtDataSets& manager, const TPendingDataSet& pending) {
  // The document would name a file that is not there.
  std::error_code error;
  // Checked before any change is made to the document.
  if (!fs::is_regular_file(pending.File, error))
    throw EDPSFileNotExists(Format("The %s file \n\r'%s' is not exists.", {"DataSet", pending.File.string()}));
  std::unique_ptr<TdgtDataSet> dataSet = manager.NewDataSet();
  // The full path is the source, while the file name alone is what the document names it by.
  dataSet->SourcePath = pending.File.string();
  // The name it is found by, in the data folder as in the document.
  dataSet->FileName = pending.File.filename().string();
  dataSet->FieldDefs = pending.FieldDefs;
  return dataSet;
}
