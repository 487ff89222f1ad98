#pragma once
// Conversion of a value between two units of one family. Each unit has a
// factor: how many of the family's base unit one of it is.
#include <array>
#include <cstdint>
#include <string>

#include "core/Exceptions.h"

ZEV_DECLARE_EXCEPTION(EUndefinedFromUnitException, Exception);
ZEV_DECLARE_EXCEPTION(EUndefinedToUnitException, Exception);

class TUnitConverter {
public:
  static constexpr int MaxUnits = 64;

  virtual ~TUnitConverter() = default;
  virtual int GetFromUnit() const = 0;
  virtual int GetToUnit() const = 0;
  // Store the unit (0-based) and convert. A unit outside 0..UnitCount-1
  // raises EUndefinedFromUnitException "Undefined 'From' Unit" or
  // EUndefinedToUnitException "Undefined 'To' Unit" and is not stored.
  virtual void SetFromUnit(int unit) = 0;
  virtual void SetToUnit(int unit) = 0;
  virtual std::string GetFromUnitName() const = 0;
  virtual std::string GetToUnitName() const = 0;
  // Result := factor(from) * Value / factor(to); left as it was when the
  // target factor is at most 1e-28.
  virtual void Convert();

  int32_t Family() const { return FFamily; }
  int UnitCount() const { return FUnitCount; }
  // The name of unit `n` counted from 1; "" outside 1..UnitCount.
  std::string UnitName(int n) const;

  double Value = 0;
  double Result = 0;

protected:
  void CheckFromUnit(int unit) const;
  void CheckToUnit(int unit) const;

  int32_t FFamily = 0;
  int FUnitCount = 0;
  std::array<double, MaxUnits> FFactors{};
  std::array<std::string, MaxUnits> FUnitNames;
};

// The 25 distance units; the base unit is the metre (index 0, "Meter").
class TDistanceConverter : public TUnitConverter {
public:
  static constexpr int32_t DistanceFamily = 2;

  TDistanceConverter();
  int GetFromUnit() const override { return FFromUnit; }
  int GetToUnit() const override { return FToUnit; }
  void SetFromUnit(int unit) override;
  void SetToUnit(int unit) override;
  std::string GetFromUnitName() const override { return FUnitNames[FFromUnit]; }
  std::string GetToUnitName() const override { return FUnitNames[FToUnit]; }

private:
  uint8_t FFromUnit = 0;
  uint8_t FToUnit = 0;
};
