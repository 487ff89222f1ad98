// The model manager's block in a geo set file: the manager's fields, the
// group count, then each group's list code, folder and coordinate parameters.
// A load must
// - raise only the library's errors;
// - leave the stream after a block that is all there;
// - keep one group per registered model list, each of a registered list
//   (a stored group may name another registered list than the one in its
//   place), with a live reader and that reader's three models in order of
//   identity;
// - hold exactly one reader per group, none once the manager is gone;
// - give a manager whose saved block reads back as a manager that saves the
//   same bytes.
#include <unistd.h>
#include <filesystem>

#include "FuzzSupport.h"
#include "ModelRecordsFuzzSupport.h"
#include "core/AppLog.h"
#include "core/ByteStream.h"
#include "core/Stream.h"
#include "models/ModelManager.h"

namespace {

std::vector<uint8_t> Saved(TTVNodeItem& item) {
  TMemoryStream stream;
  item.SaveToStream(&stream);
  return stream.Bytes();
}

void CheckGroups(const TdgtModelManager& manager) {
  FUZZ_CHECK(manager.GroupCount() == TzirORIDataBase::ModelsIOCount());
  FUZZ_CHECK(FuzzModelReadersAlive() == manager.GroupCount());
  for (int i = 0; i < manager.GroupCount(); ++i) {
    const TdgtModels& group = manager.Group(i);
    FUZZ_CHECK(TzirORIDataBase::ModelsIOCreateFunc(group.Code()) != nullptr);
    FUZZ_CHECK(group.Reader() != nullptr && group.Settings() != nullptr);
    FUZZ_CHECK(group.Count() == 3);
    for (int m = 0; m < group.Count(); ++m) FUZZ_CHECK(group.Model(m).GetID() == m + 1);
  }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  AppLog().FileName =
      (std::filesystem::temp_directory_path() / ("zev-model-records-" + std::to_string(getpid()) + ".log")).string();
  std::atexit([] {
    std::error_code ignored;
    std::filesystem::remove(AppLog().FileName, ignored);
  });
  RegisterFuzzModelLists();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  {
    TMemoryStream stream(std::vector<uint8_t>(data, data + size));
    auto manager = NewItem<TdgtModelManager>(nullptr);
    const bool loaded = Succeeds([&] { manager->LoadFromStream(&stream); });
    CheckGroups(*manager);
    if (loaded) {
      FUZZ_CHECK(size >= 4 && stream.Position() == 4 + int64_t{GetLE<uint32_t>(data)});
      const std::vector<uint8_t> saved = Saved(*manager);
      TMemoryStream again(saved);
      auto reread = NewItem<TdgtModelManager>(nullptr);
      reread->LoadFromStream(&again);
      FUZZ_CHECK(Saved(*reread) == saved);
    }
  }
  FUZZ_CHECK(FuzzModelReadersAlive() == 0);
  return 0;
}
