#pragma once
// What every importer of external maps shares: the source file, the folder
// its outputs are written to, the unit and scale of its coordinates, the
// box of everything read, progress and messages, and the registration of
// the outputs as maps and data sets of a geo set.
//
// Registrations are held back until the import has succeeded: an importer
// calls AddMap and AddDataSet as it writes, and the caller commits them all
// at once (CommitRegistrations), so a failed import leaves the geo set as it
// was.
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "document/FieldDefs.h"
#include "geometry/Geometry2D.h"
#include "maps/GeoMap.h"
#include "maps/MapDisplayRecords.h"
#include "projection/CoordRecords.h"

class TdgtDataSet;
class TdgtDataSets;
class TdgtGeoSet;
class TdgtMap;
class TdgtMaps;

// Distance units of unit-less sources, by CoordUnit index.
inline constexpr const char* ImportUnitNames[] = {"Degrees", "Meters", "Kilometers", "Millimeters", "Centimeters",
                                                  "Miles",   "Yards",  "Feet",       "Inches"};

// Objects made so far, by kind, for the progress frames.
struct TImportCounts {
  int Texts = 0;
  int Points = 0;
  int Polylines = 0;
  int Polygons = 0;
  int Others = 0;
};

class TMapFileReader {
public:
  using TIndexProgressEvent = std::function<void(TMapFileReader&, int percent, bool& abort)>;
  using TProgressChangeEvent = std::function<void(TMapFileReader&, int percent, const TImportCounts&)>;
  using TStatusEvent = std::function<void(TMapFileReader&, const std::string&)>;
  using TErrorMsgEvent = std::function<void(int32_t code, const std::string&)>;

  // TargetDir starts as the source's folder. Initialize is the caller's to
  // run: a constructor cannot reach the importer's own version of it.
  TMapFileReader(TdgtGeoSet& geoSet, std::filesystem::path sourceFile);
  virtual ~TMapFileReader();
  TMapFileReader(const TMapFileReader&) = delete;
  TMapFileReader& operator=(const TMapFileReader&) = delete;

  // True when the source exists.
  virtual bool IsValidFormat();
  // ReadHeader, then IsValidFormat.
  virtual bool Open();
  virtual void LoadSource() {}
  virtual void ReadHeader() {}
  virtual std::string GetDescription() const { return {}; }
  virtual bool ConvertFile(const std::filesystem::path& /*TargetFile*/) { return true; }
  // Appends "<name> <min x> <max x> <min y> <max y> <extra>" (Bounds, six
  // decimals) to TargetDir's "Index.txt".
  virtual bool AppendIndexLine(const std::string& name, const std::string& extra);
  // An empty file is deleted (answering whether that worked); any other gets
  // its index line.
  virtual bool FinishOutputFile(const std::filesystem::path& file, const std::string& extra);
  // The whole import; true on success.
  virtual bool Import() { return true; }
  // LoadSource.
  virtual void Initialize() { LoadSource(); }

  void SetTargetDir(const std::filesystem::path& dir) { FTargetDir = dir; }
  // Raises "Unit Scale cannot be zero!!!" for |Scale| < 1e-12.
  void SetUnitScale(double scale);
  void SetCoordUnit(int32_t unit);
  void ExpandBounds(const TPoint2D& p);
  // The number in Text; 0 when it is none, with ConvertError the position
  // (from 1) of the first character that is not part of a number.
  double StrToReal(std::string_view text);
  // Cuts the text before the first blank off Text (the rest stays, trimmed).
  static std::string NextWord(std::string& text);

  void DoProgress(int percent, bool& abort);
  void DoProgressChange(int percent);
  // With counts other than the reader's own (those another thread reached).
  void DoProgressChange(int percent, const TImportCounts& reached);
  void DoStatus(const std::string& message);
  // A warning of the source (a skipped line, an unknown clause): kept,
  // logged and passed to OnErrorMsg.
  void Warn(const std::string& message, int32_t code = 0);
  // The warnings of a raw reader, which has logged them already: kept and
  // passed to OnErrorMsg only.
  void TakeReaderWarnings(const std::vector<std::string>& messages);

