/*
 * Every call of the service is first appended to the call record. Questions then go through Take,
 * which pops the front of the answer queue and returns it only when it holds the type that
 * question expects; otherwise the test fails and the caller's safe answer comes back. Pickers and
 * the map-unit question ask for an optional and treat nullopt as cancelled. The guard swaps the
 * scripted service in and, on destruction, checks that the queue is drained before it restores the
 * previous one.
 */
#include "support/ScriptedUserInterface.h"

#include <gtest/gtest.h>

template <typename T>
T TScriptedUserInterface::Take(TUiCall kind, std::string_view text, T safe) {
  FCalls.push_back({kind, std::string(text)});
  // The call is recorded before this check, so an unexpected question still shows in Calls().
  if (FAnswers.empty()) {
    ADD_FAILURE() << "unexpected question: " << text;
    return safe;
  }
  TAnswer answer = std::move(FAnswers.front());
  FAnswers.pop_front();
  // A mismatched answer has already been popped, so the answers behind it keep their order for the
  // next questions.
  if (!std::holds_alternative<T>(answer)) {
    ADD_FAILURE() << "the scripted answer does not fit the question: " << text;
    return safe;
  }
  return std::get<T>(std::move(answer));
}

void TScriptedUserInterface::ShowError(std::string_view text) {
  FCalls.push_back({TUiCall::ShowError, std::string(text)});
}

void TScriptedUserInterface::ShowWarning(std::string_view text) {
  FCalls.push_back({TUiCall::ShowWarning, std::string(text)});
}

bool TScriptedUserInterface::AskWarning(std::string_view text) { return Take(TUiCall::AskWarning, text, false); }

bool TScriptedUserInterface::AskConfirm(std::string_view text) { return Take(TUiCall::AskConfirm, text, false); }

// The safe answer here is true, while AskWarning and AskConfirm fall back to false.
bool TScriptedUserInterface::AskAbortRetry(std::string_view text) { return Take(TUiCall::AskAbortRetry, text, true); }

TModalResult TScriptedUserInterface::AskYesNoCancel(std::string_view text) {
  return Take(TUiCall::AskYesNoCancel, text, mrCancel);
}

int TScriptedUserInterface::ShowTimedInfo(std::string_view text, int) {
  FCalls.push_back({TUiCall::ShowTimedInfo, std::string(text)});
  return TimedInfoResult;
}

bool TScriptedUserInterface::Pick(TUiCall kind, std::string& fileName, std::string_view title) {
  const std::optional<std::string> picked = Take(kind, title, std::optional<std::string>());
  if (!picked) return false;
  fileName = *picked;
  return true;
}

bool TScriptedUserInterface::PickOpenFile(std::string& fileName, std::string_view, std::string_view,
                                          std::string_view title) {
  return Pick(TUiCall::PickOpenFile, fileName, title);
}

bool TScriptedUserInterface::PickSaveFile(std::string& fileName, std::string_view, std::string_view,
                                          std::string_view title) {
  return Pick(TUiCall::PickSaveFile, fileName, title);
}

bool TScriptedUserInterface::AskMapUnit(TMapUnitAnswer& answer, int) {
  const std::optional<TMapUnitAnswer> chosen = Take(TUiCall::AskMapUnit, "Map Unit", std::optional<TMapUnitAnswer>());
  if (!chosen) return false;
  answer = *chosen;
  return true;
}

void TScriptedUserInterface::ShowProgress(std::string_view status, int percent) {
  FCalls.push_back({TUiCall::ShowProgress, std::string(status) + " " + std::to_string(percent)});
}

TScriptedUserInterfaceGuard::TScriptedUserInterfaceGuard() {
  auto scripted = std::make_unique<TScriptedUserInterface>();
  FScripted = scripted.get();
  // The unique_ptr passes to SetUserInterface, so FScripted only points at the object that is now
  // installed; the returned previous service is kept for the destructor.
  FPrevious = SetUserInterface(std::move(scripted));
}

TScriptedUserInterfaceGuard::~TScriptedUserInterfaceGuard() {
  EXPECT_EQ(FScripted->PendingAnswers(), 0u) << "scripted answers left unused";
  SetUserInterface(std::move(FPrevious));
}
