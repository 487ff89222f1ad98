/*
 * Checks the user-interface service. The non-interactive default logs each message and question
 * and answers with the cautious choice. The current service can be swapped for a scope by a guard,
 * or for good by SetUserInterface. The free functions reach whichever service is current, and the
 * scripted double flags questions it has no answer for. TLogCapture points the shared AppLog at a
 * temporary file so the logged lines can be compared word for word.
 */
#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "core/AppLog.h"
#include "core/NonInteractiveUserInterface.h"
#include "core/UserInterface.h"
#include "support/ScriptedUserInterface.h"
#include "support/TempDir.h"

namespace {

// Points the shared log at a temporary file without stamps for one test.
class TLogCapture {
public:
  // FDir and FSaved are built before this body runs, so the old settings are copied before any is
  // changed; turning the stamps off keeps each logged line free of varying text.
  TLogCapture() : FSaved(AppLog()) {
    AppLog().FileName = (FDir.Path() / "ui.log").string();
    AppLog().ShowDate = AppLog().ShowTime = AppLog().ShowCounters = false;
  }
  // Only these four settings are restored, and this body runs before FDir is destroyed, so the log
  // points away from the temporary folder before it goes.
  ~TLogCapture() {
    AppLog().FileName = FSaved.FileName;
    AppLog().ShowDate = FSaved.ShowDate;
    AppLog().ShowTime = FSaved.ShowTime;
    AppLog().ShowCounters = FSaved.ShowCounters;
  }
  std::string Text() const {
    std::ifstream in(AppLog().FileName);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
  }

private:
  // FDir is declared before FSaved, so it is destroyed after FSaved, once the log no longer uses
  // the file inside it.
  TTempDir FDir;
  struct TSaved {
    explicit TSaved(const TAppLog& log)
        : FileName(log.FileName), ShowDate(log.ShowDate), ShowTime(log.ShowTime), ShowCounters(log.ShowCounters) {}
    std::string FileName;
    bool ShowDate, ShowTime, ShowCounters;
  } FSaved;
};

}  // namespace

TEST(NonInteractiveUserInterface, SafeAnswersAreLogged) {
  TLogCapture capture;
  TNonInteractiveUserInterface ui;
  // The line break in the message is logged as a space, so each entry stays on one line.
  ui.ShowError("Disk\nfull");
  ui.ShowWarning("Careful");
  EXPECT_FALSE(ui.AskWarning("Go on?"));
  EXPECT_FALSE(ui.AskConfirm("Delete the layer?"));
  // For abort-or-retry, true means abort, the cautious answer; the other questions return false or
  // mrCancel and log "Cancel".
  EXPECT_TRUE(ui.AskAbortRetry("Import failed"));
  EXPECT_EQ(ui.AskYesNoCancel("Save changes?"), mrCancel);
  // -1 goes with the "not shown" entry in the log.
  EXPECT_EQ(ui.ShowTimedInfo("Imported", 2000), -1);
  std::string name = "start.gsf";
  EXPECT_FALSE(ui.PickOpenFile(name, "*.gsf", "gsf", "Open geo set"));
  EXPECT_FALSE(ui.PickSaveFile(name, "*.gsf", "gsf", "Save geo set"));
  // A cancelled picker leaves the name as it was.
  EXPECT_EQ(name, "start.gsf");
  EXPECT_EQ(capture.Text(),
            "Error: Disk full\n"
            "Warning: Careful\n"
            "Warning question: Go on? -> Cancel\n"
            "Confirmation: Delete the layer? -> Cancel\n"
            "Abort or retry: Import failed -> Abort\n"
            "Yes, no or cancel: Save changes? -> Cancel\n"
            "Information: Imported -> not shown\n"
            "Open file: Open geo set -> Cancel\n"
            "Save file: Save geo set -> Cancel\n");
}

