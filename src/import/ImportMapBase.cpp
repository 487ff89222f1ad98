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

TMapFileReader::TMapFileReader(TdgtGeoSet& GeoSet, fs::path SourceFile)
    : FGeoSet(GeoSet),
      FSourceFile(std::move(SourceFile)),
      FTargetDir(FSourceFile.parent_path()),
      FBounds{NoBound, -NoBound, -NoBound, NoBound} {
  FillDefaultCoordParam(CoordParams);
  RecomputeMetersPerUnit();
}

TMapFileReader::~TMapFileReader() = default;

bool TMapFileReader::IsValidFormat() {
  std::error_code ignored;
  return fs::is_regular_file(FSourceFile, ignored);
}

bool TMapFileReader::Open() {
  ReadHeader();
  return IsValidFormat();
}

bool TMapFileReader::AppendIndexLine(const std::string& Name, const std::string& Extra) {
  std::ofstream index(FTargetDir / "Index.txt", std::ios::app | std::ios::binary);
  index << Format("%s %.6f %.6f %.6f %.6f %s\r\n",
                  {Name, FBounds.Left, FBounds.Right, FBounds.Bottom, FBounds.Top, Extra});
  return static_cast<bool>(index);
}

bool TMapFileReader::FinishOutputFile(const fs::path& File, const std::string& Extra) {
  std::error_code error;
  if (fs::file_size(File, error) == 0 && !error) return fs::remove(File, error);
  return AppendIndexLine(File.filename().string(), Extra);
}

void TMapFileReader::SetUnitScale(double Scale) {
  if (std::abs(Scale) < 1e-12) throw EDPSInvalid("Unit Scale cannot be zero!!!");
  if (Scale == FUnitScale) return;
  FUnitScale = Scale;
  RecomputeMetersPerUnit();
}

void TMapFileReader::SetCoordUnit(int32_t Unit) {
  if (Unit == FCoordUnit) return;
  FCoordUnit = Unit;
  RecomputeMetersPerUnit();
}

void TMapFileReader::RecomputeMetersPerUnit() { FMetersPerUnit = MetersPerUnits(FCoordUnit) * FUnitScale; }

// The rectangle is a packed record: its fields are read and written by
// value, never bound to references.
void TMapFileReader::ExpandBounds(const TPoint2D& P) {
  const double x = P.X, y = P.Y;
  if (x < FBounds.Left) FBounds.Left = x;
  if (x > FBounds.Right) FBounds.Right = x;
  if (y < FBounds.Bottom) FBounds.Bottom = y;
  if (y > FBounds.Top) FBounds.Top = y;
}

