/*
 * Tests TStringList: how the Sorted flag, the duplicates policy and the case rule govern Add, Find
 * and ordering, and which positional edits a sorted list refuses. It also covers loading and
 * saving text, name=value lines, change notifications inside BeginUpdate and EndUpdate, object
 * ownership, and Assign. Each test builds its lists with Fill and compares them through LinesOf.
 * TCounted raises a shared counter in its destructor, so the tests can count which owned objects
 * were freed.
 */
#include "core/StringList.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/RaisedMessage.h"
#include "support/TempDir.h"

namespace {

// Copies the lines out by index so that whole lists compare as vectors.
std::vector<std::string> LinesOf(const TStringList& l) {
  std::vector<std::string> Result;
  for (int I = 0; I < l.Count(); ++I) Result.push_back(l[I]);
  return Result;
}

void Fill(TStringList& l, const std::vector<std::string>& lines) {
  for (const std::string& S : lines) l.Add(S);
}

// Counts its own destruction through the given pointer, which must outlive the object.
class TCounted : public TObject {
public:
  explicit TCounted(int* destroyed) : FDestroyed(destroyed) {}
  ~TCounted() override { ++*FDestroyed; }

private:
  int* FDestroyed;
};

}  // namespace

TEST(StringListTest, AddFollowsSortedFlagAndDuplicatesPolicy) {
  struct TCase {
    const char* Name;
    bool Sorted;
    TDuplicates Dup;
    const char* Line;
    int ExpectedIndex;  // -1: refused
    std::vector<std::string> After;
  };
  // Every case starts from "delta", "beta", "Alpha", and turning Sorted on reorders them, ignoring
  // case, to "Alpha", "beta", "delta" before Add runs. The unsorted case appends a duplicate even
  // under dupError, so the policy only matters on a sorted list; "BRAVO" lands at 2 because,
  // ignoring case, it compares between "beta" and "delta".
  const TCase Cases[] = {
      {"unsorted appends", false, dupError, "beta", 3, {"delta", "beta", "Alpha", "beta"}},
      {"sorted inserts ignoring case", true, dupError, "BRAVO", 2, {"Alpha", "beta", "BRAVO", "delta"}},
      {"sorted ignore answers the present line", true, dupIgnore, "BETA", 1, {"Alpha", "beta", "delta"}},
      {"sorted accept joins before it", true, dupAccept, "BETA", 1, {"Alpha", "BETA", "beta", "delta"}},
      {"sorted error refuses", true, dupError, "alpha", -1, {"Alpha", "beta", "delta"}},
      {"sorted appends last", true, dupError, "zulu", 3, {"Alpha", "beta", "delta", "zulu"}},
  };
  for (const TCase& C : Cases) {
    TStringList L;
    Fill(L, {"delta", "beta", "Alpha"});
    L.SetSorted(C.Sorted);
    L.SetDuplicates(C.Dup);
    if (C.ExpectedIndex < 0)
      EXPECT_EQ(RaisedMessage<EStringListError>([&] { L.Add(C.Line); }), "String list does not allow duplicates")
          << C.Name;
    else
      EXPECT_EQ(L.Add(C.Line), C.ExpectedIndex) << C.Name;
    EXPECT_EQ(LinesOf(L), C.After) << C.Name;
  }
}

TEST(StringListTest, CaseRuleDecidesOrderAndSearch) {
  TStringList L;
  Fill(L, {"b", "B", "a", "_", "A"});
  L.SetDuplicates(dupAccept);
  L.SetSorted(true);
  // Case-insensitive: letters fold to upper case, so "_" sorts after them.
  EXPECT_EQ(L.IndexOf("_"), 4);
  EXPECT_EQ(L.IndexOf("B"), L.IndexOf("b"));
  // Switching to case-sensitive resorts by byte order: upper case, then "_", then lower case.
  L.SetCaseSensitive(true);
  EXPECT_EQ(LinesOf(L), (std::vector<std::string>{"A", "B", "_", "a", "b"}));
  int Index = -1;
  EXPECT_TRUE(L.Find("a", Index));
  EXPECT_EQ(Index, 3);
  // A failed Find still sets Index, to the insertion point: "C" would go at 2, between "B" and
  // "_".
  EXPECT_FALSE(L.Find("C", Index));
  EXPECT_EQ(Index, 2);

  TStringList Unsorted;
  Fill(Unsorted, {"x", "Key"});
  // An unsorted list also searches ignoring case, until SetCaseSensitive(true).
  EXPECT_EQ(Unsorted.IndexOf("KEY"), 1);
  Unsorted.SetCaseSensitive(true);
  EXPECT_EQ(Unsorted.IndexOf("KEY"), -1);
}

