/*
 * zevAveveve: embeddable map engine for radio-network hosts.
 *
 * A host registers its theme categories and readers, creates one overlay,
 * drives it through the 26 operations of its table and frees it again. Every
 * function returns a 32-bit result: 1 for success (ShowLegend returns 0), and
 * 0 when the call failed; GetLastErrorText then tells why. No exception ever
 * leaves the library.
 *
 * Records are packed and little-endian, exactly as laid out below.
 */
#ifndef ZEVAVEVEVE_H
#define ZEVAVEVEVE_H

#include <stddef.h>
#include <stdint.h>

#if defined(_WIN32)
#define ZEV_API __declspec(dllimport)
#else
#define ZEV_API __attribute__((visibility("default")))
#endif

#ifdef __cplusplus
#define ZEV_STATIC_ASSERT(cond, text) static_assert(cond, text)
extern "C" {
#else
#define ZEV_STATIC_ASSERT(cond, text) _Static_assert(cond, text)
#endif

#pragma pack(push, 1)

/* A font as the host passes it: face name (at most 16 characters used,
 * zero-padded), colour 0x00BBGGRR (or a system colour), size in points and
 * style bits. */
typedef struct TOverlayFontRec {
  char Name[16];
  uint32_t Color;
  uint8_t Size;
  uint8_t Style;
} TOverlayFontRec;

enum { ZEV_FONT_BOLD = 0x01, ZEV_FONT_ITALIC = 0x02, ZEV_FONT_UNDERLINE = 0x04, ZEV_FONT_STRIKEOUT = 0x08 };

/* Legend options for SetLegendOptions. The Reserved fields and Font.Size are
 * ignored. */
typedef struct TOverlayLegendRec {
  const char* Caption;
  uint16_t Reserved1;
  uint16_t Reserved2;
  uint32_t FrameColor;
  TOverlayFontRec Font;
  uint32_t Color;
  uint8_t ParentBackground;
  uint8_t Reserved3;
  uint16_t Reserved4;
} TOverlayLegendRec;

/* World coordinates; Y grows upwards, so Top is greater than Bottom. */
typedef struct TPoint2D {
  double X;
  double Y;
} TPoint2D;

typedef struct TRect2D {
  double Left;
  double Top;
  double Right;
  double Bottom;
} TRect2D;

/* A pixel position on the rendered picture. */
typedef struct TOverlayPoint {
  int32_t X;
  int32_t Y;
} TOverlayPoint;

#pragma pack(pop)

ZEV_STATIC_ASSERT(sizeof(TOverlayFontRec) == 22, "TOverlayFontRec is 22 bytes");
ZEV_STATIC_ASSERT(offsetof(TOverlayFontRec, Color) == 16, "TOverlayFontRec.Color at 16");
ZEV_STATIC_ASSERT(offsetof(TOverlayFontRec, Size) == 20, "TOverlayFontRec.Size at 20");
ZEV_STATIC_ASSERT(offsetof(TOverlayFontRec, Style) == 21, "TOverlayFontRec.Style at 21");
ZEV_STATIC_ASSERT(sizeof(TRect2D) == 32, "TRect2D is 32 bytes");
ZEV_STATIC_ASSERT(sizeof(TOverlayPoint) == 8, "TOverlayPoint is 8 bytes");
/* The caption pointer takes one machine word; every later field follows it. */
#define ZEV_LEGEND_SHIFT (sizeof(void*) - 4)
ZEV_STATIC_ASSERT(offsetof(TOverlayLegendRec, FrameColor) == 8 + ZEV_LEGEND_SHIFT, "FrameColor");
ZEV_STATIC_ASSERT(offsetof(TOverlayLegendRec, Font) == 12 + ZEV_LEGEND_SHIFT, "Font");
ZEV_STATIC_ASSERT(offsetof(TOverlayLegendRec, Color) == 34 + ZEV_LEGEND_SHIFT, "Color");
ZEV_STATIC_ASSERT(offsetof(TOverlayLegendRec, ParentBackground) == 38 + ZEV_LEGEND_SHIFT, "ParentBackground");
ZEV_STATIC_ASSERT(sizeof(TOverlayLegendRec) == 42 + ZEV_LEGEND_SHIFT, "TOverlayLegendRec size");

/* Host functions kept by the registry. CreateIO stores a new reader object in
 * *reader and returns 1; FreeIO frees it and sets *reader to null. */
typedef int32_t (*TZevCreateIOFunc)(int32_t code, void** reader);
typedef int32_t (*TZevFreeIOFunc)(int32_t code, void** reader);

/* Text of a theme field value: format for one floating-point number, low and
 * high stored values, scale and profile kind. The text stays valid until the
 * next call of a description function. */
typedef const char* (*TZevFieldDescripFunc)(const char* fmt, int32_t low, int32_t high, int32_t scale, int32_t kind);

#ifdef __cplusplus
class TVirtualOverlay;
#else
typedef struct TVirtualOverlay TVirtualOverlay;
#endif

/* The 26 operations of an overlay, in slot order. Each takes the overlay as
 * its first argument: overlay->Ops->SaveSnapshot(overlay, "report.bmp"). */
typedef struct TOverlayOperations {
  int32_t (*BeginLayerUpdate)(TVirtualOverlay* self);                                   /* 0 */
  int32_t (*EndLayerUpdate)(TVirtualOverlay* self);                                     /* 1 */
  int32_t (*ShowAllLayers)(TVirtualOverlay* self);                                      /* 2 */
  int32_t (*ClearLayers)(TVirtualOverlay* self);                                        /* 3 */
  int32_t (*SetSize)(TVirtualOverlay* self, int32_t width, int32_t height);             /* 4 */
  int32_t (*SaveSnapshot)(TVirtualOverlay* self, const char* fileName);                 /* 5 */
  int32_t (*ZoomToThemes)(TVirtualOverlay* self);                                       /* 6 */
  int32_t (*ZoomToMaps)(TVirtualOverlay* self);                                         /* 7 */
  int32_t (*ZoomToModels)(TVirtualOverlay* self);                                       /* 8 */
  int32_t (*ZoomFull)(TVirtualOverlay* self);                                           /* 9 */
  int32_t (*ZoomToRect)(TVirtualOverlay* self, const TRect2D* rect);                    /* 10 */
  int32_t (*ImportMapFile)(TVirtualOverlay* self, const char* fileName);                /* 11 */
  int32_t (*LoadMapFolder)(TVirtualOverlay* self, const char* prefix);                  /* 12 */
  int32_t (*CloseMaps)(TVirtualOverlay* self);                                          /* 13 */
  int32_t (*AddTheme)(TVirtualOverlay* self, int32_t typeCode, const char* fileName);   /* 14 */
  int32_t (*Reserved15)(TVirtualOverlay* self, int32_t a, int32_t b, int32_t c);        /* 15 */
  int32_t (*CloseThemes)(TVirtualOverlay* self);                                        /* 16 */
  int32_t (*Reserved17)(TVirtualOverlay* self);                                         /* 17 */
  int32_t (*Reserved18)(TVirtualOverlay* self);                                         /* 18 */
  int32_t (*CloseModels)(TVirtualOverlay* self);                                        /* 19 */
  int32_t (*SetLegendOptions)(TVirtualOverlay* self, const TOverlayLegendRec* options); /* 20 */
  int32_t (*Reserved21)(TVirtualOverlay* self, int32_t a, int32_t b, int32_t c);        /* 21 */
  int32_t (*ClearEventLegend)(TVirtualOverlay* self);                                   /* 22 */
  int32_t (*ShowLegend)(TVirtualOverlay* self, int32_t visible);                        /* 23 */
  int32_t (*SetTitle)(TVirtualOverlay* self, const char* text, const TOverlayPoint* position,
                      const TOverlayFontRec* font); /* 24 */
  int32_t (*ClearTitle)(TVirtualOverlay* self);     /* 25 */
} TOverlayOperations;

#define ZEV_OVERLAY_OPERATION_COUNT 26
ZEV_STATIC_ASSERT(sizeof(TOverlayOperations) == ZEV_OVERLAY_OPERATION_COUNT * sizeof(void*),
                  "one table slot per operation");

#ifndef __cplusplus
/* What a C host sees of an overlay: its first word is the operation table. */
struct TVirtualOverlay {
  const TOverlayOperations* Ops;
};
#endif

/* Exports 1 to 11, then the error text. */
ZEV_API int32_t FreeOverlay(TVirtualOverlay** overlay);
ZEV_API int32_t CreateOverlay(int32_t reserved, TVirtualOverlay** overlay);
ZEV_API int32_t RegisterModelIO(int32_t code, int32_t value1, int32_t value2);
ZEV_API int32_t RegisterModelsIO(int32_t code, const char* name, TZevCreateIOFunc createIO, TZevFreeIOFunc freeIO);
ZEV_API int32_t RegisterThemeIO(int32_t code, int32_t dataType, const char* name, TZevCreateIOFunc createIO,
                                TZevFreeIOFunc freeIO);
ZEV_API int32_t RegisterThemeCategory(int32_t code, const char* name);
ZEV_API int32_t SavethemeFieldsCfgByXML(const char* fileName);
ZEV_API int32_t LoadthemeFieldsCfgByXML(const char* fileName);
ZEV_API int32_t SavethemeFieldsCfgByIni(const char* fileName);
ZEV_API int32_t LoadthemeFieldsCfgByIni(const char* fileName);
ZEV_API int32_t AddFieldDescripFunction(int32_t code, const char* name, TZevFieldDescripFunc func);

/* The message of the last failed call on this thread, or "" after a call that
 * succeeded. Valid until the next call into the library. A call that acted on
 * several items (ShowAllLayers) gives one line per item that failed.
 *
 * Besides the results, the library keeps a log: "debug.log" in the current
 * folder. The environment variable ZEV_LOG, read at the first log line, names
 * another file; set to "", "off" or "0" it turns the log off. */
ZEV_API const char* GetLastErrorText(void);

/* The picture that SaveSnapshot writes (map, legend, title and frame),
 * rendered into memory: rows from the top, each 3 * width bytes of red,
 * green and blue with no padding between rows. Every call renders and sets
 * *width and *height; a null rgb asks for the size only, and a capacity
 * (in bytes) below 3 * width * height fails with a message and leaves rgb
 * untouched. */
ZEV_API int32_t RenderSnapshotPixels(TVirtualOverlay* overlay, int32_t* width, int32_t* height, uint8_t* rgb,
                                     int64_t capacity);

#ifdef __cplusplus
} /* extern "C" */

