/*
 * Keeps a field's description record and its profile list, and turns stored values into colours
 * and legend texts. Each setter builds a changed copy of the description and passes it to
 * SetDescription, which ignores an equal copy and otherwise picks the description function and
 * gradient flag again and sets Modified. While Loading is set, AddProfile appends without matching
 * and leaves Modified alone; LoadFromStream and AddProfileFromFile set it with TLoadingGuard.
 * ColorOf finds the first profile holding a value and, with the gradient on, blends towards the
 * next profile's colour.
 */
#include "themes/ThemeField.h"

#include <algorithm>
#include <cmath>
#include <random>

#include "core/ByteStream.h"
#include "core/Exceptions.h"
#include "core/Format.h"
#include "document/GeoNodeItems.h"
#include "geometry/ProfileColors.h"
#include "themes/ThemeFieldFuncList.h"

ZEV_DEFINE_PLAIN_CLASS(TdgtThemeField, TObject)

namespace {

// Exchanges bytes 0 and 2 and drops the top byte: 0x11223344 becomes 0x00443322.
uint32_t SwapRedBlue(uint32_t color) { return ((color & 0xFF) << 16) | (color & 0xFF00) | ((color >> 16) & 0xFF); }

}  // namespace

TdgtThemeField::TdgtThemeField(TdgtThemeFields* owner) : FOwner(owner) {
  FDesc.FieldScale = 1;
  FDesc.FieldMaxColor = GrayColor(80);
  // Picks the function for the default description too, so FDescFunc is never stale, even before
  // any description is set.
  ChooseDescriptionFunc();
}

void TdgtThemeField::ChooseDescriptionFunc() {
  FDescFunc = TgisThemeFieldFuncList::Instance().FuncByCode(FDesc.DescriptionCode());
  // The gradient applies to ranges only; a single-values field keeps flat colours even with the
  // gradient bit set.
  FGradient = !FDesc.IsSingleValues() && FDesc.IsGradient();
}

void TdgtThemeField::SetDescription(const TThemeFieldDesc& desc) {
  // An equal description leaves Modified untouched, so setters that change nothing do not mark the
  // field.
  if (desc == FDesc) return;
  FDesc = desc;
  ChooseDescriptionFunc();
  Modified = true;
}

void TdgtThemeField::SetDescriptionCode(int code) {
  TThemeFieldDesc desc = FDesc;
  // Only the low byte of `code` is kept, in bits 8 to 15: code 3 turns FieldType 0x00010000 into
  // 0x00010300.
  desc.FieldType = (desc.FieldType & ~0xFF00u) | ((static_cast<uint32_t>(code) & 0xFF) << 8);
  SetDescription(desc);
}

void TdgtThemeField::SetSingleValues(bool singleValues) {
  TThemeFieldDesc desc = FDesc;
  // The whole byte at bits 16 to 23 is rewritten, though IsSingleValues accepts any nonzero value
  // there.
  desc.FieldType = (desc.FieldType & ~0xFF0000u) | (singleValues ? 0x10000u : 0);
  SetDescription(desc);
}

void TdgtThemeField::SetGradient(bool gradient) {
  TThemeFieldDesc desc = FDesc;
  desc.FieldProperty = static_cast<uint16_t>((desc.FieldProperty & ~1u) | (gradient ? 1u : 0u));
  SetDescription(desc);
}

void TdgtThemeField::SetMaxColor(uint32_t color) {
  TThemeFieldDesc desc = FDesc;
  desc.FieldMaxColor = color;
  SetDescription(desc);
}

void TdgtThemeField::AddProfile(const TThemeFieldProfile& profile) {
  // Outside loading, a profile with the same From and Value replaces the existing one; while
  // loading, file order and duplicates are kept.
  if (!Loading) {
    // Same bounds: the profile is edited in place, not added.
    const int at = IndexOfProfile(profile.From, profile.Value);
    if (at >= 0) {
      FProfiles[static_cast<size_t>(at)] = profile;
      return;
    }
    Modified = true;
  }
  FProfiles.push_back(profile);
}

void TdgtThemeField::AddProfileFromFile(TThemeFieldProfile profile) {
  if (FDesc.IsSingleValues())
    profile.From = profile.Value;
  else
    profile.From = FProfiles.empty() ? ClampToInt32(FDesc.FieldMin) : FProfiles.back().Value;
  TLoadingGuard loading(*this);
  AddProfile(profile);
}

