/*
 * Keeps the themes of one type code in a tree item, together with pointers to that code's fields,
 * which are owned by the manager's TdgtThemeFields, and with the display fields a new theme starts
 * with. CreateGroup and FollowFields both fetch the data type or fields and then ensure a default
 * display field; FollowFields also trims defaults whose field is gone. Deleting a theme only marks
 * it. Commit commits the deleted themes, then the live ones, and then erases the deleted ones, and
 * WriteData commits first. ReadData and WriteData use one layout: type code, data type, display
 * fields, count, then each theme's type code and block.
 */
#include "themes/ThemeGroup.h"

#include <algorithm>
#include <filesystem>

#include "core/AppLog.h"
#include "core/ByteStream.h"
#include "core/Format.h"
#include "core/StringUtils.h"
#include "document/zirORIDataBase.h"
#include "themes/ThemeField.h"
#include "themes/ThemeManager.h"

ZEV_DEFINE_TREE_ITEM(TdgtThemes, TTVNItem)

TdgtThemes::TdgtThemes(TObject* owner) : TTVNItem(owner) {}

TdgtThemes::~TdgtThemes() { BeforeDestruction(); }

std::unique_ptr<TdgtThemes> TdgtThemes::CreateGroup(TObject* manager, int32_t typeCode) {
  auto group = NewItem<TdgtThemes>(manager);
  group->SetTypeCode(typeCode);
  group->RefreshFields();
  group->EnsureDefaultDisplayField();
  return group;
}

void TdgtThemes::SetTypeCode(int32_t typeCode) {
  FTypeCode = typeCode;
  FDataType = TzirORIDataBase::ThemeIODataType(typeCode);
}

bool TdgtThemes::HasReader() const {
  // A reader counts only when both its create and its free function are registered.
  return TzirORIDataBase::ThemeIOCreateFunc(FTypeCode) && TzirORIDataBase::ThemeIOFreeFunc(FTypeCode);
}

TdgtThemeManager* TdgtThemes::Manager() const { return dynamic_cast<TdgtThemeManager*>(GetOwner()); }

TdgtTheme& TdgtThemes::Theme(int index) const {
  if (index < 0 || index >= Count()) throw EListError(Format("List index out of bounds (%d)", {index}));
  return *FThemes[static_cast<size_t>(index)];
}

void TdgtThemes::SetDefaultDisplayFields(const TThemeDisplayFields& fields) {
  // Equal fields return early, so setting the same value raises no change notice.
  if (fields == FDefaultDisplayFields) return;
  FDefaultDisplayFields = fields;
  Changed();
}

std::string TdgtThemes::GetCaption() const { return TzirORIDataBase::ThemeIONameByCode(FTypeCode); }

// --- Fields ---------------------------------------------------------------------

void TdgtThemes::RefreshFields() {
  // Cleared first, so a group without a manager ends up with no fields.
  FFields.clear();
  if (const TdgtThemeManager* manager = Manager()) manager->Fields().FieldsOfTheme(FTypeCode, FFields);
}

void TdgtThemes::EnsureDefaultDisplayField() {
  if (!FDefaultDisplayFields.empty() || FFields.empty()) return;
  TThemeDisplayField field;
  // The first field in the manager's list order. A vector group's default mark size is 2, any
  // other group's 0.
  field.FieldCode = FFields.front()->Description().FieldCode;
  field.MarkSize = FDataType == ThemeDataVector ? 2 : 0;
  FDefaultDisplayFields.push_back(field);
}

void TdgtThemes::FollowFields() {
  RefreshFields();
  TThemeDisplayFields kept = FDefaultDisplayFields;
  // Keeps only the default display fields whose code is still among this group's fields.
  std::erase_if(kept, [&](const TThemeDisplayField& shown) {
    return std::none_of(FFields.begin(), FFields.end(),
                        [&](const TdgtThemeField* field) { return field->Description().FieldCode == shown.FieldCode; });
  });
  // Going through the setter means Changed fires only if some display field was dropped.
  SetDefaultDisplayFields(kept);
  EnsureDefaultDisplayField();
  for (const auto& theme : FThemes)
    if (!theme->IsDeleted()) theme->EnsureDisplayFields();
}

// --- Themes ---------------------------------------------------------------------

std::unique_ptr<TdgtTheme> TdgtThemes::NewTheme() { return TdgtTheme::CreateTheme(this, FDataType); }

void TdgtThemes::CheckCollision(const TdgtTheme& theme) const {
  // IndexOfName skips deleted themes here, so a name can be reused before the commit.
  if (IndexOfName(theme.GetName()) >= 0)
    throw EDPSIdentifierCollision(Format("The %s Identifier '%s' is already exists.", {"File Name", theme.GetName()}));
}

int TdgtThemes::Add(std::unique_ptr<TdgtTheme> theme) {
  if (!theme) return -1;
  // Raises for a theme whose owner is another object, such as a theme made by a different group.
  if (theme->GetOwner() != this) throw EInvalidArgument("A theme joins the group that made it");
  CheckCollision(*theme);
  theme->ResetDisplayFields();
  FThemes.push_back(std::move(theme));
  Changed();
  // The index at the time of adding; DoValidate's sort by name can later move the theme.
  return Count() - 1;
}

