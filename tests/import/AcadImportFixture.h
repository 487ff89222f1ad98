#pragma once
// What the DXF import tests share: DXF text from one group per line, and a
// geo set whose imported maps are found by the end of their file names.
#include <gtest/gtest.h>

#include <set>
#include <stdexcept>
#include <string>
#include <string_view>

#include "document/GeoSetManager.h"
#include "import/ImportDriverList.h"
#include "maps/ElementMaps.h"
#include "maps/MapGroup.h"
#include "maps/MapManager.h"
#include "support/ScriptedUserInterface.h"
#include "support/TempDir.h"

namespace AcadTest {

namespace fs = std::filesystem;
using namespace DigitalMapElements;

// The text of a DXF file, with CR LF line ends, from groups written one
// per line. Each line of Groups is a code, a blank and the value.
inline std::string Dxf(std::string_view groups) {
  std::string Text;
  for (size_t At = 0; At < groups.size();) {
    const size_t End = std::min(groups.find('\n', At), groups.size());
    const std::string_view Line = groups.substr(At, End - At);
    const size_t Blank = std::min(Line.find(' '), Line.size());
    ((Text += Line.substr(0, Blank)) += "\r\n") += Line.substr(std::min(Blank + 1, Line.size()));
    Text += "\r\n";
    At = End + 1;
  }
  return Text;
}

class AcadImport : public ::testing::Test {
protected:
  AcadImport() : GeoSet(NewItem<TdgtGeoSet>(nullptr)) { RegisterImportDrivers(); }
  ~AcadImport() override {
    for (const fs::path& Folder : ImportFolders) fs::remove_all(Folder);
  }

  TdgtMaps& Group(int kind) const {
    return *dynamic_cast<TdgtMapManager&>(*GeoSet->ManagerByCode(TdgtMapManager::Code)).GroupOfKind(kind);
  }
  // The map of the group whose file ends with Suffix, opened.
  template <class TMap>
  const TMap& MapEnding(int kind, const std::string& suffix) {
    TdgtMaps& Maps = Group(kind);
    for (int I = 0; I < Maps.Count(); ++I) {
      const TdgtMap& Map = Maps.Map(I);
      const fs::path File = Map.SourceFile();
      ImportFolders.insert(File.parent_path());
      if (File.filename().string().ends_with(suffix)) return dynamic_cast<const TMap&>(Map);
    }
    throw std::runtime_error("no map ends with " + suffix);
  }
  template <class TMap>
  TElementList ElementsOf(const TMap& map) {
    const TElementMapContents* Contents = map.Elements();
    if (!Contents) throw std::runtime_error("the imported map did not open");
    return Contents->Elements();
  }

  TTempDir Dir;
  std::unique_ptr<TdgtGeoSet> GeoSet;
  TScriptedUserInterfaceGuard UI;
  std::set<fs::path> ImportFolders;
};

}  // namespace AcadTest