int TdgtThemeField::IndexOfProfile(int32_t from, int32_t value) const {
  // The first match wins when several profiles share both bounds.
  for (int i = 0; i < ProfileCount(); ++i)
    if (FProfiles[static_cast<size_t>(i)].From == from && FProfiles[static_cast<size_t>(i)].Value == value) return i;
  return -1;
}

const TThemeFieldProfile& TdgtThemeField::Profiles(int index) const {
  if (index < 0 || index >= ProfileCount()) throw EListError(Format("List index out of bounds (%d)", {index}));
  return FProfiles[static_cast<size_t>(index)];
}

void TdgtThemeField::ClearProfiles() {
  if (FProfiles.empty()) return;
  FProfiles.clear();
  Modified = true;
}

void TdgtThemeField::SetProfiles(const TThemeFieldProfiles& profiles) {
  if (profiles == FProfiles) return;
  FProfiles = profiles;
  Modified = true;
}

TThemeFieldProfiles TdgtThemeField::CopyProfilesSwapped() const {
  TThemeFieldProfiles copy = FProfiles;
  for (TThemeFieldProfile& p : copy) p.Color = SwapRedBlue(p.Color);
  return copy;
}

void TdgtThemeField::MakeDefaultProfiles() {
  const int64_t low = FDesc.FieldMin;
  const int64_t high = FDesc.FieldMax;
  // In 128 bits: the span of two 64-bit bounds does not fit in 64.
  const __int128 step = (static_cast<__int128>(high) - low) / 5;
  const bool single = FDesc.IsSingleValues();
  // Colours picked from the field's code, so a field looks the same on every
  // run; the generator's sequence is fixed by the standard.
  std::mt19937 pick(FDesc.FieldCode);
  for (int k = 0; k < 5; ++k) {
    // Each start lies between low and high, so narrowing back to 64 bits keeps it.
    const int64_t start = static_cast<int64_t>(low + step * k);
    const int64_t end = k == 4 ? high : static_cast<int64_t>(low + step * (k + 1));
    TThemeFieldProfile p;
    // For single values the starts serve as values and the fifth is FieldMax itself, e.g. 0, 20,
    // 40, 60 and 100 for 0..100.
    p.From = ClampToInt32(single && k == 4 ? high : start);
    p.Value = ClampToInt32(single ? (k == 4 ? high : start) : end);
    // Colours may repeat, since each is an independent pick.
    p.Color = Profile24Color(static_cast<int>(pick() % ProfileColorCount));
    FProfiles.push_back(p);
  }
}

int TdgtThemeField::FirstProfileHolding(int64_t value) const {
  for (int i = 0; i < ProfileCount(); ++i) {
    const TThemeFieldProfile& p = FProfiles[static_cast<size_t>(i)];
    // Profiles sharing a bound both hold it, and the earlier one wins: 20 with 0..20 and 20..40
    // gives index 0.
    if ((p.From <= value || p.From == NoLowerBound) && value <= p.Value) return i;
  }
  return -1;
}

// Within profile i the colour runs from its own at From to the next
// profile's at Value, where that profile takes over.
uint32_t TdgtThemeField::GradientColor(int index, int64_t value) const {
  const TThemeFieldProfile& p = FProfiles[static_cast<size_t>(index)];
  // An empty or inverted range also keeps its own colour, which keeps the division below away from
  // zero.
  if (index + 1 >= ProfileCount() || p.From == NoLowerBound || p.Value <= p.From) return p.Color;
  const uint32_t next = FProfiles[static_cast<size_t>(index) + 1].Color;
  // With From 0, Value 10 and value 5, t is 0.5; bytes 0x00 and 0xFF then give 0x80, as 127.5
  // rounds to even.
  const double t = static_cast<double>(value - p.From) / (static_cast<double>(p.Value) - p.From);
  uint32_t color = 0;
  // All four bytes are blended, the top byte included.
  for (int shift = 0; shift < 32; shift += 8) {
    const int a = static_cast<int>((p.Color >> shift) & 0xFF);
    const int b = static_cast<int>((next >> shift) & 0xFF);
    const int byte = a + static_cast<int>(std::nearbyint((b - a) * t));
    color |= static_cast<uint32_t>(std::clamp(byte, 0, 255)) << shift;
  }
  return color;
}

uint32_t TdgtThemeField::ColorOf(int64_t value) const {
  const int i = FirstProfileHolding(value);
  if (i < 0) return FDesc.FieldMaxColor;
  return FGradient ? GradientColor(i, value) : FProfiles[static_cast<size_t>(i)].Color;
}

