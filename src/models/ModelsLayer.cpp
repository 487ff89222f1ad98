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

TdgtBaseModelNode::TdgtBaseModelNode(TdgtModel& Model) : FModel(&Model) {
  SetCaption(Model.GetName());
  SetHint(Format("%d", {Model.GetID()}));
  Item = &Model;
  StoreCheckState(ncsChecked);
}

TNetworkDrawParams DrawParamsOf(const TNetworkDisplaySettings& Settings) {
  TNetworkDrawParams Params{};
  Params.AntennaSize = std::max<uint16_t>(Settings.AntennaSize, MinAntennaSize);
  Params.CellMode = Settings.CellMode;
  Params.SiteFont = Settings.SiteFont;
  Params.SiteShowName = Settings.SiteShowName;
  Params.SiteShowID = Settings.SiteShowID;
  Params.SiteFlag3 = Settings.SiteFlag3;
  Params.SiteFrameNormalColor = Settings.SiteFrameNormalColor;
  Params.SiteFillFocusColor = Settings.SiteFillFocusColor;
  Params.SiteFrameFocusColor = Settings.SiteFrameFocusColor;
  Params.SiteFillNormalColor = Settings.SiteFillNormalColor;
  Params.CellFont = Settings.CellFont;
  Params.CellShowName = Settings.CellShowName;
  Params.CellShowID = Settings.CellShowID;
  Params.CellFlag3 = Settings.CellFlag3;
  Params.CellFrameNormalColor = Settings.CellFrameNormalColor;
  Params.CellFillNormalColor = Settings.CellFillNormalColor;
  Params.CellFrameFocusColor = Settings.CellFrameFocusColor;
  Params.CellFillFocusColor = Settings.CellFillFocusColor;
  return Params;
}

TdgtModelsLyr::TdgtModelsLyr(TObject* Owner) : TdgtLayerVector(Owner) {
  SetLayerCode(ClassLayerType());
  SetCaption(ClassLayerTypeName());
}

// The models belong to their groups, which may be gone already: the nodes
// are dropped without asking the models anything.
TdgtModelsLyr::~TdgtModelsLyr() { RemoveAllModels(); }

void TdgtModelsLyr::BindModelList(int32_t Code, const std::string& Caption) {
  FCode = Code;
  SetCaption(Caption);
}

TNetworkDisplaySettings* TdgtModelsLyr::Settings() const { return FGroup ? FGroup->Settings() : nullptr; }

TdgtBaseModelNode& TdgtModelsLyr::ModelNode(int Index) const { return static_cast<TdgtBaseModelNode&>(*Child(Index)); }

// --- Models -----------------------------------------------------------------------

bool TdgtModelsLyr::AcceptsModel(const TObject& Model) const {
  const auto* M = dynamic_cast<const TdgtModel*>(&Model);
  return M && M->Group() && M->Group()->Code() == FCode;
}

int TdgtModelsLyr::IndexOfModel(const TObject& Model) const {
  for (int I = 0; I < ChildCount(); ++I)
    if (&ModelNode(I).Model() == &Model) return I;
  return -1;
}

bool TdgtModelsLyr::HoldsModel(const TObject& Model) const { return IndexOfModel(Model) >= 0; }

void TdgtModelsLyr::AddModel(TObject& Model) {
  auto* M = dynamic_cast<TdgtModel*>(&Model);
  if (!M || HoldsModel(Model)) return;
  if (!FGroup) FGroup = M->Group();
  AddChild(std::make_unique<TdgtBaseModelNode>(*M));
  ComputeExtent();
}

bool TdgtModelsLyr::RemoveModel(const TObject& Model) {
  const int Index = IndexOfModel(Model);
  if (Index < 0) return false;
  if (FFocused == &Model) SetFocused(nullptr);
  DeleteChild(Index);
  ComputeExtent();
  return true;
}

// An empty layer forgets its group too: the group may go before the layer.
void TdgtModelsLyr::RemoveAllModels() {
  FGroup = nullptr;
  FFocused = nullptr;
  FPart = -1;
  FPressed = false;
  Clear();
  SetExtent(EmptyRect2D);
}

// --- Extent -----------------------------------------------------------------------

TPoint2D TdgtModelsLyr::WorldPositionOf(const TdgtModel& Model) const {
  TPoint2D World;
  DataToWorld(Model.GetPosition(), World);
  return World;
}

