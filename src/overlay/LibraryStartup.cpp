#include "overlay/LibraryStartup.h"

#include <mutex>

#include "display/MapGridLayers.h"
#include "display/MapElementLayers.h"
#include "display/MapRasterLayer.h"
#include "document/TerrainAndViewKinds.h"
#include "document/zirORIDataBase.h"
#include "io/ElementKeywords.h"
#include "maps/GeoMapFiles.h"
#include "options/DisplayOptions.h"
#include "options/OptionCollect.h"
#include "themes/ThemeFieldFuncList.h"
#include "themes/TuningDataIO.h"

void StartLibrary() {
  static std::once_flag started;
  std::call_once(started, [] {
    RegisterBuiltInCategoriesAndTerrains();
    RegisterMapKinds();
    RegisterGridLayerKinds();
    RegisterRasterLayerKind();
    RegisterElementLayerKinds();
    RegisterTerrainAndViewKinds();
    RegisterOptionKinds();
    RegisterTuningDataIO();
    // The option collection holds one object per registered option class.
    CreateGlobalOptions();
    DigitalMapElements::InitElementKeywords();
    TgisThemeFieldFuncList::Instance();
  });
}
