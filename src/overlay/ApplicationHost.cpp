#include "overlay/ApplicationHost.h"

#include <QGuiApplication>
#include <string>

#include "core/AppLog.h"
#include "core/Exceptions.h"

namespace {

// A plain pointer: it must not be destroyed by exit handlers in an order
// that Qt does not expect.
QGuiApplication* OwnApplication = nullptr;
QtMessageHandler HostMessageHandler = nullptr;

const char* MessageKind(QtMsgType type) {
  switch (type) {
    case QtDebugMsg:
      return "debug";
    case QtInfoMsg:
      return "info";
    case QtWarningMsg:
      return "warning";
    case QtCriticalMsg:
      return "critical";
    case QtFatalMsg:
      return "fatal";
  }
  return "message";
}

void LogQtMessage(QtMsgType type, const QMessageLogContext&, const QString& text) {
  WriteLog(std::string("Qt ") + MessageKind(type) + ": " + text.toStdString());
}

}  // namespace

void EnsureApplication() {
  if (QCoreApplication* host = QCoreApplication::instance()) {
    // Fonts and painting on a console application would end the host's
    // process.
    if (!qobject_cast<QGuiApplication*>(host))
      throw EInvalidArgument(
          "The host's Qt application object has no GUI support: the overlay needs a QGuiApplication");
    return;
  }
  HostMessageHandler = qInstallMessageHandler(LogQtMessage);
  // The command line outranks QT_QPA_PLATFORM, so a host's display settings
  // cannot bring in a platform plugin that aborts without a display. Qt takes
  // the options it knows out of the array, so it is filled anew each time.
  static char name[] = "zevAveveve";
  static char platformOption[] = "-platform";
  static char platform[] = "offscreen";
  static char* argv[4];
  static int argc;
  argv[0] = name;
  argv[1] = platformOption;
  argv[2] = platform;
  argv[3] = nullptr;
  argc = 3;
  OwnApplication = new QGuiApplication(argc, argv);
}

void ReleaseOwnApplication() {
  if (!OwnApplication) return;
  delete OwnApplication;
  OwnApplication = nullptr;
  qInstallMessageHandler(HostMessageHandler);
  HostMessageHandler = nullptr;
}
