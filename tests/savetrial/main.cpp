// One trial of a geo set save that may be killed at any moment.
//
//   zevsavetrial prepare DIR MAPS   writes the old and the new map folders and
//                                   the document DIR/doc/world.gsf holding the
//                                   MAPS old height maps
//   zevsavetrial save DIR           opens the document, deletes the last tenth
//                                   of the maps, updates the first half and
//                                   adds a tenth new ones, and saves
//   zevsavetrial check DIR          opens the document and prints "old" or
//                                   "new" when it holds exactly the old or the
//                                   new state; anything else is reported and
//                                   exits 1
//
// Each map is a 4 x 4 height grid whose cells all hold 1 in the old state and
// 2 where the save updated or added it.
#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <vector>

#include "core/AppLog.h"
#include "core/Format.h"
#include "core/RecycleBin.h"
#include "document/GeoSetManager.h"
#include "document/TerrainAndViewKinds.h"
#include "document/zirORIDataBase.h"
#include "maps/GeoMap.h"
#include "maps/GeoMapFiles.h"
#include "maps/MapGroup.h"
#include "maps/MapManager.h"

namespace fs = std::filesystem;

namespace {

using TState = std::map<std::string, int>;  // map file name -> cell value

constexpr int HeightKind = 1;

std::string MapName(char prefix, int index) {
  std::string number = std::to_string(index);
  return prefix + std::string(4 - std::min<size_t>(4, number.size()), '0') + number + ".HTS";
}

void WriteMapFolder(const fs::path& folder, const TState& maps) {
  fs::create_directories(folder / "heights");
  std::ofstream index(folder / "heights" / "index.txt", std::ios::binary);
  for (const auto& [name, value] : maps) {
    std::ofstream grid(folder / "heights" / name, std::ios::binary);
    for (int cell = 0; cell < 16; ++cell) grid << char(0) << char(value);
    index << name << " 0 400 0 400 100\r\n";
  }
}

TState OldState(int count) {
  TState state;
  for (int i = 0; i < count; ++i) state[MapName('m', i)] = 1;
  return state;
}

TState NewState(int count) {
  TState state = OldState(count - count / 10);
  for (int i = 0; i < count / 2; ++i) state[MapName('m', i)] = 2;
  for (int i = 0; i < count / 10; ++i) state[MapName('n', i)] = 2;
  return state;
}

// The maps the save brings in: the updated and the added ones.
TState Changes(int count) {
  TState changes;
  for (const auto& [name, value] : NewState(count))
    if (value == 2) changes[name] = value;
  return changes;
}

fs::path Document(const fs::path& dir) { return dir / "doc" / "world.gsf"; }

TdgtMaps& Heights(TdgtGeoSet& geoSet) {
  return *dynamic_cast<TdgtMapManager&>(*geoSet.ManagerByCode(0)).GroupOfKind(HeightKind);
}

std::unique_ptr<TdgtGeoSet> Open(const fs::path& dir) {
  auto geoSet = NewItem<TdgtGeoSet>(nullptr);
  if (!geoSet->LoadFromFile(Document(dir))) throw std::runtime_error("the document does not open");
  return geoSet;
}

int MapCount(const fs::path& dir) {
  std::ifstream in(dir / "maps");
  int count = 0;
  in >> count;
  return count;
}

int Prepare(const fs::path& dir, int count) {
  WriteMapFolder(dir / "old", OldState(count));
  WriteMapFolder(dir / "new", Changes(count));
  std::ofstream(dir / "maps") << count;
  auto geoSet = NewItem<TdgtGeoSet>(nullptr);
  geoSet->NewGeoSet(TCoordSys{});
  dynamic_cast<TdgtMapManager&>(*geoSet->ManagerByCode(0)).LoadMapFolder((dir / "old").string() + "/");
  return geoSet->SaveToFile(Document(dir)) ? 0 : 1;
}

int Save(const fs::path& dir) {
  const int count = MapCount(dir);
  auto geoSet = Open(dir);
  TdgtMaps& heights = Heights(*geoSet);
  for (int i = count - count / 10; i < count; ++i) heights.Map(heights.FindFileName(MapName('m', i))).Delete();
  heights.LoadIndexFile(dir / "new" / "heights" / "index.txt", {}, true, true);
  return geoSet->SaveToFile(Document(dir)) ? 0 : 1;
}

// The value all cells of a map's file hold, -1 when they differ or the file
// is not a whole grid.
int CellValue(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  if (bytes.size() != 32) return -1;
  for (size_t i = 0; i < bytes.size(); i += 2)
    if (bytes[i] != 0 || bytes[i + 1] != bytes[1]) return -1;
  return bytes[1];
}

std::vector<std::string> Problems(const fs::path& dir, const TState& held) {
  std::vector<std::string> problems;
  const fs::path folder = Document(dir).parent_path();
  std::ifstream index(folder / "gis" / "height" / "index.txt");
  std::string line;
  size_t lines = 0;
  while (std::getline(index, line))
    if (!line.empty() && line != "\r") ++lines;
  if (lines != held.size())
    problems.push_back(Format("index.txt lists %d maps, the record %d", {int(lines), int(held.size())}));
  for (const auto& entry : fs::directory_iterator(folder)) {
    const std::string name = entry.path().filename().string();
    if (name.find(".staging") != std::string::npos || name.find(".commit") != std::string::npos ||
        name.find(".saving") != std::string::npos)
      problems.push_back("left over after opening: " + name);
  }
  return problems;
}

int Check(const fs::path& dir) {
  const int count = MapCount(dir);
  auto geoSet = Open(dir);
  const TdgtMaps& heights = Heights(*geoSet);
  TState held;
  for (int i = 0; i < heights.Count(); ++i)
    if (!heights.Map(i).IsDeleted()) held[heights.Map(i).FileName()] = CellValue(heights.Map(i).FullFileName());
  std::vector<std::string> problems = Problems(dir, held);
  const char* state = held == OldState(count) ? "old" : held == NewState(count) ? "new" : nullptr;
  if (!state) {
    std::map<int, int> byValue;
    for (const auto& entry : held) ++byValue[entry.second];
    problems.push_back(Format("neither state: %d maps held, %d old, %d new, %d damaged",
                              {int(held.size()), byValue[1], byValue[2], byValue[-1]}));
  }
  for (const std::string& problem : problems) std::fprintf(stderr, "%s\n", problem.c_str());
  if (!problems.empty()) return 1;
  std::printf("%s\n", state);
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  const std::vector<std::string> args(argv + 1, argv + argc);
  if (args.size() < 2) {
    std::fprintf(stderr, "usage: zevsavetrial prepare DIR MAPS | save DIR | check DIR\n");
    return 2;
  }
  const fs::path dir = fs::absolute(args[1]);
  AppLog().FileName = (dir / "debug.log").string();
  // Dropped files go to ".trash" beside them, not into the user's trash.
  SetTrashStrategy([](const fs::path&, fs::path&) { return false; });
  RegisterMapKinds();
  RegisterBuiltInCategoriesAndTerrains();
  RegisterTerrainAndViewKinds();
  try {
    if (args[0] == "prepare" && args.size() == 3) return Prepare(dir, std::stoi(args[2]));
    if (args[0] == "save") return Save(dir);
    if (args[0] == "check") return Check(dir);
  } catch (const std::exception& e) {
    std::fprintf(stderr, "%s\n", e.what());
    return 1;
  }
  std::fprintf(stderr, "unknown command %s\n", args[0].c_str());
  return 2;
}
