#pragma once
// The one replaceable user-interface service: messages, questions and file
// pickers go through it, so the engine never opens a window by itself. The
// default is the non-interactive service; windows install the dialog one and
// tests a scripted one.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

enum TModalResult { mrNone = 0, mrOk = 1, mrCancel = 2, mrAbort = 3, mrRetry = 4, mrIgnore = 5, mrYes = 6, mrNo = 7 };

// The distance unit of a source that names none (its index in the
// importers' unit list, 1 metres) and a factor for its coordinates.
struct TMapUnitAnswer {
  int32_t Unit = 1;
  double Scale = 1;
  // Keep the answer for the other files of the batch.
  bool SameForBatch = false;
};

class TUserInterface {
public:
  virtual ~TUserInterface() = default;
  // Error box with OK.
  virtual void ShowError(std::string_view text) = 0;
  // Warning box with OK.
  virtual void ShowWarning(std::string_view text) = 0;
  // Warning box with OK and Cancel; true for OK.
  virtual bool AskWarning(std::string_view text) = 0;
  // Confirmation box with OK and Cancel; true for OK.
  virtual bool AskConfirm(std::string_view text) = 0;
  // Confirmation box with Abort and Retry; true for Abort.
  virtual bool AskAbortRetry(std::string_view text) = 0;
  // Confirmation box with Yes, No and Cancel: mrYes, mrNo or mrCancel.
  virtual TModalResult AskYesNoCancel(std::string_view text) = 0;
  // Information box "Information" that closes by itself after `milliseconds`;
  // -1 when nothing could be shown.
  virtual int ShowTimedInfo(std::string_view text, int milliseconds) = 0;
  // Open and save pickers: `fileName` is the start and, when the user
  // confirms (true), the chosen name. The save picker asks before overwriting.
  virtual bool PickOpenFile(std::string& fileName, std::string_view filter, std::string_view defaultExt,
                            std::string_view title) = 0;
  virtual bool PickSaveFile(std::string& fileName, std::string_view filter, std::string_view defaultExt,
                            std::string_view title) = 0;
  // The map unit of a file of a batch of `batchSize`: `answer` is the start
  // and, when confirmed (true), the choice.
  virtual bool AskMapUnit(TMapUnitAnswer& answer, int batchSize) = 0;
  // Progress of long work: what is being done and how far, 0 to 100.
  virtual void ShowProgress(std::string_view status, int percent) = 0;
};

// The current service (the non-interactive one until another is installed).
TUserInterface& UserInterface();
// Installs `service` and returns the previous one; null restores the default.
std::unique_ptr<TUserInterface> SetUserInterface(std::unique_ptr<TUserInterface> service);

// Shorthands for UserInterface().X(...).
void ShowError(std::string_view text);
void ShowWarning(std::string_view text);
bool AskWarning(std::string_view text);
bool AskConfirm(std::string_view text);
bool AskAbortRetry(std::string_view text);
TModalResult AskYesNoCancel(std::string_view text);
int ShowTimedInfo(std::string_view text, int milliseconds);
bool PickOpenFile(std::string& fileName, std::string_view filter, std::string_view defaultExt, std::string_view title);
bool PickSaveFile(std::string& fileName, std::string_view filter, std::string_view defaultExt, std::string_view title);
bool AskMapUnit(TMapUnitAnswer& answer, int batchSize);
void ShowProgress(std::string_view status, int percent);