/* What a C++ host sees of an overlay: the same table, as virtual functions in
 * slot order. Overlays are created and freed through the exports only. */
class TVirtualOverlay {
public:
  virtual int32_t BeginLayerUpdate() = 0;
  virtual int32_t EndLayerUpdate() = 0;
  virtual int32_t ShowAllLayers() = 0;
  virtual int32_t ClearLayers() = 0;
  virtual int32_t SetSize(int32_t width, int32_t height) = 0;
  virtual int32_t SaveSnapshot(const char* fileName) = 0;
  virtual int32_t ZoomToThemes() = 0;
  virtual int32_t ZoomToMaps() = 0;
  virtual int32_t ZoomToModels() = 0;
  virtual int32_t ZoomFull() = 0;
  virtual int32_t ZoomToRect(const TRect2D* rect) = 0;
  virtual int32_t ImportMapFile(const char* fileName) = 0;
  virtual int32_t LoadMapFolder(const char* prefix) = 0;
  virtual int32_t CloseMaps() = 0;
  virtual int32_t AddTheme(int32_t typeCode, const char* fileName) = 0;
  virtual int32_t Reserved15(int32_t a, int32_t b, int32_t c) = 0;
  virtual int32_t CloseThemes() = 0;
  virtual int32_t Reserved17() = 0;
  virtual int32_t Reserved18() = 0;
  virtual int32_t CloseModels() = 0;
  virtual int32_t SetLegendOptions(const TOverlayLegendRec* options) = 0;
  virtual int32_t Reserved21(int32_t a, int32_t b, int32_t c) = 0;
  virtual int32_t ClearEventLegend() = 0;
  virtual int32_t ShowLegend(int32_t visible) = 0;
  virtual int32_t SetTitle(const char* text, const TOverlayPoint* position, const TOverlayFontRec* font) = 0;
  virtual int32_t ClearTitle() = 0;

protected:
  ~TVirtualOverlay() = default;
};

