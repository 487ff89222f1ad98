#include "HostThemeReader.h"

#include <cstring>
#include <stdexcept>
#include <string>

namespace {

class THostReader final : public TThemeVectorObjIO {
public:
  ~THostReader() = default;

  void Open(const char* fileName) override {
    // The name "bad" throws before anything is stored or counted, so Opened counts only successful
    // opens.
    if (std::string(fileName) == "bad") throw std::runtime_error("host cannot open bad");
    FName = fileName;
    ++HostReaderLog().Opened;
  }
  bool Reserved2(int32_t) override { return true; }
  bool Reserved3() override { return true; }
  const char* GetFileName() override { return FName.c_str(); }
  void GetHeader(uint8_t header[ZEV_THEME_HEADER_SIZE]) override { std::memset(header, 7, ZEV_THEME_HEADER_SIZE); }
  void GetBounds(TRect2D* bounds) override { *bounds = TRect2D{10, 22, 12, 20}; }
  int32_t GetAccessMode() override { return 0; }
  int32_t Reserved8() override { return 0; }
  int32_t Reserved9() override { return 1; }
  bool HasSettingsDialog() override { return false; }
  bool ShowSettingsDialog() override { return false; }
  void Load(const char*) override { FLoaded = true; }
  bool IsLoaded() override { return FLoaded; }
  void Close() override { FLoaded = false; }
  void BeginSelect(int32_t, TZevDrawSurface, TZevViewport) override {}
  void EndSelect(int32_t) override {}

  // Records exist only between Load and Close; before Load the count is 0.
  int32_t GetRecordCount() override { return FLoaded ? 3 : 0; }
  int32_t DeleteRecords(int32_t, int32_t) override { return 0; }
  void AddToSelection(int32_t) override {}
  void SelectRecord(int32_t index) override { FSelected = index; }
  void DrawRecordMark(TZevViewport, TZevDrawSurface, int32_t, TOverlayPoint, int32_t) override {}
  bool Reserved22(int32_t, int32_t) override { return true; }
  bool Reserved23() override { return true; }
  int32_t GetOverlapMode(int32_t* mode) override {
    *mode = 2;
    return 2;
  }
  int32_t GetSelectedIndex() override { return FSelected; }
  void SetSelectedIndex(int32_t index) override { FSelected = index; }
  // Clamps into the three records 0..2: Seek(-1) gives 0 and Seek(5) gives 2, and the result
  // becomes the current record.
  int32_t Seek(int32_t index) override { return FCurrent = index < 0 ? 0 : index > 2 ? 2 : index; }
  void GetPosition(TPoint2D* point) override { *point = TPoint2D{10.0 + FCurrent, 20.0 + FCurrent}; }
  void GetPosition2(TPoint2D* point) override { *point = TPoint2D{0, 0}; }
  int32_t Reserved30(int32_t) override { return 0; }
  // Field 0 is 5 plus the record index, field 1 is the index, and any other field is -9999; for
  // example, record 2 gives 7 and 2.
  int32_t GetValue(int32_t field) override { return field == 0 ? 5 + FCurrent : field == 1 ? FCurrent : -9999; }
  int32_t Reserved32(int32_t) override { return 0; }
  void SelectCurrent(int32_t, int32_t) override {}
  int32_t Reserved34(int32_t) override { return 0; }
  bool IsCurrentMarked() override { return FCurrent == 1; }
  bool Reserved36(int32_t) override { return true; }
  int32_t Reserved37() override { return 0; }
  // FSelected starts at -1, so no record counts as selected until SelectRecord or SetSelectedIndex
  // sets it.
  bool IsCurrentSelected() override { return FCurrent == FSelected; }
  bool HasOwnDrawing() override { return false; }
  bool DrawCurrent(TZevDrawSurface, TOverlayPoint) override { return true; }
  bool Reserved41(int32_t, int32_t, int32_t) override { return true; }
  void PlaybackStep() override {}

private:
  std::string FName;
  bool FLoaded = false;
  int32_t FCurrent = 0;
  int32_t FSelected = -1;
};

}  // namespace

