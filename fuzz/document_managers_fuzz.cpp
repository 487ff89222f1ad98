// Item blocks of the terrain manager (with its groups and classes), the
// views manager and the data set manager. The first input byte chooses the
// manager; the block follows. A load must
// - raise only the library's errors;
// - leave the stream after a block that is all there;
// - give a manager whose saved block reads back as a manager that saves the
//   same bytes.
#include <unistd.h>

#include <filesystem>

#include "FuzzSupport.h"
#include "core/AppLog.h"
#include "core/ByteStream.h"
#include "document/DataSets.h"
#include "document/TerrainManager.h"
#include "document/ViewsManager.h"
#include "document/zirORIDataBase.h"

namespace {

std::filesystem::path LogFile;

std::unique_ptr<TdgtGeoSetItem> NewManager(uint8_t choice) {
  switch (choice % 3) {
    case 0:
      return NewItem<TdgtTerrainManager>(nullptr);
    case 1:
      return NewItem<TdgtViews>(nullptr);
    default:
      return NewItem<TdgtDataSets>(nullptr);
  }
}

std::vector<uint8_t> Saved(TTVNodeItem& item) {
  TMemoryStream stream;
  item.SaveToStream(&stream);
  return stream.Bytes();
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  LogFile = std::filesystem::temp_directory_path() / ("zev-managers-fuzz-" + std::to_string(getpid()) + ".log");
  AppLog().FileName = LogFile.string();
  std::atexit([] {
    std::error_code ignored;
    std::filesystem::remove(LogFile, ignored);
  });
  RegisterBuiltInCategoriesAndTerrains();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  TFuzzInput input(data, size);
  const uint8_t choice = input.Byte();
  const std::vector<uint8_t> block = input.Rest();
  auto manager = NewManager(choice);
  TMemoryStream stream(block);
  const bool loaded = Succeeds([&] { manager->LoadFromStream(&stream); });
  if (block.size() >= 4 && GetLE<uint32_t>(block.data()) <= block.size() - 4)
    FUZZ_CHECK(stream.Position() == 4 + int64_t{GetLE<uint32_t>(block.data())});
  if (!loaded) return 0;

  const std::vector<uint8_t> saved = Saved(*manager);
  TMemoryStream savedStream(saved);
  auto again = NewManager(choice);
  again->LoadFromStream(&savedStream);
  FUZZ_CHECK(savedStream.Position() == static_cast<int64_t>(saved.size()));
  FUZZ_CHECK(Saved(*again) == saved);
  return 0;
}
