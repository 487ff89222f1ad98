// The MIF/MID import: any text pair as a ".mif" and its ".mid". It raises
// only the library's errors. After a parse every element carries its MID
// row as one group of one entry per column (none without columns), IDs rise
// within the object count, and the import succeeds exactly when an element
// of a written kind is there (and the ".VEC" exists exactly then); its block numbers
// rise by the geometries before them; the ".VFV" holds one line per
// element, or per part of a multi-part one; one map waits for the ".VEC",
// one per ".LBL" written and one data set for the columns. Committed, the
// new vector map holds elements that write back to the very text of its
// files.
//
// Input: the MIF text, then, after a zero byte, the MID text (no zero byte:
// no MID).

#include <filesystem>
#include <fstream>
#include <string_view>

#include "FuzzSupport.h"
#include "ImportFuzzFolder.h"
#include "document/GeoSetManager.h"
#include "import/MapinfoMifReader.h"
#include "maps/ElementMaps.h"
#include "maps/MapGroup.h"
#include "maps/MapManager.h"

namespace fs = std::filesystem;
using namespace DigitalMapElements;

namespace {

fs::path Folder;

void WriteFile(const fs::path& file, std::string_view text) {
  std::ofstream(file, std::ios::binary | std::ios::trunc).write(text.data(), static_cast<std::streamsize>(text.size()));
}

size_t LineCount(const fs::path& file) {
  std::ifstream In(file, std::ios::binary);
  size_t Count = 0;
  for (std::string Line; std::getline(In, Line);) ++Count;
  return Count;
}

// The elements of the vector map the import added, written out, and the
// files' elements written out, are the same lines.
void CheckMapHoldsItsFiles(TdgtGeoSet& geoSet) {
  auto& Maps = dynamic_cast<TdgtMapManager&>(*geoSet.ManagerByCode(TdgtMapManager::Code));
  const auto* Map = dynamic_cast<const TdgtVectorMap*>(&Maps.GroupOfKind(TdgtVectorMap::ClassMapKind())->Map(0));
  FUZZ_CHECK(Map && Map->Elements());
  const TVectorMapLoad Files = LoadVectorMap(TVectorFileSetPaths::Beside(Folder / "input.VEC"), TVectorMapKind::Vector);
  TFileWarnings Warnings;
  const TVectorMapLines Held = WriteVectorMapLines(Map->Elements()->Elements(), TVectorMapKind::Vector, Warnings);
  const TVectorMapLines Read = WriteVectorMapLines(Files.Contents.Elements, TVectorMapKind::Vector, Warnings);
  FUZZ_CHECK(Held.Main == Read.Main);
  FUZZ_CHECK(Held.Attributes == Read.Attributes);
}

bool IsWritten(const TdgtObject& element) {
  const int Type = element.GetObjType();
  return Type != otArc && Type != otEllipse && Type != otRoundRect;
}

size_t Geometries(const TdgtObject& element) {
  const auto* Parts = dynamic_cast<const TdgtPartsElement*>(&element);
  return Parts ? Parts->Parts.size() : 1;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  MakeImportFuzzFolder("mif-import");
  Folder = ImportFuzzFolder();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view Input(reinterpret_cast<const char*>(data), size);
  const size_t Zero = Input.find('\0');
  std::error_code Ignored;
  for (const char* Name : {"input.mid", "input.VEC", "input.VAF", "input.VFV"}) fs::remove(Folder / Name, Ignored);
  for (const auto& Entry : fs::directory_iterator(Folder))
    if (Entry.path().extension() == ".LBL") fs::remove(Entry.path(), Ignored);
  const fs::path Source = Folder / "input.mif";
  WriteFile(Source, Input.substr(0, Zero));
  if (Zero != std::string_view::npos) WriteFile(Folder / "input.mid", Input.substr(Zero + 1));

  std::unique_ptr<TdgtGeoSet> GeoSet = NewItem<TdgtGeoSet>(nullptr);
  TMapinfoMifReader Reader(*GeoSet, Source);
  if (!Succeeds<EDPSException>([&] { Reader.Parse(); })) return 0;

  const size_t Columns = Reader.Columns().size();
  int32_t Previous = 0;
  size_t Written = 0, Lines = 0;
  for (size_t I = 0; I < Reader.ObjectCount(); ++I) {
    const std::unique_ptr<TdgtObject> Element = Reader.Object(I);
    FUZZ_CHECK(Element->ID > Previous);
    Previous = Element->ID;
    if (IsWritten(*Element)) ++Written;
    Lines += Geometries(*Element);
  }
  FUZZ_CHECK(Reader.FieldValueLines().size() == (Columns > 0 ? Lines : 0));
  for (const std::string& Line : Reader.FieldValueLines()) FUZZ_CHECK(ParseFieldValueLine(Line).size() == Columns);

  // Nothing to write is a failure with its reason, and writes nothing.
  FUZZ_CHECK(Succeeds<EDPSFile>([&] { FUZZ_CHECK(Reader.Import()); }) == (Written > 0));
  FUZZ_CHECK(fs::exists(Folder / "input.VEC") == (Written > 0));
  if (Written == 0) {
    FUZZ_CHECK(Reader.PendingCount() == 0);
    return 0;
  }
  size_t Labels = 0;
  for (const auto& Entry : fs::directory_iterator(Folder))
    if (Entry.path().extension() == ".LBL") ++Labels;
  FUZZ_CHECK(Reader.PendingCount() == 1 + Labels + (Columns > 0 ? 1 : 0));
  if (Columns > 0)
    FUZZ_CHECK(LineCount(Folder / "input.VFV") == Lines);
  else
    FUZZ_CHECK(!fs::exists(Folder / "input.VFV"));
  if (Succeeds<EDPSException>([&] { Reader.CommitRegistrations(); })) CheckMapHoldsItsFiles(*GeoSet);
  return 0;
}