THostReaderLog& HostReaderLog() {
  static THostReaderLog log;
  return log;
}

// The reader is cast to TThemeObjIO* before it goes into the void*, and it returns 1, where the
// variants below return 0.
int32_t HostCreateIO(int32_t code, void** reader) {
  HostReaderLog().LastCode = code;
  ++HostReaderLog().Created;
  *reader = static_cast<TThemeObjIO*>(new THostReader());
  return 1;
}

int32_t HostFreeIO(int32_t code, void** reader) {
  HostReaderLog().LastCode = code;
  ++HostReaderLog().Freed;
  // Casts back through TThemeObjIO*, the type that went into the void*, before deleting as the
  // derived class, then nulls the caller's pointer.
  delete static_cast<THostReader*>(static_cast<TThemeObjIO*>(*reader));
  *reader = nullptr;
  return 1;
}

int32_t HostCreateNothing(int32_t, void** reader) {
  *reader = nullptr;
  return 0;
}

// Unlike HostCreateNothing, this makes a real reader, counts it in Created and stores it in
// *reader, yet returns 0.
int32_t HostCreateButFail(int32_t code, void** reader) {
  HostCreateIO(code, reader);
  return 0;
}

// ---- readers of the test's point records --------------------------------------

namespace {

// The slots both point readers share, over HostPoints().
template <class TBase>
class TScriptedRecords : public TBase {
public:
  void Open(const char*) override {}
  bool Reserved2(int32_t) override { return true; }
  bool Reserved3() override { return true; }
  const char* GetFileName() override { return ""; }
  void GetHeader(uint8_t header[ZEV_THEME_HEADER_SIZE]) override { std::memset(header, 0, ZEV_THEME_HEADER_SIZE); }
  // Bounds, access mode and the settings-dialog flag come straight from HostPoints, so a test sets
  // them there before the reader is asked.
  void GetBounds(TRect2D* bounds) override { *bounds = HostPoints().Bounds; }
  int32_t GetAccessMode() override { return HostPoints().AccessMode; }
  int32_t Reserved8() override { return 0; }
  int32_t Reserved9() override { return 1; }
  bool HasSettingsDialog() override { return HostPoints().SettingsDialog; }
  bool ShowSettingsDialog() override { return false; }
  void Load(const char*) override { ++HostPoints().Loads; }
  bool IsLoaded() override { return true; }
  void Close() override { ++HostPoints().Closes; }
  // BeginSelect adds one and EndSelect takes one away, so SelectBrackets is back at 0 when every
  // opened bracket was closed.
  void BeginSelect(int32_t, TZevDrawSurface, TZevViewport) override { ++HostPoints().SelectBrackets; }
  void EndSelect(int32_t) override { --HostPoints().SelectBrackets; }

