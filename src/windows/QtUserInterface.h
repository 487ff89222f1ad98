#pragma once
// The user-interface service of interactive programs: Qt message boxes and
// file dialogs. The hidden overlay never installs it.
#include <QString>

#include "core/UserInterface.h"

class TQtUserInterface final : public TUserInterface {
public:
  // What ShowTimedInfo answers when the box closed by itself.
  static constexpr int TimedInfoTimedOut = 32000;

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
  // The map-unit window and the progress frames come with the import
  // windows: until then the start answer stands (and the log says so), and
  // progress is not shown.
  bool AskMapUnit(TMapUnitAnswer& answer, int batchSize) override;
  void ShowProgress(std::string_view status, int percent) override;
};

// "Text files|*.txt|All files|*.*" as Qt writes it: "Text files (*.txt);;All files (*.*)".
QString QtFileFilter(std::string_view filter);
