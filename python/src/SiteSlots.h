#pragma once
// The package's model list: sites with their cells, handed over from a
// DataFrame. The library takes a list's models once, when it makes the
// overlay, so each list holds a fixed number of slots from the start;
// add_sites fills free slots, and an empty slot has no position and draws
// nothing. The sites themselves are the reference host's (tools/zevreport).
#include <zevAveveve.h>

#include <optional>
#include <vector>

#include "zevreport/SiteList.h"

class TSiteSlot final : public TModelObjIO {
public:
  explicit TSiteSlot(int32_t id) : FId(id) {}

  bool IsFree() const { return !FSite; }
  void Fill(TSite site) { FSite.emplace(std::move(site)); }
  void Empty() { FSite.reset(); }

  int32_t GetID() override { return FSite ? FSite->GetID() : FId; }
  const char* GetName() override { return FSite ? FSite->GetName() : ""; }
  void Edit1() override {}
  void Edit2() override {}
  void GetPosition(TPoint2D* point) override;
  void SetPosition(const TPoint2D* point) override;
  void GetLabelPosition(TPoint2D* point) override;
  void SetLabelPosition(const TPoint2D* point) override;
  void SetFocus(bool focused) override;
  void Draw(TZevViewport viewport, const TNetworkDrawParams* params, int32_t mode) override;
  void BeginEdit(TZevViewport) override {}
  void BeginEditOnDoubleClick(TZevViewport) override {}
  void DragTo(TZevViewport viewport, int32_t x, int32_t y) override;
  int32_t GetEditKind() override { return 1; }
  void BeginEditPart(TZevViewport, int32_t) override {}
  void BeginEditPartOnDoubleClick(TZevViewport, int32_t) override {}
  void DragPartTo(TZevViewport, int32_t, int32_t, int32_t) override {}
  int32_t HitPart(TZevViewport, const TPoint2D*) override { return FSite ? 0 : -1; }
  void DrawNodeImage(TZevViewport viewport, int32_t left, int32_t top, int32_t size) override;

private:
  int32_t FId;
  std::optional<TSite> FSite;
};

class TSiteSlots final : public TModelListObjIO {
public:
  static constexpr int32_t DefaultCapacity = 256;

  // The host functions registered with RegisterModelsIO. A new list takes
  // the capacity set last and becomes the one LastMade gives, so that the
  // overlay being made can claim it.
  static int32_t CreateIO(int32_t code, void** reader);
  static int32_t FreeIO(int32_t code, void** reader);
  static void SetCapacity(int32_t capacity);
  static TSiteSlots* LastMade();

  explicit TSiteSlots(int32_t capacity);

  int32_t FreeCount() const;
  // Into the first free slot; raises when none is.
  void Add(TSite site);

  bool HasModels() override { return FreeCount() < GetCount(); }
  void GetSettings(TNetworkDisplaySettings** settings) override { *settings = &FSettings; }
  void ReleaseSettings(TNetworkDisplaySettings** settings) override { *settings = nullptr; }
  void EditSettings(TNetworkDisplaySettings**) override {}
  bool Import() override { return false; }
  int32_t GetCount() override { return static_cast<int32_t>(FSlots.size()); }
  void GetModel(int32_t index, TModelObjIO** model) override;
  void GetModelFor(void*, TModelObjIO** model) override { *model = nullptr; }
  // The library's models point at the slots: deleting empties them.
  void DeleteModel(int32_t index) override;
  void DeleteAll() override;

private:
  TNetworkDisplaySettings FSettings;
  std::vector<TSiteSlot> FSlots;
};
