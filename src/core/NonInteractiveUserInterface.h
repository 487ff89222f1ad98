#pragma once
// The service of the hidden overlay and of hosts without a display: it never
// blocks and takes the safe answer (nothing deleted, nothing overwritten):
//   AskWarning, AskConfirm      false (Cancel)
//   AskAbortRetry               true (Abort)
//   AskYesNoCancel              mrCancel
//   ShowTimedInfo               -1 (nothing shown)
//   PickOpenFile, PickSaveFile  false, the name unchanged
//   AskMapUnit                  true, the answer unchanged (metres unless
//                               the caller started from another)
// Every message and question goes to the application log with its answer.
// Progress goes to standard error, and only when the host asks for it with
// the environment variable ZEV_PROGRESS=1: a library prints nothing of its
// own accord.
#include "core/UserInterface.h"

class TNonInteractiveUserInterface : public TUserInterface {
public:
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
};