/* Size of the header block that a theme reader fills and the theme keeps. */
#define ZEV_THEME_HEADER_SIZE 296

/* What a host's reader or model sees of the map control's view while it
 * draws: conversions between world and picture coordinates and a few drawing
 * calls in the picture's pixels. Colours are 0x00BBGGRR. Valid only during
 * the call that hands it out. */
class TZevView {
public:
  virtual void WorldToDevice(const TPoint2D* world, TOverlayPoint* device) = 0;
  virtual void DeviceToWorld(const TOverlayPoint* device, TPoint2D* world) = 0;
  /* World units that one pixel spans. */
  virtual double WorldPerPixel() = 0;
  /* A width of 0 or less draws no outline. */
  virtual void SetPen(uint32_t color, int32_t width) = 0;
  /* A solid fill, or none when filled is 0. */
  virtual void SetBrush(uint32_t color, int32_t filled) = 0;
  virtual void Polyline(const TOverlayPoint* points, int32_t count) = 0;
  virtual void Polygon(const TOverlayPoint* points, int32_t count) = 0;
  virtual void Ellipse(int32_t left, int32_t top, int32_t right, int32_t bottom) = 0;
  /* Text with its top left corner at (x, y); the font's size is in points. */
  virtual void TextOut(int32_t x, int32_t y, const char* text, const TOverlayFontRec* font) = 0;

protected:
  ~TZevView() = default;
};

