#include "core/AppLog.h"

#include <QDateTime>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <system_error>

#include <sys/stat.h>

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
    if (ShowDate) stamp += at.date().toString(QStringLiteral("MM/dd/yyyy")).toStdString() + Separator;
    if (ShowTime) {
      const QTime t = at.time();
      stamp += Milliseconds ? Format("%2.2d:%2.2d:%2.2d.%3.3d", {t.hour(), t.minute(), t.second(), t.msec()})
                            : t.toString(QStringLiteral("HH:mm:ss")).toStdString();
      stamp += Separator;
    }
    line = StampFirst ? stamp + line : line + Separator + stamp;
  }
  return line;
}

TAppLog::~TAppLog() { CloseFile(); }

void TAppLog::CloseFile() {
  if (FFile) std::fclose(FFile);
  FFile = nullptr;
  FOpenName.clear();
}

namespace {

// Whether the open file is still the one under the log's name: another
// program may have removed or moved it away.
bool StillNamed(std::FILE* file, const std::string& name) {
  struct stat open {
  }, named{};
  return fstat(fileno(file), &open) == 0 && stat(name.c_str(), &named) == 0 && open.st_dev == named.st_dev &&
         open.st_ino == named.st_ino;
}

}  // namespace

std::FILE* TAppLog::OpenFile() {
  if (FFile && FOpenName == FileName && Append && StillNamed(FFile, FileName)) return FFile;
  CloseFile();
  // Without Append every line starts the file anew, so it is opened for each.
  FFile = std::fopen(FileName.c_str(), Append ? "ab" : "wb");
  if (!FFile) {
    FLastError = "Cannot open the log file \"" + FileName + "\": " + std::generic_category().message(errno);
    return nullptr;
  }
  FOpenName = FileName;
  std::fseek(FFile, 0, SEEK_END);
  const long at = std::ftell(FFile);
  FOpenSize = at > 0 ? at : 0;
  return FFile;
}

// The full log becomes "<name>.1" and a new one starts; false when the new
// one cannot be opened.
bool TAppLog::RollOver() {
  CloseFile();
  std::rename(FileName.c_str(), (FileName + ".1").c_str());
  return OpenFile() != nullptr;
}

bool TAppLog::Write(std::string_view text) noexcept {
  std::lock_guard lock(FLock);
  if (!Enabled) return true;
  try {
    const std::string line = BuildLine(text, QDateTime::currentDateTime()) + "\n";
    if (!OpenFile()) return false;
    if (Append && FOpenSize > 0 && FOpenSize + int64_t(line.size()) > RollOverBytes && !RollOver()) return false;
    errno = 0;
    const bool ok = std::fwrite(line.data(), 1, line.size(), FFile) == line.size() && std::fflush(FFile) == 0;
    if (!ok) {  // a full disk often shows only at the flush
      FLastError = "Cannot write the log file \"" + FileName + "\": " + std::generic_category().message(errno);
      CloseFile();
      return false;
    }
    FOpenSize += int64_t(line.size());
    if (!Append) CloseFile();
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
