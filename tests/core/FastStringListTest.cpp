/*
 * Tests how TFastStringList copies lines from another string list and searches them. When assigned
 * a sorted source, it keeps the source's order unchanged, even one produced by a reversed
 * comparison. A source sorted under another case rule, or not sorted at all, is sorted again.
 * IndexOf ignores case on an unsorted list but follows the list's case rule once it is sorted.
 */
#include "core/FastStringList.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

std::vector<std::string> LinesOf(const TStringList& l) {
  std::vector<std::string> Result;
  for (int I = 0; I < l.Count(); ++I) Result.push_back(l[I]);
  return Result;
}

// Sorted in reverse, so that a list which sorted the lines again would show it.
class TReversedList : public TStringList {
public:
  // Swapping the arguments makes the base comparison sort in descending order.
  int CompareStrings(std::string_view s1, std::string_view s2) const override {
    return TStringList::CompareStrings(s2, s1);
  }
};

}  // namespace

TEST(FastStringListTest, SortedSourceKeepsItsOrder) {
  TReversedList Source;
  for (const char* S : {"a", "c", "b"}) Source.Add(S);
  Source.SetSorted(true);
  ASSERT_EQ(LinesOf(Source), (std::vector<std::string>{"c", "b", "a"}));

  TFastStringList Fast;
  Fast.SetSorted(true);
  Fast.Add("old");
  int Changes = 0;
  // The handler is set after "old" is added, so only changes made by Assign are counted. Assign
  // must signal once, not once per line.
  Fast.OnChange = [&](TObject*) { ++Changes; };
  Fast.Assign(Source);
  EXPECT_EQ(LinesOf(Fast), (std::vector<std::string>{"c", "b", "a"}));
  EXPECT_TRUE(Fast.Sorted());
  EXPECT_FALSE(Fast.Assigning());
  EXPECT_EQ(Changes, 1);
}

TEST(FastStringListTest, SourceOfAnotherOrderIsSortedAgain) {
  TStringList CaseSensitive;
  CaseSensitive.SetCaseSensitive(true);
  for (const char* S : {"b", "B", "a"}) CaseSensitive.Add(S);
  // Case-sensitive order puts "B" before the lowercase letters.
  CaseSensitive.SetSorted(true);  // "B", "a", "b"

  TFastStringList Fast;
  // Duplicates must be accepted because "b" and "B" are equal once case is ignored.
  Fast.SetDuplicates(dupAccept);
  Fast.SetSorted(true);
  Fast.Assign(CaseSensitive);
  // The fast list ignores case, so after sorting again "a" comes first.
  EXPECT_EQ(Fast.IndexOf("a"), 0);
  EXPECT_EQ(Fast[0], "a");

  TStringList Unsorted;
  for (const char* S : {"z", "y"}) Unsorted.Add(S);
  Fast.Assign(Unsorted);
  EXPECT_EQ(LinesOf(Fast), (std::vector<std::string>{"y", "z"}));
}

TEST(FastStringListTest, UnsortedIndexOfIgnoresCaseAlways) {
  TFastStringList Fast;
  Fast.SetCaseSensitive(true);
  for (const char* S : {"Alpha", "Beta"}) Fast.Add(S);
  EXPECT_EQ(Fast.IndexOf("BETA"), 1);
  EXPECT_EQ(Fast.IndexOf("gamma"), -1);
  Fast.SetSorted(true);
  EXPECT_EQ(Fast.IndexOf("Beta"), 1);
  EXPECT_EQ(Fast.IndexOf("BETA"), -1) << "the sorted search keeps the list's case rule";
}
