#pragma once
// The organizer's item menu as data: nine commands whose tags are their
// positions. Before the menu shows for an item, every command is hidden and
// the item's BindMenu makes visible the commands it supports; a menu widget
// shows the visible ones and calls Click with the chosen tag.
#include <array>
#include <cstdint>
#include <initializer_list>
#include <string>

class TTVNodeItem;

enum TItemCommandTag : int32_t {
  ctNew = 0,
  ctBrowse = 1,
  ctEdit = 2,
  ctDelete = 3,
  ctParams = 4,
  ctSeparator = 5,
  ctShow = 6,
  ctImport = 7,
  ctExport = 8
};

struct TItemMenuCommand {
  int32_t Tag;
  std::string Caption;
  bool Visible = false;
  // The item whose MenuClick runs the command; never set for the separator.
  TTVNodeItem* Target = nullptr;

  bool IsSeparator() const { return Tag == ctSeparator; }
};

class TItemMenu {
public:
  static constexpr int Count = 9;

  TItemMenu();

  // Hides every command and prepares them for `item` (none: all stay
  // hidden). The item must outlive the menu's use of it.
  void BindItem(TTVNodeItem* item);
  void Show(std::initializer_list<int32_t> tags);
  // The chosen command: its target's MenuClick with its tag. Hidden commands,
  // the separator and unknown tags do nothing.
  void Click(int32_t tag) const;

  const TItemMenuCommand& operator[](int32_t tag) const { return FCommands.at(static_cast<size_t>(tag)); }
  TItemMenuCommand& operator[](int32_t tag) { return FCommands.at(static_cast<size_t>(tag)); }

private:
  std::array<TItemMenuCommand, Count> FCommands;
};
