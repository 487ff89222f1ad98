#pragma once
// A theme reader as a C++ host writes one: against the public header alone.
#include <zevAveveve.h>

#include <utility>
#include <vector>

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

// Point records that a test lays out, read by the points and symbol readers
// below; what those readers were asked is kept for the test to check.
struct THostRecord {
  double X = 0;
  double Y = 0;
  std::vector<int32_t> Values;  // by field index; -9999 beyond
  bool Marked = false;
};

struct THostPoints {
  std::vector<THostRecord> Records;
  TRect2D Bounds{2147483647.0, -2147483647.0, -2147483647.0, 2147483647.0};
  int32_t AccessMode = 0;
  int32_t OverlapMode = 0;
  int32_t Selected = -1;
  bool SettingsDialog = false;
  int Loads = 0;
  int Closes = 0;
  std::vector<int32_t> Selections;                       // SelectRecord
  std::vector<int32_t> AddedSelections;                  // AddToSelection
  std::vector<int32_t> RegionSelections;                 // record current at SelectCurrent
  std::vector<std::pair<int32_t, int32_t>> RecordMarks;  // index, mode
  std::vector<std::pair<int32_t, TOverlayPoint>> Drawn;  // symbol records drawn
  int SelectBrackets = 0;                                // BeginSelect minus EndSelect
  bool RecordsLost = false;                              // GetRecordCount raises
};

THostPoints& HostPoints();
// Readers of HostPoints: point records (DataType 0) and symbol records
// (DataType 3, each drawn as a filled 3 x 3 square of 0x00FF0000).
int32_t HostCreatePoints(int32_t code, void** reader);
int32_t HostFreePoints(int32_t code, void** reader);
int32_t HostCreateSymbols(int32_t code, void** reader);
int32_t HostFreeSymbols(int32_t code, void** reader);