  // Held until CommitRegistrations. Raster maps (kind 5) take the control
  // points, vector maps (kind 7) the attribute file. Contents, when given,
  // are what the written files hold: the new map opens with them
  // (TdgtMap::HandOverContents) rather than reading its files again.
  void AddMap(int32_t kind, const std::filesystem::path& file, const std::string& description,
              const std::vector<TControlPointRec>& controlPoints, const TRect2D& mapBounds,
              const std::filesystem::path& attributeFile, std::unique_ptr<TMapContents> contents = nullptr);
  void AddDataSet(const TFieldDefs& fieldDefs, const std::filesystem::path& file);
  // Adds the held maps and data sets to the geo set, all or nothing: the
  // maps are made and opened before any joins, so one that fails (no
  // group or manager: "Maps does not ready" / "Data Sets does not ready";
  // contents that cannot be read, a data set file that is missing) leaves
  // the geo set as it was. A map or data set of a file name already there
  // replaces the old one (PutMap, PutDataSet). Answers how many joined.
  size_t CommitRegistrations();
  // Lets go of what the import parsed once its files are written, before
  // the new maps open them, so that the geometry is never held twice.
  virtual void DropParsed() {}
  // Raises as CommitRegistrations would before it adds anything.
  void CheckRegistrations() const;
  // The held registrations' files that lie in From are named in To instead,
  // once the caller has moved them there.
  void RelocatePending(const std::filesystem::path& from, const std::filesystem::path& to);
  // How many maps and data sets are waiting.
  size_t PendingCount() const { return FPendingMaps.size() + FPendingDataSets.size(); }

  TdgtGeoSet& GeoSet() const { return FGeoSet; }
  const std::filesystem::path& SourceFile() const { return FSourceFile; }
  const std::filesystem::path& TargetDir() const { return FTargetDir; }
  double MetersPerUnit() const { return FMetersPerUnit; }
  double UnitScale() const { return FUnitScale; }
  int32_t CoordUnit() const { return FCoordUnit; }
  int ConvertError() const { return FConvertError; }
  const TRect2D& Bounds() const { return FBounds; }
  const std::vector<std::string>& Warnings() const { return FWarnings; }

  bool Aborted = false;
  // Why Import answered false, when the importer can tell; the caller's
  // message then.
  std::string FailureReason;
  TImportCounts Counts;
  int32_t CoordKind = 2;
  TCoordParams CoordParams;

  TIndexProgressEvent OnIndexProgress;
  TProgressChangeEvent OnProgressChange;
  TStatusEvent OnStatus;
  TErrorMsgEvent OnErrorMsg;

protected:
  void SetSourceFile(const std::filesystem::path& file) { FSourceFile = file; }

private:
  struct TPendingMap {
    int32_t Kind;
    std::filesystem::path File;
    std::string Description;
    std::vector<TControlPointRec> ControlPoints;
    TRect2D Bounds;
    std::filesystem::path AttributeFile;
    std::unique_ptr<TMapContents> Contents;
  };
  struct TPendingDataSet {
    TFieldDefs FieldDefs;
    std::filesystem::path File;
  };
  void RecomputeMetersPerUnit();
  void CheckRegistrations(const std::vector<TPendingMap>& maps, const std::vector<TPendingDataSet>& dataSets) const;
  // The new map of Group, opened unless it is a raster map, not yet in it.
  std::unique_ptr<TdgtMap> MakeMap(TdgtMaps& group, TPendingMap& map) const;
  static std::unique_ptr<TdgtDataSet> MakeDataSet(TdgtDataSets& manager, const TPendingDataSet& dataSet);

  TdgtGeoSet& FGeoSet;
  std::filesystem::path FSourceFile;
  std::filesystem::path FTargetDir;
  double FUnitScale = 1;
  int32_t FCoordUnit = 1;
  double FMetersPerUnit = 1;
  int FConvertError = 0;
  TRect2D FBounds;
  std::vector<std::string> FWarnings;
  std::vector<TPendingMap> FPendingMaps;
  std::vector<TPendingDataSet> FPendingDataSets;
};
