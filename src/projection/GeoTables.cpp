#include "projection/GeoTables.h"

#include <QFile>

#include "core/Exceptions.h"
#include "core/StringUtils.h"

// Resources of a static library are registered only when something calls its
// initialiser; this must happen at global scope.
static void RegisterProjectionResources() { Q_INIT_RESOURCE(projection); }

namespace {

std::string Field(std::string_view Line, int N) { return Trim(FieldAt(Line, N, '\t')); }

int32_t IntegerOr(std::string_view Text, int32_t Default) {
  int32_t Value = 0;
  return TryTextToInt(Text, Value) ? Value : Default;
}

// The data lines of a table: every line after the header that is not blank.
std::vector<std::string> DataLines(std::string_view Text) {
  std::vector<std::string> Lines = SplitLines(Text);
  if (!Lines.empty()) Lines.erase(Lines.begin());
  std::erase_if(Lines, [](const std::string& Line) { return IsBlank(Line); });
  return Lines;
}

}  // namespace

std::string ReadTemplateResource(std::string_view Name) {
  static const bool Registered = (RegisterProjectionResources(), true);
  (void)Registered;
  QFile File(QStringLiteral(":/TEMPLATE/") + QString::fromUtf8(Name.data(), static_cast<qsizetype>(Name.size())));
  if (Name.empty() || !File.open(QIODevice::ReadOnly)) throw EDPSException("Resource not Exist!!");
  const QByteArray Bytes = File.readAll();
  return std::string(Bytes.constData(), static_cast<size_t>(Bytes.size()));
}

std::vector<TGeoEllipsoid> ParseGeoEllipsoids(std::string_view Text) {
  std::vector<TGeoEllipsoid> List;
  for (const std::string& Line : DataLines(Text))
    List.push_back({Field(Line, 2), TextToFloatDef(Field(Line, 3), 0), TextToFloatDef(Field(Line, 4), 0)});
  return List;
}

std::vector<TGeoDatum> ParseGeoDatums(std::string_view Text, const std::vector<TGeoEllipsoid>& Ellipsoids) {
  std::vector<TGeoDatum> List;
  for (const std::string& Line : DataLines(Text)) {
    TGeoDatum Datum;
    Datum.Code = IntegerOr(Field(Line, 1), 0);
    const int32_t Ellipsoid = IntegerOr(Field(Line, 2), DefaultEllipsoidIndex);
    if (Ellipsoid >= 0 && static_cast<size_t>(Ellipsoid) < Ellipsoids.size()) {
      const TGeoEllipsoid& E = Ellipsoids[static_cast<size_t>(Ellipsoid)];
      Datum.SemiMajorAxis = E.SemiMajorAxis;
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
  static const std::vector<TGeoDatum> List = ParseGeoDatums(ReadTemplateResource("geodatums"), GeoEllipsoids());
  return List;
}

const TGeoDatum* FindGeoDatum(int32_t Code) {
  for (const TGeoDatum& Datum : GeoDatums())
    if (Datum.Code == Code) return &Datum;
  return nullptr;
}
