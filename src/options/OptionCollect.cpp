#include "options/OptionCollect.h"

#include <algorithm>
#include <system_error>

#include "core/AppLog.h"
#include "core/Exceptions.h"
#include "core/Format.h"
#include "core/Stream.h"
#include "document/zirORIDataBase.h"

ZEV_DEFINE_PLAIN_CLASS(TdgtOptionCollect, TObject)

namespace {

std::unique_ptr<TdgtOptionCollect>& GlobalCollect() {
  static std::unique_ptr<TdgtOptionCollect> collect;
  return collect;
}

}  // namespace

TdgtOptionCollect::TdgtOptionCollect(std::filesystem::path fileName) : FFileName(std::move(fileName)) {
  for (int i = 0; i < TzirORIDataBase::OptionCount(); ++i) {
    const TOptionClass& optionClass = TzirORIDataBase::OptionClass(i);
    std::unique_ptr<TObject> object = optionClass.CreateForOwner(this);
    if (!dynamic_cast<TdgtBaseOption*>(object.get()))
      throw EDPSClassTypeMismatch(Format("%s is not a display option", {optionClass.ClassName()}));
    FOptions.emplace_back(static_cast<TdgtBaseOption*>(object.release()));
  }
  std::stable_sort(FOptions.begin(), FOptions.end(),
                   [](const auto& a, const auto& b) { return a->OptionCode() < b->OptionCode(); });
  LoadAll();
}

TdgtOptionCollect::~TdgtOptionCollect() = default;

TdgtBaseOption& TdgtOptionCollect::Options(int index) const {
  if (index < 0 || index >= Count()) throw EListError(Format("List index out of bounds (%d)", {index}));
  return *FOptions[static_cast<size_t>(index)];
}

TdgtBaseOption& TdgtOptionCollect::OptionByCode(int32_t code) const {
  for (const auto& option : FOptions)
    if (option->OptionCode() == code) return *option;
  throw Exception("the option order not exist!");
}

void TdgtOptionCollect::LoadAll() {
  std::error_code error;
  FIsNewFile = !std::filesystem::is_regular_file(FFileName, error);
  if (!FIsNewFile) {
    try {
      TFileStream file(FFileName, TFileMode::OpenRead);
      LoadFromStream(file);
      return;
    } catch (const EInOutError& e) {
      WriteLog(Format("Option file \"%s\" cannot be opened (%s); the options take their defaults",
                      {FFileName.string(), e.what()}));
      FIsNewFile = true;
    }
  }
  LoadDefaultsFrom(0);
}

int TdgtOptionCollect::LoadFromStream(TStream& stream) {
  stream.SetPosition(0);
  for (int i = 0; i < Count(); ++i) {
    TdgtBaseOption& option = *FOptions[static_cast<size_t>(i)];
    try {
      option.LoadFromStream(stream);
    } catch (const Exception& e) {
      WriteLog(
          Format("Option file \"%s\": the block of option %d (%s) cannot be read at byte %d: %s; "
                 "it and the options after it take their defaults",
                 {FFileName.string(), option.OptionCode(), option.ClassName(), stream.Position(), e.what()}));
      LoadDefaultsFrom(i);
      return i;
    }
  }
  return Count();
}

void TdgtOptionCollect::SaveToStream(TStream& stream) const {
  for (const auto& option : FOptions) option->SaveToStream(stream);
}

void TdgtOptionCollect::LoadDefaultsFrom(int first) {
  for (int i = first; i < Count(); ++i) FOptions[static_cast<size_t>(i)]->SetDefaults();
}

std::filesystem::path ExecutableFolder() {
  std::error_code error;
  const std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", error);
  if (error) return std::filesystem::current_path();
  return exe.parent_path();
}

std::filesystem::path DefaultOptionFileName() { return ExecutableFolder() / "kestoption.dat"; }

void CreateGlobalOptions(const std::filesystem::path& fileName) {
  GlobalCollect().reset();
  GlobalCollect() = std::make_unique<TdgtOptionCollect>(fileName);
}

TdgtOptionCollect& GlobalOptions() {
  if (!GlobalCollect()) throw Exception("The global options have not been created");
  return *GlobalCollect();
}

void FreeGlobalOptions() { GlobalCollect().reset(); }
