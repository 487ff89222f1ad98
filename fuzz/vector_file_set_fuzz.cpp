// The readers of the vector file set over any main and attribute text.
// Reading raises nothing; the elements read write back as files that read
// again without a warning to the same elements, which write back as the
// same lines. Field-value lines rebuilt from their values read the same.
// The same texts written to files and loaded from there (the files are
// mapped and walked as a stream) give the same elements and warnings.
//
// Input: one choice byte (bit 0: a text map, else a vector map; bit 1: the
// attribute file is there), then the main file's text, a zero byte and the
// attribute file's text.
#include <filesystem>
#include <fstream>
#include <string>

#include "FuzzSupport.h"
#include "ImportFuzzFolder.h"
#include "core/StringUtils.h"
#include "io/VectorFileSet.h"

using namespace DigitalMapElements;

namespace {

constexpr size_t MaxFieldValueLines = 16;

TVectorMapContents Read(const TLines& main, const TLines* attributes, TVectorMapKind kind, TFileWarnings& warnings,
                        const TVectorFileSetPaths& names = {"main file", "attribute file", {}}) {
  try {
    return ReadVectorMapLines(main, attributes, kind, warnings, names.Main.string(), names.Attributes.string());
  } catch (const std::exception& e) {
    std::fprintf(stderr, "reading raised: %s\n", e.what());
    std::abort();
  }
}

std::string TextOf(const TdgtObject& element) {
  if (auto* Text = dynamic_cast<const TdgtText*>(&element)) return Text->Text;
  if (auto* Text = dynamic_cast<const TdgtRectText*>(&element)) return Text->Text;
  return {};
}

// What survives a round trip exactly; the rest is compared through the
// lines written. A multi-part element writes no name.
void CheckSameElement(const TdgtObject& first, const TdgtObject& second) {
  FUZZ_CHECK(first.ClassName() == second.ClassName());
  FUZZ_CHECK(first.ID == second.ID);
  FUZZ_CHECK(first.HasStyle == second.HasStyle);
  FUZZ_CHECK(first.Name == second.Name || dynamic_cast<const TdgtPartsElement*>(&first));
  FUZZ_CHECK(TextOf(first) == TextOf(second));
  if (auto* Point = dynamic_cast<const TdgtPoint*>(&first))
    FUZZ_CHECK(Point->SymbolForm == dynamic_cast<const TdgtPoint&>(second).SymbolForm);
  if (auto* Line = dynamic_cast<const TdgtPolyLine*>(&first)) {
    const auto& Other = dynamic_cast<const TdgtPolyLine&>(second);
    FUZZ_CHECK(Line->Closed == Other.Closed && Line->Points.size() == Other.Points.size());
  }
  if (auto* Parts = dynamic_cast<const TdgtPartsElement*>(&first))
    FUZZ_CHECK(Parts->Parts.size() == dynamic_cast<const TdgtPartsElement&>(second).Parts.size());
}

void WriteFile(const std::filesystem::path& file, std::string_view text) {
  std::ofstream Out(file, std::ios::binary | std::ios::trunc);
  Out.write(text.data(), static_cast<std::streamsize>(text.size()));
}

// The texts as files in the scratch folder, the attribute file only when
// there is one.
TVectorFileSetPaths WriteFiles(TVectorMapKind kind, std::string_view main, const std::string_view* attributes) {
  const std::filesystem::path Folder = ImportFuzzFolder();
  const TVectorFileSetPaths Files{
      Folder / (kind == TVectorMapKind::Text ? "map.LBL" : "map.VEC"), Folder / "map.VAF", {}};
  std::filesystem::remove(Folder / "map.LBL");
  std::filesystem::remove(Folder / "map.VEC");
  std::filesystem::remove(Files.Attributes);
  WriteFile(Files.Main, main);
  if (attributes) WriteFile(Files.Attributes, *attributes);
  return Files;
}

TVectorMapLoad Load(const TVectorFileSetPaths& files, TVectorMapKind kind) {
  try {
    return LoadVectorMap(files, kind);
  } catch (const std::exception& e) {
    std::fprintf(stderr, "loading raised: %s\n", e.what());
    std::abort();
  }
}

void CheckFieldValueLine(const std::string& line) {
  const std::vector<std::string> Values = ParseFieldValueLine(line);
  std::string Rebuilt;
  for (size_t I = 0; I < Values.size(); ++I) Rebuilt += (I > 0 ? "," : "") + QuoteText(Values[I]);
  FUZZ_CHECK(ParseFieldValueLine(Rebuilt) == Values);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  MakeImportFuzzFolder("vector-file-set");
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  TFuzzInput In(data, size);
  const uint8_t Choice = In.Byte();
  const TVectorMapKind Kind = Choice & 1 ? TVectorMapKind::Text : TVectorMapKind::Vector;
  const std::string Rest = In.RestText();
  const size_t Zero = Rest.find('\0');
  const std::string_view MainText = std::string_view(Rest).substr(0, Zero);
  const std::string_view AttributeText = Zero == std::string::npos ? "" : std::string_view(Rest).substr(Zero + 1);
  const TLines Main = SplitLines(MainText);
  const TLines Attributes = SplitLines(AttributeText);
  const TVectorFileSetPaths Files = WriteFiles(Kind, MainText, Choice & 2 ? &AttributeText : nullptr);

  TFileWarnings Warnings;
  const TVectorMapContents First = Read(Main, Choice & 2 ? &Attributes : nullptr, Kind, Warnings, Files);

  TFileWarnings WriteWarnings;
  const TVectorMapLines Written = WriteVectorMapLines(First.Elements, Kind, WriteWarnings);
  FUZZ_CHECK(WriteWarnings.Empty());
  const TVectorMapLoad Loaded = Load(Files, Kind);
  FUZZ_CHECK(Loaded.Warnings.Items() == Warnings.Items() && Loaded.Warnings.Count() == Warnings.Count());
  const TVectorMapLines LoadedWritten = WriteVectorMapLines(Loaded.Contents.Elements, Kind, WriteWarnings);
  FUZZ_CHECK(LoadedWritten.Main == Written.Main && LoadedWritten.Attributes == Written.Attributes);
  TFileWarnings Again;
  const TVectorMapContents Second = Read(Written.Main, &Written.Attributes, Kind, Again);
  if (!Again.Empty()) std::fprintf(stderr, "%s\n", Again.Items().front().c_str());
  FUZZ_CHECK(Again.Empty());
  FUZZ_CHECK(Second.Elements.size() == First.Elements.size());
  for (size_t I = 0; I < First.Elements.size(); ++I) CheckSameElement(*First.Elements[I], *Second.Elements[I]);
  const TVectorMapLines Rewritten = WriteVectorMapLines(Second.Elements, Kind, WriteWarnings);
  FUZZ_CHECK(Rewritten.Main == Written.Main);
  FUZZ_CHECK(Rewritten.Attributes == Written.Attributes);

  for (size_t I = 0; I < Main.size() && I < MaxFieldValueLines; ++I) CheckFieldValueLine(Main[I]);
  return 0;
}
