#include "overlay/LibraryStartup.h"

#include <mutex>

#include "core/Stream.h"
#include "display/MapElementLayers.h"
#include "display/MapGridLayers.h"
#include "display/MapRasterLayer.h"
#include "document/TerrainAndViewKinds.h"
#include "document/zirORIDataBase.h"
#include "import/ImportDriverList.h"
#include "import/SilentImport.h"
#include "io/ElementKeywords.h"
#include "maps/GeoMapFiles.h"
#include "models/ModelManager.h"
#include "options/DisplayOptions.h"
#include "options/OptionCollect.h"
#include "themes/ThemeFieldFuncList.h"
#include "themes/ThemeFields.h"
#include "themes/ThemeLayerKinds.h"
#include "themes/ThemeManager.h"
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
    RegisterThemeManager();
    RegisterThemeLayerKinds();
    RegisterModelManager();
    RegisterImportDrivers();
    RemoveStaleImportFolders();
    // Without an option file, "themedef.ini" may give the theme fields.
    TdgtThemeFieldsOption::SetIniReader([](const std::filesystem::path& file) {
      TdgtThemeFields fields;
      fields.LoadFromIni(file);
      TMemoryStream block;
      fields.SaveToStream(block);
      return block.Bytes();
    });
    // The option collection holds one object per registered option class.
    CreateGlobalOptions();
    // A new geo set starts with the theme fields of the options.
    TdgtThemeManager::SetFieldsSource([](TdgtThemeFields& fields) {
      TMemoryStream block(GlobalOptions().Option<TdgtThemeFieldsOption>().Data());
      fields.LoadFromStream(block);
    });
    DigitalMapElements::InitElementKeywords();
    TgisThemeFieldFuncList::Instance();
  });
}
