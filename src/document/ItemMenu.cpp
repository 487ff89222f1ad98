/*
 * Sets up the nine commands with their captions and position tags, clears them for each item
 * before the item's BindMenu picks what shows, and passes a click to the bound item's MenuClick.
 */
#include "document/ItemMenu.h"

#include "document/GeoNodeItems.h"

TItemMenu::TItemMenu()
    : FCommands{{{ctNew, "&New ..."},
                 {ctBrowse, "&Browse ..."},
                 {ctEdit, "&Edit ..."},
                 {ctDelete, "&Delete ..."},
                 {ctParams, "&Params ..."},
                 {ctSeparator, "-"},
                 {ctShow, "&Show ..."},
                 {ctImport, "&Import ..."},
                 {ctExport, "&Export ..."}}} {}

void TItemMenu::BindItem(TTVNodeItem* item) {
  for (TItemMenuCommand& command : FCommands) {
    command.Visible = false;
    command.Target = nullptr;
  }
  // An item may have renamed the fifth command for the previous item.
  FCommands[ctParams].Caption = "&Params ...";
  if (item) item->BindMenu(*this);
}

// Only Visible changes, so a click reaches an item only if BindMenu also set Target; a tag outside
// 0 to 8 throws from at().
void TItemMenu::Show(std::initializer_list<int32_t> tags) {
  for (int32_t tag : tags) (*this)[tag].Visible = true;
}

void TItemMenu::Click(int32_t tag) const {
  // Checked first because operator[] uses at() and would throw on a bad tag.
  if (tag < 0 || tag >= Count) return;
  const TItemMenuCommand& command = (*this)[tag];
  if (command.Visible && command.Target && !command.IsSeparator()) command.Target->MenuClick(command.Tag);
}
