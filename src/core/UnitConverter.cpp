#include "core/UnitConverter.h"

#include <utility>

void TUnitConverter::Convert() {
  CheckFromUnit(GetFromUnit());
  CheckToUnit(GetToUnit());
  const double to = FFactors[GetToUnit()];
  if (to <= 1e-28) return;
  Result = FFactors[GetFromUnit()] * Value / to;
}

std::string TUnitConverter::UnitName(int n) const {
  return n >= 1 && n <= FUnitCount ? FUnitNames[n - 1] : std::string();
}

void TUnitConverter::CheckFromUnit(int unit) const {
  if (unit < 0 || unit >= FUnitCount) throw EUndefinedFromUnitException("Undefined 'From' Unit");
}

void TUnitConverter::CheckToUnit(int unit) const {
  if (unit < 0 || unit >= FUnitCount) throw EUndefinedToUnitException("Undefined 'To' Unit");
}

namespace {

// Name and metres per unit, in list order.
const std::pair<const char*, double> DistanceUnits[] = {
    {"Meter", 1},
    {"Centimetre", 0.01},
    {"Millimetre", 0.001},
    {"SurveyorsChain", 20.11684023368047},
    {"Cubit", 0.45},
    {"EllUK", 0.875},
    {"Em", 0.0042333},
    {"Fathoms", 1.8288},
    {"FootUKandUS", 0.3048},
    {"FootUSsurvey", 0.3048006096012192},
    {"Furlong", 201.168},
    {"Hand", 0.1016},
    {"Inch", 0.0254000508001016},
    {"Kilometre", 1000},
    {"Leagues", 4000},
    {"SurveyorsLinks", 0.2011684023368047},
    {"Micron", 0.000001},
    {"MileUKandUS", 1609.344},
    {"MileNautical", 1852},
    {"Perch", 5.02921005842012},
    {"PicaComputer", 0.004233333},
    {"PicaPrinter", 0.004217518},
    {"PointComputer", 0.0003527778},
    {"PointPrinter", 0.0003514598},
    {"Yard", 0.9144},
};

}  // namespace

TDistanceConverter::TDistanceConverter() {
  FFamily = DistanceFamily;
  for (const auto& [name, factor] : DistanceUnits) {
    FUnitNames[FUnitCount] = name;
    FFactors[FUnitCount] = factor;
    ++FUnitCount;
  }
}

void TDistanceConverter::SetFromUnit(int unit) {
  CheckFromUnit(unit);
  FFromUnit = static_cast<uint8_t>(unit);
  Convert();
}

void TDistanceConverter::SetToUnit(int unit) {
  CheckToUnit(unit);
  FToUnit = static_cast<uint8_t>(unit);
  Convert();
}
