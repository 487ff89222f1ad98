#pragma once
// What the library's lists share: the duplicates policy, the change event,
// the capacity growth, the quicksort and the binary search.
#include <cstdint>
#include <functional>

class TObject;

// What a sorted list does with a key it already holds. The values are stored.
enum TDuplicates : uint8_t { dupIgnore = 0, dupAccept = 1, dupError = 2 };

using TNotifyEvent = std::function<void(TObject* sender)>;

// The lists' quicksort over the index range [L, R]. Cmp(I, P) compares the
// items at I and P three-way, Swap(I, J) exchanges two items. The pivot is the
// middle item, followed when a swap moves it, so equal keys end up in the
// order that this algorithm (and no other) gives. The cursors stay inside the
// range even when Cmp is inconsistent.
template <class TCmp, class TSwap>
void ListQuickSort(int l, int r, TCmp&& cmp, TSwap&& swap) {
  while (l < r) {
    int I = l, J = r, P = l + (r - l) / 2;
    do {
      while (I < r && cmp(I, P) < 0) ++I;
      while (J > l && cmp(J, P) > 0) --J;
      if (I <= J) {
        if (I != J) swap(I, J);
        if (P == I)
          P = J;
        else if (P == J)
          P = I;
        ++I;
        --J;
      }
    } while (I <= J);
    if (l < J) ListQuickSort(l, J, cmp, swap);
    l = I;
  }
}

// Binary search over Count items in ascending order. CompareAt(I) compares the
// item at I with the sought key three-way. Index receives the first item that
// is not below the key: the first of several equal items, or the insertion
// point when the key is absent.
template <class TCompareAt>
bool FindInSorted(int count, TCompareAt&& compareAt, int& index) {
  int Low = 0, High = count - 1;
  bool Found = false;
  while (Low <= High) {
    const int Middle = Low + (High - Low) / 2;
    const int C = compareAt(Middle);
    if (C < 0) {
      Low = Middle + 1;
    } else {
      High = Middle - 1;
      if (C == 0) Found = true;
    }
  }
  index = Low;
  return Found;
}

// -1, 0 or 1: never a difference that could overflow.
template <class T>
int CompareValues(const T& a, const T& b) {
  return (b < a) - (a < b);
}

// The most items, and the largest capacity, of an integer container.
inline constexpr int MaxIntListSize = 0x7FFFFFF;

// The capacity after one growth step: a quarter more above 64, 16 more from 9
// to 64, 4 more up to 8 (0, 4, 8, 12, 28, 44, 60, 76, 95, ...), never past
// MaxIntListSize.
constexpr int GrowCapacity(int capacity) {
  const int Delta = capacity > 64 ? capacity / 4 : capacity > 8 ? 16 : 4;
  return capacity > MaxIntListSize - Delta ? MaxIntListSize : capacity + Delta;
}