double TMapFileReader::StrToReal(std::string_view Text) {
  const std::string_view trimmed = TrimView(Text);
  const size_t lead = static_cast<size_t>(trimmed.data() - Text.data());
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

std::string TMapFileReader::NextWord(std::string& Text) {
  const size_t blank = Text.find(' ');
  std::string word = Text.substr(0, blank);
  Text = blank == std::string::npos ? std::string() : std::string(TrimView(std::string_view(Text).substr(blank)));
  return word;
}

void TMapFileReader::DoProgress(int Percent, bool& Abort) {
  if (OnIndexProgress) OnIndexProgress(*this, Percent, Abort);
}

void TMapFileReader::DoProgressChange(int Percent) { DoProgressChange(Percent, Counts); }

void TMapFileReader::DoProgressChange(int Percent, const TImportCounts& Reached) {
  if (OnProgressChange) OnProgressChange(*this, Percent, Reached);
}

void TMapFileReader::DoStatus(const std::string& Message) {
  if (OnStatus) OnStatus(*this, Message);
}

void TMapFileReader::Warn(const std::string& Message, int32_t Code) {
  FWarnings.push_back(Message);
  WriteLog(FSourceFile.filename().string() + ": " + Message);
  if (OnErrorMsg) OnErrorMsg(Code, Message);
}

void TMapFileReader::TakeReaderWarnings(const std::vector<std::string>& Messages) {
  for (const std::string& Message : Messages) {
    FWarnings.push_back(Message);
    if (OnErrorMsg) OnErrorMsg(0, Message);
  }
}

void TMapFileReader::AddMap(int32_t Kind, const fs::path& File, const std::string& Description,
                            const std::vector<TControlPointRec>& ControlPoints, const TRect2D& MapBounds,
                            const fs::path& AttributeFile, std::unique_ptr<TMapContents> Contents) {
  FPendingMaps.push_back({Kind, File, Description, ControlPoints, MapBounds, AttributeFile, std::move(Contents)});
}

void TMapFileReader::AddDataSet(const TFieldDefs& FieldDefs, const fs::path& File) {
  FPendingDataSets.push_back({FieldDefs, File});
}

void TMapFileReader::CheckRegistrations() const { CheckRegistrations(FPendingMaps, FPendingDataSets); }

void TMapFileReader::CheckRegistrations(const std::vector<TPendingMap>& Maps,
                                        const std::vector<TPendingDataSet>& DataSets) const {
  const auto* manager = dynamic_cast<const TdgtMapManager*>(FGeoSet.ManagerByCode(TdgtMapManager::Code));
  for (const TPendingMap& map : Maps)
    if (!manager || !manager->GroupOfKind(map.Kind)) throw EDPSException("Maps does not ready");
  if (!DataSets.empty() && !dynamic_cast<const TdgtDataSets*>(FGeoSet.ManagerByCode(TdgtDataSets::Code)))
    throw EDPSException("Data Sets does not ready");
}

size_t TMapFileReader::CommitRegistrations() {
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
  for (TPendingMap& pending : maps) newMaps.push_back(MakeMap(*manager->GroupOfKind(pending.Kind), pending));
  std::vector<std::unique_ptr<TdgtDataSet>> newDataSets;
  for (const TPendingDataSet& pending : dataSets) newDataSets.push_back(MakeDataSet(*dataSetManager, pending));
  // A file imported again replaces what the earlier import brought.
  for (size_t i = 0; i < newMaps.size(); ++i) {
    manager->GroupOfKind(maps[i].Kind)->PutMap(std::move(newMaps[i]));
    if (maps[i].Kind == TdgtTexterMap::ClassMapKind() || maps[i].Kind == TdgtVectorMap::ClassMapKind()) {
      FGeoSet.AddTempFile(maps[i].File);
      if (!maps[i].AttributeFile.empty()) FGeoSet.AddTempFile(maps[i].AttributeFile);
    }
  }
  for (size_t i = 0; i < newDataSets.size(); ++i) {
    dataSetManager->PutDataSet(std::move(newDataSets[i]));
    FGeoSet.AddTempFile(dataSets[i].File);
  }
  return maps.size() + dataSets.size();
}

void TMapFileReader::RelocatePending(const fs::path& From, const fs::path& To) {
  const auto relocate = [&](fs::path& File) {
    if (!File.empty() && File.parent_path() == From) File = To / File.filename();
  };
  for (TPendingMap& map : FPendingMaps) {
    relocate(map.File);
    relocate(map.AttributeFile);
  }
  for (TPendingDataSet& dataSet : FPendingDataSets) relocate(dataSet.File);
}

std::unique_ptr<TdgtMap> TMapFileReader::MakeMap(TdgtMaps& Group, TPendingMap& Pending) const {
  // Set up outside the group, where the file name may be shown already.
  std::unique_ptr<TdgtMap> map = CreateMap(nullptr, nullptr, Pending.Kind);
  map->SetSourcePath(Pending.File);
  map->SetDescription(Pending.Description);
  map->SetCoordParams(CoordParams);
  map->SetCoordType(static_cast<uint8_t>(CoordKind));
  map->SetExtent(Pending.Bounds);
  if (auto* raster = dynamic_cast<TdgtRasterMap*>(map.get())) raster->SetControlPoints(Pending.ControlPoints);
  if (auto* vector = dynamic_cast<TdgtVectorMap*>(map.get()); vector && !Pending.AttributeFile.empty())
    vector->SetAttributeFile(Pending.AttributeFile);
  std::unique_ptr<TdgtMap> member = Group.NewMapLike(*map);
  if (Pending.Contents) member->HandOverContents(std::move(Pending.Contents));
  // Opened before it joins: contents that cannot be read keep it out.
  if (Pending.Kind != TdgtRasterMap::ClassMapKind()) member->Open();
  return member;
}

std::unique_ptr<TdgtDataSet> TMapFileReader::MakeDataSet(TdgtDataSets& Manager, const TPendingDataSet& Pending) {
  // The document would name a file that is not there.
  std::error_code error;
  if (!fs::is_regular_file(Pending.File, error))
    throw EDPSFileNotExists(Format("The %s file \n\r'%s' is not exists.", {"DataSet", Pending.File.string()}));
  std::unique_ptr<TdgtDataSet> dataSet = Manager.NewDataSet();
  dataSet->SourcePath = Pending.File.string();
  // The name it is found by, in the data folder as in the document.
  dataSet->FileName = Pending.File.filename().string();
  dataSet->FieldDefs = Pending.FieldDefs;
  return dataSet;
}
