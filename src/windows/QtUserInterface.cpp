/*
 * Implements the interactive user-interface service with modal Qt dialogs. Each message box goes
 * through Ask, which parents it on the active window, titles it with the application's display
 * name and returns the pressed button; each Ask method turns that button into its own answer. File
 * choices go through PickFile, which builds a QFileDialog whose filter QtFileFilter converts from
 * the pipe-separated form, and writes the chosen path back only when the dialog is accepted.
 * Map-unit questions and progress get no window: the first logs and keeps the caller's answer, the
 * second does nothing.
 */
#include "windows/QtUserInterface.h"

#include <QApplication>
#include <QFileDialog>
#include <QMessageBox>
#include <QStringList>
#include <QTimer>

#include "core/AppLog.h"
#include "core/Format.h"

namespace {

// The length is passed explicitly, so a string_view that is not NUL-terminated converts correctly.
QString Text(std::string_view text) { return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())); }

QWidget* ActiveWindow() { return QApplication::activeWindow(); }

QMessageBox::StandardButton Ask(QMessageBox::Icon icon, std::string_view text, QMessageBox::StandardButtons buttons) {
  QMessageBox box(icon, QApplication::applicationDisplayName(), Text(text), buttons, ActiveWindow());
  return static_cast<QMessageBox::StandardButton>(box.exec());
}

// On cancel, or when nothing was selected, fileName keeps the caller's value, so callers can pass
// a start name and test only the result.
bool PickFile(QFileDialog::AcceptMode mode, std::string& fileName, std::string_view filter, std::string_view defaultExt,
              std::string_view title) {
  QFileDialog dialog(ActiveWindow(), Text(title), Text(fileName), QtFileFilter(filter));
  dialog.setAcceptMode(mode);
  dialog.setFileMode(mode == QFileDialog::AcceptOpen ? QFileDialog::ExistingFile : QFileDialog::AnyFile);
  // QFileDialog wants the suffix without its dot: ".txt" becomes "txt", while "txt" is taken
  // unchanged.
  dialog.setDefaultSuffix(Text(defaultExt).remove(0, defaultExt.starts_with('.') ? 1 : 0));
  if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return false;
  fileName = dialog.selectedFiles().front().toStdString();
  return true;
}

}  // namespace

void TQtUserInterface::ShowError(std::string_view text) { Ask(QMessageBox::Critical, text, QMessageBox::Ok); }

void TQtUserInterface::ShowWarning(std::string_view text) { Ask(QMessageBox::Warning, text, QMessageBox::Ok); }

bool TQtUserInterface::AskWarning(std::string_view text) {
  return Ask(QMessageBox::Warning, text, QMessageBox::Ok | QMessageBox::Cancel) == QMessageBox::Ok;
}

bool TQtUserInterface::AskConfirm(std::string_view text) {
  return Ask(QMessageBox::Question, text, QMessageBox::Ok | QMessageBox::Cancel) == QMessageBox::Ok;
}

// True means the user chose Abort, not Retry.
bool TQtUserInterface::AskAbortRetry(std::string_view text) {
  return Ask(QMessageBox::Question, text, QMessageBox::Abort | QMessageBox::Retry) == QMessageBox::Abort;
}

TModalResult TQtUserInterface::AskYesNoCancel(std::string_view text) {
  switch (Ask(QMessageBox::Question, text, QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel)) {
    case QMessageBox::Yes:
      return mrYes;
    case QMessageBox::No:
      return mrNo;
    default:
      return mrCancel;
  }
}

int TQtUserInterface::ShowTimedInfo(std::string_view text, int milliseconds) {
  QMessageBox box(QMessageBox::Information, "Information", Text(text), QMessageBox::Ok, ActiveWindow());
  box.setWindowModality(Qt::ApplicationModal);
  bool timedOut = false;
  // The box is the timer's context object, so the timer is dropped if the box goes first. When it
  // fires it closes the box with Ok and marks the timeout, which turns the answer into
  // TimedInfoTimedOut instead of mrOk.
  QTimer::singleShot(milliseconds, &box, [&] {
    timedOut = true;
    box.done(QMessageBox::Ok);
  });
  box.raise();
  box.exec();
  return timedOut ? TimedInfoTimedOut : mrOk;
}

bool TQtUserInterface::PickOpenFile(std::string& fileName, std::string_view filter, std::string_view defaultExt,
                                    std::string_view title) {
  return PickFile(QFileDialog::AcceptOpen, fileName, filter, defaultExt, title);
}

bool TQtUserInterface::PickSaveFile(std::string& fileName, std::string_view filter, std::string_view defaultExt,
                                    std::string_view title) {
  return PickFile(QFileDialog::AcceptSave, fileName, filter, defaultExt, title);
}

bool TQtUserInterface::AskMapUnit(TMapUnitAnswer& answer, int) {
  WriteLog(Format("Map unit not asked (no window yet): unit %d, scale %g", {answer.Unit, answer.Scale}));
  return true;
}

void TQtUserInterface::ShowProgress(std::string_view, int) {}

QString QtFileFilter(std::string_view filter) {
  const QStringList parts = Text(filter).split('|');
  QStringList filters;
  // Parts are taken in description and pattern pairs, and a trailing odd part is dropped. Within a
  // pattern, ';' becomes a space: "Data|*.txt;*.csv" gives "Data (*.txt *.csv)".
  for (qsizetype i = 0; i + 1 < parts.size(); i += 2)
    filters << QString("%1 (%2)").arg(parts[i], QString(parts[i + 1]).replace(';', ' '));
  return filters.join(";;");
}
