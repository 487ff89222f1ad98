/*
 * Converts field entries between text and typed values. FromText trims the text, resets the entry
 * to its type's zero value and then parses by type, so a failed parse leaves that zero value and
 * returns false. AsText turns the stored variant back into text, with dates counted in days from
 * day zero. FieldValueLine and ParseFieldValueLine write and read a whole comma-separated line of
 * such texts.
 */
#include "io/PropertyFields.h"

#include <QDate>
#include <QDateTime>
#include <QTime>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <iterator>

#include "core/Format.h"
#include "core/StringUtils.h"
#include "io/VectorFileSyntax.h"

namespace DigitalMapElements {

namespace {

// Dates are held as a double: whole days since this day, plus the time as a fraction of a day.
const QDate DayZero(1899, 12, 30);
constexpr double MillisecondsPerDay = 86400000.0;

// Within the range QDate handles comfortably.
constexpr double MaxDayCount = 2.0e8;

// Non-finite or very large counts fall back to plain number text. The time comes from the absolute
// fraction, so -1.25 gives day -1 (1899-12-29) at 06:00:00, and 1.5 gives 1899-12-31 12:00:00.
std::string DateText(double days) {
  if (!std::isfinite(days) || std::fabs(days) > MaxDayCount) return FloatToStr(days);
  const double Whole = std::trunc(days);
  const auto Milliseconds = static_cast<int>(std::llround(std::fabs(days - Whole) * MillisecondsPerDay));
  const QDate Date = DayZero.addDays(static_cast<qint64>(Whole));
  // Rounding a fraction just below one can reach 86400000 ms, which is no valid time of day; the
  // clamp keeps it at 23:59:59.
  const QTime Time = QTime::fromMSecsSinceStartOfDay(std::min(Milliseconds, 86399999));
  // A value with no time part prints as the date alone.
  const QString Text =
      Time == QTime(0, 0) ? Date.toString(Qt::ISODate) : Date.toString(Qt::ISODate) + ' ' + Time.toString("hh:mm:ss");
  return Text.toStdString();
}

// Accepts "yyyy-MM-dd HH:mm:ss" first, then an ISO date alone taken at midnight.
bool TextToDate(std::string_view text, double& days) {
  const QString Source = QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
  QDateTime Stamp = QDateTime::fromString(Source, "yyyy-MM-dd HH:mm:ss");
  if (!Stamp.isValid()) Stamp = QDateTime(QDate::fromString(Source, Qt::ISODate), QTime(0, 0));
  if (!Stamp.isValid()) return false;
  const double Fraction = Stamp.time().msecsSinceStartOfDay() / MillisecondsPerDay;
  const double Whole = static_cast<double>(DayZero.daysTo(Stamp.date()));
  // Before day zero the fraction is subtracted, mirroring DateText: 1899-12-29 06:00:00 gives -1 -
  // 0.25 = -1.25, which DateText reads back unchanged.
  days = Whole < 0 ? Whole - Fraction : Whole + Fraction;
  return true;
}

bool TextToBoolean(std::string_view text, bool& value) {
  static constexpr const char* TrueWords[] = {"True", "T", "Yes", "Y", "1"};
  static constexpr const char* FalseWords[] = {"False", "F", "No", "N", "0"};
  const auto Matches = [&](const auto& words) {
    return std::any_of(std::begin(words), std::end(words), [&](const char* word) { return SameText(text, word); });
  };
  // A word in neither list leaves value untouched and reports failure.
  if (Matches(TrueWords))
    value = true;
  else if (Matches(FalseWords))
    value = false;
  else
    return false;
  return true;
}

// "hh hh hh": pairs of hex digits separated by single blanks.
bool TextToBytes(std::string_view text, std::vector<uint8_t>& bytes) {
  // Every third character must be a blank and all others hex digits; a length of 3n+1, such as "0a
  // f", would end on a lone digit.
  if (text.size() % 3 == 1) return false;
  for (size_t I = 0; I < text.size(); ++I) {
    const bool Separator = I % 3 == 2;
    if (Separator ? text[I] != ' ' : !std::isxdigit(static_cast<unsigned char>(text[I]))) return false;
  }
  bytes = HexTextToBytes(text);
  return true;
}

// Gives the variant alternative each type stores: smallints share int32_t with integers, and dates
// share double with decimals. The return after the switch covers values outside the enumeration.
TFieldEntry::TValue ZeroValue(TFieldEntryType type) {
  switch (type) {
    case fetText:
      return std::string();
    case fetInteger:
    case fetSmallint:
      return int32_t{0};
    case fetDecimal:
    case fetFloat:
    case fetDate:
      return 0.0;
    case fetBoolean:
      return false;
    case fetBinary:
      return std::vector<uint8_t>();
  }
  return std::string();
}

}  // namespace

TFieldEntry::TFieldEntry(std::string name, TFieldEntryType type, TValue value)
    : FName(std::move(name)), FType(type), FValue(std::move(value)) {}

bool TFieldEntry::FromText(std::string name, TFieldEntryType type, std::string_view text, TFieldEntry& entry) {
  const std::string Trimmed = Trim(text);
  // Resetting first means that on failure the entry still carries its name, its type and the zero
  // value.
  entry = TFieldEntry(std::move(name), type, ZeroValue(type));
  bool Converted = true;
  switch (type) {
    case fetText:
      entry.FValue = Trimmed;
      break;
    case fetInteger: {
      int32_t Value = 0;
      Converted = TryTextToInt(Trimmed, Value);
      if (Converted) entry.FValue = Value;
      break;
    }
    case fetSmallint: {
      int16_t Value = 0;
      // The 16-bit bounds are checked here, and the value is then widened so that AsText treats it
      // like any integer.
      Converted = TextToInt16(Trimmed, Value);
      if (Converted) entry.FValue = int32_t{Value};
      break;
    }
    case fetDecimal:
    case fetFloat:
    case fetDate: {
      double Value = 0;
      Converted = type == fetDate ? TextToDate(Trimmed, Value) : TryTextToFloat(Trimmed, Value);
      if (Converted) entry.FValue = Value;
      break;
    }
    case fetBoolean: {
      bool Value = false;
      Converted = TextToBoolean(Trimmed, Value);
      if (Converted) entry.FValue = Value;
      break;
    }
    case fetBinary: {
      std::vector<uint8_t> Value;
      Converted = TextToBytes(Trimmed, Value);
      if (Converted) entry.FValue = std::move(Value);
      break;
    }
  }
  return Converted;
}

std::string TFieldEntry::AsText() const {
  return std::visit(
      [this](const auto& value) -> std::string {
        using T = std::decay_t<decltype(value)>;
        if constexpr (std::is_same_v<T, std::string>)
          return value;
        else if constexpr (std::is_same_v<T, int32_t>)
          return Format("%d", {value});
        else if constexpr (std::is_same_v<T, double>)
          return FType == fetDate ? DateText(value) : FloatToStr(value);
        else if constexpr (std::is_same_v<T, bool>)
          return value ? "True" : "False";
        else
          return BytesToHexText(value);
      },
      FValue);
}

// Each text is quoted separately; no entries give an empty line.
std::string FieldValueLine(const TFieldEntries& entries) {
  std::string Line;
  for (size_t I = 0; I < entries.size(); ++I) {
    if (I > 0) Line += ',';
    Line += QuoteText(entries[I].AsText());
  }
  return Line;
}

std::vector<std::string> ParseFieldValueLine(std::string_view line) {
  std::vector<std::string> Values;
  // An empty line yields no values at all rather than one empty value.
  if (line.empty()) return Values;
  for (const TClauseValue& Value : SplitValues(line)) Values.push_back(UnescapeLineText(Value.Text));
  return Values;
}

}  // namespace DigitalMapElements
