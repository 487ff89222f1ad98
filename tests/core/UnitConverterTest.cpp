/*
 * Tests TDistanceConverter: its list of unit names, conversions between two chosen units, and the
 * refusal of indices outside the list. The list is read by 1-based number through UnitName, while
 * SetFromUnit and SetToUnit take a 0-based index, and UnitIndex bridges the two.
 */
#include <gtest/gtest.h>

#include "core/UnitConverter.h"

namespace {

// A match at number n returns index n - 1, so "Meter", number 1, is index 0; an unknown name
// records a failure and returns 0 so the test can go on.
int UnitIndex(const TDistanceConverter& c, const std::string& name) {
  for (int n = 1; n <= c.UnitCount(); ++n)
    if (c.UnitName(n) == name) return n - 1;
  ADD_FAILURE() << "no unit " << name;
  return 0;
}

}  // namespace

TEST(DistanceConverter, UnitList) {
  TDistanceConverter c;
  EXPECT_EQ(c.Family(), 2);
  ASSERT_EQ(c.UnitCount(), 25);
  EXPECT_EQ(c.UnitName(1), "Meter");
  EXPECT_EQ(c.UnitName(14), "Kilometre");
  EXPECT_EQ(c.UnitName(25), "Yard");
  // Numbers outside 1..UnitCount give an empty name rather than raising.
  EXPECT_EQ(c.UnitName(0), "");
  EXPECT_EQ(c.UnitName(26), "");
  EXPECT_EQ(c.GetFromUnitName(), "Meter");
}

TEST(DistanceConverter, Converts) {
  TDistanceConverter c;
  // No convert call follows; the test expects Result to be up to date right after each unit is
  // set.
  c.Value = 1;
  c.SetFromUnit(UnitIndex(c, "MileUKandUS"));
  c.SetToUnit(UnitIndex(c, "Meter"));
  EXPECT_DOUBLE_EQ(c.Result, 1609.344);
  c.SetToUnit(UnitIndex(c, "Kilometre"));
  EXPECT_DOUBLE_EQ(c.Result, 1.609344);
  EXPECT_EQ(c.GetFromUnitName(), "MileUKandUS");
  EXPECT_EQ(c.GetToUnitName(), "Kilometre");

  c.Value = 3;
  c.SetFromUnit(UnitIndex(c, "Yard"));
  c.SetToUnit(UnitIndex(c, "FootUKandUS"));
  EXPECT_DOUBLE_EQ(c.Result, 9);
  c.SetFromUnit(UnitIndex(c, "Micron"));
  c.SetToUnit(UnitIndex(c, "Millimetre"));
  EXPECT_DOUBLE_EQ(c.Result, 0.003);
}

TEST(DistanceConverter, UndefinedUnitsRaiseAndAreNotStored) {
  TDistanceConverter c;
  // Index 13 is valid; 25, one past the last 0-based index, and -1 or 256 for the target all
  // raise, and the stored units keep 13 and the default 0.
  c.SetFromUnit(13);
  try {
    c.SetFromUnit(25);
    FAIL() << "no exception";
  } catch (const EUndefinedFromUnitException& e) {
    EXPECT_STREQ(e.what(), "Undefined 'From' Unit");
  }
  try {
    c.SetToUnit(-1);
    FAIL() << "no exception";
  } catch (const EUndefinedToUnitException& e) {
    EXPECT_STREQ(e.what(), "Undefined 'To' Unit");
  }
  EXPECT_THROW(c.SetToUnit(256), EUndefinedToUnitException);
  EXPECT_EQ(c.GetFromUnit(), 13);
  EXPECT_EQ(c.GetToUnit(), 0);
}