/* A theme reader, written by the host by deriving from TThemeObjIO (any data
 * kind) or TThemeVectorObjIO (point records, DataType 0). CreateIO stores the
 * new reader in *reader as a TThemeObjIO*; FreeIO deletes it through the
 * host's own class. The virtual functions stand in slot order and that order
 * is the contract: slot 0 of the table, the virtual constructor, is the
 * host's own constructor behind CreateIO, so the table starts at slot 1.
 *
 * The drawing surface is the QPainter that the layer draws with, handed
 * over as an opaque handle; the viewport is the view interface above. Texts
 * are zero-terminated 8-bit (UTF-8) text. */
typedef void* TZevDrawSurface;
typedef TZevView* TZevViewport;

class TThemeObjIO {
public:
  virtual void Open(const char* fileName) = 0;                       /* 1 */
  virtual bool Reserved2(int32_t value) = 0;                         /* 2 */
  virtual bool Reserved3() = 0;                                      /* 3 */
  virtual const char* GetFileName() = 0;                             /* 4 */
  virtual void GetHeader(uint8_t header[ZEV_THEME_HEADER_SIZE]) = 0; /* 5 */
  virtual void GetBounds(TRect2D* bounds) = 0;                       /* 6 */
  /* 0: records stay loaded from activation on; 1: loaded before each draw
   * with an empty name and closed after it. */
  virtual int32_t GetAccessMode() = 0;                                                        /* 7 */
  virtual int32_t Reserved8() = 0;                                                            /* 8 */
  virtual int32_t Reserved9() = 0;                                                            /* 9 */
  virtual bool HasSettingsDialog() = 0;                                                       /* 10 */
  virtual bool ShowSettingsDialog() = 0;                                                      /* 11 */
  virtual void Load(const char* fileName) = 0;                                                /* 12 */
  virtual bool IsLoaded() = 0;                                                                /* 13 */
  virtual void Close() = 0;                                                                   /* 14 */
  virtual void BeginSelect(int32_t mode, TZevDrawSurface surface, TZevViewport viewport) = 0; /* 15 */
  virtual void EndSelect(int32_t mode) = 0;                                                   /* 16 */

protected:
  ~TThemeObjIO() = default;
};

/* Point records. The field value -9999 means "no value"; the position
 * (-9999, -9999) marks a record without position. */
