#pragma once
// Holds one model-list reader made by the CreateIO registered for a model-list
// code, with the display settings it hands out. The settings are released and
// the reader goes back to the matching FreeIO when the handle goes, on every
// path: a failed creation, an error while reading, or a normal end.
#include <zevAveveve.h>

#include <cstdint>

class TModelListHandle {
public:
  TModelListHandle() = default;
  // Makes the reader registered under `code` and takes its settings. Raises
  // EDPSException "Unsupport Model Type <code>" when the code has no reader
  // or the host's CreateIO gives none (a reader made before answering failure
  // is freed again).
  explicit TModelListHandle(int32_t code);
  ~TModelListHandle();
  TModelListHandle(TModelListHandle&& other) noexcept;
  TModelListHandle& operator=(TModelListHandle&& other) noexcept;
  TModelListHandle(const TModelListHandle&) = delete;
  TModelListHandle& operator=(const TModelListHandle&) = delete;

  // Whether a reader could be made for `code`.
  static bool IsRegistered(int32_t code);

  int32_t Code() const { return FCode; }
  TModelListObjIO* Reader() const { return FReader; }
  TModelListObjIO* operator->() const { return FReader; }
  explicit operator bool() const { return FReader != nullptr; }
  // The reader's settings, or null when it handed out none.
  TNetworkDisplaySettings* Settings() const { return FSettings; }
  // The reader's EditSettings on the held settings.
  void EditSettings();

private:
  void Release() noexcept;

  int32_t FCode = 0;
  TZevFreeIOFunc FFreeIO = nullptr;
  TModelListObjIO* FReader = nullptr;
  TNetworkDisplaySettings* FSettings = nullptr;
};
