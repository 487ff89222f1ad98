/*
 * Shows the models of one model-list code as a map layer, with one TdgtBaseModelNode child per
 * added TdgtModel. Adding and removing models recompute the layer's extent from the positioned
 * ones. Drawing is recorded through a TRecordingView and handed to a TModelsRenderer. Mouse input
 * focuses the nearest model and forwards edit starts and drags to its host object through a
 * THostView made for each call. FGroup comes from the first added model and is cleared when all
 * are removed.
 */
#include "models/ModelsLayer.h"

#include <QImage>
#include <QPainter>

#include <algorithm>
#include <cmath>

#include "core/Format.h"
#include "display/HostView.h"
#include "display/ViewPortUnit.h"
#include "models/Model.h"
#include "models/ModelGroup.h"
#include "models/ModelsRenderer.h"

ZEV_DEFINE_PLAIN_CLASS(TdgtBaseModelNode, TdgtVTNode)
ZEV_DEFINE_CLASS(TdgtModelsLyr, TdgtLayerVector, TLayerClass, TLayerClassOf<TdgtModelsLyr>)

namespace {

// Drawing gets antennas of at least this many pixels.
constexpr uint16_t MinAntennaSize = 8;
// How near the mouse a model's position must be to be hit.
constexpr double HitPixels = 8;
// Half the side of the extent around a lone model, in world units.
constexpr double LoneModelHalfSize = 500;

}  // namespace

// Nodes start checked, with the model's identity in decimal as their hint.
TdgtBaseModelNode::TdgtBaseModelNode(TdgtModel& model) : FModel(&model) {
  SetCaption(model.GetName());
  SetHint(Format("%d", {model.GetID()}));
  Item = &model;
  StoreCheckState(ncsChecked);
}

// The antenna size is raised to at least MinAntennaSize (a setting of 5 becomes 8, 12 stays 12).
// The other fields are copied unchanged.
TNetworkDrawParams DrawParamsOf(const TNetworkDisplaySettings& settings) {
  TNetworkDrawParams Params{};
  Params.AntennaSize = std::max<uint16_t>(settings.AntennaSize, MinAntennaSize);
  Params.CellMode = settings.CellMode;
  Params.SiteFont = settings.SiteFont;
  Params.SiteShowName = settings.SiteShowName;
  Params.SiteShowID = settings.SiteShowID;
  Params.SiteFlag3 = settings.SiteFlag3;
  Params.SiteFrameNormalColor = settings.SiteFrameNormalColor;
  Params.SiteFillFocusColor = settings.SiteFillFocusColor;
  Params.SiteFrameFocusColor = settings.SiteFrameFocusColor;
  Params.SiteFillNormalColor = settings.SiteFillNormalColor;
  Params.CellFont = settings.CellFont;
  Params.CellShowName = settings.CellShowName;
  Params.CellShowID = settings.CellShowID;
  Params.CellFlag3 = settings.CellFlag3;
  Params.CellFrameNormalColor = settings.CellFrameNormalColor;
  Params.CellFillNormalColor = settings.CellFillNormalColor;
  Params.CellFrameFocusColor = settings.CellFrameFocusColor;
  Params.CellFillFocusColor = settings.CellFillFocusColor;
  return Params;
}

TdgtModelsLyr::TdgtModelsLyr(TObject* owner) : TdgtLayerVector(owner) {
  SetLayerCode(ClassLayerType());
  SetCaption(ClassLayerTypeName());
}

// The models belong to their groups, which may be gone already: the nodes
// are dropped without asking the models anything.
TdgtModelsLyr::~TdgtModelsLyr() { RemoveAllModels(); }

void TdgtModelsLyr::BindModelList(int32_t code, const std::string& caption) {
  // This code is what AcceptsModel compares against.
  FCode = code;
  SetCaption(caption);
}

TNetworkDisplaySettings* TdgtModelsLyr::Settings() const { return FGroup ? FGroup->Settings() : nullptr; }

// The cast relies on every child being a TdgtBaseModelNode, which AddModel is the only place to
// create.
TdgtBaseModelNode& TdgtModelsLyr::ModelNode(int index) const { return static_cast<TdgtBaseModelNode&>(*Child(index)); }

