#pragma once
// Holds one theme reader made by the CreateIO registered for a theme type
// code and hands it back to the matching FreeIO when the handle goes, on
// every path: a failed open, an error while drawing, or a normal close.
#include <zevAveveve.h>

#include <cstdint>

class TThemeIOHandle {
public:
  // Makes the reader registered under `code`. Raises EDPSException when the
  // code has no reader or the host's CreateIO gives none (a reader it made
  // before answering failure is freed again).
  explicit TThemeIOHandle(int32_t code);
  ~TThemeIOHandle();
  TThemeIOHandle(TThemeIOHandle&& other) noexcept;
  TThemeIOHandle& operator=(TThemeIOHandle&& other) noexcept;
  TThemeIOHandle(const TThemeIOHandle&) = delete;
  TThemeIOHandle& operator=(const TThemeIOHandle&) = delete;

  int32_t Code() const { return FCode; }
  int32_t DataType() const { return FDataType; }
  TThemeObjIO* Reader() const { return FReader; }
  TThemeObjIO* operator->() const { return FReader; }
  // The point-record view of the reader; raises EDPSClassTypeMismatch for a
  // reader of raster, grid or symbol data.
  TThemeVectorObjIO* VectorReader() const;

private:
  void Release() noexcept;

  int32_t FCode = 0;
  int32_t FDataType = -1;
  TZevFreeIOFunc FFreeIO = nullptr;
  TThemeObjIO* FReader = nullptr;
};
