#pragma once
// The process's peak resident size so far, in megabytes, for the benchmarks'
// memory counters.
#include <sys/resource.h>

inline double PeakMegabytes() {
  rusage Usage{};
  getrusage(RUSAGE_SELF, &Usage);
  return Usage.ru_maxrss / 1024.0;
}
