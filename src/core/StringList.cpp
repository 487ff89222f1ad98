#include "core/StringList.h"

#include <algorithm>
#include <utility>

#include "core/AtomicFile.h"
#include "core/ByteStream.h"
#include "core/Format.h"
#include "core/StringUtils.h"

ZEV_DEFINE_PLAIN_CLASS(TStringList, TObject)

namespace {

int CompareDefault(const TStringList& List, int Index1, int Index2) {
  return List.CompareStrings(List.Strings(Index1), List.Strings(Index2));
}

}  // namespace

TStringList::~TStringList() {
  for (TItem& Item : FItems) FreeObject(std::exchange(Item.Obj, nullptr));
}

void TStringList::Error(std::string_view Msg, int Data) { throw EStringListError(Format(Msg, {Data})); }

void TStringList::CheckIndex(int Index) const {
  if (Index < 0 || Index >= Count()) Error("List index out of bounds (%d)", Index);
}

void TStringList::FreeObject(TObject* Obj) const {
  if (FOwnsObjects) delete Obj;
}

const std::string& TStringList::Strings(int Index) const {
  CheckIndex(Index);
  return FItems[Index].Str;
}

TObject* TStringList::Objects(int Index) const {
  CheckIndex(Index);
  return FItems[Index].Obj;
}

void TStringList::Put(int Index, std::string_view S) {
  if (FSorted) Error("Operation not allowed on sorted list", 0);
  CheckIndex(Index);
  Changing();
  FItems[Index].Str = S;
  Changed();
}

void TStringList::PutObject(int Index, TObject* Obj) {
  CheckIndex(Index);
  if (FItems[Index].Obj == Obj) return;
  Changing();
  FreeObject(std::exchange(FItems[Index].Obj, Obj));
  Changed();
}

int TStringList::Add(std::string_view S) { return AddObject(S, nullptr); }

int TStringList::AddObject(std::string_view S, TObject* Obj) {
  int Index = Count();
  if (FSorted && Find(S, Index)) {
    // An ignored line leaves Obj with the caller.
    if (FDuplicates == dupIgnore) return Index;
    if (FDuplicates == dupError) Error("String list does not allow duplicates", 0);
  }
  InsertItem(Index, S, Obj);
  return Index;
}

void TStringList::AddStrings(const TStringList& Source) {
  BeginUpdate();
  try {
    for (const TItem& Item : Source.FItems) AddObject(Item.Str, FOwnsObjects ? nullptr : Item.Obj);
  } catch (...) {
    EndUpdate();
    throw;
  }
  EndUpdate();
}

void TStringList::Insert(int Index, std::string_view S) { InsertObject(Index, S, nullptr); }

void TStringList::InsertObject(int Index, std::string_view S, TObject* Obj) {
  if (FSorted) Error("Operation not allowed on sorted list", 0);
  if (Index < 0 || Index > Count()) Error("List index out of bounds (%d)", Index);
  InsertItem(Index, S, Obj);
}

void TStringList::InsertItem(int Index, std::string_view S, TObject* Obj) {
  Changing();
  FItems.insert(FItems.begin() + Index, TItem{std::string(S), Obj});
  Changed();
}

void TStringList::Delete(int Index) {
  CheckIndex(Index);
  Changing();
  TObject* Obj = FItems[Index].Obj;
  FItems.erase(FItems.begin() + Index);
  FreeObject(Obj);
  Changed();
}

void TStringList::Clear() {
  if (FItems.empty()) return;
  Changing();
  std::vector<TItem> Old = std::exchange(FItems, {});
  for (TItem& Item : Old) FreeObject(Item.Obj);
  Changed();
}

void TStringList::Exchange(int Index1, int Index2) {
  CheckIndex(Index1);
  CheckIndex(Index2);
  Changing();
  std::swap(FItems[Index1], FItems[Index2]);
  Changed();
}

void TStringList::Move(int CurIndex, int NewIndex) {
  if (CurIndex == NewIndex) return;
  if (FSorted) Error("Operation not allowed on sorted list", 0);
  CheckIndex(CurIndex);
  CheckIndex(NewIndex);
  Changing();
  TItem Item = std::move(FItems[CurIndex]);
  FItems.erase(FItems.begin() + CurIndex);
  FItems.insert(FItems.begin() + NewIndex, std::move(Item));
  Changed();
}

bool TStringList::Find(std::string_view S, int& Index) const {
  return FindInSorted(
      Count(), [&](int I) { return CompareStrings(FItems[I].Str, S); }, Index);
}

int TStringList::IndexOf(std::string_view S) const {
  if (FSorted) {
    int Index;
    return Find(S, Index) ? Index : -1;
  }
  for (int I = 0; I < Count(); ++I)
    if (CompareStrings(FItems[I].Str, S) == 0) return I;
  return -1;
}

