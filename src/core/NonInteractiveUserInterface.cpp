#include "core/NonInteractiveUserInterface.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "core/AppLog.h"
#include "core/Format.h"

namespace {

// One log line per call: "<kind>: <text>[ -> <answer>]", line breaks of the
// text turned into blanks.
void Log(std::string_view kind, std::string_view text, std::string_view answer = {}) {
  std::string line(kind);
  line += ": ";
  line += text;
  std::replace_if(
      line.begin(), line.end(), [](char c) { return c == '\r' || c == '\n'; }, ' ');
  if (!answer.empty()) line += std::string(" -> ") + std::string(answer);
  WriteLog(line);
}

}  // namespace

void TNonInteractiveUserInterface::ShowError(std::string_view text) { Log("Error", text); }

void TNonInteractiveUserInterface::ShowWarning(std::string_view text) { Log("Warning", text); }

bool TNonInteractiveUserInterface::AskWarning(std::string_view text) {
  Log("Warning question", text, "Cancel");
  return false;
}

bool TNonInteractiveUserInterface::AskConfirm(std::string_view text) {
  Log("Confirmation", text, "Cancel");
  return false;
}

bool TNonInteractiveUserInterface::AskAbortRetry(std::string_view text) {
  Log("Abort or retry", text, "Abort");
  return true;
}

TModalResult TNonInteractiveUserInterface::AskYesNoCancel(std::string_view text) {
  Log("Yes, no or cancel", text, "Cancel");
  return mrCancel;
}

int TNonInteractiveUserInterface::ShowTimedInfo(std::string_view text, int) {
  Log("Information", text, "not shown");
  return -1;
}

bool TNonInteractiveUserInterface::PickOpenFile(std::string&, std::string_view, std::string_view,
                                                std::string_view title) {
  Log("Open file", title, "Cancel");
  return false;
}

bool TNonInteractiveUserInterface::PickSaveFile(std::string&, std::string_view, std::string_view,
                                                std::string_view title) {
  Log("Save file", title, "Cancel");
  return false;
}

bool TNonInteractiveUserInterface::AskMapUnit(TMapUnitAnswer& answer, int) {
  Log("Map unit", "not asked", Format("unit %d, scale %g", {answer.Unit, answer.Scale}));
  return true;
}

void TNonInteractiveUserInterface::ShowProgress(std::string_view status, int percent) {
  const char* wanted = std::getenv("ZEV_PROGRESS");
  if (!wanted || std::strcmp(wanted, "1") != 0) return;
  std::fprintf(stderr, "%.*s %d%%\n", static_cast<int>(status.size()), status.data(), percent);
}
