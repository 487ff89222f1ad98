#pragma once
// The package's theme reader: measurement points handed over from Python
// (arrays or a DataFrame), one value field per point. A theme's points are
// kept under the name its overlay passes to AddTheme, and the reader that
// the library makes for the theme finds them by that name.
#include <zevAveveve.h>

#include <memory>
#include <string>
#include <vector>

struct TPointRecords {
  std::vector<double> X, Y;
  std::vector<int32_t> Values;
};

// Points by theme name, for the readers made from now on. Readers keep
// their own share, so removing a name never pulls points from under a draw.
class TPointStore {
public:
  static void Put(const std::string& name, std::shared_ptr<const TPointRecords> records);
  static std::shared_ptr<const TPointRecords> Find(const std::string& name);
  static void Remove(const std::string& name);
};

class TPointThemeReader final : public TThemeVectorObjIO {
public:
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
  // A name the store does not hold leaves the reader empty.
  void Load(const char* fileName) override;
  bool IsLoaded() override { return FRecords != nullptr; }
  void Close() override { FRecords.reset(); }
  void BeginSelect(int32_t, TZevDrawSurface, TZevViewport) override {}
  void EndSelect(int32_t) override {}

  int32_t GetRecordCount() override { return FRecords ? static_cast<int32_t>(FRecords->X.size()) : 0; }
  // The points belong to Python: the library's deletes are refused.
  int32_t DeleteRecords(int32_t, int32_t) override { return 0; }
  void AddToSelection(int32_t index) override { FSelected = index; }
  void SelectRecord(int32_t index) override { FSelected = index; }
  void DrawRecordMark(TZevViewport, TZevDrawSurface, int32_t, TOverlayPoint, int32_t) override {}
  bool Reserved22(int32_t, int32_t) override { return true; }
  bool Reserved23() override { return true; }
  // Every point is drawn, except a repeat on the pixel of the one before.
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
  void PlaybackStep() override {}

private:
  std::string FFileName;
  std::shared_ptr<const TPointRecords> FRecords;
  int32_t FCurrent = -1;
  int32_t FSelected = -1;
};
