/*
 * Keeps a vector of line-and-object items. When the list is sorted, adding goes through the binary
 * search in Find, and the duplicates policy decides what happens to an equal line. Every change is
 * wrapped in Changing and Changed, and those fire their events only while FUpdateCount is zero, so
 * BeginUpdate and EndUpdate fold a run of changes into one pair. When OwnsObjects is set,
 * FreeObject deletes an object once its line is deleted, replaced, cleared or destroyed. SetText,
 * LoadFromStream and Assign all rebuild the list in a separate TStringList and swap the finished
 * items in, so a refused duplicate leaves this list untouched.
 */
#include "core/StringList.h"

#include <algorithm>
#include <utility>

#include "core/AtomicFile.h"
#include "core/ByteStream.h"
#include "core/Format.h"
#include "core/StringUtils.h"

ZEV_DEFINE_PLAIN_CLASS(TStringList, TObject)

namespace {

// The comparison CustomSort uses by default: the two lines under the list's own case rule.
int CompareDefault(const TStringList& list, int index1, int index2) {
  return list.CompareStrings(list.Strings(index1), list.Strings(index2));
}

}  // namespace

TStringList::~TStringList() {
  for (TItem& Item : FItems) FreeObject(std::exchange(Item.Obj, nullptr));
}

void TStringList::Error(std::string_view msg, int data) { throw EStringListError(Format(msg, {data})); }

void TStringList::CheckIndex(int index) const {
  if (index < 0 || index >= Count()) Error("List index out of bounds (%d)", index);
}

void TStringList::FreeObject(TObject* obj) const {
  if (FOwnsObjects) delete obj;
}

const std::string& TStringList::Strings(int index) const {
  CheckIndex(index);
  return FItems[index].Str;
}

TObject* TStringList::Objects(int index) const {
  CheckIndex(index);
  return FItems[index].Obj;
}

void TStringList::Put(int index, std::string_view s) {
  // A sorted list has no fixed place for a rewritten line, so Put is refused; SetValue moves the
  // line instead.
  if (FSorted) Error("Operation not allowed on sorted list", 0);
  CheckIndex(index);
  Changing();
  FItems[index].Str = s;
  Changed();
}

void TStringList::PutObject(int index, TObject* obj) {
  CheckIndex(index);
  // Putting the same object back is a no-op, so an owned object is never freed while it stays in
  // the list.
  if (FItems[index].Obj == obj) return;
  Changing();
  FreeObject(std::exchange(FItems[index].Obj, obj));
  Changed();
}

int TStringList::Add(std::string_view s) { return AddObject(s, nullptr); }

int TStringList::AddObject(std::string_view s, TObject* obj) {
  // Index stays at Count only on an unsorted list; on a sorted one Find overwrites it with the
  // place of the first equal line or the insertion point.
  int Index = Count();
  if (FSorted && Find(s, Index)) {
    // An ignored line leaves Obj with the caller.
    if (FDuplicates == dupIgnore) return Index;
    // Any other policy falls through and inserts the new line before the first equal one.
    if (FDuplicates == dupError) Error("String list does not allow duplicates", 0);
  }
  InsertItem(Index, s, obj);
  return Index;
}

void TStringList::AddStrings(const TStringList& source) {
  BeginUpdate();
  try {
    // A list that owns its objects takes the lines only, so no object ends up owned by two lists.
    for (const TItem& Item : source.FItems) AddObject(Item.Str, FOwnsObjects ? nullptr : Item.Obj);
  } catch (...) {
    // Closes the bracket even when a duplicate raises, so later changes still fire their events.
    EndUpdate();
    throw;
  }
  EndUpdate();
}

void TStringList::Insert(int index, std::string_view s) { InsertObject(index, s, nullptr); }

void TStringList::InsertObject(int index, std::string_view s, TObject* obj) {
  if (FSorted) Error("Operation not allowed on sorted list", 0);
  if (index < 0 || index > Count()) Error("List index out of bounds (%d)", index);
  InsertItem(index, s, obj);
}

void TStringList::InsertItem(int index, std::string_view s, TObject* obj) {
  Changing();
  FItems.insert(FItems.begin() + index, TItem{std::string(s), obj});
  Changed();
}