int TdgtThemes::AddCopy(const TdgtTheme& source) {
  // Made by NewTheme, so the copy's owner is this group and it passes Add's owner check.
  std::unique_ptr<TdgtTheme> copy = NewTheme();
  copy->AssignWith(&source, 0);
  return Add(std::move(copy));
}

// A saved theme is named by its file name alone, so a path matches it by
// its file name too.
int TdgtThemes::IndexOfName(std::string_view name, bool includeDeleted) const {
  // For "maps/roads.thm" the file name is "roads.thm", which matches a theme whose Name is
  // "ROADS.thm".
  const std::string fileName = std::filesystem::path(name).filename().string();
  for (int i = 0; i < Count(); ++i) {
    const TdgtTheme& theme = *FThemes[static_cast<size_t>(i)];
    if ((includeDeleted || !theme.IsDeleted()) && (SameText(theme.GetName(), name) || SameText(theme.Name(), fileName)))
      return i;
  }
  return -1;
}

void TdgtThemes::DeleteTheme(int index) {
  // The theme stays in the list and in Count until Commit erases it.
  Theme(index).Delete();
  Changed();
}

void TdgtThemes::RemoveAllThemes() {
  if (FThemes.empty()) return;
  for (const auto& theme : FThemes) theme->Close();
  FThemes.clear();
  Changed();
}

// --- Tree item ------------------------------------------------------------------

bool TdgtThemes::NeedsSave() const {
  return TTVNItem::NeedsSave() ||
         std::any_of(FThemes.begin(), FThemes.end(), [](const auto& theme) { return theme->NeedsSave(); });
}

void TdgtThemes::DoValidate() {
  // Case-insensitive order by name; themes with equal names keep their order.
  std::stable_sort(FThemes.begin(), FThemes.end(),
                   [](const auto& a, const auto& b) { return CompareText(a->GetName(), b->GetName()) < 0; });
}

void TdgtThemes::Commit() {
  // Add's check skips deleted themes, so a deleted theme and a live one may share a name; deleted
  // themes are committed first.
  for (const auto& theme : FThemes)
    if (theme->IsDeleted()) theme->Commit();
  for (const auto& theme : FThemes)
    if (!theme->IsDeleted()) theme->Commit();
  std::erase_if(FThemes, [](const std::unique_ptr<TdgtTheme>& theme) { return theme->IsDeleted(); });
  TTVNItem::Commit();
}

void TdgtThemes::ReadData(TStream& stream) {
  FThemes.clear();
  TByteReader reader(stream);
  // The data type comes from the registry for the stored code; the stored data type read next is
  // only compared with it.
  SetTypeCode(reader.ReadInt32("theme type code"));
  const int32_t dataType = reader.ReadInt32("theme data type");
  RefreshFields();
  FDefaultDisplayFields = ReadDisplayFields(reader);
  EnsureDefaultDisplayField();
  const int32_t count = reader.ReadInt32("theme count");
  // A negative count raises before any theme is made.
  if (count < 0) throw EReadError(Format("Invalid theme count (%d)", {count}));
  // Each theme takes at least its code and its block's size.
  reader.CheckCount(count, 8, "themes");
  // Themes of another data type than the registered reader's could not be
  // opened by it.
  const bool supported = dataType == FDataType && (dataType == ThemeDataVector || dataType == ThemeDataRaster);
  if (!supported && count > 0)
    WriteLog(Format("The stored %s themes of data type %d were skipped", {GetCaption(), dataType}));
  for (int32_t i = 0; i < count; ++i) {
    // Each block's leading type code is read and not used; WriteData writes the group's code
    // there.
    reader.ReadInt32("theme type code");
    if (!supported) {
      reader.Skip(reader.ReadUInt32("theme block size"), "theme block");
      continue;
    }
    std::unique_ptr<TdgtTheme> theme;
    try {
      theme = TdgtTheme::CreateTheme(this, dataType, &stream);
    } catch (const Exception& e) {
      // The block was taken whole, so the next theme reads on after it.
      WriteLog(Format("A stored %s theme was dropped: %s", {GetCaption(), e.Message()}));
      continue;
    }
    // A theme with no name, or with a name already read, is dropped, and the first one of the name
    // is kept.
    if (theme->GetName().empty() || IndexOfName(theme->GetName()) >= 0) {
      WriteLog(Format("A stored %s theme without a name of its own was skipped", {GetCaption()}));
      continue;
    }
    FThemes.push_back(std::move(theme));
  }
}

void TdgtThemes::WriteData(TStream& stream) {
  // Committing first erases deleted themes, so the count written matches the themes that follow.
  Commit();
  TByteWriter writer(stream);
  writer.WriteInt32(FTypeCode);
  writer.WriteInt32(FDataType);
  WriteDisplayFields(writer, FDefaultDisplayFields);
  writer.WriteInt32(Count());
  for (const auto& theme : FThemes) {
    writer.WriteInt32(FTypeCode);
    theme->SaveToStream(&stream);
  }
}

bool TdgtThemes::RefreshChildren() {
  if (!TTVNItem::RefreshChildren()) return false;
  for (const auto& theme : FThemes)
    if (!theme->IsDeleted()) theme->AddToTree(nullptr, Node());
  return true;
}