  int32_t GetRecordCount() override {
    // Setting RecordsLost makes counting throw, and Seek throws with it, since Seek asks for the
    // count.
    if (HostPoints().RecordsLost) throw std::runtime_error("the host lost its records");
    return static_cast<int32_t>(HostPoints().Records.size());
  }
  int32_t DeleteRecords(int32_t, int32_t) override { return 0; }
  void AddToSelection(int32_t index) override { HostPoints().AddedSelections.push_back(index); }
  void SelectRecord(int32_t index) override {
    HostPoints().Selections.push_back(index);
    HostPoints().Selected = index;
  }
  void DrawRecordMark(TZevViewport, TZevDrawSurface, int32_t index, TOverlayPoint, int32_t mode) override {
    HostPoints().RecordMarks.emplace_back(index, mode);
  }
  bool Reserved22(int32_t, int32_t) override { return true; }
  bool Reserved23() override { return true; }
  int32_t GetOverlapMode(int32_t* mode) override { return *mode = HostPoints().OverlapMode; }
  int32_t GetSelectedIndex() override { return HostPoints().Selected; }
  void SetSelectedIndex(int32_t index) override { HostPoints().Selected = index; }
  // Clamps into 0..count-1, so with 3 records Seek(7) gives 2. With no records, last is -1, so
  // Seek(0) leaves FCurrent at -1 and a later at() lookup throws std::out_of_range.
  int32_t Seek(int32_t index) override {
    const int32_t last = GetRecordCount() - 1;
    return FCurrent = index < 0 ? 0 : index > last ? last : index;
  }
  void GetPosition(TPoint2D* point) override {
    const THostRecord& r = HostPoints().Records.at(static_cast<size_t>(FCurrent));
    *point = TPoint2D{r.X, r.Y};
  }
  void GetPosition2(TPoint2D* point) override { *point = TPoint2D{0, 0}; }
  int32_t Reserved30(int32_t) override { return 0; }

protected:
  const THostRecord& Current() const { return HostPoints().Records.at(static_cast<size_t>(FCurrent)); }
  int32_t FCurrent = 0;
};

class THostPointsReader final : public TScriptedRecords<TThemeVectorObjIO> {
public:
  // A field outside the record's Values, negative ones included, reads as -9999, the same fallback
  // THostReader uses.
  int32_t GetValue(int32_t field) override {
    const auto& values = Current().Values;
    return field >= 0 && static_cast<size_t>(field) < values.size() ? values[static_cast<size_t>(field)] : -9999;
  }
  int32_t Reserved32(int32_t) override { return 0; }
  // Records the current record, not a passed index, so the record wanted must be reached by Seek
  // first.
  void SelectCurrent(int32_t, int32_t) override { HostPoints().RegionSelections.push_back(FCurrent); }
  int32_t Reserved34(int32_t) override { return 0; }
  bool IsCurrentMarked() override { return Current().Marked; }
  bool Reserved36(int32_t) override { return true; }
  int32_t Reserved37() override { return 0; }
  bool IsCurrentSelected() override { return FCurrent == HostPoints().Selected; }
  bool HasOwnDrawing() override { return false; }
  bool DrawCurrent(TZevDrawSurface, TOverlayPoint) override { return true; }
  bool Reserved41(int32_t, int32_t, int32_t) override { return true; }
  void PlaybackStep() override {}
};

class THostSymbolReader final : public TScriptedRecords<TThemeSymbolObjIO> {
public:
  // Records the index and point, then draws a filled square whose corners lie one unit from the
  // point on each axis; for example, point (5, 5) gives corners (4, 4) to (6, 6).
  void DrawRecord(TZevViewport view, TZevDrawSurface, int32_t index, TOverlayPoint point, int32_t) override {
    HostPoints().Drawn.emplace_back(index, point);
    const TOverlayPoint square[4] = {
        {point.X - 1, point.Y - 1}, {point.X + 1, point.Y - 1}, {point.X + 1, point.Y + 1}, {point.X - 1, point.Y + 1}};
    view->SetPen(0xFF0000, 1);
    view->SetBrush(0xFF0000, 1);
    view->Polygon(square, 4);
  }
};

// A create and a free must name the same reader class, because FreeScripted casts back through
// TThemeObjIO* to exactly TReader before deleting.
template <class TReader>
int32_t CreateScripted(void** reader) {
  *reader = static_cast<TThemeObjIO*>(new TReader());
  return 1;
}

template <class TReader>
int32_t FreeScripted(void** reader) {
  delete static_cast<TReader*>(static_cast<TThemeObjIO*>(*reader));
  *reader = nullptr;
  return 1;
}

}  // namespace

// One state shared by all scripted readers, made on first use and kept for the whole executable;
// nothing in this file resets it between tests.
THostPoints& HostPoints() {
  static THostPoints points;
  return points;
}

// These entry points ignore the code argument, unlike HostCreateIO, which logs it.
int32_t HostCreatePoints(int32_t, void** reader) { return CreateScripted<THostPointsReader>(reader); }
int32_t HostFreePoints(int32_t, void** reader) { return FreeScripted<THostPointsReader>(reader); }
int32_t HostCreateSymbols(int32_t, void** reader) { return CreateScripted<THostSymbolReader>(reader); }
int32_t HostFreeSymbols(int32_t, void** reader) { return FreeScripted<THostSymbolReader>(reader); }
