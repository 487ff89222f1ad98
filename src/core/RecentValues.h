#pragma once
// The values made last from a few keys, so that a key met again (a style
// among the few a map takes turns with) is not made again. The oldest goes
// first once Kept are there.
#include <cstddef>
#include <utility>
#include <vector>

template <class TKey, class TValue, size_t Kept = 16>
class TRecentValues {
public:
  // The value made from a key Same as Key, or Make(Key) kept for the next
  // time. Valid until the next call.
  template <class TLookup, class TSame, class TMake>
  const TValue& Find(const TLookup& key, TSame same, TMake make) {
    for (const auto& [Known, Value] : FValues)
      if (same(Known, key)) return Value;
    if (FValues.size() == Kept) FValues.erase(FValues.begin());
    FValues.emplace_back(TKey(key), make(key));
    return FValues.back().second;
  }

private:
  std::vector<std::pair<TKey, TValue>> FValues;
};