class TThemeVectorObjIO : public TThemeObjIO {
public:
  virtual int32_t GetRecordCount() = 0;                           /* 17 */
  virtual int32_t DeleteRecords(int32_t first, int32_t last) = 0; /* 18 */
  virtual void AddToSelection(int32_t index) = 0;                 /* 19 */
  virtual void SelectRecord(int32_t index) = 0;                   /* 20 */
  /* Drawn twice in XOR mode: mode 0 removes the mark, 1 draws it. */
  virtual void DrawRecordMark(TZevViewport viewport, TZevDrawSurface surface, int32_t index, TOverlayPoint point,
                              int32_t mode) = 0;     /* 21 */
  virtual bool Reserved22(int32_t a, int32_t b) = 0; /* 22 */
  virtual bool Reserved23() = 0;                     /* 23 */
  /* How records on the pixel of the previous one are drawn, 0 to 3. */
  virtual int32_t GetOverlapMode(int32_t* mode) = 0; /* 24 */
  virtual int32_t GetSelectedIndex() = 0;            /* 25 */
  virtual void SetSelectedIndex(int32_t index) = 0;  /* 26 */
  /* Makes the record current, clamped to 0..count-1; returns its index. */
  virtual int32_t Seek(int32_t index) = 0;        /* 27 */
  virtual void GetPosition(TPoint2D* point) = 0;  /* 28 */
  virtual void GetPosition2(TPoint2D* point) = 0; /* 29 */
  virtual int32_t Reserved30(int32_t value) = 0;  /* 30 */
  /* A field of the current record; -9999 for a field it does not hold. */
  virtual int32_t GetValue(int32_t fieldIndex) = 0;                           /* 31 */
  virtual int32_t Reserved32(int32_t value) = 0;                              /* 32 */
  virtual void SelectCurrent(int32_t a, int32_t b) = 0;                       /* 33 */
  virtual int32_t Reserved34(int32_t value) = 0;                              /* 34 */
  virtual bool IsCurrentMarked() = 0;                                         /* 35 */
  virtual bool Reserved36(int32_t value) = 0;                                 /* 36 */
  virtual int32_t Reserved37() = 0;                                           /* 37 */
  virtual bool IsCurrentSelected() = 0;                                       /* 38 */
  virtual bool HasOwnDrawing() = 0;                                           /* 39 */
  virtual bool DrawCurrent(TZevDrawSurface surface, TOverlayPoint point) = 0; /* 40 */
  virtual bool Reserved41(int32_t a, int32_t b, int32_t c) = 0;               /* 41 */
  /* One tick of playback: the first call starts it, each further call shows
   * more records until all are shown, and the call after that ends it. */
  virtual void PlaybackStep() = 0; /* 42 */

protected:
  ~TThemeVectorObjIO() = default;
};

/* Raster data (DataType 1): cells of a regular grid, asked for one at a time.
 * The value -2147483647 marks a missing cell. The unnamed slots keep the
 * table's shape and are never called. */
class TThemeRasterObjIO : public TThemeObjIO {
public:
  virtual int32_t Reserved17() { return 0; } /* 17 */
  /* Handed to the grid renderer unchanged. */
  virtual int32_t GetGridParameter() = 0;                                                 /* 18 */
  virtual int32_t Reserved19() { return 0; }                                              /* 19 */
  virtual int32_t Reserved20() { return 0; }                                              /* 20 */
  virtual void GetGridRect(double* left, double* top, double* right, double* bottom) = 0; /* 21 */
  virtual void GetCellSize(double* cellSize, double* extra) = 0;                          /* 22 */
  virtual void GetGridSize(int32_t* columns, int32_t* rows) = 0;                          /* 23 */
  virtual int32_t Reserved24() { return 0; }                                              /* 24 */
  virtual int32_t Reserved25() { return 0; }                                              /* 25 */
  /* Whether the cell exists; it becomes the current cell. */
  virtual bool SeekCell(int32_t column, int32_t row) = 0; /* 26 */
  virtual int32_t GetCellValue(int32_t fieldIndex) = 0;   /* 27 */

protected:
  ~TThemeRasterObjIO() = default;
};

