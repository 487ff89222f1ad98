#include "io/FileWarnings.h"

#include <algorithm>

#include "core/AppLog.h"
#include "core/Format.h"

void TFileWarnings::Add(int line, std::string_view text) {
  ++FCount;
  if (FItems.size() >= MaxKept) return;
  FItems.push_back(line > 0 ? Format("%s(%d): %s", {FSource, line, text}) : Format("%s: %s", {FSource, text}));
}

bool TFileWarnings::Contains(std::string_view part) const {
  return std::any_of(FItems.begin(), FItems.end(),
                     [&](const std::string& item) { return item.find(part) != std::string::npos; });
}

void TFileWarnings::Append(const TFileWarnings& other) {
  for (const std::string& Item : other.FItems)
    if (FItems.size() < MaxKept) FItems.push_back(Item);
  FCount += other.FCount;
}

void TFileWarnings::Log() const {
  for (const std::string& Item : FItems) WriteLog(Item);
  if (FCount > FItems.size()) WriteLog(Format("%u further warnings not listed", {FCount - FItems.size()}));
}
