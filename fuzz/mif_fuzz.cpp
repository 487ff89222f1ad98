// The MIF/MID reader over any text pair, in any Charset. It raises only
// "The file have no data!"; every object has one value per column when it
// has a MID row and none without; texts and values are UTF-8; objects come in file order with numbers within the count;
// clauses give the values their rules allow; progress only grows and ends at
// 100. MID rows rebuilt from their values split into the same values.
//
// Input: the MIF text, then, after a zero byte, the MID text (no zero byte:
// no MID).
#include <string>

#include "FuzzSupport.h"
#include "core/CodePage.h"
#include "io/MifRecords.h"

using namespace MapInfoMif;

namespace {

bool IsBrushStyle(int Style) { return (Style >= 0 && Style <= 7) || Style == 61; }

std::string QuotedRow(const std::vector<std::string>& Values, char Delimiter) {
  std::string Row;
  for (size_t I = 0; I < Values.size(); ++I) {
    if (I > 0) Row += Delimiter;
    Row += '"';
    for (const char C : Values[I]) Row += C == '"' ? std::string("\"\"") : std::string(1, C);
    Row += '"';
  }
  return Row;
}

void CheckObject(const TMifFile& File, const TMifObject& Object) {
  FUZZ_CHECK(Object.Kind != TMifObjectKind::None);
  // An object past the MID's last row has none.
  FUZZ_CHECK(Object.Values.empty() || (File.HasMid && Object.Values.size() == File.Columns.size()));
  FUZZ_CHECK(IsValidUtf8(Object.Text));
  for (const std::string& Value : Object.Values) FUZZ_CHECK(IsValidUtf8(Value));
  const bool HasParts = Object.Kind == TMifObjectKind::PLine || Object.Kind == TMifObjectKind::Region;
  FUZZ_CHECK(HasParts || Object.Parts.empty());
  if (Object.Brush) FUZZ_CHECK(IsBrushStyle(Object.Brush->Pattern));
  if (Object.Font) FUZZ_CHECK(Object.Font->Size != 0);
  if (Object.Symbol.Form != 0) FUZZ_CHECK(Object.Symbol.Form >= 1 && Object.Symbol.Form <= 3);
  if (!Object.Values.empty() && File.Delimiter != '"') {
    const std::string Row = QuotedRow(Object.Values, File.Delimiter);
    FUZZ_CHECK(SplitMidRow(Row, File.Delimiter) == Object.Values);
    // A row whose values span lines is still taken whole.
    const std::string Text = Row + "\nnext";
    std::string_view Rest = Text;
    bool Closed = false;
    FUZZ_CHECK(TakeMidRecord(Rest, File.Delimiter, Closed) == Row && Closed && Rest == "next");
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size) {
  const std::string_view Input(reinterpret_cast<const char*>(Data), Size);
  const size_t Zero = Input.find('\0');
  const std::string_view Mif = Input.substr(0, Zero);
  const std::string_view Mid = Zero == std::string_view::npos ? std::string_view() : Input.substr(Zero + 1);

  std::vector<int> Percents;
  TMifReadOptions Options;
  Options.OnProgress = [&Percents](int Percent) { Percents.push_back(Percent); };
  TMifFile File;
  const bool Read = Succeeds<EDPSFile>([&] {
    try {
      File = ReadMif(Mif, Zero == std::string_view::npos ? nullptr : &Mid, Options);
    } catch (const EDPSFile& Error) {
      FUZZ_CHECK(Error.Message() == "The file have no data!");
      throw;
    }
  });
  if (!Read) return 0;

  FUZZ_CHECK(File.HasMid == (Zero != std::string_view::npos));
  FUZZ_CHECK(File.HasMid || File.Columns.empty());
  FUZZ_CHECK(File.ObjectCount > 0 && File.Objects.size() <= static_cast<size_t>(File.ObjectCount));
  int LastNumber = 0, LastLine = 0;
  for (const TMifObject& Object : File.Objects) {
    FUZZ_CHECK(Object.Number > LastNumber && Object.Number <= File.ObjectCount);
    FUZZ_CHECK(Object.LineNumber > LastLine);
    LastNumber = Object.Number;
    LastLine = Object.LineNumber;
    CheckObject(File, Object);
  }
  FUZZ_CHECK(!Percents.empty() && Percents.back() == 100);
  for (size_t I = 1; I < Percents.size(); ++I) FUZZ_CHECK(Percents[I - 1] <= Percents[I]);
  return 0;
}