void TStringList::Delete(int index) {
  CheckIndex(index);
  Changing();
  TObject* Obj = FItems[index].Obj;
  // The item is erased before its object is freed, so the object is gone only once its line is.
  FItems.erase(FItems.begin() + index);
  FreeObject(Obj);
  Changed();
}

void TStringList::Clear() {
  if (FItems.empty()) return;
  Changing();
  // The list is emptied before any object is freed; the frees run over the detached vector.
  std::vector<TItem> Old = std::exchange(FItems, {});
  for (TItem& Item : Old) FreeObject(Item.Obj);
  Changed();
}

void TStringList::Exchange(int index1, int index2) {
  CheckIndex(index1);
  CheckIndex(index2);
  Changing();
  std::swap(FItems[index1], FItems[index2]);
  Changed();
}

void TStringList::Move(int curIndex, int newIndex) {
  if (curIndex == newIndex) return;
  if (FSorted) Error("Operation not allowed on sorted list", 0);
  CheckIndex(curIndex);
  CheckIndex(newIndex);
  Changing();
  TItem Item = std::move(FItems[curIndex]);
  FItems.erase(FItems.begin() + curIndex);
  FItems.insert(FItems.begin() + newIndex, std::move(Item));
  Changed();
}

bool TStringList::Find(std::string_view s, int& index) const {
  return FindInSorted(
      Count(), [&](int i) { return CompareStrings(FItems[i].Str, s); }, index);
}

int TStringList::IndexOf(std::string_view s) const {
  if (FSorted) {
    int Index;
    return Find(s, Index) ? Index : -1;
  }
  for (int I = 0; I < Count(); ++I)
    if (CompareStrings(FItems[I].Str, s) == 0) return I;
  return -1;
}

int TStringList::IndexOfObject(const TObject* obj) const {
  for (int I = 0; I < Count(); ++I)
    if (FItems[I].Obj == obj) return I;
  return -1;
}

void TStringList::Sort() { CustomSort(CompareDefault); }

void TStringList::CustomSort(const TCompare& compare) {
  // A list that keeps itself sorted is not reordered, even by a different comparison.
  if (FSorted || Count() < 2) return;
  Changing();
  QuickSortWith(compare);
  Changed();
}

void TStringList::QuickSortWith(const TCompare& compare) {
  ListQuickSort(
      0, Count() - 1, [&](int i, int j) { return compare(*this, i, j); },
      [&](int i, int j) { std::swap(FItems[i], FItems[j]); });
}

void TStringList::SetSorted(bool value) {
  if (FSorted == value) return;
  // Sorts while FSorted is still false, since CustomSort skips a list that is already flagged
  // sorted.
  if (value) Sort();
  FSorted = value;
}

void TStringList::SetCaseSensitive(bool value) {
  if (FCaseSensitive == value) return;
  FCaseSensitive = value;
  // Re-sorts through QuickSortWith directly, because CustomSort would skip a sorted list.
  if (!FSorted || Count() < 2) return;
  Changing();
  QuickSortWith(CompareDefault);
  Changed();
}

void TStringList::Assign(const TStringList& source) {
  if (&source == this) return;
  // Built aside first, so that a refused duplicate changes nothing.
  TStringList Fresh;
  Fresh.FSorted = FSorted;
  Fresh.FDuplicates = FDuplicates;
  Fresh.FCaseSensitive = FCaseSensitive;
  // Fresh must not own the objects it gathers. If a duplicate raises, its destructor then frees
  // nothing, and after the swap below it holds no items at all.
  Fresh.FOwnsObjects = false;
  for (const TItem& Item : source.FItems) Fresh.AddObject(Item.Str, FOwnsObjects ? nullptr : Item.Obj);
  Changing();
  // Fresh takes this list's sorted and duplicates settings, so lines from an unsorted source still
  // land in order.
  std::vector<TItem> Old = std::exchange(FItems, std::exchange(Fresh.FItems, {}));
  for (TItem& Item : Old) FreeObject(Item.Obj);
  Changed();
}

std::string TStringList::Names(int index) const {
  const std::string& S = Strings(index);
  // Splits at the first '='. For "a=b=c" the name is "a" and the value is "b=c"; a line without
  // '=' gives empty strings.
  const size_t Pos = S.find('=');
  return Pos == std::string::npos ? std::string() : S.substr(0, Pos);
}

