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

bool IsBrushStyle(int style) { return (style >= 0 && style <= 7) || style == 61; }

std::string QuotedRow(const std::vector<std::string>& values, char delimiter) {
  std::string Row;
  for (size_t I = 0; I < values.size(); ++I) {
    if (I > 0) Row += delimiter;
    Row += '"';
    for (const char C : values[I]) Row += C == '"' ? std::string("\"\"") : std::string(1, C);
    Row += '"';
  }
  return Row;
}

void CheckObject(const TMifFile& file, const TMifObject& object) {
  FUZZ_CHECK(object.Kind != TMifObjectKind::None);
  // An object past the MID's last row has none.
  FUZZ_CHECK(object.Values.empty() || (file.HasMid && object.Values.size() == file.Columns.size()));
  FUZZ_CHECK(IsValidUtf8(object.Text));
  for (const std::string& Value : object.Values) FUZZ_CHECK(IsValidUtf8(Value));
  const bool HasParts = object.Kind == TMifObjectKind::PLine || object.Kind == TMifObjectKind::Region;
  FUZZ_CHECK(HasParts || object.Parts.empty());
  if (object.Brush) FUZZ_CHECK(IsBrushStyle(object.Brush->Pattern));
  if (object.Font) FUZZ_CHECK(object.Font->Size != 0);
  if (object.Symbol.Form != 0) FUZZ_CHECK(object.Symbol.Form >= 1 && object.Symbol.Form <= 3);
  if (!object.Values.empty() && file.Delimiter != '"') {
    const std::string Row = QuotedRow(object.Values, file.Delimiter);
    FUZZ_CHECK(SplitMidRow(Row, file.Delimiter) == object.Values);
    // A row whose values span lines is still taken whole.
    const std::string Text = Row + "\nnext";
    std::string_view Rest = Text;
    bool Closed = false;
    FUZZ_CHECK(TakeMidRecord(Rest, file.Delimiter, Closed) == Row && Closed && Rest == "next");
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view Input(reinterpret_cast<const char*>(data), size);
  const size_t Zero = Input.find('\0');
  const std::string_view Mif = Input.substr(0, Zero);
  const std::string_view Mid = Zero == std::string_view::npos ? std::string_view() : Input.substr(Zero + 1);

  std::vector<int> Percents;
  TMifReadOptions Options;
  Options.OnProgress = [&Percents](int percent) { Percents.push_back(percent); };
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