std::array<uint8_t, 3> TdgtThemeField::PixelOf(int64_t value) const {
  const uint32_t c = ColorOf(value);
  // Bytes 2, 1 and 0 of the colour, in that order; the top byte is dropped.
  return {static_cast<uint8_t>(c >> 16), static_cast<uint8_t>(c >> 8), static_cast<uint8_t>(c)};
}

std::string TdgtThemeField::FormatText() const {
  const std::string fmt = FixedText(FDesc.FieldFmt);
  // SetDescription does not check the format, so it is checked here on each use.
  return IsSingleFloatFormat(fmt) ? fmt : DefaultFieldFormat;
}

std::string TdgtThemeField::ValueOf(int64_t stored) const {
  // With stored 1234, scale 100 and "%.1f", the text is "12.3".
  return Format(FormatText(), {static_cast<double>(stored) / FDesc.Scale()});
}

std::string TdgtThemeField::ValueText(int64_t value) const { return InRange(value) ? ValueOf(value) : std::string(); }

std::string TdgtThemeField::RangeNote() const {
  return Format("Note: %s <= x <= %s", {ValueText(FDesc.FieldMin), ValueText(FDesc.FieldMax)});
}

std::string TdgtThemeField::ProfileText(int index) const {
  const TThemeFieldProfile& p = Profiles(index);
  const std::string label = p.LabelText();
  if (!label.empty()) return label;
  if (FDescFunc) {
    // Copied into a string at once, since the built-in functions reuse one buffer on their next
    // call.
    const char* text = FDescFunc(FormatText().c_str(), p.From, p.Value, FDesc.Scale(), 1);
    return text ? text : "";
  }
  // Without a function: single values, then the last profile as a full range, then an open range,
  // then any other range.
  if (p.From == p.Value) return " >=  " + ValueOf(p.Value);
  if (index == ProfileCount() - 1) return ValueOf(p.From) + "  -  " + ValueOf(p.Value);
  if (p.From == NoLowerBound) return " <  " + ValueOf(p.Value);
  return ValueOf(p.From) + "  -  " + ValueOf(p.Value);
}

std::string TdgtThemeField::OverflowText() const {
  if (FDesc.IsSingleValues() || FProfiles.empty()) return {};
  const TThemeFieldProfile& last = FProfiles.back();
  if (FDescFunc) {
    // Kind 2 asks the function for the text beyond the last profile.
    const char* text = FDescFunc(FormatText().c_str(), last.From, last.Value, FDesc.Scale(), 2);
    return text ? text : "";
  }
  return " >" + ValueOf(last.Value);
}

void TdgtThemeField::Assign(const TObject& source) {
  const auto* field = dynamic_cast<const TdgtThemeField*>(&source);
  if (!field) throw EInvalidCast("Invalid Type Cast");
  FDesc = field->FDesc;
  FProfiles = field->FProfiles;
  // The function pointer is copied rather than looked up again; Loading, Modified and the owner
  // are left as they were.
  FDescFunc = field->FDescFunc;
  FGradient = !FDesc.IsSingleValues() && FDesc.IsGradient();
}

void TdgtThemeField::LoadFromStream(TByteReader& reader) {
  TLoadingGuard loading(*this);
  TThemeFieldDesc desc;
  desc.Read(reader);
  // Done before SetDescription, so the field never holds an unchecked format from the stream.
  desc.CheckFormatFromFile();
  const int32_t count = reader.ReadInt32("theme field profile count");
  // A negative or rejected count raises before the description and profiles are replaced.
  if (count < 0) throw EReadError(Format("Invalid theme field profile count (%d)", {count}));
  reader.CheckCount(count, TThemeFieldProfile::Size, "theme field profiles");
  SetDescription(desc);
  FProfiles.clear();
  for (int32_t i = 0; i < count; ++i) {
    TThemeFieldProfile p;
    p.Read(reader);
    AddProfile(p);
  }
  // SetDescription and AddProfile may have set Modified during the load; a freshly read field
  // counts as unchanged.
  Modified = false;
}

void TdgtThemeField::SaveToStream(TByteWriter& writer) {
  FDesc.Write(writer);
  writer.WriteInt32(ProfileCount());
  for (const TThemeFieldProfile& p : FProfiles) p.Write(writer);
  // Saving counts as the point where the field matches its stored form.
  Modified = false;
}
