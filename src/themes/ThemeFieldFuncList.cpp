/*
 * Holds the description functions in one list built on first use, with the five built-ins added by
 * code, and finds a function by code or by index. Each built-in formats stored values divided by
 * their scale and returns a pointer into one shared string, which the next call overwrites.
 */
#include "themes/ThemeFieldFuncList.h"

#include <algorithm>
#include <cstring>

#include "core/Exceptions.h"
#include "core/Format.h"

namespace {

// The built-in functions share one result buffer, valid until the next call.
std::string& SharedResult() {
  static std::string result;
  return result;
}

std::string Value(const char* fmt, int32_t stored, int32_t scale) {
  // A null format counts as empty and a zero scale as 1.
  return Format(fmt ? fmt : "", {static_cast<double>(stored) / (scale == 0 ? 1 : scale)});
}

const char* Deliver(std::string text) {
  SharedResult() = std::move(text);
  return SharedResult().c_str();
}

const char* RangeText(const char* fmt, int32_t low, int32_t high, int32_t scale, int32_t kind) {
  // Kind 0 is an open range below `high`, 1 a full range, 2 the text beyond `high`; any other kind
  // gives an empty text.
  switch (kind) {
    case 0:
      return Deliver(" <  " + Value(fmt, high, scale));
    case 1:
      return Deliver(Value(fmt, low, scale) + "  -  " + Value(fmt, high, scale));
    case 2:
      return Deliver(" >=  " + Value(fmt, high, scale));
    default:
      return Deliver({});
  }
}

const char* LowText(const char* fmt, int32_t low, int32_t, int32_t scale, int32_t) {
  // Only the lower bound is printed; `high` and the kind are ignored.
  return Deliver(Value(fmt, low, scale));
}

}  // namespace

TgisThemeFieldFuncList::TgisThemeFieldFuncList() {
  Add(0, "Range", RangeText);
  Add(1, "Equal", LowText);
  Add(2, "Grade", LowText);
  Add(3, "Unque", LowText);
  Add(4, "Identity", LowText);
}

TgisThemeFieldFuncList& TgisThemeFieldFuncList::Instance() {
  // Built on the first call, so the built-ins are listed before any host adds its own.
  static TgisThemeFieldFuncList list;
  return list;
}

void TgisThemeFieldFuncList::Add(int32_t code, std::string_view name, TZevFieldDescripFunc func) {
  // Codes stay unique, so FuncByCode's first match is the only match.
  if (std::any_of(FEntries.begin(), FEntries.end(), [code](const TEntry& e) { return e.Code == code; }))
    throw EDPSIdentifierCollision(Format("Theme Type code %.4x already exist!", {static_cast<uint32_t>(code)}));
  TEntry entry{code, func, {}};
  // The name is cut to 16 bytes with no terminator when full, which is why Name reads it back with
  // strnlen.
  std::memcpy(entry.Name, name.data(), std::min(name.size(), NameSize));
  FEntries.push_back(entry);
}

TZevFieldDescripFunc TgisThemeFieldFuncList::FuncByCode(int32_t code) const {
  for (const TEntry& e : FEntries)
    if (e.Code == code) return e.Func;
  return nullptr;
}

const TgisThemeFieldFuncList::TEntry& TgisThemeFieldFuncList::At(int index) const {
  if (index < 0 || index >= Count()) throw EListError(Format("List index out of bounds (%d)", {index}));
  return FEntries[static_cast<size_t>(index)];
}

TZevFieldDescripFunc TgisThemeFieldFuncList::Func(int index) const { return At(index).Func; }

std::string TgisThemeFieldFuncList::Name(int index) const {
  const TEntry& e = At(index);
  return std::string(e.Name, strnlen(e.Name, NameSize));
}