/* Grid data (DataType 2): like raster data, asked through other slots. */
class TThemeGridObjIO : public TThemeObjIO {
public:
  virtual int32_t Reserved17() { return 0; } /* 17 */
  virtual int32_t Reserved18() { return 0; } /* 18 */
  /* Side of one cell in world units. */
  virtual double GetCellSize() = 0;                                                       /* 19 */
  virtual void GetGridRect(double* left, double* top, double* right, double* bottom) = 0; /* 20 */
  virtual int32_t Reserved21() { return 0; }                                              /* 21 */
  virtual int32_t Reserved22() { return 0; }                                              /* 22 */
  virtual int32_t Reserved23() { return 0; }                                              /* 23 */
  virtual int32_t Reserved24() { return 0; }                                              /* 24 */
  virtual int32_t Reserved25() { return 0; }                                              /* 25 */
  virtual int32_t Reserved26() { return 0; }                                              /* 26 */
  virtual int32_t Reserved27() { return 0; }                                              /* 27 */
  virtual int32_t Reserved28() { return 0; }                                              /* 28 */
  virtual int32_t Reserved29() { return 0; }                                              /* 29 */
  /* Whether the cell exists; it becomes the current cell. Rows count down
   * from the grid's top edge. */
  virtual bool SeekCell(int32_t column, int32_t row) = 0; /* 30 */
  virtual int32_t Reserved31() { return 0; }              /* 31 */
  virtual int32_t GetCellValue(int32_t fieldIndex) = 0;   /* 32 */

protected:
  ~TThemeGridObjIO() = default;
};

/* Symbol records (DataType 3): point records that draw themselves. The
 * slots are those of TThemeVectorObjIO except 31, which draws the record. */
class TThemeSymbolObjIO : public TThemeObjIO {
public:
  virtual int32_t GetRecordCount() = 0;                           /* 17 */
  virtual int32_t DeleteRecords(int32_t first, int32_t last) = 0; /* 18 */
  virtual void AddToSelection(int32_t index) = 0;                 /* 19 */
  virtual void SelectRecord(int32_t index) = 0;                   /* 20 */
  virtual void DrawRecordMark(TZevViewport viewport, TZevDrawSurface surface, int32_t index, TOverlayPoint point,
                              int32_t mode) = 0;     /* 21 */
  virtual bool Reserved22(int32_t a, int32_t b) = 0; /* 22 */
  virtual bool Reserved23() = 0;                     /* 23 */
  virtual int32_t GetOverlapMode(int32_t* mode) = 0; /* 24 */
  virtual int32_t GetSelectedIndex() = 0;            /* 25 */
  virtual void SetSelectedIndex(int32_t index) = 0;  /* 26 */
  virtual int32_t Seek(int32_t index) = 0;           /* 27 */
  virtual void GetPosition(TPoint2D* point) = 0;     /* 28 */
  virtual void GetPosition2(TPoint2D* point) = 0;    /* 29 */
  virtual int32_t Reserved30(int32_t value) = 0;     /* 30 */
  /* Draws record `index` at `point`; mode 1. */
  virtual void DrawRecord(TZevViewport viewport, TZevDrawSurface surface, int32_t index, TOverlayPoint point,
                          int32_t mode) = 0; /* 31 */

protected:
  ~TThemeSymbolObjIO() = default;
};

#pragma pack(push, 1)
/* How the models layer shows the models of a list; owned by the host's
 * model-list reader. Colours are 0x00BBGGRR. */
typedef struct TNetworkDisplaySettings {
  uint8_t AntennaSize;      /* pixels, 5..50; drawing uses at least 8 */
  uint8_t CellMode;         /* 0 Line, 1 Simple, 2 Pie, 3 Complex */
  uint8_t ControlPointSize; /* 3..8 */
  uint32_t ControlPointNormalColor;
  uint32_t ControlPointFocusColor;
  uint32_t SiteFrameNormalColor;
  uint32_t SiteFrameFocusColor;
  uint32_t SiteFillFocusColor;
  uint32_t SiteFillNormalColor;
  TOverlayFontRec SiteFont;
  uint8_t SiteShowID;
  uint8_t SiteShowName;
  uint8_t SiteFlag3;
  uint32_t CellFrameFocusColor;
  uint32_t CellFrameNormalColor;
  uint32_t CellFillFocusColor;
  uint32_t CellFillNormalColor;
  TOverlayFontRec CellFont;
  uint8_t CellShowName;
  uint8_t CellShowID;
  uint8_t CellFlag3;
} TNetworkDisplaySettings;

