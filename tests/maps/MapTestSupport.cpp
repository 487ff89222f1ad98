#include "maps/MapTestSupport.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <stdexcept>

#include "core/AppLog.h"
#include "core/RecycleBin.h"
#include "document/TerrainAndViewKinds.h"
#include "document/zirORIDataBase.h"
#include "maps/GeoMapFiles.h"
#include "support/TempDir.h"

ZEV_DEFINE_TREE_ITEM(TMapTestRoot, TTVRootItem)

namespace {

std::unique_ptr<TTempDir> LogDir;

class TMapEnvironment : public ::testing::Environment {
public:
  void SetUp() override {
    LogDir = std::make_unique<TTempDir>();
    AppLog().FileName = (LogDir->Path() / "debug.log").string();
    // Deleted files go to ".trash" beside them, never to the user's trash.
    SetTrashStrategy([](const std::filesystem::path&, std::filesystem::path&) { return false; });
    RegisterMapKinds();
  }
  void TearDown() override { LogDir.reset(); }
};

const auto* const Registered = ::testing::AddGlobalTestEnvironment(new TMapEnvironment);

}  // namespace

void RegisterGeoSetKinds() {
  static const bool registered = [] {
    RegisterBuiltInCategoriesAndTerrains();
    RegisterTerrainAndViewKinds();
    return true;
  }();
  (void)registered;
}

size_t LogSize() {
  std::error_code ec;
  const auto size = std::filesystem::file_size(AppLog().FileName, ec);
  return ec ? 0 : static_cast<size_t>(size);
}

std::string LogSince(size_t mark) {
  const std::string all = ReadText(AppLog().FileName);
  return mark < all.size() ? all.substr(mark) : std::string();
}

void WriteText(const std::filesystem::path& file, std::string_view contents) {
  if (file.has_parent_path()) std::filesystem::create_directories(file.parent_path());
  std::ofstream out(file, std::ios::binary);
  out.write(contents.data(), static_cast<std::streamsize>(contents.size()));
  if (!out) throw std::runtime_error("cannot write " + file.string());
}

std::string ReadText(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

void WriteSparse(const std::filesystem::path& file, uintmax_t size) {
  WriteText(file, "");
  std::filesystem::resize_file(file, size);
}
