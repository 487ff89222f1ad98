/*
 * Holds one theme group per registered theme type code, together with a field list filled from a
 * process-wide source. The same list is written with the geo set and read back from it. Reading
 * puts stored groups in place of the freshly made ones by type code, and writing commits first.
 * Merging passes each live theme to the target group of the same code, where MergeStep decides
 * between add, update, remove and skip.
 */
#include "themes/ThemeManager.h"

#include <algorithm>

#include "core/AppLog.h"
#include "core/ByteStream.h"
#include "core/Format.h"
#include "document/MergeModes.h"
#include "document/zirORIDataBase.h"

ZEV_DEFINE_TREE_ITEM(TdgtThemeManager, TdgtGeoSetItem)

namespace {

// The source is a function-local static shared by every manager, so it exists on first use
// whatever the start-up order.
TdgtThemeManager::TFieldsSource& FieldsSource() {
  static TdgtThemeManager::TFieldsSource source;
  return source;
}

}  // namespace

void TdgtThemeManager::SetFieldsSource(TFieldsSource source) { FieldsSource() = std::move(source); }

void RegisterThemeManager() {
  TzirORIDataBase::RegisterGeoItem(TdgtThemeManager::Code, TdgtThemeManager::StaticClass());
}

TdgtThemeManager::TdgtThemeManager(TObject* owner) : TdgtGeoSetItem(owner) {
  LoadDefaultFields();
  // One group per registered code, in registry order.
  for (int i = 0; i < TzirORIDataBase::ThemeIOCount(); ++i)
    FGroups.push_back(TdgtThemes::CreateGroup(this, TzirORIDataBase::ThemeIOCode(i)));
}

TdgtThemeManager::~TdgtThemeManager() { BeforeDestruction(); }

void TdgtThemeManager::LoadDefaultFields() {
  FFields->Clear();
  // Clearing first means a manager without a source ends with no fields.
  if (FieldsSource()) FieldsSource()(*FFields);
}

void TdgtThemeManager::RefreshGroupFields() {
  for (const auto& group : FGroups) group->RefreshFields();
}

TdgtThemes& TdgtThemeManager::Group(int index) const {
  // An out-of-range index throws EListError instead of reading past the vector.
  if (index < 0 || index >= GroupCount()) throw EListError(Format("List index out of bounds (%d)", {index}));
  return *FGroups[static_cast<size_t>(index)];
}

TdgtThemes* TdgtThemeManager::FindGroup(int32_t typeCode) const {
  for (const auto& group : FGroups)
    if (group->TypeCode() == typeCode) return group.get();
  return nullptr;
}

int TdgtThemeManager::AddTheme(int32_t typeCode, std::string_view path) {
  TdgtThemes* group = FindGroup(typeCode);
  // A duplicate name is rejected before any theme is made.
  if (!group || group->IndexOfName(path) >= 0) return -1;
  std::unique_ptr<TdgtTheme> theme = group->NewTheme();
  theme->SetFileName(path);
  const int index = group->Add(std::move(theme));
  // The group's tree node is refreshed so the new theme shows.
  group->RefreshNode();
  return index;
}

void TdgtThemeManager::TakeSourceFields() {
  LoadDefaultFields();
  for (const auto& group : FGroups) group->FollowFields();
}

void TdgtThemeManager::RemoveAllThemes() {
  for (const auto& group : FGroups) group->RemoveAllThemes();
}

std::string TdgtThemeManager::GetCaption() const { return Caption().empty() ? "Geo Themes" : Caption(); }

bool TdgtThemeManager::NeedsSave() const {
  return TdgtGeoSetItem::NeedsSave() ||
         std::any_of(FGroups.begin(), FGroups.end(), [](const auto& group) { return group->NeedsSave(); });
}

void TdgtThemeManager::DoReset() {
  LoadDefaultFields();
  RefreshGroupFields();
}

void TdgtThemeManager::DoValidate() {
  // A stable sort keeps registry order among groups that share a type code.
  std::stable_sort(FGroups.begin(), FGroups.end(),
                   [](const auto& a, const auto& b) { return a->TypeCode() < b->TypeCode(); });
}

// --- Persistence ------------------------------------------------------------------

