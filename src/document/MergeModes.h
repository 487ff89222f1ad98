#pragma once
// Managers merge another document's items by name: what one source item
// does, by merge mode (TMergeMode) and by whether the target holds an item
// of its name.
#include <cstdint>
#include <exception>
#include <string>
#include <string_view>

#include "core/AppLog.h"
#include "document/GeoNodeItems.h"

enum class TMergeStep { Skip, Add, Update, Remove };

constexpr TMergeStep MergeStep(int32_t mode, bool present) {
  switch (mode) {
    case mmReplace:
      return TMergeStep::Add;
    case mmAddMissing:
      return present ? TMergeStep::Skip : TMergeStep::Add;
    case mmUpdateExisting:
      return present ? TMergeStep::Update : TMergeStep::Skip;
    case mmAddAndUpdate:
      return present ? TMergeStep::Update : TMergeStep::Add;
    case mmRemove:
      return present ? TMergeStep::Remove : TMergeStep::Skip;
    default:
      return TMergeStep::Skip;
  }
}

// Runs the merge step of the item called `name`. An item that cannot be
// merged (its name taken, say) is logged and skipped, so the others still
// merge.
template <class F>
void MergeItem(std::string_view name, F&& step) {
  try {
    step();
  } catch (const std::exception& e) {
    WriteLog("Merge of '" + std::string(name) + "' skipped: " + e.what());
  }
}
