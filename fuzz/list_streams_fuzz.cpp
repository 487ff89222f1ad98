// The stream forms of the lists: record list, integer array and the two
// integer-keyed tag lists, each loaded over a list that already holds items.
// A load succeeds exactly when the count is valid and its values are there;
// saving then gives back the bytes it read. A refused load changes nothing
// in the list.
//
// Input: one byte choosing the list (and the record size), then the stream.
#include <string>
#include <tuple>
#include <type_traits>

#include "FuzzSupport.h"
#include "core/ByteStream.h"
#include "core/IntTagStrList.h"
#include "core/IntegerArray.h"
#include "core/ListSupport.h"
#include "core/RecordList.h"

namespace {

using TBytes = std::vector<uint8_t>;

template <class TList>
TBytes Saved(const TList& list) {
  TMemoryStream out;
  list.SaveToStream(out);
  return out.Bytes();
}

// Whether a stream form of `elementSize`-byte values should load.
bool Loadable(const TBytes& data, int64_t elementSize) {
  if (data.size() < 4) return false;
  const int32_t count = GetLE<int32_t>(data.data());
  return count >= 0 && count <= MaxIntListSize && count <= static_cast<int64_t>(data.size() - 4) / elementSize;
}

// Loads `data` into `list`; `snapshot` tells what must not change when the
// load is refused. Answers whether it loaded.
template <class TList, class TSnapshot>
bool CheckLoad(TList& list, const TBytes& data, int64_t elementSize, TSnapshot&& snapshot) {
  const auto before = snapshot(list);
  TMemoryStream stream(data);
  const bool loaded = Succeeds([&] { list.LoadFromStream(stream); });
  FUZZ_CHECK(loaded == Loadable(data, elementSize));
  if (!loaded) {
    FUZZ_CHECK(snapshot(list) == before);
    return false;
  }
  const int32_t count = GetLE<int32_t>(data.data());
  FUZZ_CHECK(list.Count() == count);
  FUZZ_CHECK(stream.Position() == 4 + count * elementSize);
  FUZZ_CHECK(Saved(list) == TBytes(data.begin(), data.begin() + stream.Position()));
  return true;
}

void RecordList(int32_t recordSize, const TBytes& data) {
  TRecordList list(recordSize);
  list.Name = "kept";
  list.Tag1 = 7;
  list.AddValue(0x01020304);
  list.AddValue(-1);
  list.FreeRecord(1);
  const auto snapshot = [](const TRecordList& l) { return std::make_tuple(Saved(l), l.Name, l.IsNull(1), l.Tag1); };
  if (CheckLoad(list, data, recordSize, snapshot)) {
    FUZZ_CHECK(list.Name.empty());
    for (int i = 0; i < list.Count(); ++i) FUZZ_CHECK(!list.IsNull(i));
  }
}

void IntegerArray(const TBytes& data) {
  TIntegerArray list;
  list.SetSorted(true);
  list.SetDuplicates(dupError);
  for (int32_t v : {9, -4, 12}) list.Add(v);
  const auto snapshot = [](const TIntegerArray& l) { return std::make_tuple(Saved(l), l.Capacity(), l.Sorted()); };
  CheckLoad(list, data, 4, snapshot);
}

// What an item carries besides its key: tag, string and data.
using TCarried = std::tuple<const TObject*, std::string, int32_t>;

template <class TList>
std::vector<TCarried> Carried(const TList& l) {
  std::vector<TCarried> items;
  for (int i = 0; i < l.Count(); ++i) {
    if constexpr (std::is_same_v<TList, TIntTagStrList>)
      items.emplace_back(l.Tags(i), l.Strings(i), l.DataOf(i));
    else
      items.emplace_back(l.Tags(i), std::string(), 0);
  }
  return items;
}

// Tags (and strings and data) of the items that survive a load stay, new
// items carry nothing, and the sort state is kept.
template <class TList>
void TagList(const TBytes& data) {
  static TObject tags[3];
  TList list;
  for (int i = 0; i < 3; ++i) list.AddObject(30 - 10 * i, &tags[i]);
  if constexpr (std::is_same_v<TList, TIntTagStrList>) {
    list.SetString(1, "second");
    list.SetData(2, -5);
  }
  list.Sort();
  const auto snapshot = [](const TList& l) {
    return std::make_tuple(Saved(l), Carried(l), l.SortState(), l.Capacity());
  };
  const auto before = snapshot(list);
  if (!CheckLoad(list, data, 4, snapshot)) return;
  FUZZ_CHECK(list.SortState() == std::get<2>(before));
  FUZZ_CHECK(list.UpdateCount() == 0);
  const auto& old = std::get<1>(before);
  const auto now = Carried(list);
  for (size_t i = 0; i < now.size(); ++i) FUZZ_CHECK(now[i] == (i < old.size() ? old[i] : TCarried(nullptr, "", 0)));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  TFuzzInput in(data, size);
  const uint8_t choice = in.Byte();
  const TBytes stream = in.Rest();
  switch (choice % 4) {
    case 0:
      RecordList(1 + (choice >> 2) % 24, stream);
      break;
    case 1:
      IntegerArray(stream);
      break;
    case 2:
      TagList<TIntTagList>(stream);
      break;
    default:
      TagList<TIntTagStrList>(stream);
      break;
  }
  return 0;
}