// --- Models -----------------------------------------------------------------------

bool TdgtModelsLyr::AcceptsModel(const TObject& model) const {
  const auto* M = dynamic_cast<const TdgtModel*>(&model);
  // A model with no group, or of another list's code, is rejected.
  return M && M->Group() && M->Group()->Code() == FCode;
}

int TdgtModelsLyr::IndexOfModel(const TObject& model) const {
  for (int I = 0; I < ChildCount(); ++I)
    if (&ModelNode(I).Model() == &model) return I;
  return -1;
}

bool TdgtModelsLyr::HoldsModel(const TObject& model) const { return IndexOfModel(model) >= 0; }

void TdgtModelsLyr::AddModel(TObject& model) {
  auto* M = dynamic_cast<TdgtModel*>(&model);
  // Anything that is not a model, or a model already held, is ignored.
  if (!M || HoldsModel(model)) return;
  if (!FGroup) FGroup = M->Group();
  AddChild(std::make_unique<TdgtBaseModelNode>(*M));
  ComputeExtent();
}

bool TdgtModelsLyr::RemoveModel(const TObject& model) {
  const int Index = IndexOfModel(model);
  if (Index < 0) return false;
  // Focus is dropped before the node goes, so FFocused never names a model the layer no longer
  // holds.
  if (FFocused == &model) SetFocused(nullptr);
  DeleteChild(Index);
  ComputeExtent();
  return true;
}

// An empty layer forgets its group too: the group may go before the layer.
void TdgtModelsLyr::RemoveAllModels() {
  // The mouse state is reset too, since it may refer to a model that is being dropped.
  FGroup = nullptr;
  FFocused = nullptr;
  FPart = -1;
  FPressed = false;
  Clear();
  SetExtent(EmptyRect2D);
}

// --- Extent -----------------------------------------------------------------------

TPoint2D TdgtModelsLyr::WorldPositionOf(const TdgtModel& model) const {
  TPoint2D World;
  DataToWorld(model.GetPosition(), World);
  return World;
}

void TdgtModelsLyr::ComputeExtent() {
  TRect2D Union = EmptyRect2D;
  int Positioned = 0;
  for (int I = 0; I < ChildCount(); ++I) {
    const TdgtModel& Model = ModelNode(I).Model();
    // Models without a position add nothing to the extent.
    if (!Model.HasPosition()) continue;
    const TPoint2D P = WorldPositionOf(Model);
    RectangleOr1(Union, TRect2D{P.X, P.Y, P.X, P.Y}, Union);
    ++Positioned;
  }
  // A lone positioned model gets a 1000-unit square: at (100, 200) the extent becomes Left -400,
  // Top 700, Right 600, Bottom -300. With none positioned, the extent stays EmptyRect2D.
  if (Positioned == 1)
    Union = TRect2D{Union.Left - LoneModelHalfSize, Union.Top + LoneModelHalfSize, Union.Right + LoneModelHalfSize,
                    Union.Bottom - LoneModelHalfSize};
  SetExtent(Union);
}

// --- Drawing ----------------------------------------------------------------------

void TdgtModelsLyr::WithView(const std::function<void(TZevView&)>& call) const {
  TdgtViewPort* View = Viewport();
  // Without a viewport the call is not run at all.
  if (!View) return;
  QImage Scratch;
  // With no draw buffer, painting goes to a 1x1 scratch image so the host object still gets a
  // working view.
  QImage& Target = View->DrawBuffer().isNull() ? (Scratch = QImage(1, 1, QImage::Format_RGB888)) : View->DrawBuffer();
  QPainter Painter(&Target);
  THostView HostView(*View, Painter);
  call(HostView);
}

// Without a viewport there is no renderer. Without settings, the renderer records no calls, and
// only checked nodes are drawn.
std::unique_ptr<TLayerRenderer> TdgtModelsLyr::DoCreateRenderer() {
  const TdgtViewPort* View = Viewport();
  if (!View) return nullptr;
  TRecordingView Recording(*View);
  if (const TNetworkDisplaySettings* Current = Settings()) {
    const TNetworkDrawParams Params = DrawParamsOf(*Current);
    for (int I = 0; I < ChildCount(); ++I)
      if (ModelNode(I).IsChecked()) ModelNode(I).Model().Draw(Recording, Params);
  }
  return std::make_unique<TModelsRenderer>(Caption(), Recording.TakeCalls());
}

