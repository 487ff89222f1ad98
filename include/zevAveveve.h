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

enum {
  ZEV_FONT_BOLD = 0x01,
  ZEV_FONT_ITALIC = 0x02,
  ZEV_FONT_UNDERLINE = 0x04,
  ZEV_FONT_STRIKEOUT = 0x08
};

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
ZEV_STATIC_ASSERT(offsetof(TOverlayLegendRec, ParentBackground) == 38 + ZEV_LEGEND_SHIFT,
                  "ParentBackground");
ZEV_STATIC_ASSERT(sizeof(TOverlayLegendRec) == 42 + ZEV_LEGEND_SHIFT, "TOverlayLegendRec size");

/* Host functions kept by the registry. CreateIO stores a new reader object in
 * *reader and returns 1; FreeIO frees it and sets *reader to null. */
typedef int32_t (*TZevCreateIOFunc)(int32_t code, void** reader);
typedef int32_t (*TZevFreeIOFunc)(int32_t code, void** reader);

/* Text of a theme field value: format for one floating-point number, low and
 * high stored values, scale and profile kind. The text stays valid until the
 * next call of a description function. */
typedef const char* (*TZevFieldDescripFunc)(const char* fmt, int32_t low, int32_t high,
                                            int32_t scale, int32_t kind);

#ifdef __cplusplus
class TVirtualOverlay;
#else
typedef struct TVirtualOverlay TVirtualOverlay;
#endif

/* The 26 operations of an overlay, in slot order. Each takes the overlay as
 * its first argument: overlay->Ops->SaveSnapshot(overlay, "report.bmp"). */
typedef struct TOverlayOperations {
  int32_t (*BeginLayerUpdate)(TVirtualOverlay* self);                   /* 0 */
  int32_t (*EndLayerUpdate)(TVirtualOverlay* self);                     /* 1 */
  int32_t (*ShowAllLayers)(TVirtualOverlay* self);                      /* 2 */
  int32_t (*ClearLayers)(TVirtualOverlay* self);                        /* 3 */
  int32_t (*SetSize)(TVirtualOverlay* self, int32_t width, int32_t height); /* 4 */
  int32_t (*SaveSnapshot)(TVirtualOverlay* self, const char* fileName); /* 5 */
  int32_t (*ZoomToThemes)(TVirtualOverlay* self);                       /* 6 */
  int32_t (*ZoomToMaps)(TVirtualOverlay* self);                         /* 7 */
  int32_t (*ZoomToModels)(TVirtualOverlay* self);                       /* 8 */
  int32_t (*ZoomFull)(TVirtualOverlay* self);                           /* 9 */
  int32_t (*ZoomToRect)(TVirtualOverlay* self, const TRect2D* rect);    /* 10 */
  int32_t (*ImportMapFile)(TVirtualOverlay* self, const char* fileName); /* 11 */
  int32_t (*LoadMapFolder)(TVirtualOverlay* self, const char* prefix);  /* 12 */
  int32_t (*CloseMaps)(TVirtualOverlay* self);                          /* 13 */
  int32_t (*AddTheme)(TVirtualOverlay* self, int32_t typeCode, const char* fileName); /* 14 */
  int32_t (*Reserved15)(TVirtualOverlay* self, int32_t a, int32_t b, int32_t c); /* 15 */
  int32_t (*CloseThemes)(TVirtualOverlay* self);                        /* 16 */
  int32_t (*Reserved17)(TVirtualOverlay* self);                         /* 17 */
  int32_t (*Reserved18)(TVirtualOverlay* self);                         /* 18 */
  int32_t (*CloseModels)(TVirtualOverlay* self);                        /* 19 */
  int32_t (*SetLegendOptions)(TVirtualOverlay* self, const TOverlayLegendRec* options); /* 20 */
  int32_t (*Reserved21)(TVirtualOverlay* self, int32_t a, int32_t b, int32_t c); /* 21 */
  int32_t (*ClearEventLegend)(TVirtualOverlay* self);                   /* 22 */
  int32_t (*ShowLegend)(TVirtualOverlay* self, int32_t visible);        /* 23 */
  int32_t (*SetTitle)(TVirtualOverlay* self, const char* text, const TOverlayPoint* position,
                      const TOverlayFontRec* font);                     /* 24 */
  int32_t (*ClearTitle)(TVirtualOverlay* self);                         /* 25 */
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
ZEV_API int32_t RegisterModelsIO(int32_t code, const char* name, TZevCreateIOFunc createIO,
                                 TZevFreeIOFunc freeIO);
ZEV_API int32_t RegisterThemeIO(int32_t code, int32_t dataType, const char* name,
                                TZevCreateIOFunc createIO, TZevFreeIOFunc freeIO);
ZEV_API int32_t RegisterThemeCategory(int32_t code, const char* name);
ZEV_API int32_t SavethemeFieldsCfgByXML(const char* fileName);
ZEV_API int32_t LoadthemeFieldsCfgByXML(const char* fileName);
ZEV_API int32_t SavethemeFieldsCfgByIni(const char* fileName);
ZEV_API int32_t LoadthemeFieldsCfgByIni(const char* fileName);
ZEV_API int32_t AddFieldDescripFunction(int32_t code, const char* name, TZevFieldDescripFunc func);

/* The message of the last failed call on this thread, or "" after a call that
 * succeeded. Valid until the next call into the library. */
ZEV_API const char* GetLastErrorText(void);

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
  virtual int32_t SetTitle(const char* text, const TOverlayPoint* position,
                           const TOverlayFontRec* font) = 0;
  virtual int32_t ClearTitle() = 0;

protected:
  ~TVirtualOverlay() = default;
};