/* What a model's Draw receives, filled from the settings for every drawing. */
typedef struct TNetworkDrawParams {
  uint16_t AntennaSize;
  uint16_t CellMode;
  TOverlayFontRec SiteFont;
  uint8_t SiteShowName;
  uint8_t SiteShowID;
  uint8_t SiteFlag3;
  uint32_t SiteFrameNormalColor;
  uint32_t SiteFillFocusColor;
  uint32_t SiteFrameFocusColor;
  uint32_t SiteFillNormalColor;
  uint8_t Unused[8];
  TOverlayFontRec CellFont;
  uint8_t CellShowName;
  uint8_t CellShowID;
  uint8_t CellFlag3;
  uint32_t CellFrameNormalColor;
  uint32_t CellFillNormalColor;
  uint32_t CellFrameFocusColor;
  uint32_t CellFillFocusColor;
} TNetworkDrawParams;
#pragma pack(pop)

ZEV_STATIC_ASSERT(sizeof(TNetworkDisplaySettings) == 93, "TNetworkDisplaySettings is 93 bytes");
ZEV_STATIC_ASSERT(offsetof(TNetworkDisplaySettings, SiteFont) == 27, "SiteFont at 27");
ZEV_STATIC_ASSERT(offsetof(TNetworkDisplaySettings, CellFrameFocusColor) == 52, "CellFrameFocusColor at 52");
ZEV_STATIC_ASSERT(offsetof(TNetworkDisplaySettings, CellFont) == 68, "CellFont at 68");
ZEV_STATIC_ASSERT(sizeof(TNetworkDrawParams) == 94, "TNetworkDrawParams is 94 bytes");
ZEV_STATIC_ASSERT(offsetof(TNetworkDrawParams, SiteFrameNormalColor) == 29, "SiteFrameNormalColor at 29");
ZEV_STATIC_ASSERT(offsetof(TNetworkDrawParams, CellFont) == 53, "CellFont at 53");
ZEV_STATIC_ASSERT(offsetof(TNetworkDrawParams, CellFrameNormalColor) == 78, "CellFrameNormalColor at 78");

/* One network model of the host (a site with its antennas and cells): it
 * places, draws and edits itself. Handed out by a model-list reader, which
 * owns it. The unnamed slots keep the table's shape and are never called. */
class TModelObjIO {
public:
  virtual int32_t Reserved1() { return 0; } /* 1 */
  virtual int32_t Reserved2() { return 0; } /* 2 */
  virtual int32_t Reserved3() { return 0; } /* 3 */
  virtual int32_t Reserved4() { return 0; } /* 4 */
  /* Unique within its list; models are sorted by it. */
  virtual int32_t GetID() = 0;               /* 5 */
  virtual const char* GetName() = 0;         /* 6 */
  virtual int32_t Reserved7() { return 0; }  /* 7 */
  virtual int32_t Reserved8() { return 0; }  /* 8 */
  virtual int32_t Reserved9() { return 0; }  /* 9 */
  virtual int32_t Reserved10() { return 0; } /* 10 */
  /* The model's own menu commands 1 and 2. */
  virtual void Edit1() = 0; /* 11 */
  virtual void Edit2() = 0; /* 12 */
  /* (-9999, -9999) when the model has no position. */
  virtual void GetPosition(TPoint2D* point) = 0;            /* 13 */
  virtual void SetPosition(const TPoint2D* point) = 0;      /* 14 */
  virtual void GetLabelPosition(TPoint2D* point) = 0;       /* 15 */
  virtual void SetLabelPosition(const TPoint2D* point) = 0; /* 16 */
  virtual int32_t Reserved17() { return 0; }                /* 17 */
  virtual int32_t Reserved18() { return 0; }                /* 18 */
  virtual int32_t Reserved19() { return 0; }                /* 19 */
  virtual void SetFocus(bool focused) = 0;                  /* 20 */
  virtual int32_t Reserved21() { return 0; }                /* 21 */
  /* Mode 0: drawing in the models layer. */
  virtual void Draw(TZevViewport viewport, const TNetworkDrawParams* params, int32_t mode) = 0; /* 22 */
  virtual void BeginEdit(TZevViewport viewport) = 0;                                            /* 23 */
  virtual void BeginEditOnDoubleClick(TZevViewport viewport) = 0;                               /* 24 */
  virtual void DragTo(TZevViewport viewport, int32_t x, int32_t y) = 0;                         /* 25 */
  /* 1 the whole model, 2 its parts, 3 both. */
  virtual int32_t GetEditKind() = 0;                                                      /* 26 */
  virtual void BeginEditPart(TZevViewport viewport, int32_t part) = 0;                    /* 27 */
  virtual void BeginEditPartOnDoubleClick(TZevViewport viewport, int32_t part) = 0;       /* 28 */
  virtual void DragPartTo(TZevViewport viewport, int32_t x, int32_t y, int32_t part) = 0; /* 29 */
  /* The part under the world point, or -1. */
  virtual int32_t HitPart(TZevViewport viewport, const TPoint2D* point) = 0; /* 30 */
  /* The model's picture in the layer tree, in the square left, top, size. */
  virtual void DrawNodeImage(TZevViewport viewport, int32_t left, int32_t top, int32_t size) = 0; /* 31 */

protected:
  ~TModelObjIO() = default;
};

