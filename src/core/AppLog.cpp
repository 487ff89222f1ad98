#include "core/AppLog.h"

#include <QDateTime>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <system_error>

#include "core/Format.h"
#include "core/StringUtils.h"

void TAppLog::ApplySetting(const char* setting) {
  if (!setting) return;
  const std::string_view value = setting;
  if (value.empty() || SameText(value, "off") || value == "0") {
    Enabled = false;
    return;
  }
  FileName = value;
}

std::string TAppLog::BuildLine(std::string_view text, const QDateTime& at) const {
  std::string line(text);
  if (ShowCounters) {
    const std::string counters = Format("%8d%s%2d%s", {Counter1, Separator, Counter2, Separator});
    line = StampFirst ? counters + line : line + Separator + counters;
  }
  if (ShowDate || ShowTime) {
    std::string stamp;
    if (ShowDate)
      stamp += at.date().toString(QStringLiteral("MM/dd/yyyy")).toStdString() + Separator;
    if (ShowTime) {
      const QTime t = at.time();
      stamp += Milliseconds
                   ? Format("%2.2d:%2.2d:%2.2d.%3.3d", {t.hour(), t.minute(), t.second(), t.msec()})
                   : t.toString(QStringLiteral("HH:mm:ss")).toStdString();
      stamp += Separator;
    }
    line = StampFirst ? stamp + line : line + Separator + stamp;
  }
  return line;
}

bool TAppLog::Write(std::string_view text) noexcept {
  std::lock_guard lock(FLock);
  if (!Enabled)
    return true;
  try {
    const std::string line = BuildLine(text, QDateTime::currentDateTime()) + "\n";
    std::FILE* file = std::fopen(FileName.c_str(), Append ? "ab" : "wb");
    if (!file) {
      const int error = errno;
      FLastError = "Cannot open the log file \"" + FileName + "\": " + std::generic_category().message(error);
      return false;
    }
    errno = 0;
    bool ok = std::fwrite(line.data(), 1, line.size(), file) == line.size();
    int error = errno;
    if (std::fclose(file) != 0) {  // a full disk often shows only here
      ok = false;
      error = error ? error : errno;
    }
    if (!ok) {
      FLastError = "Cannot write the log file \"" + FileName + "\": " + std::generic_category().message(error);
      return false;
    }
    FLastError.clear();
    return true;
  } catch (...) {
    // Only running out of memory gets here; the text fits without allocating.
    FLastError = "Out of memory";
    return false;
  }
}

std::string TAppLog::LastError() const {
  std::lock_guard lock(FLock);
  return FLastError;
}

TAppLog& AppLog() {
  static TAppLog log;
  static const bool configured = (log.ApplySetting(std::getenv("ZEV_LOG")), true);
  (void)configured;
  return log;
}

bool WriteLog(std::string_view text) noexcept { return AppLog().Write(text); }
