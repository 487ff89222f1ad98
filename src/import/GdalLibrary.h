#pragma once
// GDAL, opened when a conversion first needs it rather than when the library
// is loaded: it brings about sixty shared libraries of its own, whose loading
// would more than double every host's start-up for the sake of the MapInfo
// tables alone. The calls keep GDAL's names and types.
#include <cpl_error.h>
#include <gdal.h>
#include <gdal_utils.h>

struct TGdalLibrary {
  decltype(&::CPLErrorReset) CPLErrorReset;
  decltype(&::CPLGetErrorHandlerUserData) CPLGetErrorHandlerUserData;
  decltype(&::CPLPopErrorHandler) CPLPopErrorHandler;
  decltype(&::CPLPushErrorHandlerEx) CPLPushErrorHandlerEx;
  decltype(&::GDALClose) GDALClose;
  decltype(&::GDALDatasetGetLayerCount) GDALDatasetGetLayerCount;
  decltype(&::GDALOpenEx) GDALOpenEx;
  decltype(&::GDALVectorTranslate) GDALVectorTranslate;
  decltype(&::GDALVectorTranslateOptionsFree) GDALVectorTranslateOptionsFree;
  decltype(&::GDALVectorTranslateOptionsNew) GDALVectorTranslateOptionsNew;
};

// GDAL with all its drivers registered. The first call opens it; a GDAL that
// cannot be opened raises EDPSException with the loader's reason, and the
// next call tries again.
const TGdalLibrary& Gdal();
