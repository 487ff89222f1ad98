/*
 * Pairs a reader made by a registered CreateIO with the FreeIO registered for the same code. The
 * constructor either ends holding a reader and its settings, or releases what it made and raises.
 * Moves null the source's pointers, so only one handle ever frees a given reader. Release does
 * nothing on an empty or moved-from handle.
 */
#include "models/ModelListHandle.h"

#include <utility>

#include "core/AppLog.h"
#include "core/Exceptions.h"
#include "core/Format.h"
#include "document/zirORIDataBase.h"

namespace {

EDPSException Unsupported(int32_t code) { return EDPSException(Format("Unsupport Model Type %d", {code})); }

}  // namespace

bool TModelListHandle::IsRegistered(int32_t code) {
  // Both functions are required, matching the constructor's check.
  return TzirORIDataBase::ModelsIOCreateFunc(code) && TzirORIDataBase::ModelsIOFreeFunc(code);
}

TModelListHandle::TModelListHandle(int32_t code) : FCode(code), FFreeIO(TzirORIDataBase::ModelsIOFreeFunc(code)) {
  const TZevCreateIOFunc createIO = TzirORIDataBase::ModelsIOCreateFunc(code);
  if (!createIO || !FFreeIO) throw Unsupported(code);
  void* made = nullptr;
  const int32_t result = createIO(code, &made);
  FReader = static_cast<TModelListObjIO*>(made);
  // CreateIO must answer exactly 1 and give a reader. Release frees a reader made before a failing
  // answer.
  if (result != 1 || !FReader) {
    Release();
    throw Unsupported(code);
  }
  try {
    FReader->GetSettings(&FSettings);
  } catch (...) {
    // Settings that were never obtained must not reach ReleaseSettings.
    FSettings = nullptr;
    Release();
    throw;
  }
}

TModelListHandle::~TModelListHandle() { Release(); }

TModelListHandle::TModelListHandle(TModelListHandle&& other) noexcept
    : FCode(other.FCode),
      FFreeIO(other.FFreeIO),
      FReader(std::exchange(other.FReader, nullptr)),
      FSettings(std::exchange(other.FSettings, nullptr)) {}

TModelListHandle& TModelListHandle::operator=(TModelListHandle&& other) noexcept {
  // Without this guard, self-assignment would free the very reader it then keeps.
  if (this != &other) {
    Release();
    FCode = other.FCode;
    FFreeIO = other.FFreeIO;
    FReader = std::exchange(other.FReader, nullptr);
    FSettings = std::exchange(other.FSettings, nullptr);
  }
  return *this;
}

void TModelListHandle::EditSettings() {
  if (FReader) FReader->EditSettings(&FSettings);
}

// A destructor must not raise: what the host's ReleaseSettings raises and a
// FreeIO that reports failure are logged.
void TModelListHandle::Release() noexcept {
  if (!FReader) return;
  TModelListObjIO* reader = std::exchange(FReader, nullptr);
  try {
    if (FSettings) reader->ReleaseSettings(&FSettings);
  } catch (const std::exception& e) {
    WriteLog(std::string("ReleaseSettings of a model list failed: ") + e.what());
  } catch (...) {
    WriteLog("ReleaseSettings of a model list failed");
  }
  FSettings = nullptr;
  void* freed = reader;
  // FreeIO succeeds only by answering 1 and nulling the pointer; anything else is only logged.
  if (FFreeIO(FCode, &freed) == 1 && !freed) return;
  // Release is noexcept, so a raise from formatting or logging here would terminate the program.
  try {
    WriteLog(Format("FreeIO of model list %d did not free its reader", {FCode}));
  } catch (...) {
  }
}
