/*
 * Keeps one host theme reader alive in a shared pointer whose deleter hands it back to the FreeIO
 * registered for its type code. The constructor looks up CreateIO and FreeIO, takes ownership of
 * whatever CreateIO made, and throws when either is missing or creation fails. VectorReader
 * narrows the reader only for point-record data.
 */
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

// A destructor must not raise: a host FreeIO that reports failure is logged.
void FreeThemeReader(int32_t code, TZevFreeIOFunc freeIO, TThemeObjIO* reader) noexcept {
  void* made = reader;
  // FreeIO counts as done only when it answers 1 and also clears the pointer; any other outcome is
  // logged.
  if (freeIO(code, &made) == 1 && !made) return;
  // Logging is wrapped because this function is noexcept and runs from the shared pointer's
  // deleter.
  try {
    WriteLog(Format("FreeIO of theme type code %.4x did not free its reader", {code}));
  } catch (...) {
  }
}

}  // namespace

TThemeIOHandle::TThemeIOHandle(int32_t code) : FCode(code), FDataType(TzirORIDataBase::ThemeIODataType(code)) {
  const TZevCreateIOFunc createIO = TzirORIDataBase::ThemeIOCreateFunc(code);
  const TZevFreeIOFunc freeIO = TzirORIDataBase::ThemeIOFreeFunc(code);
  if (!createIO || !freeIO) throw EDPSException(Format("No theme reader is registered for type code %.4x", {code}));
  void* made = nullptr;
  const int32_t result = createIO(code, &made);
  // Ownership is taken before the result is checked, so a reader made alongside a failure answer
  // is freed by the reset below.
  if (made)
    FReader.reset(static_cast<TThemeObjIO*>(made),
                  [code, freeIO](TThemeObjIO* reader) { FreeThemeReader(code, freeIO, reader); });
  if (result != 1 || !FReader) {
    FReader.reset();
    throw EDPSException(Format("The theme reader of type code %.4x could not be created", {code}));
  }
}

TThemeVectorObjIO* TThemeIOHandle::VectorReader() const {
  // The static_cast below rests only on this data-type check.
  if (FDataType != PointRecords)
    throw EDPSClassTypeMismatch(Format("The theme reader of type code %.4x does not read point records", {FCode}));
  return static_cast<TThemeVectorObjIO*>(FReader.get());
}
