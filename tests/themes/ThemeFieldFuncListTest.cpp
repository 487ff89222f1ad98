/*
 * Checks the process-wide list of field description functions: the built-ins in order, the texts
 * they build, and host functions added by code. All tests share the one list, so counts are taken
 * relative to the count before.
 */
#include "themes/ThemeFieldFuncList.h"

#include <gtest/gtest.h>

#include <string>

#include "core/Exceptions.h"
#include "support/RaisedMessage.h"

namespace {

TgisThemeFieldFuncList& Funcs() { return TgisThemeFieldFuncList::Instance(); }

// Answers "(no function)" when the lookup gives null.
std::string Text(int32_t code, const char* fmt, int32_t low, int32_t high, int32_t scale, int32_t kind) {
  TZevFieldDescripFunc func = Funcs().FuncByCode(code);
  return func ? func(fmt, low, high, scale, kind) : "(no function)";
}

TEST(ThemeFieldFuncs, BuiltInsComeFirstInOrder) {
  const char* names[] = {"Range", "Equal", "Grade", "Unque", "Identity"};
  ASSERT_GE(Funcs().Count(), 5);
  for (int i = 0; i < 5; ++i) EXPECT_EQ(Funcs().Name(i), names[i]);
}

TEST(ThemeFieldFuncs, BuiltInTexts) {
  // Bounds are divided by the scale, so 5 and 25 at scale 10 give 0.5 and 2.5; kind 0 gives the
  // text below, 1 between, 2 at or above, and 3 nothing.
  EXPECT_EQ(Text(0, "%.1f", 5, 25, 10, 0), " <  2.5");
  EXPECT_EQ(Text(0, "%.1f", 5, 25, 10, 1), "0.5  -  2.5");
  EXPECT_EQ(Text(0, "%.1f", 5, 25, 10, 2), " >=  2.5");
  EXPECT_EQ(Text(0, "%.1f", 5, 25, 10, 3), "");
  EXPECT_EQ(Text(1, "%.0f", -90, 0, 1, 0), "-90");
  EXPECT_EQ(Text(4, "%.2f", 7, 0, 0, 0), "7.00");  // a scale of 0 counts as 1
}

TEST(ThemeFieldFuncs, HostFunctionsAreAddedOnceWithNamesCut) {
  auto host = [](const char*, int32_t, int32_t, int32_t, int32_t) -> const char* { return "host"; };
  const int before = Funcs().Count();
  Funcs().Add(0x4401, "A very long function name", host);
  ASSERT_EQ(Funcs().Count(), before + 1);
  // Names are cut to 16 characters, and adding a code twice raises and leaves the count as it was.
  EXPECT_EQ(Funcs().Name(before), "A very long func");
  EXPECT_EQ(Text(0x4401, "", 0, 0, 1, 0), "host");
  EXPECT_EQ(RaisedMessage<Exception>([&] { Funcs().Add(0x4401, "again", host); }),
            "Theme Type code 4401 already exist!");
  EXPECT_EQ(Funcs().Count(), before + 1);
  EXPECT_EQ(Funcs().FuncByCode(0x4499), nullptr);
}

}  // namespace
