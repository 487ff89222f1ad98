#pragma once
// One theme field: the description of a measured quantity of the host's
// records, with the profiles that give records in a value range their colour
// and the texts that legends print for them.
#include <zevAveveve.h>

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "core/ClassDescriptor.h"
#include "themes/ThemeFieldRecords.h"

class TByteReader;
class TByteWriter;
class TdgtThemeFields;

using TThemeFieldProfiles = std::vector<TThemeFieldProfile>;

class TdgtThemeField : public TObject {
  ZEV_CLASS(TClassDescriptor)
public:
  explicit TdgtThemeField(TdgtThemeFields* owner);

  TdgtThemeFields* Owner() const { return FOwner; }
  const TThemeFieldDesc& Description() const { return FDesc; }
  void SetDescription(const TThemeFieldDesc& desc);
  void SetDescriptionCode(int code);
  void SetSingleValues(bool singleValues);
  void SetGradient(bool gradient);
  void SetMaxColor(uint32_t color);
  TZevFieldDescripFunc DescriptionFunc() const { return FDescFunc; }

  void AddProfile(const TThemeFieldProfile& profile);
  // Appends a profile of a configuration file, which stores only its Value:
  // a range starts where the one before ends (at FieldMin for the first), a
  // single value starts at itself.
  void AddProfileFromFile(TThemeFieldProfile profile);
  int IndexOfProfile(int32_t from, int32_t value) const;
  int ProfileCount() const { return static_cast<int>(FProfiles.size()); }
  const TThemeFieldProfile& Profiles(int index) const;
  const TThemeFieldProfiles& ProfileList() const { return FProfiles; }
  void ClearProfiles();
  void SetProfiles(const TThemeFieldProfiles& profiles);
  // The profiles with red and blue of each colour exchanged and the top byte
  // cleared, for pixel buffers in blue-green-red order.
  TThemeFieldProfiles CopyProfilesSwapped() const;
  // Five profiles spread over FieldMin..FieldMax with random colours of the
  // 24 profile colours: what a field loaded without profiles gets.
  void MakeDefaultProfiles();

  // The colour of the first profile that holds the value (a range without
  // lower bound holds everything up to its Value), or FieldMaxColor. With
  // the gradient on ranges, the colour runs from the profile's own at From to
  // the next profile's at Value; the last and an open range keep their own.
  uint32_t ColorOf(int64_t value) const;
  // ColorOf as the blue, green and red bytes of a pixel.
  std::array<uint8_t, 3> PixelOf(int64_t value) const;
  bool InRange(int64_t value) const { return FDesc.FieldMin <= value && value <= FDesc.FieldMax; }
  // The format that texts use: the field's own when it takes exactly one
  // floating-point number, else "%.0f".
  std::string FormatText() const;
  std::string ValueText(int64_t value) const;
  std::string RangeNote() const;
  std::string ProfileText(int index) const;
  std::string OverflowText() const;

  // Raises "Invalid Type Cast" for an object that is not a theme field.
  void Assign(const TObject& source);

  bool Loading = false;
  bool Modified = false;

  // Sets Loading for its lifetime and then puts back what it was, also when
  // a read raises.
  class TLoadingGuard {
  public:
    explicit TLoadingGuard(TdgtThemeField& field) : FField(field), FWas(field.Loading) { FField.Loading = true; }
    ~TLoadingGuard() { FField.Loading = FWas; }
    TLoadingGuard(const TLoadingGuard&) = delete;
    TLoadingGuard& operator=(const TLoadingGuard&) = delete;

  private:
    TdgtThemeField& FField;
    bool FWas;
  };

  // The stream form: the description, a 32-bit profile count and the profiles.
  void LoadFromStream(TByteReader& reader);
  void SaveToStream(TByteWriter& writer);

private:
  int FirstProfileHolding(int64_t value) const;
  uint32_t GradientColor(int index, int64_t value) const;
  std::string ValueOf(int64_t stored) const;
  void ChooseDescriptionFunc();

  TdgtThemeFields* FOwner;
  TThemeFieldDesc FDesc;
  TThemeFieldProfiles FProfiles;
  TZevFieldDescripFunc FDescFunc = nullptr;
  // The colour lookup that the record calls for; chosen with the record.
  bool FGradient = false;
};
