#pragma once
// The models layer (type 0x408, group 240 "Models"): one per model list,
// one node per shown model. It draws the models with the display settings of
// their group and lets the user focus, edit and drag them with the mouse.
//
// The layer keeps the models it shows by reference; whoever removes a model
// from its group tells the layer manager first (RemoveModel).
#include <zevAveveve.h>

#include <QRegion>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "display/LayerBase.h"

class TdgtModel;
class TdgtModels;

// The layer-tree node of one shown model: its name as caption, its identity
// as hint. Checked nodes are drawn.
class TdgtBaseModelNode : public TdgtVTNode {
  ZEV_CLASS(TClassDescriptor)
public:
  explicit TdgtBaseModelNode(TdgtModel& model);
  TdgtModel& Model() const { return *FModel; }
  int ImageIndex() const override { return 302; }
  std::string KindName() const override { return "Model"; }

private:
  TdgtModel* FModel;
};

// Fills the draw parameters from a group's display settings.
TNetworkDrawParams DrawParamsOf(const TNetworkDisplaySettings& settings);

class TdgtModelsLyr : public TdgtLayerVector, public TModelListBinding, public TModelsLayerContent {
  ZEV_CLASS(TLayerClass)
public:
  explicit TdgtModelsLyr(TObject* owner);
  ~TdgtModelsLyr() override;

  static int32_t ClassLayerType() { return 0x408; }
  static int32_t ClassLayerDrawOrder() { return 240; }
  static std::string ClassLayerTypeName() { return "Models"; }

  // The group whose settings draw the models; taken from the first model
  // added when not set, forgotten when the layer is emptied.
  void SetGroup(TdgtModels* group) { FGroup = group; }
  TdgtModels* Group() const { return FGroup; }
  TNetworkDisplaySettings* Settings() const;
  TdgtBaseModelNode& ModelNode(int index) const;
  // The focused model, or null; the part hit when it was pressed (-1: none).
  TdgtModel* Focused() const { return FFocused; }
  int32_t FocusedPart() const { return FPart; }

  // The models shown whose device point lies in Region.
  std::vector<TdgtModel*> ModelsInRegion(const QRegion& region) const;

  // Layer.
  void Load() override { SetLoaded(true); }
  void ComputeExtent() override;
  // The view's system changed: the positions are taken through it again.
  void DoReset() override { ComputeExtent(); }
  void MouseDown(int button, int shift, int x, int y) override;
  // While the left button that pressed on a model is down: dragging.
  void MouseMove(int shift, int x, int y) override;
  void MouseUp(int button, int shift, int x, int y) override;

  // TModelListBinding.
  void BindModelList(int32_t code, const std::string& caption) override;
  // TModelsLayerContent.
  int32_t ModelListCode() const override { return FCode; }
  bool AcceptsModel(const TObject& model) const override;
  bool HoldsModel(const TObject& model) const override;
  void AddModel(TObject& model) override;
  bool RemoveModel(const TObject& model) override;
  void RemoveAllModels() override;
  int ModelCount() const override { return ChildCount(); }

protected:
  // A recording of the checked models drawn with the group's settings
  // (ModelsRenderer.h); null without a viewport to place them by.
  std::unique_ptr<TLayerRenderer> DoCreateRenderer() override;

private:
  // Runs Call with a view on the viewport's draw buffer.
  void WithView(const std::function<void(TZevView&)>& call) const;
  TPoint2D WorldPositionOf(const TdgtModel& model) const;
  // The last shown model within 8 pixels of the world point, or null.
  TdgtModel* ModelNear(const TPoint2D& world) const;
  void SetFocused(TdgtModel* model);
  int IndexOfModel(const TObject& model) const;

  int32_t FCode = 0;
  TdgtModels* FGroup = nullptr;
  TdgtModel* FFocused = nullptr;
  int32_t FPart = -1;
  int32_t FEditKind = 0;
  bool FPressed = false;
};