// The default must come back once the guard's scope ends, which the second dynamic_cast checks.
TEST(UserInterface, TheDefaultServiceIsNonInteractiveAndCanBeReplaced) {
  TLogCapture capture;
  EXPECT_NE(dynamic_cast<TNonInteractiveUserInterface*>(&UserInterface()), nullptr);
  {
    TScriptedUserInterfaceGuard scripted;
    EXPECT_EQ(&UserInterface(), &scripted.UI());
  }
  EXPECT_NE(dynamic_cast<TNonInteractiveUserInterface*>(&UserInterface()), nullptr);

  // SetUserInterface hands back ownership of the service it replaces.
  auto previous = SetUserInterface(std::make_unique<TScriptedUserInterface>());
  EXPECT_NE(dynamic_cast<TNonInteractiveUserInterface*>(previous.get()), nullptr);
  // Passing nullptr takes out the scripted service and puts a non-interactive one back in place.
  auto scripted = SetUserInterface(nullptr);
  EXPECT_NE(dynamic_cast<TScriptedUserInterface*>(scripted.get()), nullptr);
  EXPECT_NE(dynamic_cast<TNonInteractiveUserInterface*>(&UserInterface()), nullptr);
  // The free function goes through the reinstated default, so its answer is logged in the capture.
  EXPECT_FALSE(AskConfirm("through the default"));
  EXPECT_EQ(capture.Text(), "Confirmation: through the default -> Cancel\n");
}

TEST(UserInterface, FreeFunctionsReachTheCurrentService) {
  TScriptedUserInterfaceGuard scripted;
  // Answers are used in the order questions arrive: true for AskWarning, false for AskConfirm and
  // AskAbortRetry, mrNo for AskYesNoCancel. The picked path serves the open dialog, and the cancel
  // serves the save dialog; ShowError and ShowWarning use none.
  scripted->Answer(true);
  scripted->Answer(false);
  scripted->Answer(false);
  scripted->Answer(mrNo);
  scripted->AnswerPicked("/data/in.mif");
  scripted->AnswerPickCancelled();
  scripted->TimedInfoResult = 7;

  ShowError("e");
  ShowWarning("w");
  EXPECT_TRUE(AskWarning("aw"));
  EXPECT_FALSE(AskConfirm("ac"));
  EXPECT_FALSE(AskAbortRetry("ar"));
  EXPECT_EQ(AskYesNoCancel("ync"), mrNo);
  EXPECT_EQ(ShowTimedInfo("ti", 2000), 7);
  std::string name = "old";
  EXPECT_TRUE(PickOpenFile(name, "*.mif", "mif", "Import"));
  EXPECT_EQ(name, "/data/in.mif");
  EXPECT_FALSE(PickSaveFile(name, "*.gsf", "gsf", "Save as"));
  EXPECT_EQ(name, "/data/in.mif");

  // Every call is recorded in order, messages included, so index 5 is the yes-no-cancel question
  // and index 8 the save dialog.
  const std::vector<TUiCall> kinds = {TUiCall::ShowError,     TUiCall::ShowWarning,   TUiCall::AskWarning,
                                      TUiCall::AskConfirm,    TUiCall::AskAbortRetry, TUiCall::AskYesNoCancel,
                                      TUiCall::ShowTimedInfo, TUiCall::PickOpenFile,  TUiCall::PickSaveFile};
  ASSERT_EQ(scripted->Calls().size(), kinds.size());
  for (size_t i = 0; i < kinds.size(); ++i) EXPECT_EQ(scripted->Calls()[i].Kind, kinds[i]) << i;
  EXPECT_EQ(scripted->Calls()[5].Text, "ync");
  EXPECT_EQ(scripted->Calls()[8].Text, "Save as");
}

TEST(ScriptedUserInterface, AnUnscriptedQuestionFailsTheTest) {
  TScriptedUserInterface ui;
  bool answer = true;
  // With nothing scripted, the question records a non-fatal failure and answers false.
  EXPECT_NONFATAL_FAILURE(answer = ui.AskConfirm("Delete?"), "unexpected question: Delete?");
  EXPECT_FALSE(answer);
  ui.Answer(mrYes);
  // A queued mrYes cannot answer a question that wants a bool: the kind of the next answer must
  // fit the question.
  EXPECT_NONFATAL_FAILURE(answer = ui.AskWarning("Overwrite?"), "does not fit");
  EXPECT_FALSE(answer);
}
