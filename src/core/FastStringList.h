#pragma once
// A string list that takes a sorted source's lines as they come instead of
// sorting them again, and whose unsorted search ignores case whatever the
// list's case rule.
#include "core/StringList.h"

class TFastStringList : public TStringList {
  ZEV_CLASS(TClassDescriptor)
public:
  // True only while an assignment copies a sorted source's order.
  bool Assigning() const { return FAssigning; }

  // From a sorted source whose order is also this list's order (same case
  // rule, and no duplicates that this list would refuse), the lines are
  // copied in place without sorting; otherwise the plain assignment.
  void Assign(const TStringList& source) override;
  int IndexOf(std::string_view s) const override;
  // Nothing while Assigning.
  void Sort() override;

private:
  bool KeepsOrderOf(const TStringList& source) const;

  bool FAssigning = false;
};
