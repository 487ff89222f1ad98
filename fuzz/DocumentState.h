#pragma once
// What the harnesses on the host's path compare around a call that failed:
// every map of every group (deleted ones too) with the file it opens, every
// data set with its source, every terrain class and every theme. A failed
// import, folder load or theme must leave all of it as it was.
#include <string>
#include <vector>

#include "document/DataSets.h"
#include "document/GeoSetManager.h"
#include "document/TerrainManager.h"
#include "maps/GeoMap.h"
#include "maps/MapManager.h"
#include "themes/Theme.h"
#include "themes/ThemeGroup.h"
#include "themes/ThemeManager.h"

inline std::vector<std::string> DocumentState(TdgtGeoSet& geoSet) {
  std::vector<std::string> lines;
  if (auto* maps = dynamic_cast<TdgtMapManager*>(geoSet.ManagerByCode(TdgtMapManager::Code)))
    for (int g = 0; g < maps->GroupCount(); ++g)
      for (int m = 0; m < maps->Group(g).Count(); ++m) {
        const TdgtMap& map = maps->Group(g).Map(m);
        lines.push_back("map " + map.FileName() + " " + map.FileToOpen().string() + (map.IsDeleted() ? " -" : ""));
      }
  if (auto* dataSets = dynamic_cast<TdgtDataSets*>(geoSet.ManagerByCode(TdgtDataSets::Code)))
    for (int i = 0; i < dataSets->Count(); ++i)
      lines.push_back("data set " + dataSets->DataSets(i).FileName + " " + dataSets->DataSets(i).SourcePath);
  if (auto* terrains = dynamic_cast<TdgtTerrainManager*>(geoSet.ManagerByCode(TdgtTerrainManager::Code)))
    for (int g = 0; g < terrains->GroupCount(); ++g)
      for (int c = 0; c < terrains->Groups(g).Count(); ++c)
        lines.push_back("terrain " + std::to_string(g) + " " + terrains->Groups(g).Classes(c).Name());
  if (auto* themes = dynamic_cast<TdgtThemeManager*>(geoSet.ManagerByCode(TdgtThemeManager::Code)))
    for (int g = 0; g < themes->GroupCount(); ++g)
      for (int t = 0; t < themes->Group(g).Count(); ++t)
        lines.push_back("theme " + std::to_string(g) + " " + themes->Group(g).Theme(t).GetName());
  return lines;
}