TEST(StringListTest, FindAnswersTheFirstOfEqualLines) {
  for (TDuplicates Dup : {dupIgnore, dupAccept, dupError}) {
    TStringList L;
    // After sorting, the three lines equal to "m" ignoring case sit at 1 to 3; Find must answer 1
    // under every policy, even though the policy is set after the duplicates are already in place.
    Fill(L, {"a", "m", "M", "m", "z"});
    L.SetSorted(true);
    L.SetDuplicates(Dup);
    int Index = -1;
    EXPECT_TRUE(L.Find("m", Index));
    EXPECT_EQ(Index, 1) << int(Dup);
  }
}

TEST(StringListTest, SortedListRefusesPositionalChangesWithoutLoss) {
  TStringList L;
  Fill(L, {"b", "a"});
  L.SetSorted(true);
  // Each positional change raises and the list stays "a", "b"; index errors name the bad index.
  EXPECT_EQ(RaisedMessage<EStringListError>([&] { L.Insert(0, "c"); }), "Operation not allowed on sorted list");
  EXPECT_EQ(RaisedMessage<EStringListError>([&] { L.Put(0, "c"); }), "Operation not allowed on sorted list");
  EXPECT_EQ(RaisedMessage<EStringListError>([&] { L.Move(0, 1); }), "Operation not allowed on sorted list");
  EXPECT_EQ(LinesOf(L), (std::vector<std::string>{"a", "b"}));
  EXPECT_EQ(RaisedMessage<EStringListError>([&] { L.Delete(2); }), "List index out of bounds (2)");
  EXPECT_EQ(RaisedMessage<EStringListError>([&] { L.Strings(-1); }), "List index out of bounds (-1)");
}

TEST(StringListTest, MoveExchangeAndCustomSortOnAnUnsortedList) {
  TObject Tag;
  TStringList L;
  Fill(L, {"one", "two", "three", "four"});
  L.PutObject(0, &Tag);
  // Move carries the object with its line, so Tag follows "one" to index 3.
  L.Move(0, 3);
  EXPECT_EQ(LinesOf(L), (std::vector<std::string>{"two", "three", "four", "one"}));
  EXPECT_EQ(L.Objects(3), &Tag);
  EXPECT_EQ(L.IndexOfObject(&Tag), 3);
  L.Exchange(0, 3);
  EXPECT_EQ(L[0], "one");
  // Before sorting the list is "one", "three", "four", "two", with lengths 3, 5, 4, 3; the
  // comparer orders by length only.
  L.CustomSort([](const TStringList& list, int i, int j) { return CompareValues(list[i].size(), list[j].size()); });
  // "one" and "two" are equal here; the quicksort leaves them swapped.
  EXPECT_EQ(LinesOf(L), (std::vector<std::string>{"two", "one", "four", "three"}));
}

TEST(StringListTest, TextLoadsAnyLineEndAndSavesCrLf) {
  TTempDir Dir;
  const auto In = Dir.WriteFile("in.txt", "first\r\nsecond\nthird\rfourth\r\n\r\nlast");
  TStringList L;
  // The file mixes CRLF, LF and CR endings; "\r\n\r\n" gives an empty line, and the last line is
  // kept without a line end.
  L.LoadFromFile(In);
  EXPECT_EQ(LinesOf(L), (std::vector<std::string>{"first", "second", "third", "fourth", "", "last"}));

  TMemoryStream S;
  L.SaveToStream(S);
  const std::string Saved(S.Bytes().begin(), S.Bytes().end());
  // Saving ends every line with CRLF, the last one included.
  EXPECT_EQ(Saved, "first\r\nsecond\r\nthird\r\nfourth\r\n\r\nlast\r\n");

  const auto Out = Dir.Path() / "out.txt";
  L.SaveToFile(Out);
  TStringList Back;
  Back.LoadFromFile(Out);
  EXPECT_EQ(LinesOf(Back), LinesOf(L));
  // A missing file raises, and setting empty text leaves no lines.
  EXPECT_ANY_THROW(Back.LoadFromFile(Dir.Path() / "missing.txt"));

  L.SetText("");
  EXPECT_EQ(L.Count(), 0);
}

TEST(StringListTest, RefusedDuplicateWhileLoadingChangesNothing) {
  TStringList L;
  L.Add("kept");
  L.SetSorted(true);
  L.SetDuplicates(dupError);
  // The third line "X" equals "x" ignoring case, so the load raises and the list keeps its old
  // single line, with none of the text's first lines added.
  EXPECT_EQ(RaisedMessage<EStringListError>([&] { L.SetText("x\r\ny\r\nX\r\n"); }),
            "String list does not allow duplicates");
  EXPECT_EQ(LinesOf(L), std::vector<std::string>{"kept"});
  // A successful SetText replaces the old contents and sorts the new lines.
  L.SetText("c\nb\na\n");
  EXPECT_EQ(LinesOf(L), (std::vector<std::string>{"a", "b", "c"}));
}

