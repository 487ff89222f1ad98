#pragma once
// What the harnesses share: a check that stops the run with the failed
// condition (libFuzzer and the replay both report the abort and the input
// behind it), a reader that takes an input apart into choices and bytes, and
// the rule that a reader of outside bytes raises only the library's own
// errors.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <string>
#include <string_view>
#include <vector>

#include "core/Exceptions.h"

#define FUZZ_CHECK(condition)                                   \
  do {                                                          \
    if (!(condition)) FuzzFail(#condition, __FILE__, __LINE__); \
  } while (0)

[[noreturn]] inline void FuzzFail(const char* what, const char* file, int line) {
  std::fprintf(stderr, "%s:%d: check failed: %s\n", file, line, what);
  std::abort();
}

// Runs `action`: true when it returns, false when it raises one of the
// library's exceptions of class E. Anything else, a standard library error
// above all, is a fault of the reader.
template <class E = Exception, class F>
bool Succeeds(F&& action) {
  try {
    action();
    return true;
  } catch (const E&) {
    return false;
  } catch (const std::exception& e) {
    std::fprintf(stderr, "unexpected exception: %s\n", e.what());
    std::abort();
  }
}

// Takes an input apart from the front; past its end every value is 0 and
// every byte run empty, so any input is a valid program.
class TFuzzInput {
public:
  TFuzzInput(const uint8_t* data, size_t size) : FData(data), FSize(size) {}

  bool Empty() const { return FPos >= FSize; }
  size_t Left() const { return FSize - FPos; }

  uint8_t Byte() { return Empty() ? 0 : FData[FPos++]; }
  // Little-endian, as many bytes as there are.
  uint64_t Bits(int bytes) {
    uint64_t value = 0;
    for (int i = 0; i < bytes; ++i) value |= uint64_t{Byte()} << (8 * i);
    return value;
  }
  // A value below `count` (count > 0).
  size_t Below(size_t count) { return static_cast<size_t>(Bits(count > 256 ? 2 : 1) % count); }
  bool Flag() { return (Byte() & 1) != 0; }

  std::vector<uint8_t> Bytes(size_t count) {
    count = std::min(count, Left());
    std::vector<uint8_t> bytes(FData + FPos, FData + FPos + count);
    FPos += count;
    return bytes;
  }
  std::vector<uint8_t> Rest() { return Bytes(Left()); }
  std::string RestText() {
    const std::vector<uint8_t> bytes = Rest();
    return std::string(bytes.begin(), bytes.end());
  }

private:
  const uint8_t* FData;
  size_t FSize;
  size_t FPos = 0;
};

inline std::string TextOf(const std::vector<uint8_t>& bytes) { return std::string(bytes.begin(), bytes.end()); }
