/*
 * Loads the ellipsoid and datum tables from tab-separated resources compiled into the library,
 * each kept in a function-local static built on first use. ReadTemplateResource registers the
 * library's resources once and reads one by name. The parsers turn the text into records, and
 * datums take their axes from the ellipsoid list by index, so GeoDatums loads GeoEllipsoids first.
 * FindGeoDatum searches the loaded datums by code.
 */
#include "projection/GeoTables.h"

#include <QFile>

#include "core/Exceptions.h"
#include "core/StringUtils.h"

// Resources of a static library are registered only when something calls its
// initialiser; this must happen at global scope.
static void RegisterProjectionResources() { Q_INIT_RESOURCE(projection); }

namespace {

// Surrounding blanks are removed so that padded cells still convert.
std::string Field(std::string_view line, int n) { return Trim(FieldAt(line, n, '\t')); }

// A cell that does not convert yields Fallback instead of an error, e.g. an empty ellipsoid cell
// becomes DefaultEllipsoidIndex.
int32_t IntegerOr(std::string_view text, int32_t fallback) {
  int32_t Value = 0;
  return TryTextToInt(text, Value) ? Value : fallback;
}

// The data lines of a table: every line after the header that is not blank.
std::vector<std::string> DataLines(std::string_view text) {
  std::vector<std::string> Lines = SplitLines(text);
  // The first line is dropped whatever it holds; an empty text gives no lines.
  if (!Lines.empty()) Lines.erase(Lines.begin());
  std::erase_if(Lines, [](const std::string& line) { return IsBlank(line); });
  return Lines;
}

}  // namespace

std::string ReadTemplateResource(std::string_view name) {
  // The static runs the registration once, on the first read, and C++ makes that initialisation
  // happen on one thread only.
  static const bool Registered = (RegisterProjectionResources(), true);
  (void)Registered;
  QFile File(QStringLiteral(":/TEMPLATE/") + QString::fromUtf8(name.data(), static_cast<qsizetype>(name.size())));
  // An empty name is refused with the same message as an absent resource.
  if (name.empty() || !File.open(QIODevice::ReadOnly)) throw EDPSException("Resource not Exist!!");
  const QByteArray Bytes = File.readAll();
  return std::string(Bytes.constData(), static_cast<size_t>(Bytes.size()));
}

std::vector<TGeoEllipsoid> ParseGeoEllipsoids(std::string_view text) {
  std::vector<TGeoEllipsoid> List;
  for (const std::string& Line : DataLines(text))
    List.push_back({Field(Line, 2), TextToFloatDef(Field(Line, 3), 0), TextToFloatDef(Field(Line, 4), 0)});
  return List;
}

std::vector<TGeoDatum> ParseGeoDatums(std::string_view text, const std::vector<TGeoEllipsoid>& ellipsoids) {
  std::vector<TGeoDatum> List;
  for (const std::string& Line : DataLines(text)) {
    TGeoDatum Datum;
    Datum.Code = IntegerOr(Field(Line, 1), 0);
    const int32_t Ellipsoid = IntegerOr(Field(Line, 2), DefaultEllipsoidIndex);
    // In GeoDatums the index counts "Custom" as 0, so index 1 is the first data line of
    // "geoEllipsoids"; an index outside the list leaves the axes at 0.
    if (Ellipsoid >= 0 && static_cast<size_t>(Ellipsoid) < ellipsoids.size()) {
      const TGeoEllipsoid& E = ellipsoids[static_cast<size_t>(Ellipsoid)];
      Datum.SemiMajorAxis = E.SemiMajorAxis;
      // E.g. a = 6378137 and b = 6356752.314245 give about 1/298.257; without a positive major
      // axis the flattening is 0 instead of a division by zero.
      Datum.Flattening = E.SemiMajorAxis > 0 ? (E.SemiMajorAxis - E.SemiMinorAxis) / E.SemiMajorAxis : 0;
    }
    Datum.DX = TextToFloatDef(Field(Line, 3), 0);
    Datum.DY = TextToFloatDef(Field(Line, 4), 0);
    Datum.DZ = TextToFloatDef(Field(Line, 5), 0);
    List.push_back(Datum);
  }
  return List;
}

const std::vector<TGeoEllipsoid>& GeoEllipsoids() {
  static const std::vector<TGeoEllipsoid> List = [] {
    std::vector<TGeoEllipsoid> Result{{"Custom", 6378137, 6356863}};
    for (TGeoEllipsoid& E : ParseGeoEllipsoids(ReadTemplateResource("geoEllipsoids"))) Result.push_back(std::move(E));
    return Result;
  }();
  return List;
}

const std::vector<TGeoDatum>& GeoDatums() {
  // If a resource is absent the exception leaves this static uninitialised, so the next call tries
  // again.
  static const std::vector<TGeoDatum> List = ParseGeoDatums(ReadTemplateResource("geodatums"), GeoEllipsoids());
  return List;
}

const TGeoDatum* FindGeoDatum(int32_t code) {
  // With duplicate codes the first in file order wins; the pointer stays valid because the list
  // lives for the whole program.
  for (const TGeoDatum& Datum : GeoDatums())
    if (Datum.Code == code) return &Datum;
  return nullptr;
}
