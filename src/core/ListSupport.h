#pragma once
// What the library's lists share: the duplicates policy, the change event,
// the capacity growth, the quicksort and the binary search.
#include <cstdint>
#include <functional>

class TObject;

// What a sorted list does with a key it already holds. The values are stored.
enum TDuplicates : uint8_t { dupIgnore = 0, dupAccept = 1, dupError = 2 };

using TNotifyEvent = std::function<void(TObject* Sender)>;

// The lists' quicksort over the index range [L, R]. Cmp(I, P) compares the
// items at I and P three-way, Swap(I, J) exchanges two items. The pivot is the
// middle item, followed when a swap moves it, so equal keys end up in the
// order that this algorithm (and no other) gives. The cursors stay inside the
// range even when Cmp is inconsistent.
template <class TCmp, class TSwap>
void ListQuickSort(int L, int R, TCmp&& Cmp, TSwap&& Swap) {
  while (L < R) {
    int I = L, J = R, P = L + (R - L) / 2;
    do {
      while (I < R && Cmp(I, P) < 0) ++I;
      while (J > L && Cmp(J, P) > 0) --J;
      if (I <= J) {
        if (I != J) Swap(I, J);
        if (P == I)
          P = J;
        else if (P == J)
          P = I;
        ++I;
        --J;
      }
    } while (I <= J);
    if (L < J) ListQuickSort(L, J, Cmp, Swap);
    L = I;
  }
}

// Binary search over Count items in ascending order. CompareAt(I) compares the
// item at I with the sought key three-way. Index receives the first item that
// is not below the key: the first of several equal items, or the insertion
// point when the key is absent.
template <class TCompareAt>
bool FindInSorted(int Count, TCompareAt&& CompareAt, int& Index) {
  int Low = 0, High = Count - 1;
  bool Found = false;
  while (Low <= High) {
    const int Middle = Low + (High - Low) / 2;
    const int C = CompareAt(Middle);
    if (C < 0) {
      Low = Middle + 1;
    } else {
      High = Middle - 1;
      if (C == 0) Found = true;
    }
  }
  Index = Low;
  return Found;
}

// -1, 0 or 1: never a difference that could overflow.
template <class T>
int CompareValues(const T& A, const T& B) {
  return (B < A) - (A < B);
}

// The most items, and the largest capacity, of an integer container.
inline constexpr int MaxIntListSize = 0x7FFFFFF;

// The capacity after one growth step: a quarter more above 64, 16 more from 9
// to 64, 4 more up to 8 (0, 4, 8, 12, 28, 44, 60, 76, 95, ...), never past
// MaxIntListSize.
constexpr int GrowCapacity(int Capacity) {
  const int Delta = Capacity > 64 ? Capacity / 4 : Capacity > 8 ? 16 : 4;
  return Capacity > MaxIntListSize - Delta ? MaxIntListSize : Capacity + Delta;
}
