/*
 * Loads GDAL with dlopen at the first call of Gdal and looks up each entry point by name into a
 * table of function pointers. It then registers all drivers and keeps the table in a
 * function-local static for the rest of the process.
 */
#include "import/GdalLibrary.h"

#include <dlfcn.h>

#include <string>

#include "core/Exceptions.h"

namespace {

// The loader's last complaint, or `Fallback` when it has none.
std::string LoaderError(const char* fallback) {
  // dlerror reports the last failure once and then clears it, so it is read right after the
  // failing call.
  const char* Text = dlerror();
  return Text ? Text : fallback;
}

template <class TCall>
void Bind(void* library, const char* name, TCall& call) {
  call = reinterpret_cast<TCall>(dlsym(library, name));
  if (!call) throw EDPSException(std::string("GDAL has no ") + name + ": " + LoaderError("not found"));
}

// The member name doubles as the symbol name, so the table and the library cannot disagree.
#define ZEV_BIND_GDAL(Name) Bind(Library, #Name, Calls.Name)

// Never closed: GDAL keeps its drivers and caches until the process ends.
TGdalLibrary OpenGdal() {
  // RTLD_NOW resolves every symbol at once, so missing dependencies fail here rather than on a
  // later call.
  void* Library = dlopen(ZEV_GDAL_LIBRARY, RTLD_NOW | RTLD_LOCAL);
  if (!Library) throw EDPSException("GDAL cannot be opened: " + LoaderError(ZEV_GDAL_LIBRARY));
  TGdalLibrary Calls{};
  ZEV_BIND_GDAL(CPLErrorReset);
  ZEV_BIND_GDAL(CPLGetErrorHandlerUserData);
  ZEV_BIND_GDAL(CPLPopErrorHandler);
  ZEV_BIND_GDAL(CPLPushErrorHandlerEx);
  ZEV_BIND_GDAL(GDALClose);
  ZEV_BIND_GDAL(GDALDatasetGetLayerCount);
  ZEV_BIND_GDAL(GDALOpenEx);
  ZEV_BIND_GDAL(GDALVectorTranslate);
  ZEV_BIND_GDAL(GDALVectorTranslateOptionsFree);
  ZEV_BIND_GDAL(GDALVectorTranslateOptionsNew);
  // Needed only once, so it is not kept in the table.
  decltype(&GDALAllRegister) AllRegister = nullptr;
  Bind(Library, "GDALAllRegister", AllRegister);
  AllRegister();
  return Calls;
}

#undef ZEV_BIND_GDAL

}  // namespace

const TGdalLibrary& Gdal() {
  // If OpenGdal throws, the static stays uninitialised and the next call runs it again.
  static const TGdalLibrary Calls = OpenGdal();
  return Calls;
}
