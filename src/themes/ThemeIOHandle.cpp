#include "themes/ThemeIOHandle.h"

#include <utility>

#include "core/AppLog.h"
#include "core/Exceptions.h"
#include "core/Format.h"
#include "document/zirORIDataBase.h"

namespace {

// Point records are the only data type whose readers derive from
// TThemeVectorObjIO.
constexpr int32_t PointRecords = 0;

}  // namespace

TThemeIOHandle::TThemeIOHandle(int32_t code)
    : FCode(code), FDataType(TzirORIDataBase::ThemeIODataType(code)), FFreeIO(TzirORIDataBase::ThemeIOFreeFunc(code)) {
  const TZevCreateIOFunc createIO = TzirORIDataBase::ThemeIOCreateFunc(code);
  if (!createIO || !FFreeIO) throw EDPSException(Format("No theme reader is registered for type code %.4x", {code}));
  void* made = nullptr;
  const int32_t result = createIO(code, &made);
  FReader = static_cast<TThemeObjIO*>(made);
  if (result != 1 || !FReader) {
    Release();
    throw EDPSException(Format("The theme reader of type code %.4x could not be created", {code}));
  }
}

TThemeIOHandle::~TThemeIOHandle() { Release(); }

TThemeIOHandle::TThemeIOHandle(TThemeIOHandle&& other) noexcept
    : FCode(other.FCode),
      FDataType(other.FDataType),
      FFreeIO(other.FFreeIO),
      FReader(std::exchange(other.FReader, nullptr)) {}

TThemeIOHandle& TThemeIOHandle::operator=(TThemeIOHandle&& other) noexcept {
  if (this != &other) {
    Release();
    FCode = other.FCode;
    FDataType = other.FDataType;
    FFreeIO = other.FFreeIO;
    FReader = std::exchange(other.FReader, nullptr);
  }
  return *this;
}

TThemeVectorObjIO* TThemeIOHandle::VectorReader() const {
  if (FDataType != PointRecords)
    throw EDPSClassTypeMismatch(Format("The theme reader of type code %.4x does not read point records", {FCode}));
  return static_cast<TThemeVectorObjIO*>(FReader);
}

// A destructor must not raise: a host FreeIO that reports failure is logged.
void TThemeIOHandle::Release() noexcept {
  if (!FReader) return;
  void* reader = FReader;
  FReader = nullptr;
  if (FFreeIO(FCode, &reader) == 1 && !reader) return;
  try {
    WriteLog(Format("FreeIO of theme type code %.4x did not free its reader", {FCode}));
  } catch (...) {
  }
}
