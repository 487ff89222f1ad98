#pragma once
// A user-interface service for tests: it records every call and answers the
// questions from a queue of scripted answers. A question with the queue empty,
// or with an answer of the wrong kind, fails the running test and gets the
// safe answer of the non-interactive service.
#include <deque>
#include <memory>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "core/UserInterface.h"

enum class TUiCall {
  ShowError,
  ShowWarning,
  AskWarning,
  AskConfirm,
  AskAbortRetry,
  AskYesNoCancel,
  ShowTimedInfo,
  PickOpenFile,
  PickSaveFile,
  AskMapUnit,
  ShowProgress
};

struct TUiRecord {
  TUiCall Kind;
  std::string Text;  // the message, or the title of a picker
};

class TScriptedUserInterface : public TUserInterface {
public:
  // Answers, consumed in order: a bool for AskWarning, AskConfirm and
  // AskAbortRetry; a TModalResult for AskYesNoCancel; a picked file name (or
  // nullopt for a cancelled picker) for PickOpenFile and PickSaveFile.
  // ShowError, ShowWarning and ShowTimedInfo take no answer; ShowTimedInfo
  // returns TimedInfoResult. AskMapUnit takes a TMapUnitAnswer (nullopt:
  // cancelled). ShowProgress is recorded as "<status> <percent>".
  using TAnswer = std::variant<bool, TModalResult, std::optional<std::string>, std::optional<TMapUnitAnswer>>;

  void Answer(TAnswer answer) { FAnswers.push_back(std::move(answer)); }
  void AnswerPicked(std::string fileName) { Answer(std::optional<std::string>(std::move(fileName))); }
  void AnswerPickCancelled() { Answer(std::optional<std::string>()); }
  void AnswerMapUnit(std::optional<TMapUnitAnswer> unit) { Answer(unit); }
  size_t PendingAnswers() const { return FAnswers.size(); }
  const std::vector<TUiRecord>& Calls() const { return FCalls; }
  int TimedInfoResult = mrOk;

  void ShowError(std::string_view text) override;
  void ShowWarning(std::string_view text) override;
  bool AskWarning(std::string_view text) override;
  bool AskConfirm(std::string_view text) override;
  bool AskAbortRetry(std::string_view text) override;
  TModalResult AskYesNoCancel(std::string_view text) override;
  int ShowTimedInfo(std::string_view text, int milliseconds) override;
  bool PickOpenFile(std::string& fileName, std::string_view filter, std::string_view defaultExt,
                    std::string_view title) override;
  bool PickSaveFile(std::string& fileName, std::string_view filter, std::string_view defaultExt,
                    std::string_view title) override;
  bool AskMapUnit(TMapUnitAnswer& answer, int batchSize) override;
  void ShowProgress(std::string_view status, int percent) override;

private:
  template <typename T>
  T Take(TUiCall kind, std::string_view text, T safe);
  bool Pick(TUiCall kind, std::string& fileName, std::string_view title);

  std::deque<TAnswer> FAnswers;
  std::vector<TUiRecord> FCalls;
};

// Installs a scripted service for its lifetime and restores the previous one.
// Answers left unused at the end fail the test.
class TScriptedUserInterfaceGuard {
public:
  TScriptedUserInterfaceGuard();
  ~TScriptedUserInterfaceGuard();
  TScriptedUserInterfaceGuard(const TScriptedUserInterfaceGuard&) = delete;
  TScriptedUserInterfaceGuard& operator=(const TScriptedUserInterfaceGuard&) = delete;

  TScriptedUserInterface& UI() { return *FScripted; }
  TScriptedUserInterface* operator->() { return FScripted; }

private:
  TScriptedUserInterface* FScripted;
  std::unique_ptr<TUserInterface> FPrevious;
};
