#include "import/TabToMif.h"

#include <fstream>
#include <memory>
#include <vector>

#include "core/Exceptions.h"
#include "core/StringUtils.h"
#include "import/GdalLibrary.h"
#include "io/VectorFileSet.h"

namespace fs = std::filesystem;

namespace {

// The type line stands in the first lines of a table's definition; what
// follows it may be long (control points, metadata) and is not needed.
constexpr std::streamsize TypeLineSearch = 64 * 1024;

// GDAL's messages of this thread collected instead of printed, for as long
// as the guard lives.
class TGdalMessages {
public:
  TGdalMessages() {
    Gdal().CPLPushErrorHandlerEx(&TGdalMessages::Collect, this);
    Gdal().CPLErrorReset();
  }
  ~TGdalMessages() { Gdal().CPLPopErrorHandler(); }
  TGdalMessages(const TGdalMessages&) = delete;
  TGdalMessages& operator=(const TGdalMessages&) = delete;

  const std::vector<std::string>& Items() const { return FItems; }
  // The last failure's text, or `Fallback` when GDAL gave none.
  std::string LastFailure(const std::string& fallback) const { return FLastFailure.empty() ? fallback : FLastFailure; }

private:
  static void CPL_STDCALL Collect(CPLErr errorClass, CPLErrorNum, const char* message) {
    auto* self = static_cast<TGdalMessages*>(Gdal().CPLGetErrorHandlerUserData());
    if (!self || errorClass == CE_Debug || !message) return;
    self->FItems.emplace_back(message);
    if (errorClass >= CE_Failure) self->FLastFailure = message;
  }

  std::vector<std::string> FItems;
  std::string FLastFailure;
};

struct TDatasetCloser {
  void operator()(void* dataset) const { Gdal().GDALClose(dataset); }
};
using TDataset = std::unique_ptr<void, TDatasetCloser>;

void WriteMif(GDALDatasetH source, const fs::path& mif, TGdalMessages& messages) {
  const char* Args[] = {"-f", "MapInfo File", "-dsco", "FORMAT=MIF", nullptr};
  GDALVectorTranslateOptions* Options = Gdal().GDALVectorTranslateOptionsNew(const_cast<char**>(Args), nullptr);
  if (!Options) throw EDPSException("The table converter cannot be set up: " + messages.LastFailure("no reason given"));
  int UsageError = 0;
  TDataset Written(Gdal().GDALVectorTranslate(mif.c_str(), nullptr, 1, &source, Options, &UsageError));
  Gdal().GDALVectorTranslateOptionsFree(Options);
  if (!Written) throw EDPSException("The table cannot be converted: " + messages.LastFailure("no reason given"));
  Written.reset();  // closing writes the files out
  std::error_code Error;
  if (!fs::is_regular_file(mif, Error))
    throw EDPSException("The table cannot be converted: " + messages.LastFailure("no MIF was written"));
}

}  // namespace

namespace {

// The word of the table's "Type" line, without quotes; empty without one.
std::string DeclaredTableType(const fs::path& tab) {
  std::ifstream In(tab, std::ios::binary);
  std::string Head(static_cast<size_t>(TypeLineSearch), '\0');
  In.read(Head.data(), TypeLineSearch);
  Head.resize(static_cast<size_t>(In.gcount()));
  for (const std::string& Line : SplitLines(Head)) {
    std::string Rest = Trim(Line);
    if (!SameText(TakeToken(Rest), "Type")) continue;
    std::string Type = TakeToken(Rest);
    if (Type.size() >= 2 && Type.front() == '"' && Type.back() == '"') Type = Type.substr(1, Type.size() - 2);
    return Type;
  }
  return {};
}

}  // namespace

bool DeclaresRasterTable(const fs::path& tab) { return SameText(DeclaredTableType(tab), "RASTER"); }

TTabConversion ConvertTabToMif(const fs::path& tab, const fs::path& mif) {
  TTabConversion Result;
  const std::string Type = DeclaredTableType(tab);
  if (SameText(Type, "RASTER")) return Result;
  // A native table keeps its objects in its ".map"; without it GDAL reads
  // the rows as objects that are all NONE.
  std::error_code Error;
  if (SameText(Type, "NATIVE") && !fs::is_regular_file(DigitalMapElements::FileBeside(tab, ".map"), Error))
    throw EDPSFile("The table " + tab.string() + " has no \".map\" file beside it, which holds its objects");
  TGdalMessages Messages;
  const char* const Drivers[] = {"MapInfo File", nullptr};
  TDataset Source(Gdal().GDALOpenEx(tab.c_str(), GDAL_OF_VECTOR | GDAL_OF_READONLY, Drivers, nullptr, nullptr));
  if (!Source || Gdal().GDALDatasetGetLayerCount(Source.get()) == 0) {
    Result.Messages = Messages.Items();
    if (Result.Messages.empty()) Result.Messages.push_back("GDAL finds no vector layer in " + tab.string());
    return Result;
  }
  WriteMif(Source.get(), mif, Messages);
  Result.Kind = TTableKind::Vector;
  Result.Messages = Messages.Items();
  return Result;
}
