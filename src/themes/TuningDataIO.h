#pragma once
// The library's own theme reader "Measurement" (type code 0x06000000,
// category 6 "Tuning"): drive-test positions with one measured value each,
// read from a text file of lines "X<sep>Y<sep>value".
#include <zevAveveve.h>

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

inline constexpr int32_t TuningDataIOCode = 0x06000000;
inline constexpr int32_t TuningCategoryCode = 6;
// A field that a record does not hold, and the coordinates of a record
// without position.
inline constexpr int32_t NoFieldValue = -9999;
inline constexpr double NoPosition = -9999.0;

struct TTuningRecord {
  double X = 0;
  double Y = 0;
  int16_t Value = 0;
};

// The records of a tuning data file's text. Raises EDPSInvalid "invalid
// tuning data file" when the first line holds neither a tab nor a space.
std::vector<TTuningRecord> ParseTuningData(std::string_view text);

class TTuningDataIO final : public TThemeVectorObjIO {
public:
  TTuningDataIO() = default;
  ~TTuningDataIO() = default;

  void Open(const char* fileName) override { Load(fileName); }
  bool Reserved2(int32_t value) override;
  bool Reserved3() override { return true; }
  const char* GetFileName() override { return FFileName.c_str(); }
  void GetHeader(uint8_t header[ZEV_THEME_HEADER_SIZE]) override;
  void GetBounds(TRect2D* bounds) override;
  int32_t GetAccessMode() override { return 0; }
  int32_t Reserved8() override { return 0; }
  int32_t Reserved9() override { return 1; }
  bool HasSettingsDialog() override { return false; }
  bool ShowSettingsDialog() override { return false; }
  void Load(const char* fileName) override;
  bool IsLoaded() override { return !FRecords.empty(); }
  void Close() override;
  void BeginSelect(int32_t, TZevDrawSurface, TZevViewport) override {}
  void EndSelect(int32_t) override {}

  int32_t GetRecordCount() override;
  int32_t DeleteRecords(int32_t first, int32_t last) override;
  void AddToSelection(int32_t) override {}
  void SelectRecord(int32_t index) override { FSelected = index; }
  void DrawRecordMark(TZevViewport, TZevDrawSurface, int32_t, TOverlayPoint, int32_t) override {}
  bool Reserved22(int32_t, int32_t) override { return true; }
  bool Reserved23() override { return true; }
  int32_t GetOverlapMode(int32_t*) override { return 0; }
  int32_t GetSelectedIndex() override { return FSelected; }
  void SetSelectedIndex(int32_t index) override { FSelected = index; }
  int32_t Seek(int32_t index) override;
  void GetPosition(TPoint2D* point) override;
  void GetPosition2(TPoint2D* point) override;
  int32_t Reserved30(int32_t) override { return 0; }
  int32_t GetValue(int32_t fieldIndex) override;
  int32_t Reserved32(int32_t) override { return 0; }
  void SelectCurrent(int32_t, int32_t) override {}
  int32_t Reserved34(int32_t) override { return 0; }
  bool IsCurrentMarked() override { return false; }
  bool Reserved36(int32_t) override { return true; }
  int32_t Reserved37() override { return 0; }
  bool IsCurrentSelected() override { return FCurrent == FSelected; }
  bool HasOwnDrawing() override { return false; }
  bool DrawCurrent(TZevDrawSurface, TOverlayPoint) override { return true; }
  bool Reserved41(int32_t, int32_t, int32_t) override { return true; }
  void PlaybackStep() override;

  bool Playing() const { return FPlaying; }

private:
  int32_t ShownCount() const;
  const TTuningRecord* Current() const;

  std::vector<TTuningRecord> FRecords;
  int32_t FCurrent = -1;
  int32_t FSelected = -1;
  std::string FFileName;
  int32_t FReserved2 = 0;
  // Playback shows the records progressively; without it all are shown.
  bool FPlaying = false;
  int32_t FPercent = 0;
  static constexpr int32_t PercentDivisor = 100;
};

// Enters "Measurement" into the registry under TuningDataIOCode, as a host
// would register its own reader.
void RegisterTuningDataIO();