std::vector<TdgtModel*> TdgtModelsLyr::ModelsInRegion(const QRegion& region) const {
  std::vector<TdgtModel*> Inside;
  const TdgtViewPort* View = Viewport();
  if (!View) return Inside;
  for (int I = 0; I < ChildCount(); ++I) {
    TdgtModel& Model = ModelNode(I).Model();
    // A model counts only when its node is checked, it has a position, and its device point lies
    // in the region.
    if (ModelNode(I).IsChecked() && Model.HasPosition() && region.contains(View->WorldToDevice(WorldPositionOf(Model))))
      Inside.push_back(&Model);
  }
  return Inside;
}

// --- Mouse ------------------------------------------------------------------------

TdgtModel* TdgtModelsLyr::ModelNear(const TPoint2D& world) const {
  // The 8-pixel tolerance is turned into world units at the current scale and compared with the
  // straight-line distance. Children are scanned from the highest index, so among overlapping
  // models the last one added wins.
  const double Tolerance = Viewport()->WorldOf(HitPixels);
  for (int I = ChildCount() - 1; I >= 0; --I) {
    TdgtModel& Model = ModelNode(I).Model();
    if (!ModelNode(I).IsChecked() || !Model.HasPosition()) continue;
    const TPoint2D P = WorldPositionOf(Model);
    if (std::hypot(P.X - world.X, P.Y - world.Y) <= Tolerance) return &Model;
  }
  return nullptr;
}

void TdgtModelsLyr::SetFocused(TdgtModel* model) {
  // Refocusing the same model keeps the part and press state. Otherwise the new model is focused
  // before the old one is unfocused, and the layer reports a change.
  if (model == FFocused) return;
  TdgtModel* Previous = FFocused;
  FFocused = model;
  FPart = -1;
  FPressed = false;
  if (model) model->Object()->SetFocus(true);
  if (Previous) Previous->Object()->SetFocus(false);
  DoChange();
}

void TdgtModelsLyr::MouseDown(int button, int shift, int x, int y) {
  if (!Viewport()) return;
  // A press anywhere resets the drag, and focus moves to the model under the cursor, or to none.
  FPressed = false;
  const TPoint2D World = Viewport()->DeviceToWorld(x, y);
  SetFocused(ModelNear(World));
  if (!FFocused) return;
  TModelObjIO& Object = *FFocused->Object();
  WithView([&](TZevView& view) {
    FPart = Object.HitPart(&view, &World);
    // Only a left press on a hit part starts an edit. Edit kind 1 edits the whole object, 2 edits
    // a part and 3 does both, with the double-click variants chosen by the shift flag.
    if (button != MouseLeftButton || FPart < 0) return;
    FEditKind = Object.GetEditKind();
    FPressed = true;
    const bool Double = (shift & ShiftDoubleClick) != 0;
    if (FEditKind == 1 || FEditKind == 3) Double ? Object.BeginEditOnDoubleClick(&view) : Object.BeginEdit(&view);
    if (FEditKind == 2 || FEditKind == 3)
      Double ? Object.BeginEditPartOnDoubleClick(&view, FPart) : Object.BeginEditPart(&view, FPart);
  });
}

void TdgtModelsLyr::MouseMove(int shift, int x, int y) {
  // The base layer handles the move first, and only edit kinds 1 and 2 drag the object here.
  TdgtLayerVector::MouseMove(shift, x, y);
  if (!FPressed || !FFocused) return;
  TModelObjIO& Object = *FFocused->Object();
  WithView([&](TZevView& view) {
    if (FEditKind == 1) Object.DragTo(&view, x, y);
    if (FEditKind == 2 && FPart >= 0) Object.DragPartTo(&view, x, y, FPart);
  });
}

void TdgtModelsLyr::MouseUp(int /*Button*/, int /*Shift*/, int /*X*/, int /*Y*/) {
  if (!FPressed) return;
  FPressed = false;
  // A release after a press recomputes the extent, since the drag may have moved the model.
  ComputeExtent();
  DoChange();
}
