#pragma once
// A geo set with the test managers, owned by a recording owner, in a fresh
// folder, with a scripted user interface.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "document/GeoSetManager.h"
#include "document/GeoSetTestManagers.h"
#include "projection/CoordSysLibrary.h"
#include "support/ScriptedUserInterface.h"
#include "support/TempDir.h"

using TBytes = std::vector<uint8_t>;

inline TBytes ReadFileBytes(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  return TBytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

inline void WriteFileBytes(const std::filesystem::path& file, const TBytes& bytes) {
  std::ofstream(file, std::ios::binary)
      .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

inline TCoordSys DefaultCoordSys() {
  TCoordSys coordSys;
  FillDefaultCoordSys(coordSys);
  return coordSys;
}

class GeoSetFixture : public ::testing::Test {
protected:
  GeoSetFixture() {
    RegisterGeoSetTestManagers();
    GeoSet = NewItem<TdgtGeoSet>(&Owner);
  }

  // The geo set takes the first manager in code order that is a map catalog.
  TListManager& Maps() const { return dynamic_cast<TListManager&>(*GeoSet->ManagerByCode(OtherListCode)); }
  TListManager& List() const { return dynamic_cast<TListManager&>(*GeoSet->ManagerByCode(ListCode)); }
  TFileManager& Files() const { return dynamic_cast<TFileManager&>(*GeoSet->ManagerByCode(FileCode)); }
  int IndexOf(const TdgtGeoSetItem& manager) const {
    for (int i = 0; i < GeoSet->ManagerCount(); ++i)
      if (&GeoSet->Manager(i) == &manager) return i;
    return -1;
  }
  std::filesystem::path PathOf(const std::string& name) const { return Dir.Path() / name; }

  // A new geo set holding two items and a text, saved as `name`.
  std::filesystem::path SavedGeoSet(const std::string& name = "world.gsf") {
    GeoSet->NewGeoSet(DefaultCoordSys());
    List().Add("roads", 7);
    List().Add("rivers", -3);
    Files().SetText("first text");
    GeoSet->SaveToFile(PathOf(name));
    return PathOf(name);
  }

  TTempDir Dir;
  TScriptedUserInterfaceGuard UI;
  TRecordingOwner Owner;
  std::unique_ptr<TdgtGeoSet> GeoSet;
};
