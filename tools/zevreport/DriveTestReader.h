#pragma once
// The reference host's drive-test reader: point records of a measurement
// log, one line per sample ("easting northing rxlev quality", tab or blank
// separated, '#' starts a comment line). Field 0 is the received level in
// dBm, field 1 the quality class.
#include <zevAveveve.h>

#include <string>
#include <vector>

class TDriveTestReader final : public TThemeVectorObjIO {
public:
  static constexpr int FieldCount = 2;

  // The two host functions registered with RegisterThemeIO.
  static int32_t CreateIO(int32_t code, void** reader);
  static int32_t FreeIO(int32_t code, void** reader);

  void Open(const char* fileName) override { Load(fileName); }
  bool Reserved2(int32_t) override { return true; }
  bool Reserved3() override { return true; }
  const char* GetFileName() override { return FFileName.c_str(); }
  void GetHeader(uint8_t header[ZEV_THEME_HEADER_SIZE]) override;
  void GetBounds(TRect2D* bounds) override;
  int32_t GetAccessMode() override { return 0; }
  int32_t Reserved8() override { return 0; }
  int32_t Reserved9() override { return 1; }
  bool HasSettingsDialog() override { return false; }
  bool ShowSettingsDialog() override { return false; }
  // A file that cannot be read leaves the reader empty.
  void Load(const char* fileName) override;
  bool IsLoaded() override { return !FRecords.empty(); }
  void Close() override { FRecords.clear(); }
  void BeginSelect(int32_t, TZevDrawSurface, TZevViewport) override {}
  void EndSelect(int32_t) override {}

  int32_t GetRecordCount() override { return static_cast<int32_t>(FRecords.size()); }
  int32_t DeleteRecords(int32_t first, int32_t last) override;
  void AddToSelection(int32_t index) override { FSelected = index; }
  void SelectRecord(int32_t index) override { FSelected = index; }
  void DrawRecordMark(TZevViewport viewport, TZevDrawSurface, int32_t, TOverlayPoint point, int32_t) override;
  bool Reserved22(int32_t, int32_t) override { return true; }
  bool Reserved23() override { return true; }
  int32_t GetOverlapMode(int32_t* mode) override;
  int32_t GetSelectedIndex() override { return FSelected; }
  void SetSelectedIndex(int32_t index) override { FSelected = index; }
  int32_t Seek(int32_t index) override;
  void GetPosition(TPoint2D* point) override;
  void GetPosition2(TPoint2D* point) override { *point = {0, 0}; }
  int32_t Reserved30(int32_t) override { return 0; }
  int32_t GetValue(int32_t fieldIndex) override;
  int32_t Reserved32(int32_t) override { return 0; }
  void SelectCurrent(int32_t, int32_t) override {}
  int32_t Reserved34(int32_t) override { return 0; }
  bool IsCurrentMarked() override { return false; }
  bool Reserved36(int32_t) override { return true; }
  int32_t Reserved37() override { return 0; }
  bool IsCurrentSelected() override { return FCurrent >= 0 && FCurrent == FSelected; }
  bool HasOwnDrawing() override { return false; }
  bool DrawCurrent(TZevDrawSurface, TOverlayPoint) override { return true; }
  bool Reserved41(int32_t, int32_t, int32_t) override { return true; }
  // The log is shown whole: there is nothing to play back.
  void PlaybackStep() override {}

private:
  struct TRecord {
    double X, Y;
    int32_t Values[FieldCount];
  };

  std::string FFileName;
  std::vector<TRecord> FRecords;
  int32_t FCurrent = -1;
  int32_t FSelected = -1;
};
