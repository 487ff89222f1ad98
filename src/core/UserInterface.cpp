#include "core/UserInterface.h"

#include "core/NonInteractiveUserInterface.h"

namespace {

std::unique_ptr<TUserInterface>& Current() {
  static std::unique_ptr<TUserInterface> service = std::make_unique<TNonInteractiveUserInterface>();
  return service;
}

}  // namespace

TUserInterface& UserInterface() { return *Current(); }

std::unique_ptr<TUserInterface> SetUserInterface(std::unique_ptr<TUserInterface> service) {
  if (!service) service = std::make_unique<TNonInteractiveUserInterface>();
  Current().swap(service);
  return service;
}

void ShowError(std::string_view text) { UserInterface().ShowError(text); }
void ShowWarning(std::string_view text) { UserInterface().ShowWarning(text); }
bool AskWarning(std::string_view text) { return UserInterface().AskWarning(text); }
bool AskConfirm(std::string_view text) { return UserInterface().AskConfirm(text); }
bool AskAbortRetry(std::string_view text) { return UserInterface().AskAbortRetry(text); }
TModalResult AskYesNoCancel(std::string_view text) { return UserInterface().AskYesNoCancel(text); }
int ShowTimedInfo(std::string_view text, int milliseconds) { return UserInterface().ShowTimedInfo(text, milliseconds); }
bool PickOpenFile(std::string& fileName, std::string_view filter, std::string_view defaultExt, std::string_view title) {
  return UserInterface().PickOpenFile(fileName, filter, defaultExt, title);
}
bool PickSaveFile(std::string& fileName, std::string_view filter, std::string_view defaultExt, std::string_view title) {
  return UserInterface().PickSaveFile(fileName, filter, defaultExt, title);
}
bool AskMapUnit(TMapUnitAnswer& answer, int batchSize) { return UserInterface().AskMapUnit(answer, batchSize); }
void ShowProgress(std::string_view status, int percent) { UserInterface().ShowProgress(status, percent); }
