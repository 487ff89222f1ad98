/*
 * Checks two Qt interface helpers: turning pipe-separated file filters into Qt's form, and a timed
 * message that returns on its own.
 */
#include "windows/QtUserInterface.h"

#include <gtest/gtest.h>


namespace {

TEST(QtUserInterface, FileFiltersInQtForm) {
  const std::pair<const char*, const char*> cases[] = {
      {"Text files|*.txt|All files|*.*", "Text files (*.txt);;All files (*.*)"},
      {"Maps|*.mif;*.tab", "Maps (*.mif *.tab)"},
      {"", ""},
      {"Dangling", ""},
  };
  for (const auto& [filter, expected] : cases) EXPECT_EQ(QtFileFilter(filter).toStdString(), expected) << filter;
}

TEST(QtUserInterface, TimedInfoClosesByItself) {
  TQtUserInterface ui;
  EXPECT_EQ(ui.ShowTimedInfo("Imported 3 maps", 50), TQtUserInterface::TimedInfoTimedOut);
}

}  // namespace
