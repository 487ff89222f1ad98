#include "HostModelList.h"

#include <algorithm>
#include <memory>
#include <stdexcept>

namespace {

int32_t EditKind = 1;
int32_t HitPartOf = 0;

class THostModel final : public TModelObjIO {
public:
  THostModel(const THostModelSeed& seed) : FID(seed.ID), FPos{seed.X, seed.Y}, FKind(EditKind), FPart(HitPartOf) {
    FName = "Site " + std::to_string(seed.ID);
  }
  ~THostModel() = default;

  int32_t GetID() override { return FID; }
  const char* GetName() override { return FName.c_str(); }
  void Edit1() override {}
  void Edit2() override {}
  void GetPosition(TPoint2D* point) override { *point = FPos; }
  void SetPosition(const TPoint2D* point) override {
    FPos = *point;
    Log("SetPosition", {});
  }
  void GetLabelPosition(TPoint2D* point) override { *point = FLabel; }
  void SetLabelPosition(const TPoint2D* point) override { FLabel = *point; }
  void SetFocus(bool focused) override { Log("SetFocus", {focused ? 1 : 0}); }
  // A filled 7 x 7 disc at the model's device point in the site fill colour.
  void Draw(TZevViewport view, const TNetworkDrawParams* params, int32_t mode) override {
    HostModelLog().LastParams = *params;
    Log("Draw", {mode});
    TOverlayPoint p;
    view->WorldToDevice(&FPos, &p);
    view->SetPen(params->SiteFillNormalColor, 1);
    view->SetBrush(params->SiteFillNormalColor, 1);
    view->Ellipse(p.X - 3, p.Y - 3, p.X + 3, p.Y + 3);
  }
  void BeginEdit(TZevViewport) override { Log("BeginEdit", {}); }
  void BeginEditOnDoubleClick(TZevViewport) override { Log("BeginEditOnDoubleClick", {}); }
  void DragTo(TZevViewport, int32_t x, int32_t y) override { Log("DragTo", {x, y}); }
  int32_t GetEditKind() override { return FKind; }
  void BeginEditPart(TZevViewport, int32_t part) override { Log("BeginEditPart", {part}); }
  void BeginEditPartOnDoubleClick(TZevViewport, int32_t part) override { Log("BeginEditPartOnDoubleClick", {part}); }
  void DragPartTo(TZevViewport, int32_t x, int32_t y, int32_t part) override { Log("DragPartTo", {x, y, part}); }
  int32_t HitPart(TZevViewport, const TPoint2D*) override { return FPart; }
  void DrawNodeImage(TZevViewport, int32_t, int32_t, int32_t) override {}

private:
  void Log(const char* name, std::vector<int32_t> args) {
    HostModelLog().Calls.push_back({name, FID, std::move(args)});
  }

  int32_t FID;
  std::string FName;
  TPoint2D FPos;
  TPoint2D FLabel{-9999, -9999};
  int32_t FKind;
  int32_t FPart;
};

class THostModelList final : public TModelListObjIO {
public:
  explicit THostModelList(int32_t code, bool badSettings = false) : FBadSettings(badSettings) {
    for (const THostModelSeed& seed : HostModelSeeds()[code]) FModels.push_back(std::make_unique<THostModel>(seed));
    FSettings = HostSettings();
  }
  ~THostModelList() = default;

  bool HasModels() override { return !FModels.empty(); }
  void GetSettings(TNetworkDisplaySettings** settings) override {
    if (FBadSettings) throw std::runtime_error("no settings");
    *settings = &FSettings;
  }
  void ReleaseSettings(TNetworkDisplaySettings** settings) override {
    ++HostModelLog().SettingsReleased;
    *settings = nullptr;
  }
  void EditSettings(TNetworkDisplaySettings** settings) override {
    ++HostModelLog().SettingsEdited;
    (*settings)->AntennaSize = 30;
  }
  bool Import() override {
    if (HostImportSeeds().empty()) return false;
    for (const THostModelSeed& seed : HostImportSeeds()) FModels.push_back(std::make_unique<THostModel>(seed));
    HostImportSeeds().clear();
    return true;
  }
  int32_t GetCount() override { return static_cast<int32_t>(FModels.size()); }
  void GetModel(int32_t index, TModelObjIO** model) override { *model = FModels.at(static_cast<size_t>(index)).get(); }
  void GetModelFor(void* item, TModelObjIO** model) override {
    const auto id = static_cast<int32_t>(reinterpret_cast<intptr_t>(item));
    FModels.push_back(std::make_unique<THostModel>(THostModelSeed{id, 0, 0}));
    *model = FModels.back().get();
  }
  void DeleteModel(int32_t index) override {
    HostModelLog().ReaderDeletes.push_back(index);
    HostModelLog().DeletedIDs.push_back(FModels.at(static_cast<size_t>(index))->GetID());
    FModels.erase(FModels.begin() + index);
  }
  void DeleteAll() override { FModels.clear(); }

private:
  bool FBadSettings;
  TNetworkDisplaySettings FSettings;
  std::vector<std::unique_ptr<THostModel>> FModels;
};

}  // namespace

THostModelLog& HostModelLog() {
  static THostModelLog log;
  return log;
}

std::map<int32_t, std::vector<THostModelSeed>>& HostModelSeeds() {
  static std::map<int32_t, std::vector<THostModelSeed>> seeds;
  return seeds;
}

std::vector<THostModelSeed>& HostImportSeeds() {
  static std::vector<THostModelSeed> seeds;
  return seeds;
}

TNetworkDisplaySettings& HostSettings() {
  static TNetworkDisplaySettings settings{};
  return settings;
}

void SetHostEditKind(int32_t kind, int32_t part) {
  EditKind = kind;
  HitPartOf = part;
}

THostFailure& HostFailure() {
  static THostFailure failure = THostFailure::None;
  return failure;
}

int32_t HostCreateModelList(int32_t code, void** reader) {
  if (HostFailure() == THostFailure::NoReader) {
    *reader = nullptr;
    return 0;
  }
  ++HostModelLog().Created;
  *reader = static_cast<TModelListObjIO*>(new THostModelList(code, HostFailure() == THostFailure::SettingsRaise));
  return HostFailure() == THostFailure::FailAfterMaking ? 0 : 1;
}

int32_t HostFreeModelList(int32_t, void** reader) {
  ++HostModelLog().Freed;
  delete static_cast<THostModelList*>(static_cast<TModelListObjIO*>(*reader));
  *reader = nullptr;
  return 1;
}

std::vector<int32_t> HostReaderIDs(TModelListObjIO* reader) {
  std::vector<int32_t> ids;
  for (int32_t i = 0; i < reader->GetCount(); ++i) {
    TModelObjIO* model = nullptr;
    reader->GetModel(i, &model);
    ids.push_back(model->GetID());
  }
  return ids;
}