std::string TStringList::ValueFromIndex(int index) const {
  const std::string& S = Strings(index);
  const size_t Pos = S.find('=');
  return Pos == std::string::npos ? std::string() : S.substr(Pos + 1);
}

int TStringList::IndexOfName(std::string_view name) const {
  // A linear scan even on a sorted list, because the order is by whole lines rather than by names.
  for (int I = 0; I < Count(); ++I) {
    const std::string_view S = FItems[I].Str;
    const size_t Pos = S.find('=');
    if (Pos != std::string_view::npos && CompareStrings(S.substr(0, Pos), name) == 0) return I;
  }
  return -1;
}

std::string TStringList::Values(std::string_view name) const {
  const int Index = IndexOfName(name);
  return Index < 0 ? std::string() : ValueFromIndex(Index);
}

void TStringList::SetValue(std::string_view name, std::string_view value) {
  const int Index = IndexOfName(name);
  if (value.empty()) {
    if (Index >= 0) Delete(Index);
    return;
  }
  const std::string Line = std::string(name) + "=" + std::string(value);
  if (Index < 0) {
    Add(Line);
  } else if (!FSorted) {
    Put(Index, Line);
  } else {
    // A sorted line cannot be rewritten in place: it moves, with its object,
    // to the place of its new text.
    Changing();
    TItem Item = std::move(FItems[Index]);
    Item.Str = Line;
    FItems.erase(FItems.begin() + Index);
    int Target;
    // Find runs after the erase, so Target is a place among the other lines; the duplicates policy
    // is not applied here.
    Find(Line, Target);
    FItems.insert(FItems.begin() + Target, std::move(Item));
    Changed();
  }
}

std::string TStringList::Text() const {
  std::string Result;
  // An empty list gives an empty string. Since SplitLines drops nothing but the final line end,
  // SetText of this text gives the same lines back.
  for (const TItem& Item : FItems) Result.append(Item.Str).append("\r\n");
  return Result;
}

void TStringList::SetText(std::string_view value) {
  // Lines is unsorted and accepts every line; Assign applies this list's own sorting and duplicate
  // rules.
  TStringList Lines;
  for (const std::string& Line : SplitLines(value)) Lines.Add(Line);
  Assign(Lines);
}

void TStringList::LoadFromStream(TStream& stream) {
  TByteReader Reader(stream);
  // Reads every byte from the stream's current position to its end.
  const std::vector<uint8_t> Bytes = Reader.ReadBytes(Reader.Remaining(), "text");
  SetText(std::string_view(reinterpret_cast<const char*>(Bytes.data()), Bytes.size()));
}

void TStringList::LoadFromFile(const std::filesystem::path& fileName) {
  TFileStream Stream(fileName, TFileMode::OpenRead);
  LoadFromStream(Stream);
}

void TStringList::SaveToStream(TStream& stream) const {
  const std::string Content = Text();
  stream.WriteBuffer(Content.data(), static_cast<int64_t>(Content.size()));
}

void TStringList::SaveToFile(const std::filesystem::path& fileName) const {
  ReplaceFile(fileName, [this](TStream& stream) { SaveToStream(stream); });
}

void TStringList::BeginUpdate() {
  // Calls SetUpdateState while the count is still zero, so the single OnChanging fires at the
  // outermost bracket.
  if (FUpdateCount == 0) SetUpdateState(true);
  ++FUpdateCount;
}

void TStringList::EndUpdate() {
  // An unmatched EndUpdate is ignored and the count never goes below zero.
  if (FUpdateCount == 0) return;
  // The count is lowered first, so Changed sees zero and fires OnChange.
  if (--FUpdateCount == 0) SetUpdateState(false);
}

void TStringList::SetUpdateState(bool updating) {
  if (updating)
    Changing();
  else
    Changed();
}

void TStringList::Changed() {
  if (FUpdateCount == 0 && OnChange) OnChange(this);
}

void TStringList::Changing() {
  if (FUpdateCount == 0 && OnChanging) OnChanging(this);
}

int TStringList::CompareStrings(std::string_view s1, std::string_view s2) const {
  return FCaseSensitive ? CompareValues(s1, s2) : CompareText(s1, s2);
}
