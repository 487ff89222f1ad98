#include "document/ViewsManager.h"

#include <algorithm>

#include "core/ByteStream.h"
#include "core/Format.h"
#include "core/Stream.h"
#include "core/StringUtils.h"
#include "document/MergeModes.h"

ZEV_DEFINE_TREE_ITEM(TdgtView, TTVNItem)
ZEV_DEFINE_TREE_ITEM(TdgtViews, TdgtGeoSetItem)

// --- TdgtView -------------------------------------------------------------------

TdgtView::TdgtView(TObject* owner) : TTVNItem(owner) { Names.SetSorted(true); }

void TdgtView::CopyValues(const TdgtView& source) {
  Name = source.Name;
  Settings = source.Settings;
  Extent = source.Extent;
  CoordParams = source.CoordParams;
  Names.Assign(source.Names);
}

void TdgtView::AssignTo(TTVNodeItem& dest) const {
  TTVNItem::AssignTo(dest);
  dynamic_cast<TdgtView&>(dest).CopyValues(*this);
}

void TdgtView::AssignFromSame(const TTVNodeItem& source, int32_t) { CopyValues(dynamic_cast<const TdgtView&>(source)); }

void TdgtView::ReadData(TStream& stream) {
  TByteReader reader(stream);
  Name = reader.ReadLongString("view name");
  reader.ReadInto(Settings, "view settings");
  Extent.Left = reader.ReadDouble("view extent");
  Extent.Top = reader.ReadDouble("view extent");
  Extent.Right = reader.ReadDouble("view extent");
  Extent.Bottom = reader.ReadDouble("view extent");
  CoordParams.Read(reader);
  // The names fill the rest of the record, which its block bounds.
  const std::vector<uint8_t> lines = reader.ReadBytes(reader.Remaining(), "view names");
  Names.SetText(std::string_view(reinterpret_cast<const char*>(lines.data()), lines.size()));
}

void TdgtView::WriteData(TStream& stream) {
  TByteWriter writer(stream);
  writer.WriteLongString(Name);
  writer.WriteBytes(Settings);
  writer.WriteDouble(Extent.Left);
  writer.WriteDouble(Extent.Top);
  writer.WriteDouble(Extent.Right);
  writer.WriteDouble(Extent.Bottom);
  CoordParams.Write(writer);
  Names.SaveToStream(stream);
}

// --- TdgtViews ------------------------------------------------------------------

TdgtViews::~TdgtViews() { BeforeDestruction(); }

bool TdgtViews::NeedsSave() const {
  // Modified counts also once the last view is gone and the manager is no
  // longer active.
  return GetState() == isModified || TdgtGeoSetItem::NeedsSave() ||
         std::any_of(FViews.begin(), FViews.end(), [](const auto& view) { return view->NeedsSave(); });
}

bool TdgtViews::RefreshChildren() {
  if (!TdgtGeoSetItem::RefreshChildren()) return false;
  for (const auto& view : FViews)
    if (!view->IsDeleted()) view->AddToTree(nullptr, Node());
  return true;
}

void TdgtViews::Commit() {
  std::erase_if(FViews, [](const auto& view) { return view->IsDeleted(); });
  for (const auto& view : FViews) view->Commit();
  TdgtGeoSetItem::Commit();
}

void TdgtViews::DoDelete() {
  if (FViews.empty()) return;
  Clear();
  Changed();
}

void TdgtViews::ReadFromStream(TStream& stream) {
  TdgtGeoSetItem::ReadFromStream(stream);
  TByteReader reader(stream);
  Clear();
  Setting = reader.ReadInt32("views setting");
  const int32_t count = reader.ReadInt32("view count");
  reader.CheckCount(count, 4, "views");
  for (int32_t i = 0; i < count; ++i) FViews.push_back(NewItem<TdgtView>(this, &stream));
}

void TdgtViews::WriteToStream(TStream& stream) {
  Commit();
  TdgtGeoSetItem::WriteToStream(stream);
  TByteWriter writer(stream);
  writer.WriteInt32(Setting);
  writer.WriteInt32(Count());
  for (const auto& view : FViews) view->SaveToStream(&stream);
}

void TdgtViews::MergeInto(TdgtGeoSetItem& target, int32_t mode) const {
  auto* other = dynamic_cast<TdgtViews*>(&target);
  if (!other) target.AssignError(this);
  for (const auto& view : FViews) {
    if (view->IsDeleted()) continue;
    MergeItem(view->Name, [&] {
      const int present = other->FindView(view->Name);
      switch (MergeStep(mode, present >= 0)) {
        case TMergeStep::Add: {
          auto copy = other->NewView();
          copy->AssignFromSame(*view, 0);
          other->AddView(std::move(copy));
          break;
        }
        case TMergeStep::Update: {
          TdgtView& existing = other->Views(present);
          existing.AssignFromSame(*view, 0);
          existing.Changed();
          break;
        }
        case TMergeStep::Remove:
          other->RemoveView(present);
          break;
        case TMergeStep::Skip:
          break;
      }
    });
  }
}

TdgtView& TdgtViews::Views(int index) const {
  if (index < 0 || index >= Count()) throw EListError(Format("List index out of bounds (%d)", {index}));
  return *FViews[static_cast<size_t>(index)];
}

std::unique_ptr<TdgtView> TdgtViews::NewView() { return NewItem<TdgtView>(this); }

void TdgtViews::CheckNameFree(const TdgtView& view) const {
  if (FindView(view.Name, true) >= 0)
    throw EDPSIdentifierCollision(Format("The %s Identifier '%s' is already exists.", {"Type Name", view.Name}));
}

int TdgtViews::Place(std::unique_ptr<TdgtView> view) {
  FViews.push_back(std::move(view));
  Changed();
  return Count() - 1;
}

int TdgtViews::AddView(const TdgtView& view) {
  // Deleted views count too, so a view of this manager is always refused.
  CheckNameFree(view);
  auto copy = NewView();
  copy->Assign(&view);
  return Place(std::move(copy));
}

int TdgtViews::AddView(std::unique_ptr<TdgtView> view) {
  if (!view || view->GetOwner() != this) throw EInvalidArgument("A view must be made by the manager it joins");
  CheckNameFree(*view);
  return Place(std::move(view));
}

int TdgtViews::FindView(std::string_view name, bool includeDeleted) const {
  for (int i = 0; i < Count(); ++i) {
    const TdgtView& view = *FViews[static_cast<size_t>(i)];
    if ((includeDeleted || !view.IsDeleted()) && SameTextTrimmed(view.Name, name)) return i;
  }
  return -1;
}

void TdgtViews::RemoveView(int index) {
  Views(index);  // checks the index
  FViews.erase(FViews.begin() + index);
  Changed();
}

void TdgtViews::Clear() { FViews.clear(); }