/* A model list of the host, made by the CreateIO registered with
 * RegisterModelsIO and freed by its FreeIO. */
class TModelListObjIO {
public:
  virtual int32_t Reserved1() { return 0; }  /* 1 */
  virtual int32_t Reserved2() { return 0; }  /* 2 */
  virtual int32_t Reserved3() { return 0; }  /* 3 */
  virtual int32_t Reserved4() { return 0; }  /* 4 */
  virtual int32_t Reserved5() { return 0; }  /* 5 */
  virtual int32_t Reserved6() { return 0; }  /* 6 */
  virtual int32_t Reserved7() { return 0; }  /* 7 */
  virtual bool HasModels() = 0;              /* 8 */
  virtual int32_t Reserved9() { return 0; }  /* 9 */
  virtual int32_t Reserved10() { return 0; } /* 10 */
  virtual int32_t Reserved11() { return 0; } /* 11 */
  /* The display settings, owned by the reader until ReleaseSettings. */
  virtual void GetSettings(TNetworkDisplaySettings** settings) = 0;     /* 12 */
  virtual int32_t Reserved13() { return 0; }                            /* 13 */
  virtual int32_t Reserved14() { return 0; }                            /* 14 */
  virtual void ReleaseSettings(TNetworkDisplaySettings** settings) = 0; /* 15 */
  virtual void EditSettings(TNetworkDisplaySettings** settings) = 0;    /* 16 */
  virtual int32_t Reserved17() { return 0; }                            /* 17 */
  virtual int32_t Reserved18() { return 0; }                            /* 18 */
  virtual int32_t Reserved19() { return 0; }                            /* 19 */
  virtual int32_t Reserved20() { return 0; }                            /* 20 */
  /* Adds models of the reader's own (from a file, for example). */
  virtual bool Import() = 0;                                     /* 21 */
  virtual int32_t Reserved22() { return 0; }                     /* 22 */
  virtual int32_t GetCount() = 0;                                /* 23 */
  virtual int32_t Reserved24() { return 0; }                     /* 24 */
  virtual int32_t Reserved25() { return 0; }                     /* 25 */
  virtual int32_t Reserved26() { return 0; }                     /* 26 */
  virtual void GetModel(int32_t index, TModelObjIO** model) = 0; /* 27 */
  /* The model for an item of a host list. */
  virtual void GetModelFor(void* item, TModelObjIO** model) = 0; /* 28 */
  virtual int32_t Reserved29() { return 0; }                     /* 29 */
  virtual int32_t Reserved30() { return 0; }                     /* 30 */
  virtual void DeleteModel(int32_t index) = 0;                   /* 31 */
  virtual void DeleteAll() = 0;                                  /* 32 */

protected:
  ~TModelListObjIO() = default;
};
#endif

#endif /* ZEVAVEVEVE_H */
