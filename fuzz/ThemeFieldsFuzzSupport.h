#pragma once
// What the three theme field harnesses check of every field they read.
#include <unistd.h>
#include <filesystem>
#include <string>

#include "FuzzSupport.h"
#include "themes/ThemeFields.h"

// A file of this process for readers that take a file name.
inline std::filesystem::path FuzzFile(const char* ext) {
  return std::filesystem::temp_directory_path() / ("zev_fuzz_" + std::to_string(getpid()) + ext);
}

inline void WriteFuzzFile(const std::filesystem::path& file, const std::string& text) {
  std::FILE* f = std::fopen(file.c_str(), "wb");
  FUZZ_CHECK(f != nullptr);
  std::fwrite(text.data(), 1, text.size(), f);
  std::fclose(f);
}

inline std::string FuzzFileText(const std::filesystem::path& file) {
  std::string text;
  std::FILE* f = std::fopen(file.c_str(), "rb");
  FUZZ_CHECK(f != nullptr);
  char buffer[4096];
  for (size_t n; (n = std::fread(buffer, 1, sizeof buffer, f)) > 0;) text.append(buffer, n);
  std::fclose(f);
  return text;
}

// The overflow colour or, channel by channel, within the profile colours
// (a gradient never leaves them; without one it is one of them).
inline bool ColourFromProfiles(const TdgtThemeField& field, uint32_t color) {
  if (color == field.Description().FieldMaxColor) return true;
  bool isProfileColour = false;
  for (const TThemeFieldProfile& p : field.ProfileList()) isProfileColour |= p.Color == color;
  if (isProfileColour) return true;
  if (field.Description().IsSingleValues() || !field.Description().IsGradient()) return false;
  for (int shift = 0; shift < 32; shift += 8) {
    uint32_t low = 255, high = 0;
    for (const TThemeFieldProfile& p : field.ProfileList()) {
      low = std::min(low, (p.Color >> shift) & 0xFF);
      high = std::max(high, (p.Color >> shift) & 0xFF);
    }
    const uint32_t channel = (color >> shift) & 0xFF;
    if (channel < low || channel > high) return false;
  }
  return true;
}

// Formats are usable, codes unique, and every text and colour answers.
inline void CheckFields(const TdgtThemeFields& fields) {
  for (int i = 0; i < fields.Count(); ++i) {
    const TdgtThemeField& field = fields.Fields(i);
    const TThemeFieldDesc& d = field.Description();
    FUZZ_CHECK(IsSingleFloatFormat(FixedText(d.FieldFmt)));
    for (int j = 0; j < i; ++j) FUZZ_CHECK(fields.Codes(j) != d.FieldCode);
    FUZZ_CHECK(Succeeds([&] {
      (void)field.RangeNote();
      (void)field.OverflowText();
      for (int k = 0; k < field.ProfileCount() && k < 64; ++k) {
        (void)field.ProfileText(k);
        const TThemeFieldProfile& p = field.Profiles(k);
        for (int64_t v : {int64_t{p.From}, int64_t{p.Value}, (int64_t{p.From} + p.Value) / 2})
          FUZZ_CHECK(ColourFromProfiles(field, field.ColorOf(v)));
      }
    }));
  }
}

// The same records and profiles, FieldExtProp aside when `extProp` is false.
inline bool SameFields(const TdgtThemeFields& a, const TdgtThemeFields& b, bool extProp = true) {
  if (a.Count() != b.Count()) return false;
  for (int i = 0; i < a.Count(); ++i) {
    TThemeFieldDesc da = a.Fields(i).Description(), db = b.Fields(i).Description();
    if (!extProp) da.FieldExtProp = db.FieldExtProp = 0;
    if (!(da == db) || a.Fields(i).ProfileList() != b.Fields(i).ProfileList()) return false;
  }
  return true;
}
