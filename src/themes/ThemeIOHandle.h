#pragma once
// Holds one theme reader made by the CreateIO registered for a theme type
// code and hands it back to the matching FreeIO when the handle goes, on
// every path: a failed open, an error while drawing, or a normal close.
// Renderers may watch the reader (Lease): while one draws with it, the
// reader goes back to FreeIO only when that drawing ends.
#include <zevAveveve.h>

#include <cstdint>
#include <memory>

class TThemeIOHandle {
public:
  // Makes the reader registered under `code`. Raises EDPSException when the
  // code has no reader or the host's CreateIO gives none (a reader it made
  // before answering failure is freed again).
  explicit TThemeIOHandle(int32_t code);
  ~TThemeIOHandle() = default;
  TThemeIOHandle(TThemeIOHandle&& other) noexcept = default;
  TThemeIOHandle& operator=(TThemeIOHandle&& other) noexcept = default;
  TThemeIOHandle(const TThemeIOHandle&) = delete;
  TThemeIOHandle& operator=(const TThemeIOHandle&) = delete;

  int32_t Code() const { return FCode; }
  int32_t DataType() const { return FDataType; }
  TThemeObjIO* Reader() const { return FReader.get(); }
  TThemeObjIO* operator->() const { return FReader.get(); }
  // A watch on the reader that expires when the handle lets it go.
  std::weak_ptr<TThemeObjIO> Lease() const { return FReader; }
  // The point-record view of the reader; raises EDPSClassTypeMismatch for a
  // reader of raster, grid or symbol data.
  TThemeVectorObjIO* VectorReader() const;

private:
  int32_t FCode = 0;
  int32_t FDataType = -1;
  std::shared_ptr<TThemeObjIO> FReader;
};
