#pragma once
// The application log "debug.log": one line per call, optionally stamped with
// date, time and two counters. Writing never raises: a log that cannot be
// written must not break the operation that logs.
//
// A host chooses the log through the environment variable ZEV_LOG, read when
// the log is first used: unset, the log is "debug.log" in the current
// folder; a path names the log file; empty, "off" or "0" writes no log.
//
// The file stays open from line to line (each line is flushed as it is
// written, so a crash loses none) and is opened again when FileName changes
// or another program removed or moved the file.
// Past RollOverBytes it rolls over: the file becomes "<name>.1", replacing an
// older one, and a new file starts.
#include <cstdint>
#include <cstdio>
#include <mutex>
#include <string>
#include <string_view>

class QDateTime;

class TAppLog {
public:
  bool Enabled = true;
  // A bare name, so the file lies in the current directory.
  std::string FileName = "debug.log";
  std::string Separator = " ~ ";
  int32_t Counter1 = 0;
  int32_t Counter2 = 0;
  bool Append = true;  // false: every line starts the file anew
  bool ShowTime = true;
  bool Milliseconds = true;
  bool ShowDate = true;
  bool StampFirst = true;  // stamp and counters before the text, else after it
  bool ShowCounters = true;
  int64_t RollOverBytes = 10 * 1024 * 1024;

  TAppLog() = default;
  ~TAppLog();
  TAppLog(const TAppLog&) = delete;
  TAppLog& operator=(const TAppLog&) = delete;

  // Applies a ZEV_LOG value (null: not set).
  void ApplySetting(const char* setting);
  // The line written for `text` at the local time `at` (without line end).
  // With the defaults: "12/11/2026 ~ 23:45:10.123 ~        0 ~  0 ~ text".
  std::string BuildLine(std::string_view text, const QDateTime& at) const;
  // Appends the line for `text` at the current time. False when the file
  // cannot be opened or written; LastError() then tells why. Never throws.
  bool Write(std::string_view text) noexcept;
  // Why the last Write failed; empty after a successful one.
  std::string LastError() const;

private:
  // The open file for the current name and mode; null when it cannot be
  // opened (FLastError says why).
  std::FILE* OpenFile();
  void CloseFile();
  bool RollOver();

  mutable std::mutex FLock;
  std::string FLastError;
  std::FILE* FFile = nullptr;
  std::string FOpenName;
  int64_t FOpenSize = 0;
};

// The shared log of the process.
TAppLog& AppLog();
// AppLog().Write(text).
bool WriteLog(std::string_view text) noexcept;
