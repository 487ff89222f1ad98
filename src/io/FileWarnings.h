#pragma once
// Warnings of one read or write of files: a skipped line, an unknown
// keyword, a clause that fell back to its defaults. They are collected per
// call, so that the caller can show or test them, and written to the
// application log by Log(); none is dropped without a trace.
#include <cstddef>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

class TFileWarnings {
public:
  // Texts kept word for word; beyond this many only the count grows, so a
  // file damaged on every line cannot fill the memory with warnings.
  static constexpr size_t MaxKept = 1000;

  // The file (or other source) that later warnings are about.
  void SetSource(std::string source) { FSource = std::move(source); }
  const std::string& Source() const { return FSource; }
  // "<source>(<line>): <text>", or "<source>: <text>" when Line is 0.
  void Add(int line, std::string_view text);
  const std::vector<std::string>& Items() const { return FItems; }
  // Every warning added, also those whose text was not kept.
  size_t Count() const { return FCount; }
  bool Empty() const { return FCount == 0; }
  // Whether some kept warning contains `Part` (for callers that react to one
  // kind of warning, and for tests).
  bool Contains(std::string_view part) const;
  void Append(const TFileWarnings& other);
  // Writes each kept warning to the application log, then one line with the
  // number of those not kept, if any.
  void Log() const;

private:
  std::string FSource;
  std::vector<std::string> FItems;
  size_t FCount = 0;
};
