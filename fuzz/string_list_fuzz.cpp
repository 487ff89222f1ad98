// The string list read from a stream, plain or sorted under each duplicates
// policy. Its lines are those of the text (in order, or sorted); saving and
// loading again gives the same lines; a sorted list that refuses duplicates
// raises before anything changes.
//
// Input: one byte of settings, then the text.
#include <algorithm>

#include "FuzzSupport.h"
#include "core/StringList.h"
#include "core/StringUtils.h"

namespace {

std::vector<std::string> LinesOf(const TStringList& list) {
  std::vector<std::string> lines;
  for (int i = 0; i < list.Count(); ++i) lines.push_back(list[i]);
  return lines;
}

void Configure(TStringList& list, uint8_t settings) {
  list.SetSorted(settings & 1);
  list.SetDuplicates(static_cast<TDuplicates>((settings >> 1) % 3));
  list.SetCaseSensitive(settings & 8);
}

std::vector<uint8_t> Saved(const TStringList& list) {
  TMemoryStream out;
  list.SaveToStream(out);
  return out.Bytes();
}

// The lines a sorted list must end with: the text's lines in the list's
// order, of equal lines under dupIgnore only the first.
std::vector<std::string> SortedLines(const TStringList& list, std::vector<std::string> lines) {
  const auto less = [&](const std::string& a, const std::string& b) { return list.CompareStrings(a, b) < 0; };
  std::stable_sort(lines.begin(), lines.end(), less);
  if (list.Duplicates() == dupIgnore)
    lines.erase(std::unique(lines.begin(), lines.end(),
                            [&](const std::string& a, const std::string& b) { return list.CompareStrings(a, b) == 0; }),
                lines.end());
  return lines;
}

bool HasEqualLines(const TStringList& list, const std::vector<std::string>& sorted) {
  for (size_t i = 1; i < sorted.size(); ++i)
    if (list.CompareStrings(sorted[i - 1], sorted[i]) == 0) return true;
  return false;
}

void CheckLines(const TStringList& list, const std::vector<std::string>& textLines) {
  const std::vector<std::string> lines = LinesOf(list);
  if (!list.Sorted()) {
    FUZZ_CHECK(lines == textLines);
  } else if (list.Duplicates() == dupIgnore) {
    FUZZ_CHECK(lines == SortedLines(list, textLines));
  } else {
    // Equal lines may stand in any order among themselves.
    FUZZ_CHECK(lines.size() == textLines.size());
    std::vector<std::string> a = lines, b = textLines;
    std::sort(a.begin(), a.end());
    std::sort(b.begin(), b.end());
    FUZZ_CHECK(a == b);
    for (size_t i = 1; i < lines.size(); ++i) FUZZ_CHECK(list.CompareStrings(lines[i - 1], lines[i]) <= 0);
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  TFuzzInput in(data, size);
  const uint8_t settings = in.Byte();
  const std::vector<uint8_t> bytes = in.Rest();
  const std::vector<std::string> textLines = SplitLines(TextOf(bytes));

  TStringList list;
  Configure(list, settings);
  list.Add("keep=1");
  list.Add("me");
  const std::vector<std::string> before = LinesOf(list);

  TMemoryStream stream(bytes);
  const bool loaded = Succeeds<EStringListError>([&] { list.LoadFromStream(stream); });
  const bool refuses =
      list.Sorted() && list.Duplicates() == dupError && HasEqualLines(list, SortedLines(list, textLines));
  FUZZ_CHECK(loaded == !refuses);
  if (!loaded) {
    FUZZ_CHECK(LinesOf(list) == before);
    return 0;
  }
  CheckLines(list, textLines);

  // Saving gives the text, which reads back as the same lines.
  const std::vector<uint8_t> saved = Saved(list);
  FUZZ_CHECK(TextOf(saved) == list.Text());
  TStringList again;
  Configure(again, settings);
  TMemoryStream savedStream(saved);
  again.LoadFromStream(savedStream);
  CheckLines(again, LinesOf(list));

  for (int i = 0; i < list.Count() && i < 64; ++i) {
    const int found = list.IndexOf(list[i]);
    FUZZ_CHECK(found >= 0 && list.CompareStrings(list[found], list[i]) == 0);
    if (list[i].find('=') != std::string::npos) {
      FUZZ_CHECK(list.Names(i) + "=" + list.ValueFromIndex(i) == list[i]);
      FUZZ_CHECK(list.IndexOfName(list.Names(i)) >= 0);
    }
  }
  return 0;
}
