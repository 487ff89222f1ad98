#pragma once
// The model lists the model manager harness and its seeds register: two
// lists whose readers hand out the same three models (identities 3, 1, 2 in
// reader order) and count the readers alive.
#include <zevAveveve.h>

#include <cstdint>

#include "document/zirORIDataBase.h"

inline constexpr int32_t FuzzModelListA = 0x51;
inline constexpr int32_t FuzzModelListB = 0x52;

inline int& FuzzModelReadersAlive() {
  static int alive = 0;
  return alive;
}

class TFuzzModel final : public TModelObjIO {
public:
  explicit TFuzzModel(int32_t id) : FID(id) {}
  ~TFuzzModel() = default;
  int32_t GetID() override { return FID; }
  const char* GetName() override { return "fuzz"; }
  void Edit1() override {}
  void Edit2() override {}
  void GetPosition(TPoint2D* point) override { *point = TPoint2D{double(FID), double(FID)}; }
  void SetPosition(const TPoint2D*) override {}
  void GetLabelPosition(TPoint2D* point) override { *point = TPoint2D{-9999, -9999}; }
  void SetLabelPosition(const TPoint2D*) override {}
  void SetFocus(bool) override {}
  void Draw(TZevViewport, const TNetworkDrawParams*, int32_t) override {}
  void BeginEdit(TZevViewport) override {}
  void BeginEditOnDoubleClick(TZevViewport) override {}
  void DragTo(TZevViewport, int32_t, int32_t) override {}
  int32_t GetEditKind() override { return 1; }
  void BeginEditPart(TZevViewport, int32_t) override {}
  void BeginEditPartOnDoubleClick(TZevViewport, int32_t) override {}
  void DragPartTo(TZevViewport, int32_t, int32_t, int32_t) override {}
  int32_t HitPart(TZevViewport, const TPoint2D*) override { return -1; }
  void DrawNodeImage(TZevViewport, int32_t, int32_t, int32_t) override {}

private:
  int32_t FID;
};

class TFuzzModelList final : public TModelListObjIO {
public:
  ~TFuzzModelList() = default;
  bool HasModels() override { return true; }
  void GetSettings(TNetworkDisplaySettings** settings) override { *settings = &FSettings; }
  void ReleaseSettings(TNetworkDisplaySettings** settings) override { *settings = nullptr; }
  void EditSettings(TNetworkDisplaySettings**) override {}
  bool Import() override { return false; }
  int32_t GetCount() override { return 3; }
  void GetModel(int32_t index, TModelObjIO** model) override { *model = &FModels[index]; }
  void GetModelFor(void*, TModelObjIO** model) override { *model = nullptr; }
  void DeleteModel(int32_t) override {}
  void DeleteAll() override {}

private:
  TNetworkDisplaySettings FSettings{};
  TFuzzModel FModels[3] = {TFuzzModel(3), TFuzzModel(1), TFuzzModel(2)};
};

inline int32_t FuzzCreateModelList(int32_t, void** reader) {
  ++FuzzModelReadersAlive();
  *reader = static_cast<TModelListObjIO*>(new TFuzzModelList());
  return 1;
}

inline int32_t FuzzFreeModelList(int32_t, void** reader) {
  --FuzzModelReadersAlive();
  delete static_cast<TFuzzModelList*>(static_cast<TModelListObjIO*>(*reader));
  *reader = nullptr;
  return 1;
}

inline void RegisterFuzzModelLists() {
  if (TzirORIDataBase::ModelsIOCreateFunc(FuzzModelListA)) return;
  TzirORIDataBase::AddModelsIO(FuzzModelListA, "Fuzz sites", FuzzCreateModelList, FuzzFreeModelList);
  TzirORIDataBase::AddModelsIO(FuzzModelListB, "Fuzz cells", FuzzCreateModelList, FuzzFreeModelList);
}