void TdgtThemeManager::ReadFromStream(TStream& stream) {
  // The read order mirrors WriteToStream: base item, fields, group count, then groups. Groups
  // refresh their fields before the stored groups are read.
  TdgtGeoSetItem::ReadFromStream(stream);
  FFields->LoadFromStream(stream);
  RefreshGroupFields();
  TByteReader reader(stream);
  const int32_t count = reader.ReadInt32("theme group count");
  // A negative count is rejected before CheckCount looks at it.
  if (count < 0) throw EReadError(Format("Invalid theme group count (%d)", {count}));
  reader.CheckCount(count, 4, "theme groups");
  // The flags make a second stored group with an already used code get dropped like an
  // unregistered one.
  std::vector<bool> read(FGroups.size(), false);
  for (int32_t i = 0; i < count; ++i) {
    std::unique_ptr<TdgtThemes> stored = NewItem<TdgtThemes>(this, &stream);
    const auto found = std::find_if(FGroups.begin(), FGroups.end(),
                                    [&](const auto& group) { return group->TypeCode() == stored->TypeCode(); });
    // When nothing is found the index equals the vector size. The || below tests for that before
    // read[index] is touched.
    const size_t index = static_cast<size_t>(found - FGroups.begin());
    if (found == FGroups.end() || read[index]) {
      WriteLog(Format("A stored theme group of type code %.8x has no registered reader and was dropped",
                      {stored->TypeCode()}));
      continue;
    }
    read[index] = true;
    *found = std::move(stored);
  }
}

void TdgtThemeManager::WriteToStream(TStream& stream) {
  // Groups are committed first so the stream holds their committed state.
  Commit();
  TdgtGeoSetItem::WriteToStream(stream);
  FFields->SaveToStream(stream);
  TByteWriter(stream).WriteInt32(GroupCount());
  for (const auto& group : FGroups) group->SaveToStream(&stream);
}

void TdgtThemeManager::Commit() {
  for (const auto& group : FGroups) group->Commit();
  TdgtGeoSetItem::Commit();
}

bool TdgtThemeManager::RefreshChildren() {
  // Group nodes are added only when the base item agrees to refresh.
  if (!TdgtGeoSetItem::RefreshChildren()) return false;
  for (const auto& group : FGroups) group->AddToTree(nullptr, Node());
  return true;
}

// --- Merging ----------------------------------------------------------------------

namespace {

void MergeTheme(const TdgtTheme& theme, TdgtThemes& target, int32_t mode) {
  const int found = target.IndexOfName(theme.GetName());
  // MergeStep chooses the step from the mode and whether the target already has a theme of this
  // name.
  switch (MergeStep(mode, found >= 0)) {
    case TMergeStep::Add:
      target.AddCopy(theme);
      break;
    case TMergeStep::Update:
      target.Theme(found).AssignWith(&theme, 0);
      break;
    case TMergeStep::Remove:
      target.DeleteTheme(found);
      break;
    case TMergeStep::Skip:
      break;
  }
}

}  // namespace

void TdgtThemeManager::MergeInto(TdgtGeoSetItem& target, int32_t mode) const {
  auto* manager = dynamic_cast<TdgtThemeManager*>(&target);
  if (!manager) AssignError(&target);
  for (const auto& group : FGroups) {
    TdgtThemes* targetGroup = manager->FindGroup(group->TypeCode());
    // Themes of type codes the target has no group for are skipped.
    if (!targetGroup) continue;
    for (int i = 0; i < group->Count(); ++i) {
      const TdgtTheme& theme = group->Theme(i);
      // Deleted themes are skipped; each merge runs in MergeItem, labelled with the group caption
      // and the theme name.
      if (!theme.IsDeleted())
        MergeItem(group->GetCaption() + " " + theme.GetName(), [&] { MergeTheme(theme, *targetGroup, mode); });
    }
  }
}

void TdgtThemeManager::MergeFrom(const TObject* source, int32_t mode) {
  // Merging a manager into itself does nothing.
  if (source == this) return;
  const auto* manager = dynamic_cast<const TdgtThemeManager*>(source);
  if (!manager) AssignError(source);
  // The work runs from the source side, through MergeInto.
  manager->MergeInto(*this, mode);
}