/* Size of the header block that a theme reader fills and the theme keeps. */
#define ZEV_THEME_HEADER_SIZE 296

/* A theme reader, written by the host by deriving from TThemeObjIO (any data
 * kind) or TThemeVectorObjIO (point records, DataType 0). CreateIO stores the
 * new reader in *reader as a TThemeObjIO*; FreeIO deletes it through the
 * host's own class. The virtual functions stand in slot order and that order
 * is the contract: slot 0 of the table, the virtual constructor, is the
 * host's own constructor behind CreateIO, so the table starts at slot 1.
 *
 * The drawing surface and the viewport reach the reader as opaque handles:
 * the surface is the QPainter that the layer draws with, the viewport the
 * map control's. Texts are zero-terminated 8-bit (UTF-8) text. */
typedef void* TZevDrawSurface;
typedef void* TZevViewport;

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
  virtual int32_t GetAccessMode() = 0;                               /* 7 */
  virtual int32_t Reserved8() = 0;                                   /* 8 */
  virtual int32_t Reserved9() = 0;                                   /* 9 */
  virtual bool HasSettingsDialog() = 0;                              /* 10 */
  virtual bool ShowSettingsDialog() = 0;                             /* 11 */
  virtual void Load(const char* fileName) = 0;                       /* 12 */
  virtual bool IsLoaded() = 0;                                       /* 13 */
  virtual void Close() = 0;                                          /* 14 */
  virtual void BeginSelect(int32_t mode, TZevDrawSurface surface, TZevViewport viewport) = 0; /* 15 */
  virtual void EndSelect(int32_t mode) = 0;                          /* 16 */

protected:
  ~TThemeObjIO() = default;
};

/* Point records. The field value -9999 means "no value"; the position
 * (-9999, -9999) marks a record without position. */
class TThemeVectorObjIO : public TThemeObjIO {
public:
  virtual int32_t GetRecordCount() = 0;                              /* 17 */
  virtual int32_t DeleteRecords(int32_t first, int32_t last) = 0;    /* 18 */
  virtual void AddToSelection(int32_t index) = 0;                    /* 19 */
  virtual void SelectRecord(int32_t index) = 0;                      /* 20 */
  /* Drawn twice in XOR mode: mode 0 removes the mark, 1 draws it. */
  virtual void DrawRecordMark(TZevViewport viewport, TZevDrawSurface surface, int32_t index,
                              TOverlayPoint point, int32_t mode) = 0; /* 21 */
  virtual bool Reserved22(int32_t a, int32_t b) = 0;                 /* 22 */
  virtual bool Reserved23() = 0;                                     /* 23 */
  /* How records on the pixel of the previous one are drawn, 0 to 3. */
  virtual int32_t GetOverlapMode(int32_t* mode) = 0;                 /* 24 */
  virtual int32_t GetSelectedIndex() = 0;                            /* 25 */
  virtual void SetSelectedIndex(int32_t index) = 0;                  /* 26 */
  /* Makes the record current, clamped to 0..count-1; returns its index. */
  virtual int32_t Seek(int32_t index) = 0;                           /* 27 */
  virtual void GetPosition(TPoint2D* point) = 0;                     /* 28 */
  virtual void GetPosition2(TPoint2D* point) = 0;                    /* 29 */
  virtual int32_t Reserved30(int32_t value) = 0;                     /* 30 */
  /* A field of the current record; -9999 for a field it does not hold. */
  virtual int32_t GetValue(int32_t fieldIndex) = 0;                  /* 31 */
  virtual int32_t Reserved32(int32_t value) = 0;                     /* 32 */
  virtual void SelectCurrent(int32_t a, int32_t b) = 0;              /* 33 */
  virtual int32_t Reserved34(int32_t value) = 0;                     /* 34 */
  virtual bool IsCurrentMarked() = 0;                                /* 35 */
  virtual bool Reserved36(int32_t value) = 0;                        /* 36 */
  virtual int32_t Reserved37() = 0;                                  /* 37 */
  virtual bool IsCurrentSelected() = 0;                              /* 38 */
  virtual bool HasOwnDrawing() = 0;                                  /* 39 */
  virtual bool DrawCurrent(TZevDrawSurface surface, TOverlayPoint point) = 0; /* 40 */
  virtual bool Reserved41(int32_t a, int32_t b, int32_t c) = 0;      /* 41 */
  /* One tick of playback: the first call starts it, each further call shows
   * more records until all are shown, and the call after that ends it. */
  virtual void PlaybackStep() = 0;                                   /* 42 */

protected:
  ~TThemeVectorObjIO() = default;
};
#endif

#endif /* ZEVAVEVEVE_H */
