/*
 * Links each TPyOverlay to the site list the library creates for it through two process-wide
 * statics. One is the capacity that CreateIO reads, the other the last list made, which LastMade
 * returns. FreeIO forgets a list it frees. Each TSiteSlot forwards to its TSite when filled. When
 * empty it reports NoPosition and ignores setters and drawing.
 */
#include "SiteSlots.h"

#include <algorithm>
#include <stdexcept>
#include <string>

namespace {

int32_t& Capacity() {
  // Stays 256 until SetCapacity is called.
  static int32_t capacity = TSiteSlots::DefaultCapacity;
  return capacity;
}

TSiteSlots*& LastList() {
  static TSiteSlots* list = nullptr;
  return list;
}

constexpr TPoint2D NoPosition{-9999.0, -9999.0};

// The reference host's look for sites and cells.
TNetworkDisplaySettings HostSettings() {
  // The settings are copied from a temporary host list, so each TSiteSlots owns the copy that
  // GetSettings hands out.
  TSiteList host;
  TNetworkDisplaySettings* settings = nullptr;
  host.GetSettings(&settings);
  return *settings;
}

}  // namespace

void TSiteSlot::GetPosition(TPoint2D* point) {
  if (FSite)
    FSite->GetPosition(point);
  else
    *point = NoPosition;
}

void TSiteSlot::SetPosition(const TPoint2D* point) {
  if (FSite) FSite->SetPosition(point);
}

void TSiteSlot::GetLabelPosition(TPoint2D* point) {
  if (FSite)
    FSite->GetLabelPosition(point);
  else
    *point = NoPosition;
}

void TSiteSlot::SetLabelPosition(const TPoint2D* point) {
  if (FSite) FSite->SetLabelPosition(point);
}

void TSiteSlot::SetFocus(bool focused) {
  if (FSite) FSite->SetFocus(focused);
}

void TSiteSlot::Draw(TZevViewport viewport, const TNetworkDrawParams* params, int32_t mode) {
  if (FSite) FSite->Draw(viewport, params, mode);
}

void TSiteSlot::DragTo(TZevViewport viewport, int32_t x, int32_t y) {
  if (FSite) FSite->DragTo(viewport, x, y);
}

void TSiteSlot::DrawNodeImage(TZevViewport viewport, int32_t left, int32_t top, int32_t size) {
  if (FSite) FSite->DrawNodeImage(viewport, left, top, size);
}

int32_t TSiteSlots::CreateIO(int32_t, void** reader) {
  if (!reader) return 0;
  // Capacity is read only here, so a later SetCapacity does not resize existing lists.
  auto* list = new TSiteSlots(Capacity());
  LastList() = list;
  *reader = static_cast<TModelListObjIO*>(list);
  return 1;
}

int32_t TSiteSlots::FreeIO(int32_t, void** reader) {
  if (!reader) return 0;
  auto* list = static_cast<TSiteSlots*>(static_cast<TModelListObjIO*>(*reader));
  // Cleared so that LastMade never returns a freed list.
  if (LastList() == list) LastList() = nullptr;
  delete list;
  *reader = nullptr;
  return 1;
}

void TSiteSlots::SetCapacity(int32_t capacity) { Capacity() = capacity; }

TSiteSlots* TSiteSlots::LastMade() { return LastList(); }

// Empty slots take identities below every site's, so that the library's
// order by identity keeps them apart.
TSiteSlots::TSiteSlots(int32_t capacity) : FSettings(HostSettings()) {
  // Negative capacity reserves nothing and makes no slots, since the loop below does not run.
  FSlots.reserve(static_cast<size_t>(std::max(capacity, 0)));
  // Capacity 3 gives identities INT32_MIN, INT32_MIN + 1 and INT32_MIN + 2. A filled slot reports
  // its site's identity instead.
  for (int32_t i = 0; i < capacity; ++i) FSlots.emplace_back(INT32_MIN + i);
}

int32_t TSiteSlots::FreeCount() const {
  // Scans every slot on each call.
  return static_cast<int32_t>(
      std::count_if(FSlots.begin(), FSlots.end(), [](const TSiteSlot& s) { return s.IsFree(); }));
}

void TSiteSlots::Add(TSite site) {
  // The first free slot is reused: after DeleteModel(2) empties slot 2, the next Add fills it.
  const auto free = std::find_if(FSlots.begin(), FSlots.end(), [](const TSiteSlot& s) { return s.IsFree(); });
  if (free == FSlots.end())
    throw std::length_error("The overlay holds no more than " + std::to_string(FSlots.size()) +
                            " sites (its max_sites)");
  free->Fill(std::move(site));
}

void TSiteSlots::GetModel(int32_t index, TModelObjIO** model) {
  *model = index >= 0 && index < GetCount() ? &FSlots[static_cast<size_t>(index)] : nullptr;
}

void TSiteSlots::DeleteModel(int32_t index) {
  // The slot stays in the list, so GetCount and the indices do not change.
  if (index >= 0 && index < GetCount()) FSlots[static_cast<size_t>(index)].Empty();
}

void TSiteSlots::DeleteAll() {
  for (TSiteSlot& slot : FSlots) slot.Empty();
}
