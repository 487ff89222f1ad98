/*
 * Tests turning edit text into numbers. On success the value is stored and the text rewritten in a
 * canonical form. On failure with a blank name, the old value stays and the text is rewritten from
 * it. With a name, an exception naming the field is raised and the text is left as typed.
 */
#include <gtest/gtest.h>

#include "core/Exceptions.h"
#include "core/NumberEdits.h"

TEST(EditToFloat, ReadsAndRewritesTheText) {
  std::string text = "  12.50 ";
  double value = 0;
  EXPECT_TRUE(EditToFloat(text, value, "height"));
  EXPECT_DOUBLE_EQ(value, 12.5);
  EXPECT_EQ(text, "12.5");
}

TEST(EditToFloat, BadTextWithoutNameKeepsTheValue) {
  std::string text = "12,5";
  double value = 3.25;
  // A name of only spaces counts as no name, and a comma is not accepted as the decimal point.
  EXPECT_FALSE(EditToFloat(text, value, "  "));
  EXPECT_DOUBLE_EQ(value, 3.25);
  EXPECT_EQ(text, "3.25");
}

TEST(EditToFloat, BadTextWithNameRaises) {
  std::string text = "abc";
  double value = 1;
  try {
    EditToFloat(text, value, "scale");
    FAIL() << "no exception";
  } catch (const EDPSInvalidFloat& e) {
    EXPECT_STREQ(e.what(), "The scale is not a valid float number.");
  }
  EXPECT_EQ(text, "abc");
}

TEST(EditToInt, ReadsAndRewritesTheText) {
  std::string text = " +0042\t";
  int32_t value = 0;
  EXPECT_TRUE(EditToInt(text, value, "count"));
  EXPECT_EQ(value, 42);
  EXPECT_EQ(text, "42");
}

TEST(EditToInt, FailureWithAndWithoutName) {
  std::string text = " 4.5 ";
  int32_t value = 7;
  EXPECT_FALSE(EditToInt(text, value, ""));
  EXPECT_EQ(value, 7);
  EXPECT_EQ(text, "7");

  // 99999999999 does not fit in int32, so it raises with the original text in the message, and the
  // value stays 7.
  text = " 99999999999 ";
  try {
    EditToInt(text, value, "width");
    FAIL() << "no exception";
  } catch (const EDPSInvalidInteger& e) {
    EXPECT_STREQ(e.what(), "The value('99999999999') of width is not a valid integer number.");
  }
  EXPECT_EQ(value, 7);
}

// Only 255 characters are read: 254 spaces and then "1", so the value is 1.
TEST(EditToInt, ReadsAtMost255Characters) {
  std::string text = std::string(254, ' ') + "12345";
  int32_t value = 0;
  EXPECT_TRUE(EditToInt(text, value, "n"));
  EXPECT_EQ(value, 1);
}