void TdgtModelsLyr::ComputeExtent() {
  TRect2D Union = EmptyRect2D;
  int Positioned = 0;
  for (int I = 0; I < ChildCount(); ++I) {
    const TdgtModel& Model = ModelNode(I).Model();
    if (!Model.HasPosition()) continue;
    const TPoint2D P = WorldPositionOf(Model);
    RectangleOr1(Union, TRect2D{P.X, P.Y, P.X, P.Y}, Union);
    ++Positioned;
  }
  if (Positioned == 1)
    Union = TRect2D{Union.Left - LoneModelHalfSize, Union.Top + LoneModelHalfSize, Union.Right + LoneModelHalfSize,
                    Union.Bottom - LoneModelHalfSize};
  SetExtent(Union);
}

// --- Drawing ----------------------------------------------------------------------

void TdgtModelsLyr::WithView(const std::function<void(TZevView&)>& Call) const {
  TdgtViewPort* View = Viewport();
  if (!View) return;
  QImage Scratch;
  QImage& Target = View->DrawBuffer().isNull() ? (Scratch = QImage(1, 1, QImage::Format_RGB888)) : View->DrawBuffer();
  QPainter Painter(&Target);
  THostView HostView(*View, Painter);
  Call(HostView);
}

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

std::vector<TdgtModel*> TdgtModelsLyr::ModelsInRegion(const QRegion& Region) const {
  std::vector<TdgtModel*> Inside;
  const TdgtViewPort* View = Viewport();
  if (!View) return Inside;
  for (int I = 0; I < ChildCount(); ++I) {
    TdgtModel& Model = ModelNode(I).Model();
    if (ModelNode(I).IsChecked() && Model.HasPosition() && Region.contains(View->WorldToDevice(WorldPositionOf(Model))))
      Inside.push_back(&Model);
  }
  return Inside;
}

// --- Mouse ------------------------------------------------------------------------

TdgtModel* TdgtModelsLyr::ModelNear(const TPoint2D& World) const {
  const double Tolerance = Viewport()->WorldOf(HitPixels);
  for (int I = ChildCount() - 1; I >= 0; --I) {
    TdgtModel& Model = ModelNode(I).Model();
    if (!ModelNode(I).IsChecked() || !Model.HasPosition()) continue;
    const TPoint2D P = WorldPositionOf(Model);
    if (std::hypot(P.X - World.X, P.Y - World.Y) <= Tolerance) return &Model;
  }
  return nullptr;
}

void TdgtModelsLyr::SetFocused(TdgtModel* Model) {
  if (Model == FFocused) return;
  TdgtModel* Previous = FFocused;
  FFocused = Model;
  FPart = -1;
  FPressed = false;
  if (Model) Model->Object()->SetFocus(true);
  if (Previous) Previous->Object()->SetFocus(false);
  DoChange();
}

void TdgtModelsLyr::MouseDown(int Button, int Shift, int X, int Y) {
  if (!Viewport()) return;
  FPressed = false;
  const TPoint2D World = Viewport()->DeviceToWorld(X, Y);
  SetFocused(ModelNear(World));
  if (!FFocused) return;
  TModelObjIO& Object = *FFocused->Object();
  WithView([&](TZevView& View) {
    FPart = Object.HitPart(&View, &World);
    if (Button != MouseLeftButton || FPart < 0) return;
    FEditKind = Object.GetEditKind();
    FPressed = true;
    const bool Double = (Shift & ShiftDoubleClick) != 0;
    if (FEditKind == 1 || FEditKind == 3) Double ? Object.BeginEditOnDoubleClick(&View) : Object.BeginEdit(&View);
    if (FEditKind == 2 || FEditKind == 3)
      Double ? Object.BeginEditPartOnDoubleClick(&View, FPart) : Object.BeginEditPart(&View, FPart);
  });
}

void TdgtModelsLyr::MouseMove(int Shift, int X, int Y) {
  TdgtLayerVector::MouseMove(Shift, X, Y);
  if (!FPressed || !FFocused) return;
  TModelObjIO& Object = *FFocused->Object();
  WithView([&](TZevView& View) {
    if (FEditKind == 1) Object.DragTo(&View, X, Y);
    if (FEditKind == 2 && FPart >= 0) Object.DragPartTo(&View, X, Y, FPart);
  });
}

void TdgtModelsLyr::MouseUp(int /*Button*/, int /*Shift*/, int /*X*/, int /*Y*/) {
  if (!FPressed) return;
  FPressed = false;
  ComputeExtent();
  DoChange();
}
