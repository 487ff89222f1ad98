/*
 * Tests a single theme field: its starting state, its default profiles and how a value becomes a
 * colour (first matching profile, optional gradient, overflow colour). It also tests the texts for
 * profiles and values and copying between fields; the last test covers the field collection. Desc
 * gives every field the overflow colour 0x123456, so that colour in an expected value means no
 * profile matched. Fields are built with a null owner.
 */
#include "themes/ThemeField.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "core/Exceptions.h"
#include "geometry/ProfileColors.h"
#include "support/RaisedMessage.h"
#include "themes/ThemeFieldFuncList.h"
#include "themes/ThemeFields.h"

namespace {

TThemeFieldProfile Profile(int32_t from, int32_t value, uint32_t color, const char* label = "") {
  TThemeFieldProfile p;
  p.From = from;
  p.Value = value;
  p.Color = color;
  p.SetLabel(label);
  return p;
}

TThemeFieldDesc Desc(int64_t min, int64_t max, uint32_t type = 0, const char* fmt = "%.0f", int32_t scale = 1) {
  TThemeFieldDesc d;
  SetFixedText(d.FieldFmt, fmt);
  d.FieldScale = scale;
  d.FieldMin = min;
  d.FieldMax = max;
  d.FieldType = type;
  d.FieldMaxColor = 0x123456;
  return d;
}

bool IsProfileColor(uint32_t color) {
  for (int i = 0; i < ProfileColorCount; ++i)
    if (Profile24Color(i) == color) return true;
  return false;
}

TEST(ThemeField, StartsWithScaleOneGreyOverflowAndRangeTexts) {
  TdgtThemeField field(nullptr);
  EXPECT_EQ(field.Description().FieldScale, 1);
  EXPECT_EQ(field.Description().FieldMaxColor, GrayColor(80));
  EXPECT_EQ(field.DescriptionFunc(), TgisThemeFieldFuncList::Instance().FuncByCode(0));
  EXPECT_EQ(field.ProfileCount(), 0);
}

TEST(ThemeField, DefaultProfilesSpreadOverTheRange) {
  struct TCase {
    int64_t Min, Max;
    uint32_t Type;
    std::vector<std::pair<int32_t, int32_t>> Bounds;
  } cases[] = {
      {0, 100, 0, {{0, 20}, {20, 40}, {40, 60}, {60, 80}, {80, 100}}},
      {0, 100, 0x10000, {{0, 0}, {20, 20}, {40, 40}, {60, 60}, {100, 100}}},
      {-110, -40, 0, {{-110, -96}, {-96, -82}, {-82, -68}, {-68, -54}, {-54, -40}}},
      // Division toward zero, also for a reversed range.
      {7, 0, 0, {{7, 6}, {6, 5}, {5, 4}, {4, 3}, {3, 0}}},
      // The whole 64-bit range: bounds are kept within 32 bits.
      {INT64_MIN,
       INT64_MAX,
       0x10000,
       {{INT32_MIN, INT32_MIN},
        {INT32_MIN, INT32_MIN},
        {INT32_MIN, INT32_MIN},
        {INT32_MAX, INT32_MAX},
        {INT32_MAX, INT32_MAX}}},
  };
  for (const TCase& c : cases) {
    TdgtThemeField field(nullptr);
    field.SetDescription(Desc(c.Min, c.Max, c.Type));
    // The range is cut into steps of (Max - Min) / 5 rounded toward zero, and the last profile
    // ends at Max itself: for -110..-40 the step is 14, and for 7..0 it is -7 / 5 = -1, so the
    // last profile spans 3..0.
    field.MakeDefaultProfiles();
    ASSERT_EQ(field.ProfileCount(), 5);
    for (int i = 0; i < 5; ++i) {
      SCOPED_TRACE(testing::Message() << c.Min << ".." << c.Max << " profile " << i);
      EXPECT_EQ(field.Profiles(i).From, c.Bounds[i].first);
      EXPECT_EQ(field.Profiles(i).Value, c.Bounds[i].second);
      EXPECT_TRUE(IsProfileColor(field.Profiles(i).Color));
      EXPECT_EQ(field.Profiles(i).LabelText(), "");
    }
  }
}

TEST(ThemeField, FirstMatchColoursAtProfileBoundaries) {
  TdgtThemeField field(nullptr);
  field.SetDescription(Desc(-200, 200));
  field.AddProfile(Profile(NoLowerBound, -90, 0x0000FF));
  field.AddProfile(Profile(-90, -70, 0x00FF00));
  field.AddProfile(Profile(-80, -60, 0xFF0000));                        // overlaps the one before
  // Profiles are tried in list order and the first that holds the value wins, with its upper Value
  // inclusive: -70 is still green, and -75, inside both the second and third profiles, takes
  // green.
  const std::pair<int64_t, uint32_t> cases[] = {{INT64_MIN, 0x0000FF},  // an open lower bound holds everything below
                                                {-2147483647, 0x0000FF}, {-91, 0x0000FF},      {-90, 0x0000FF},
                                                {-89, 0x00FF00},         {-75, 0x00FF00},  // the lower position wins
                                                {-70, 0x00FF00},         {-69, 0xFF0000},      {-60, 0xFF0000},
                                                {-59, 0x123456},         {INT64_MAX, 0x123456}};
  for (const auto& [v, color] : cases) EXPECT_EQ(field.ColorOf(v), color) << v;
  // PixelOf splits the colour into three bytes, its bits 16 to 23 first.
  const auto pixel = field.PixelOf(-65);
  EXPECT_EQ(pixel, (std::array<uint8_t, 3>{0xFF, 0x00, 0x00}));  // blue, green, red
  EXPECT_EQ(field.PixelOf(0), (std::array<uint8_t, 3>{0x12, 0x34, 0x56}));
}

TEST(ThemeField, TopOfASingleValueListHasItsOwnColour) {
  for (bool gradient : {false, true}) {
    TdgtThemeField field(nullptr);
    field.SetDescription(Desc(0, 100, 0x10000));
    field.SetGradient(gradient);
    for (auto [v, c] : {std::pair{0, 0x11u}, {20, 0x22u}, {40, 0x33u}, {60, 0x44u}, {100, 0x55u}})
      field.AddProfile(Profile(v, v, c));
    // With single values a value matches only a listed value, the top one included, and the
    // gradient changes nothing; 50 lies between listed values and takes the overflow colour.
    EXPECT_EQ(field.ColorOf(100), 0x55u) << gradient;
    EXPECT_EQ(field.ColorOf(60), 0x44u) << gradient;
    EXPECT_EQ(field.ColorOf(50), 0x123456u) << gradient;
  }
}

TEST(ThemeField, GradientRunsTowardTheNextColourWithinEachChannel) {
  TdgtThemeField field(nullptr);
  field.SetDescription(Desc(0, 300));
  field.SetGradient(true);
  field.AddProfile(Profile(0, 100, 0x00FF0000));    // blue
  field.AddProfile(Profile(100, 200, 0x000000FF));  // red
  field.AddProfile(Profile(200, 300, 0x0000FF00));  // green
  const std::pair<int64_t, uint32_t> cases[] = {
      {0, 0x00FF0000},   {25, 0x00BF0040},   // 255 - round(63.75) = 191, round(63.75) = 64
      {50, 0x007F0080},                      // 255 - 127.5 and 127.5 round to even: 127 and 128
      {100, 0x000000FF},                     // the boundary already has the next colour
      {150, 0x0000807F}, {250, 0x0000FF00},  // the last profile keeps its own
      {301, 0x123456}};
  for (const auto& [v, color] : cases) EXPECT_EQ(field.ColorOf(v), color) << v;
  // Every value lies between the two colours in every channel.
  for (int64_t v = 0; v <= 100; ++v) {
    const uint32_t c = field.ColorOf(v);
    EXPECT_EQ((c >> 8) & 0xFF, 0u);
    // Blue falls from 255 as red rises toward 255 with matching rounding, so across the first
    // profile the two always add up to 255.
    EXPECT_EQ(((c >> 16) & 0xFF) + (c & 0xFF), 255u) << v;
  }
}

TEST(ThemeField, GradientOnlyForRangesAndNotForAnOpenRange) {
  TdgtThemeField field(nullptr);
  field.SetDescription(Desc(0, 300));
  field.SetGradient(true);
  field.AddProfile(Profile(NoLowerBound, 100, 0x000010));
  field.AddProfile(Profile(100, 200, 0x0000F0));
  // A profile with an open lower bound keeps one colour: 50 gets 0x10, not a blend toward 0xF0.
  EXPECT_EQ(field.ColorOf(50), 0x000010u);
  EXPECT_EQ(field.ColorOf(150), 0x0000F0u);
  // Single values keep the gradient off, even when it is switched on again afterwards.
  field.SetSingleValues(true);
  field.SetGradient(true);
  field.ClearProfiles();
  field.AddProfile(Profile(0, 100, 0x000010));
  field.AddProfile(Profile(100, 200, 0x0000F0));
  EXPECT_EQ(field.ColorOf(50), 0x000010u);
}

TEST(ThemeField, SameBoundsReplaceAProfileWithoutMarkingModified) {
  TdgtThemeField field(nullptr);
  field.AddProfile(Profile(0, 10, 1));
  EXPECT_TRUE(field.Modified);
  field.Modified = false;
  field.AddProfile(Profile(0, 10, 2));
  EXPECT_EQ(field.ProfileCount(), 1);
  EXPECT_EQ(field.Profiles(0).Color, 2u);
  EXPECT_FALSE(field.Modified);
  EXPECT_EQ(field.IndexOfProfile(0, 10), 0);
  EXPECT_EQ(field.IndexOfProfile(0, 11), -1);
  {
    TdgtThemeField::TLoadingGuard loading(field);
    field.AddProfile(Profile(0, 10, 3));  // loading appends as it comes
  }
  EXPECT_EQ(field.ProfileCount(), 2);
  EXPECT_FALSE(field.Loading);
  // The copy is independent of the field, with red and blue bytes exchanged and the top byte
  // cleared: 0xAA112233 becomes 0x00332211.
  const TThemeFieldProfiles swapped = field.CopyProfilesSwapped();
  field.AddProfile(Profile(1, 1, 0xAA112233));
  EXPECT_EQ(field.CopyProfilesSwapped()[2].Color, 0x00332211u);
  EXPECT_EQ(swapped.size(), 2u);
}

TEST(ThemeField, ProfileTexts) {
  TdgtThemeField field(nullptr);
  // Scale 10 with format %.1f divides each bound by ten, so 5 and 15 read 0.5 and 1.5.
  field.SetDescription(Desc(-1000, 1000, 0, "%.1f", 10));
  field.AddProfile(Profile(5, 15, 0));
  field.AddProfile(Profile(15, 15, 0, "Fifteen"));
  field.AddProfile(Profile(NoLowerBound, 30, 0));
  field.AddProfile(Profile(30, 30, 0));
  field.AddProfile(Profile(40, 60, 0));
  EXPECT_EQ(field.ProfileText(0), "0.5  -  1.5");
  EXPECT_EQ(field.ProfileText(1), "Fifteen");
  // The Range function's overflow text uses the last profile's Value, 60, shown as 6.0.
  EXPECT_EQ(field.OverflowText(), " >=  6.0");
  field.SetDescriptionCode(1);
  // Function code 1 shows only the profile's From.
  EXPECT_EQ(field.ProfileText(0), "0.5");
  field.SetDescriptionCode(0x77);  // no such function: the built-in rules
  EXPECT_EQ(field.DescriptionFunc(), nullptr);
  EXPECT_EQ(field.ProfileText(0), "0.5  -  1.5");
  // Without a function, an open lower bound reads as below its Value, a From equal to its Value
  // reads as at or above, and the overflow text takes the " >" form.
  EXPECT_EQ(field.ProfileText(2), " <  3.0");
  EXPECT_EQ(field.ProfileText(3), " >=  3.0");
  EXPECT_EQ(field.ProfileText(4), "4.0  -  6.0");
  EXPECT_EQ(field.OverflowText(), " >6.0");
  field.SetSingleValues(true);
  EXPECT_EQ(field.OverflowText(), "");
  EXPECT_EQ(RaisedMessage<EListError>([&] { field.ProfileText(5); }), "List index out of bounds (5)");
}

TEST(ThemeField, ValueTextsUseOnlyAOneNumberFormat) {
  struct TCase {
    const char* Fmt;
    const char* Text;
  } cases[] = {{"%.2f", "-1.25"}, {"%6.1f", "  -1.3"}, {"%g dB", "-1.25 dB"}, {"%%%.2e", "%-1.3E+000"},
               {"%d", "-1"},      {"%s", "-1"},        {"%.1f%f", "-1"},      {"plain", "-1"},
               {"%", "-1"},       {"%*.1f", "-1"},     {"%0:f", "-1"},        {"", "-1"}};
  // -125 at scale 100 is -1.25. A format with exactly one floating-point conversion, with optional
  // width, precision, literal text or %%, is used; any other format falls back to "-1".
  for (const TCase& c : cases) {
    TdgtThemeField field(nullptr);
    field.SetDescription(Desc(-500, 500, 0, c.Fmt, 100));
    EXPECT_EQ(field.ValueText(-125), c.Text) << c.Fmt;
  }
  TdgtThemeField field(nullptr);
  field.SetDescription(Desc(-500, 500, 0, "%.1f", 0));  // scale 0 counts as 1
  EXPECT_EQ(field.ValueText(-500), "-500.0");
  // 501 lies above FieldMax 500, so ValueText gives empty text.
  EXPECT_EQ(field.ValueText(501), "");
  EXPECT_EQ(field.RangeNote(), "Note: -500.0 <= x <= 500.0");
}

TEST(ThemeField, AssignCopiesAndRefusesOtherClasses) {
  TdgtThemeField source(nullptr);
  source.SetDescription(Desc(1, 9, 0x100));
  source.AddProfile(Profile(1, 9, 7));
  TdgtThemeField copy(nullptr);
  copy.Assign(source);
  EXPECT_EQ(copy.Description(), source.Description());
  EXPECT_EQ(copy.ProfileList(), source.ProfileList());
  // The copy's description function follows from FieldType: 0x100 selects function code 1.
  EXPECT_EQ(copy.DescriptionFunc(), TgisThemeFieldFuncList::Instance().FuncByCode(1));
  TdgtThemeFields fields;
  // A field refuses a collection as its source, and a collection refuses a single field, each with
  // its own message.
  EXPECT_EQ(RaisedMessage<Exception>([&] { copy.Assign(fields); }), "Invalid Type Cast");
  EXPECT_EQ(RaisedMessage<Exception>([&] { fields.Assign(copy); }), "Invalid Class");
}

TEST(ThemeFields, FieldsOfThemeAndModified) {
  TdgtThemeFields fields;
  for (uint32_t code : {0x01000001u, 0x01000002u, 0x02000001u, 0x01000100u}) {
    TThemeFieldDesc d;
    d.FieldCode = code;
    fields.AddField(d);
  }
  TThemeFieldDesc again;
  again.FieldCode = 0x01000002;
  SetFixedText(again.FieldName, "again");
  fields.AddField(again);  // takes the place of the field of that code
  ASSERT_EQ(fields.Count(), 4);
  EXPECT_EQ(FixedText(fields.Fields(1).Description().FieldName), "again");
  std::vector<TdgtThemeField*> list;
  // A theme code matches the fields whose code equals it once the low byte is cleared: 0x01000001
  // and 0x01000002 match, while 0x01000100 and 0x02000001 do not.
  EXPECT_TRUE(fields.FieldsOfTheme(0x01000000, list));
  ASSERT_EQ(list.size(), 2u);
  EXPECT_EQ(list[1]->Description().FieldCode, 0x01000002u);
  list.clear();
  // Both -1 and a theme with no fields answer false.
  EXPECT_FALSE(fields.FieldsOfTheme(-1, list));
  EXPECT_FALSE(fields.FieldsOfTheme(0x03000000, list));
  // The collection counts as modified while any of its fields does.
  EXPECT_TRUE(fields.Modified());
  for (int i = 0; i < fields.Count(); ++i) fields.Fields(i).Modified = false;
  EXPECT_FALSE(fields.Modified());
  TdgtThemeFields copy;
  copy.Assign(fields);
  EXPECT_EQ(copy.Count(), 4);
  // AddField keeps insertion order, so index 3 holds the fourth code added, 0x01000100.
  EXPECT_EQ(copy.Codes(3), 0x01000100u);
}

}  // namespace
