#pragma once
// A theme reader as a C++ host writes one: against the public header alone.
#include <zevAveveve.h>

// What the host's functions and reader saw, for the tests to check.
struct THostReaderLog {
  int Created = 0;
  int Freed = 0;
  int Opened = 0;
  int LastCode = 0;
};

THostReaderLog& HostReaderLog();

// Three records at (10, 20), (11, 21), (12, 22) with values 5, 6, 7 in field
// 0 and their index in field 1. Open("bad") raises std::runtime_error.
int32_t HostCreateIO(int32_t code, void** reader);
int32_t HostFreeIO(int32_t code, void** reader);
// Answers failure, once with no reader and once with one already made.
int32_t HostCreateNothing(int32_t code, void** reader);
int32_t HostCreateButFail(int32_t code, void** reader);
