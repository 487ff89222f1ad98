// The theme manager's block in a geo set file: the manager's fields, the
// theme fields in their stream form, then the theme groups, each with its
// type code, data type, default display fields and themes. A load must
// - raise only the library's errors;
// - leave the stream after a block that is all there;
// - give one group per registered reader, each holding only themes of its
//   data type and no two live themes of one name;
// - give a manager whose saved block reads back as a manager that saves the
//   same bytes.
#include <unistd.h>
#include <filesystem>

#include "FuzzSupport.h"
#include "ThemeRecordsFuzzSupport.h"
#include "core/AppLog.h"
#include "core/ByteStream.h"
#include "themes/ThemeManager.h"

namespace {

std::vector<uint8_t> Saved(TTVNodeItem& item) {
  TMemoryStream stream;
  item.SaveToStream(&stream);
  return stream.Bytes();
}

bool OfDataType(const TdgtTheme& theme, int32_t dataType) {
  if (dataType == ThemeDataVector) return dynamic_cast<const TdgtThemeVector*>(&theme) != nullptr;
  return dataType == ThemeDataRaster && dynamic_cast<const TdgtThemeRaster*>(&theme) != nullptr;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  AppLog().FileName =
      (std::filesystem::temp_directory_path() / ("zev-theme-records-" + std::to_string(getpid()) + ".log")).string();
  std::atexit([] {
    std::error_code ignored;
    std::filesystem::remove(AppLog().FileName, ignored);
  });
  RegisterFuzzThemeReaders();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  TMemoryStream stream(std::vector<uint8_t>(data, data + size));
  auto manager = NewItem<TdgtThemeManager>(nullptr);
  if (!Succeeds([&] { manager->LoadFromStream(&stream); })) return 0;
  FUZZ_CHECK(size >= 4 && stream.Position() == 4 + int64_t{GetLE<uint32_t>(data)});

  FUZZ_CHECK(manager->GroupCount() == TzirORIDataBase::ThemeIOCount());
  for (int i = 0; i < TzirORIDataBase::ThemeIOCount(); ++i) {
    const TdgtThemes* group = manager->FindGroup(TzirORIDataBase::ThemeIOCode(i));
    FUZZ_CHECK(group != nullptr);
    for (int t = 0; t < group->Count(); ++t) {
      const TdgtTheme& theme = group->Theme(t);
      FUZZ_CHECK(OfDataType(theme, group->DataType()));
      FUZZ_CHECK(group->IndexOfName(theme.GetName()) == t);
    }
  }
  const std::vector<uint8_t> saved = Saved(*manager);
  TMemoryStream again(saved);
  auto reread = NewItem<TdgtThemeManager>(nullptr);
  reread->LoadFromStream(&again);
  FUZZ_CHECK(Saved(*reread) == saved);
  return 0;
}
