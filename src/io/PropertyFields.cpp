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

const QDate DayZero(1899, 12, 30);
constexpr double MillisecondsPerDay = 86400000.0;

// Within the range QDate handles comfortably.
constexpr double MaxDayCount = 2.0e8;

std::string DateText(double Days) {
  if (!std::isfinite(Days) || std::fabs(Days) > MaxDayCount) return FloatToStr(Days);
  const double Whole = std::trunc(Days);
  const auto Milliseconds = static_cast<int>(std::llround(std::fabs(Days - Whole) * MillisecondsPerDay));
  const QDate Date = DayZero.addDays(static_cast<qint64>(Whole));
  const QTime Time = QTime::fromMSecsSinceStartOfDay(std::min(Milliseconds, 86399999));
  const QString Text =
      Time == QTime(0, 0) ? Date.toString(Qt::ISODate) : Date.toString(Qt::ISODate) + ' ' + Time.toString("hh:mm:ss");
  return Text.toStdString();
}

bool TextToDate(std::string_view Text, double& Days) {
  const QString Source = QString::fromUtf8(Text.data(), static_cast<qsizetype>(Text.size()));
  QDateTime Stamp = QDateTime::fromString(Source, "yyyy-MM-dd HH:mm:ss");
  if (!Stamp.isValid()) Stamp = QDateTime(QDate::fromString(Source, Qt::ISODate), QTime(0, 0));
  if (!Stamp.isValid()) return false;
  const double Fraction = Stamp.time().msecsSinceStartOfDay() / MillisecondsPerDay;
  const double Whole = static_cast<double>(DayZero.daysTo(Stamp.date()));
  Days = Whole < 0 ? Whole - Fraction : Whole + Fraction;
  return true;
}

bool TextToBoolean(std::string_view Text, bool& Value) {
  static constexpr const char* TrueWords[] = {"True", "T", "Yes", "Y", "1"};
  static constexpr const char* FalseWords[] = {"False", "F", "No", "N", "0"};
  const auto Matches = [&](const auto& Words) {
    return std::any_of(std::begin(Words), std::end(Words), [&](const char* Word) { return SameText(Text, Word); });
  };
  if (Matches(TrueWords))
    Value = true;
  else if (Matches(FalseWords))
    Value = false;
  else
    return false;
  return true;
}

// "hh hh hh": pairs of hex digits separated by single blanks.
bool TextToBytes(std::string_view Text, std::vector<uint8_t>& Bytes) {
  if (Text.size() % 3 == 1) return false;
  for (size_t I = 0; I < Text.size(); ++I) {
    const bool Separator = I % 3 == 2;
    if (Separator ? Text[I] != ' ' : !std::isxdigit(static_cast<unsigned char>(Text[I]))) return false;
  }
  Bytes = HexTextToBytes(Text);
  return true;
}

TFieldEntry::TValue ZeroValue(TFieldEntryType Type) {
  switch (Type) {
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

TFieldEntry::TFieldEntry(std::string Name, TFieldEntryType Type, TValue Value)
    : FName(std::move(Name)), FType(Type), FValue(std::move(Value)) {}

bool TFieldEntry::FromText(std::string Name, TFieldEntryType Type, std::string_view Text, TFieldEntry& Entry) {
  const std::string Trimmed = Trim(Text);
  Entry = TFieldEntry(std::move(Name), Type, ZeroValue(Type));
  bool Converted = true;
  switch (Type) {
    case fetText:
      Entry.FValue = Trimmed;
      break;
    case fetInteger: {
      int32_t Value = 0;
      Converted = TryTextToInt(Trimmed, Value);
      if (Converted) Entry.FValue = Value;
      break;
    }
    case fetSmallint: {
      int16_t Value = 0;
      Converted = TextToInt16(Trimmed, Value);
      if (Converted) Entry.FValue = int32_t{Value};
      break;
    }
    case fetDecimal:
    case fetFloat:
    case fetDate: {
      double Value = 0;
      Converted = Type == fetDate ? TextToDate(Trimmed, Value) : TryTextToFloat(Trimmed, Value);
      if (Converted) Entry.FValue = Value;
      break;
    }
    case fetBoolean: {
      bool Value = false;
      Converted = TextToBoolean(Trimmed, Value);
      if (Converted) Entry.FValue = Value;
      break;
    }
    case fetBinary: {
      std::vector<uint8_t> Value;
      Converted = TextToBytes(Trimmed, Value);
      if (Converted) Entry.FValue = std::move(Value);
      break;
    }
  }
  return Converted;
}

std::string TFieldEntry::AsText() const {
  return std::visit(
      [this](const auto& Value) -> std::string {
        using T = std::decay_t<decltype(Value)>;
        if constexpr (std::is_same_v<T, std::string>)
          return Value;
        else if constexpr (std::is_same_v<T, int32_t>)
          return Format("%d", {Value});
        else if constexpr (std::is_same_v<T, double>)
          return FType == fetDate ? DateText(Value) : FloatToStr(Value);
        else if constexpr (std::is_same_v<T, bool>)
          return Value ? "True" : "False";
        else
          return BytesToHexText(Value);
      },
      FValue);
}

std::string FieldValueLine(const TFieldEntries& Entries) {
  std::string Line;
  for (size_t I = 0; I < Entries.size(); ++I) {
    if (I > 0) Line += ',';
    Line += QuoteText(Entries[I].AsText());
  }
  return Line;
}

std::vector<std::string> ParseFieldValueLine(std::string_view Line) {
  std::vector<std::string> Values;
  if (Line.empty()) return Values;
  for (const TClauseValue& Value : SplitValues(Line)) Values.push_back(UnescapeLineText(Value.Text));
  return Values;
}

}  // namespace DigitalMapElements