TEST(StringListTest, NamesAndValues) {
  TStringList L;
  Fill(L, {"Color=red", "plain", "Width=3=4", "Empty="});
  // A name is the text before the first '='; a line without one has no name and no value. Values
  // looks names up ignoring case and answers everything after the first '='.
  EXPECT_EQ(L.Names(0), "Color");
  EXPECT_EQ(L.Names(1), "");
  EXPECT_EQ(L.ValueFromIndex(1), "");
  EXPECT_EQ(L.Values("color"), "red");
  EXPECT_EQ(L.Values("Width"), "3=4");
  EXPECT_EQ(L.Values("plain"), "");
  EXPECT_EQ(L.IndexOfName("EMPTY"), 3);
  // SetValue rewrites the line using the name as passed and appends a new name at the end. An
  // empty value deletes the line, bringing the count back to 4.
  L.SetValue("color", "blue");
  EXPECT_EQ(L[0], "color=blue");
  L.SetValue("Height", "9");
  EXPECT_EQ(L[4], "Height=9");
  L.SetValue("Width", "");
  EXPECT_EQ(L.IndexOfName("Width"), -1);
  EXPECT_EQ(L.Count(), 4);
}

TEST(StringListTest, SetValueOnASortedListKeepsOrderAndObject) {
  TObject Tag;
  TStringList L;
  L.SetSorted(true);
  L.AddObject("b=1", &Tag);
  L.Add("c=1");
  L.SetValue("b", "zz");  // "b=zz" still sorts between nothing smaller and "c=1"
  // "a=5" is inserted in sorted place at 0, and Tag stays with the "b" line, now at index 1.
  L.SetValue("a", "5");
  L.SetValue("c", "0");
  EXPECT_EQ(LinesOf(L), (std::vector<std::string>{"a=5", "b=zz", "c=0"}));
  EXPECT_EQ(L.Objects(1), &Tag);
}

TEST(StringListTest, UpdateBracketGivesOneNotification) {
  TStringList L;
  std::vector<std::string> Log;
  L.OnChanging = [&](TObject* sender) {
    EXPECT_EQ(sender, &L);
    Log.push_back("changing");
  };
  L.OnChange = [&](TObject*) { Log.push_back("changed"); };
  L.Add("a");
  EXPECT_EQ(Log, (std::vector<std::string>{"changing", "changed"}));
  Log.clear();
  // Inside a nested bracket only the first change fires OnChanging; OnChange waits for the
  // outermost EndUpdate.
  L.BeginUpdate();
  L.BeginUpdate();
  L.Add("b");
  L.Delete(0);
  L.EndUpdate();
  EXPECT_EQ(Log, std::vector<std::string>{"changing"});
  L.EndUpdate();
  L.EndUpdate();  // unbalanced: ignored
  EXPECT_EQ(Log, (std::vector<std::string>{"changing", "changed"}));
  // The surplus EndUpdate leaves the count at 0 rather than below it.
  EXPECT_EQ(L.UpdateCount(), 0);
}

TEST(StringListTest, OwnedObjectsAreFreedWithTheirLines) {
  int Destroyed = 0;
  {
    TStringList L;
    L.SetOwnsObjects(true);
    L.AddObject("a", new TCounted(&Destroyed));
    L.AddObject("b", new TCounted(&Destroyed));
    L.AddObject("c", new TCounted(&Destroyed));
    // Deleting a line frees its owned object, and PutObject frees the object it replaces.
    L.Delete(0);
    EXPECT_EQ(Destroyed, 1);
    L.PutObject(0, new TCounted(&Destroyed));
    EXPECT_EQ(Destroyed, 2);
    L.PutObject(0, L.Objects(0));  // the same object is not freed
    EXPECT_EQ(Destroyed, 2);

    TStringList Copy;
    Copy.SetOwnsObjects(true);
    Copy.Assign(L);  // takes the lines only
    // This owning destination gets no objects, whereas the non-owning destination in the next test
    // does.
    EXPECT_EQ(Copy.Objects(0), nullptr);
    // SetText frees the two remaining owned objects, making 4; the last object is freed with the
    // list at the end of the block, and the total of 5 shows that Copy freed none.
    L.SetText("x");
    EXPECT_EQ(Destroyed, 4);
    L.AddObject("y", new TCounted(&Destroyed));
  }
  EXPECT_EQ(Destroyed, 5);
}

TEST(StringListTest, AssignCopiesLinesAndObjectsUnderOwnSettings) {
  TObject Tag;
  TStringList Source;
  Source.AddObject("b", &Tag);
  Source.Add("a");
  TStringList Dest;
  Dest.SetSorted(true);
  Dest.Add("old");
  // Assign drops "old", copies lines and objects, then sorts them under Dest's own Sorted flag, so
  // "b" and its Tag move to index 1 while Source stays unsorted.
  Dest.Assign(Source);
  EXPECT_EQ(LinesOf(Dest), (std::vector<std::string>{"a", "b"}));
  EXPECT_EQ(Dest.Objects(1), &Tag);
  EXPECT_FALSE(Source.Sorted());
}