int TStringList::IndexOfObject(const TObject* Obj) const {
  for (int I = 0; I < Count(); ++I)
    if (FItems[I].Obj == Obj) return I;
  return -1;
}

void TStringList::Sort() { CustomSort(CompareDefault); }

void TStringList::CustomSort(const TCompare& Compare) {
  if (FSorted || Count() < 2) return;
  Changing();
  QuickSortWith(Compare);
  Changed();
}

void TStringList::QuickSortWith(const TCompare& Compare) {
  ListQuickSort(
      0, Count() - 1, [&](int I, int J) { return Compare(*this, I, J); },
      [&](int I, int J) { std::swap(FItems[I], FItems[J]); });
}

void TStringList::SetSorted(bool Value) {
  if (FSorted == Value) return;
  if (Value) Sort();
  FSorted = Value;
}

void TStringList::SetCaseSensitive(bool Value) {
  if (FCaseSensitive == Value) return;
  FCaseSensitive = Value;
  if (!FSorted || Count() < 2) return;
  Changing();
  QuickSortWith(CompareDefault);
  Changed();
}

void TStringList::Assign(const TStringList& Source) {
  if (&Source == this) return;
  // Built aside first, so that a refused duplicate changes nothing.
  TStringList Fresh;
  Fresh.FSorted = FSorted;
  Fresh.FDuplicates = FDuplicates;
  Fresh.FCaseSensitive = FCaseSensitive;
  Fresh.FOwnsObjects = false;
  for (const TItem& Item : Source.FItems) Fresh.AddObject(Item.Str, FOwnsObjects ? nullptr : Item.Obj);
  Changing();
  std::vector<TItem> Old = std::exchange(FItems, std::exchange(Fresh.FItems, {}));
  for (TItem& Item : Old) FreeObject(Item.Obj);
  Changed();
}

std::string TStringList::Names(int Index) const {
  const std::string& S = Strings(Index);
  const size_t Pos = S.find('=');
  return Pos == std::string::npos ? std::string() : S.substr(0, Pos);
}

std::string TStringList::ValueFromIndex(int Index) const {
  const std::string& S = Strings(Index);
  const size_t Pos = S.find('=');
  return Pos == std::string::npos ? std::string() : S.substr(Pos + 1);
}

int TStringList::IndexOfName(std::string_view Name) const {
  for (int I = 0; I < Count(); ++I) {
    const std::string_view S = FItems[I].Str;
    const size_t Pos = S.find('=');
    if (Pos != std::string_view::npos && CompareStrings(S.substr(0, Pos), Name) == 0) return I;
  }
  return -1;
}

std::string TStringList::Values(std::string_view Name) const {
  const int Index = IndexOfName(Name);
  return Index < 0 ? std::string() : ValueFromIndex(Index);
}

void TStringList::SetValue(std::string_view Name, std::string_view Value) {
  const int Index = IndexOfName(Name);
  if (Value.empty()) {
    if (Index >= 0) Delete(Index);
    return;
  }
  const std::string Line = std::string(Name) + "=" + std::string(Value);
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
    Find(Line, Target);
    FItems.insert(FItems.begin() + Target, std::move(Item));
    Changed();
  }
}

std::string TStringList::Text() const {
  std::string Result;
  for (const TItem& Item : FItems) Result.append(Item.Str).append("\r\n");
  return Result;
}

void TStringList::SetText(std::string_view Value) {
  TStringList Lines;
  for (const std::string& Line : SplitLines(Value)) Lines.Add(Line);
  Assign(Lines);
}

void TStringList::LoadFromStream(TStream& Stream) {
  TByteReader Reader(Stream);
  const std::vector<uint8_t> Bytes = Reader.ReadBytes(Reader.Remaining(), "text");
  SetText(std::string_view(reinterpret_cast<const char*>(Bytes.data()), Bytes.size()));
}

void TStringList::LoadFromFile(const std::filesystem::path& FileName) {
  TFileStream Stream(FileName, TFileMode::OpenRead);
  LoadFromStream(Stream);
}

void TStringList::SaveToStream(TStream& Stream) const {
  const std::string Content = Text();
  Stream.WriteBuffer(Content.data(), static_cast<int64_t>(Content.size()));
}

void TStringList::SaveToFile(const std::filesystem::path& FileName) const {
  ReplaceFile(FileName, [this](TStream& Stream) { SaveToStream(Stream); });
}

void TStringList::BeginUpdate() {
  if (FUpdateCount == 0) SetUpdateState(true);
  ++FUpdateCount;
}

void TStringList::EndUpdate() {
  if (FUpdateCount == 0) return;
  if (--FUpdateCount == 0) SetUpdateState(false);
}

void TStringList::SetUpdateState(bool Updating) {
  if (Updating)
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

int TStringList::CompareStrings(std::string_view S1, std::string_view S2) const {
  return FCaseSensitive ? CompareValues(S1, S2) : CompareText(S1, S2);
}
