#include "display/LayerNodeUnit.h"

#include <algorithm>
#include <array>

#include "core/AppLog.h"
#include "core/Exceptions.h"
#include "core/Format.h"
#include "display/LayerBase.h"
#include "display/ViewPortUnit.h"
#include "document/GeoNodeItems.h"
#include "document/zirORIDataBase.h"
#include "maps/GeoMap.h"

ZEV_DEFINE_PLAIN_CLASS(TdgtVTNode, TObject)
ZEV_DEFINE_CLASS(TdgtBaseLayerNode, TdgtVTNode, TLayerClass, TLayerClass)
ZEV_DEFINE_PLAIN_CLASS(TdgtLayerGroupNode, TdgtVTNode)
ZEV_DEFINE_PLAIN_CLASS(TdgtLayerManagerNode, TdgtVTNode)

// ---- TdgtVTNode -------------------------------------------------------------

TdgtVTNode::~TdgtVTNode() {
  // Children go first, last to first, as Clear does.
  while (!FChildren.empty()) FChildren.pop_back();
}

TdgtVTNode* TdgtVTNode::Child(int Index) const {
  if (Index < 0 || Index >= ChildCount()) throw EListError(Format("List index out of bounds (%d)", {Index}));
  return FChildren[static_cast<size_t>(Index)].get();
}

void TdgtVTNode::SetCheckState(uint8_t State) {
  FCheckState = State;
  DoCheck();
}

void TdgtVTNode::DoCheck() {
  if (FOnCheck) FOnCheck(*this, FCaption, IsChecked(), Item);
}

void TdgtVTNode::DoChange(intptr_t Argument) {
  if (FUpdateCount == 0 && FOnChange) FOnChange(*this, Argument);
}

TdgtVTNode* TdgtVTNode::FindByTag(int32_t Tag) const {
  for (const auto& C : FChildren)
    if (C->Tag == Tag) return C.get();
  return nullptr;
}

TdgtVTNode& TdgtVTNode::AddChild(std::unique_ptr<TdgtVTNode> Node) {
  if (!Node) Node = std::make_unique<TdgtVTNode>();
  Node->FParent = this;
  FChildren.push_back(std::move(Node));
  return *FChildren.back();
}

void TdgtVTNode::DeleteChild(int Index) { ExtractChild(Index); }

std::unique_ptr<TdgtVTNode> TdgtVTNode::ExtractChild(int Index) {
  Child(Index);  // range check
  auto It = FChildren.begin() + Index;
  std::unique_ptr<TdgtVTNode> Node = std::move(*It);
  FChildren.erase(It);
  Node->FParent = nullptr;
  return Node;
}

void TdgtVTNode::Clear() {
  for (int I = ChildCount() - 1; I >= 0; --I) DeleteChild(I);
}

void TdgtVTNode::EndUpdate() {
  if (FUpdateCount > 0) --FUpdateCount;
  DoChange();
}

void TdgtVTNode::SetCaption(const std::string& Text) { FCaption = Text; }

TNodeUpdateGuard::~TNodeUpdateGuard() {
  try {
    FNode.EndUpdate();
  } catch (const std::exception& E) {
    WriteLog(std::string("EndUpdate: ") + E.what());
  }
}

// ---- TdgtBaseLayerNode ------------------------------------------------------

ZEV_DEFINE_PLAIN_CLASS(TdgtBaseLegend, TdgtVTNode)
ZEV_DEFINE_PLAIN_CLASS(TdgtBaseLegends, TdgtVTNode)

TdgtBaseLegend::TdgtBaseLegend(const std::string& Caption, uint32_t Color) {
  SetCaption(Caption);
  SetColor(Color);
  SwatchWidth = 30;
}

TdgtBaseLegends::TdgtBaseLegends(const std::string& Caption) { SetCaption(Caption); }

TdgtBaseLegend& TdgtBaseLegends::AddLegend(const std::string& Caption, uint32_t Color) {
  return static_cast<TdgtBaseLegend&>(AddChild(std::make_unique<TdgtBaseLegend>(Caption, Color)));
}

TdgtBaseLegend& TdgtBaseLegends::Legend(int Index) const { return static_cast<TdgtBaseLegend&>(*Child(Index)); }

TdgtBaseLegends& TdgtBaseLayerNode::AddLegends(const std::string& Caption) {
  return static_cast<TdgtBaseLegends&>(AddChild(std::make_unique<TdgtBaseLegends>(Caption)));
}

std::vector<TdgtBaseLegends*> TdgtBaseLayerNode::Legends() const {
  std::vector<TdgtBaseLegends*> Result;
  for (int i = 0; i < ChildCount(); ++i)
    if (auto* L = dynamic_cast<TdgtBaseLegends*>(Child(i))) Result.push_back(L);
  return Result;
}

void TdgtBaseLayerNode::ClearLegends() {
  for (int i = ChildCount() - 1; i >= 0; --i)
    if (dynamic_cast<TdgtBaseLegends*>(Child(i))) DeleteChild(i);
}

TdgtBaseLayerNode::TdgtBaseLayerNode() {
  StoreCheckState(1);
  SetOnCheck([this](TdgtVTNode&, const std::string&, bool Checked, TObject*) { SetVisible(Checked); });
}

namespace {
const TLayerClass& LayerClassOf(const TdgtBaseLayerNode& Node) {
  return static_cast<const TLayerClass&>(Node.ClassType());
}
}  // namespace

int32_t TdgtBaseLayerNode::LayerType() const { return LayerClassOf(*this).LayerType(); }
int32_t TdgtBaseLayerNode::LayerDrawOrder() const { return LayerClassOf(*this).LayerDrawOrder(); }
std::string TdgtBaseLayerNode::LayerTypeName() const { return LayerClassOf(*this).LayerTypeName(); }
int32_t TdgtBaseLayerNode::ClassLayerType() { throw Exception("Unknow Layer Type"); }
int32_t TdgtBaseLayerNode::ClassLayerDrawOrder() { throw Exception("Unknow Layer Draw Order"); }

void TdgtBaseLayerNode::SetVisible(bool Value) {
  if (Visible() == Value) return;
  FVisible = Value ? 1 : 0;
  StoreCheckState(Value ? ncsChecked : ncsUnchecked);
  if (auto* Group = dynamic_cast<TdgtLayerGroupNode*>(Parent())) Group->UpdateCheckState();
  DoChange();
}

// ---- TdgtLayerGroupNode -----------------------------------------------------

TLayerGroupKind GroupKind(int32_t LayerCode) {
  if (LayerCode >= 0x400 && LayerCode <= 0x407) return lgkMaps;
  if (LayerCode == 0x408) return lgkModels;
  if (LayerCode >= 0x481 && LayerCode <= 0x484) return lgkThemes;
  return lgkNone;
}

TdgtLayerGroupNode::TdgtLayerGroupNode(const std::string& Caption, int32_t DrawOrder, int32_t LayerCode)
    : FLayerCode(LayerCode) {
  SetCaption(Caption);
  Tag = DrawOrder;
}

TdgtLayerAbstract& TdgtLayerGroupNode::Layer(int Index) const { return static_cast<TdgtLayerAbstract&>(*Child(Index)); }

TdgtLayerAbstract* TdgtLayerGroupNode::FindLayer(const std::string& Caption) const {
  for (int I = 0; I < LayerCount(); ++I)
    if (Layer(I).Caption() == Caption) return &Layer(I);
  return nullptr;
}

int TdgtLayerGroupNode::IndexOfOwner(const TObject* Owner) const {
  for (int I = 0; I < LayerCount(); ++I)
    if (Layer(I).Owner() == Owner) return I;
  return -1;
}

TdgtLayerAbstract& TdgtLayerGroupNode::AddLayer(std::unique_ptr<TdgtLayerAbstract> Layer) {
  const int32_t Order = Layer->LayerDrawOrder();
  if (Order != DrawOrder()) throw Exception(Format("The Layer has different draw order \"%d\"", {Order}));
  auto& Added = static_cast<TdgtLayerAbstract&>(AddChild(std::move(Layer)));
  UpdateCheckState();
  return Added;
}

void TdgtLayerGroupNode::Broadcast(int32_t Message, int32_t A, int32_t B, int32_t C) {
  for (int I = 0; I < LayerCount(); ++I) Layer(I).HandleMessage(Message, A, B, C);
}

void TdgtLayerGroupNode::Draw(TdgtViewPort& Viewport) {
  for (int I = 0; I < LayerCount(); ++I) Layer(I).Draw(Viewport);
}

TdgtLayerAbstract& TdgtLayerGroupNode::NamedLayer(const std::string& Caption) const {
  TdgtLayerAbstract* Found = FindLayer(Caption);
  if (!Found) throw Exception(Format("Cannot find Layer %s", {Caption}));
  return *Found;
}

bool TdgtLayerGroupNode::LayerEnabled(const std::string& Caption) const { return NamedLayer(Caption).Enabled != 0; }

bool TdgtLayerGroupNode::SetLayerEnabled(const std::string& Caption, bool Value) {
  TdgtLayerAbstract* Found = FindLayer(Caption);
  if (!Found) return false;
  Found->Enabled = Value ? 1 : 0;
  return true;
}

void TdgtLayerGroupNode::SetLayerVisible(const std::string& Caption, bool Value) {
  NamedLayer(Caption).SetVisible(Value);
}

TRect2D TdgtLayerGroupNode::Extent() const {
  TRect2D Union = EmptyRect2D;
  for (int I = 0; I < LayerCount(); ++I) {
    const TRect2D& R = Layer(I).DisplayExtent();
    if (ValidRectangle(R)) RectangleOr1(Union, R, Union);
  }
  return Union;
}

void TdgtLayerGroupNode::UpdateCheckState() {
  int Shown = 0;
  for (int I = 0; I < LayerCount(); ++I) Shown += Layer(I).Visible() ? 1 : 0;
  StoreCheckState(Shown == 0 ? ncsUnchecked : Shown == LayerCount() ? ncsChecked : ncsMixed);
}

// ---- TdgtLayerManagerNode ---------------------------------------------------

namespace {

constexpr int32_t ModelsLayerType = 0x408;

// The first registered layer code of a draw order, -1 when none.
int32_t LayerCodeOfDrawOrder(int32_t DrawOrder) {
  for (int I = 0; I < TzirORIDataBase::LayerCount(); ++I) {
    const int32_t Code = TzirORIDataBase::LayerCode(I);
    if (TzirORIDataBase::LayerClassByCode(Code)->LayerDrawOrder() == DrawOrder) return Code;
  }
  return -1;
}

std::unique_ptr<TdgtLayerAbstract> AsLayer(std::unique_ptr<TObject> Object) {
  auto* Layer = dynamic_cast<TdgtLayerAbstract*>(Object.get());
  if (!Layer) throw Exception("The created object is not a layer");
  Object.release();
  return std::unique_ptr<TdgtLayerAbstract>(Layer);
}

TModelsLayerContent* ModelsContent(TdgtLayerAbstract& Layer) { return dynamic_cast<TModelsLayerContent*>(&Layer); }

void CloseOwner(TObject* Owner) {
  if (auto* Item = dynamic_cast<TTVNodeItem*>(Owner)) Item->Close();
}

}  // namespace

const char* const QuestionCloseMaps =
    "The new map has different projection,\r\nSelect \"Yes\" to display new map, this will close existing map "
    "layers\r\nSelect \"No\" for no action";

TdgtLayerManagerNode::TdgtLayerManagerNode() {
  if (TzirORIDataBase::LayerGroupCount() == 0) throw Exception("No Layer support");
  for (int I = 0; I < TzirORIDataBase::LayerGroupCount(); ++I) {
    const int32_t Order = TzirORIDataBase::LayerGroupDrawOrder(I);
    AddChild(std::make_unique<TdgtLayerGroupNode>(TzirORIDataBase::LayerGroupCaption(I), Order,
                                                  LayerCodeOfDrawOrder(Order)));
  }
  SortChildren();
  if (GroupOf(ModelsLayerType))
    for (int I = 0; I < TzirORIDataBase::ModelsIOCount(); ++I) ModelsLayerOf(TzirORIDataBase::ModelsIOCode(I));
}

// The receivers may be half gone: no events on the way out.
TdgtLayerManagerNode::~TdgtLayerManagerNode() {
  SetOnChange({});
  OnLayerRemoving = nullptr;
  OnLayerRemoved = nullptr;
  RemoveAllLayers();
}

void TdgtLayerManagerNode::Clear() { RemoveAllLayers(); }

void TdgtLayerManagerNode::SortChildren() {
  std::stable_sort(Children().begin(), Children().end(), [](const auto& A, const auto& B) { return A->Tag < B->Tag; });
}

void TdgtLayerManagerNode::Broadcast(int32_t Message, int32_t A, int32_t B, int32_t C) {
  if (UpdateCount() > 0) return;
  for (int I = 0; I < GroupCount(); ++I) Group(I).Broadcast(Message, A, B, C);
}

void TdgtLayerManagerNode::DrawLayers(TdgtViewPort& Viewport, intptr_t Argument) {
  if (OnBeforeDraw) OnBeforeDraw(*this, Argument);
  Viewport.ResetLabelRegion();
  for (int I = 0; I < GroupCount(); ++I) Group(I).Draw(Viewport);
  Viewport.ResetLabelRegion();
  if (OnAfterDraw) OnAfterDraw(*this);
}

TdgtLayerGroupNode& TdgtLayerManagerNode::Group(int Index) const {
  return static_cast<TdgtLayerGroupNode&>(*Child(Index));
}

TdgtLayerGroupNode* TdgtLayerManagerNode::GroupOf(int32_t LayerCode) const {
  for (int I = 0; I < GroupCount(); ++I)
    if (Group(I).LayerCode() == LayerCode) return &Group(I);
  return nullptr;
}

TdgtLayerGroupNode& TdgtLayerManagerNode::FindGroup(int32_t DrawOrder) const {
  auto* Found = static_cast<TdgtLayerGroupNode*>(FindByTag(DrawOrder));
  if (!Found) throw Exception("Layer Group doesn't exist");
  return *Found;
}

TdgtLayerAbstract& TdgtLayerManagerNode::AddLayer(std::unique_ptr<TdgtLayerAbstract> Layer) {
  TdgtLayerGroupNode& Target = FindGroup(Layer->LayerDrawOrder());
  PrepareLayer(*Layer);
  return Target.AddLayer(std::move(Layer));
}

TdgtLayerAbstract* TdgtLayerManagerNode::FindLayer(int32_t DrawOrder, const std::string& Caption) const {
  auto* Found = static_cast<TdgtLayerGroupNode*>(FindByTag(DrawOrder));
  return Found ? Found->FindLayer(Caption) : nullptr;
}

TdgtLayerAbstract* TdgtLayerManagerNode::FindLayerByCaption(const std::string& Caption) const {
  for (int I = 0; I < GroupCount(); ++I)
    if (TdgtLayerAbstract* Found = Group(I).FindLayer(Caption)) return Found;
  return nullptr;
}

void TdgtLayerManagerNode::Status(const std::string& Text) {
  if (OnStatus) OnStatus(*this, Text);
}

void TdgtLayerManagerNode::SetBuildColors(const std::vector<TBuildColorRec>& Classes) {
  FBuildColors = Classes;
  for (int I = 0; I < GroupCount(); ++I)
    for (int J = 0; J < Group(I).LayerCount(); ++J) Group(I).Layer(J).TakeBuildColors(Classes);
}

void TdgtLayerManagerNode::PrepareLayer(TdgtLayerAbstract& Layer) {
  Layer.SetViewport(FViewport);
  if (FBuildColors) Layer.TakeBuildColors(*FBuildColors);
  Layer.Notify = Notify;
  if (LayerChangeHandler)
    Layer.SetOnChange(LayerChangeHandler);
  else
    Layer.SetOnChange([this](TdgtVTNode&, intptr_t Argument) { DoChange(Argument); });
}

bool TdgtLayerManagerNode::AddMapLayer(TdgtMap& Map) {
  TMapAdoption Adoption;
  if (FViewPolicy && !FViewPolicy->AcceptMap(Map, Adoption)) return false;
  TdgtLayerGroupNode& Target = FindGroup(TzirORIDataBase::MapLayerDrawOrder(Map));
  if (Target.FindLayer(Map.ShownCaption())) return true;

  Status("Loading...");
  Map.Open();
  Status("");
  std::unique_ptr<TdgtLayerAbstract> Layer;
  try {
    Layer = AsLayer(TzirORIDataBase::CreateMapLayer(Map));
  } catch (...) {
    Map.Close();
    throw;
  }
  Layer->SetCaption(Map.ShownCaption());
  PrepareLayer(*Layer);
  Layer->ComputeExtent();
  if (OnLayerCreated) OnLayerCreated(*this, *Layer);
  TdgtLayerAbstract& Added = Target.AddLayer(std::move(Layer));
  if (!Added.Visible()) Added.SetVisible(true);
  if (OnLayerAdded) OnLayerAdded(*this, Added);

  if (Adoption.Adopted)
    FViewPolicy->MapShown(Adoption);
  else
    DoChange();
  return true;
}

void TdgtLayerManagerNode::RemoveLayerAt(TdgtLayerGroupNode& Group, int Index) {
  try {
    TdgtLayerAbstract& Layer = Group.Layer(Index);
    Layer.SetVisible(false);
    if (OnLayerRemoving) OnLayerRemoving(*this, Layer);
    if (Layer.Loaded()) Layer.Unload();
    TObject* Owner = Layer.Owner();
    std::unique_ptr<TdgtVTNode> Node = Group.ExtractChild(Index);
    if (OnLayerRemoved) OnLayerRemoved(*this, static_cast<TdgtLayerAbstract&>(*Node));
    Node.reset();
    Group.UpdateCheckState();
    CloseOwner(Owner);
    DoChange();
  } catch (const std::exception& E) {
    WriteLog(std::string("Removing a layer: ") + E.what());
  }
}

void TdgtLayerManagerNode::RemoveMapLayer(TdgtMap& Map) {
  for (int I = 0; I < GroupCount(); ++I) {
    TdgtLayerGroupNode& G = Group(I);
    if (GroupKind(G.LayerCode()) != lgkMaps) continue;
    const int Index = G.IndexOfOwner(&Map);
    if (Index >= 0) return RemoveLayerAt(G, Index);
  }
}

TdgtLayerAbstract& TdgtLayerManagerNode::AddThemeLayer(TObject& Theme) {
  auto* Item = dynamic_cast<TTVNodeItem*>(&Theme);
  const auto* Owner = dynamic_cast<const TThemeLayerOwner*>(&Theme);
  if (!Item || !Owner) throw Exception("The object to show is not a theme");
  const int32_t Kind = Owner->ThemeDataType();
  TdgtLayerGroupNode& Target = FindGroup(TzirORIDataBase::ThemeLayerDrawOrder(Kind));
  if (const int Index = Target.IndexOfOwner(&Theme); Index >= 0) return Target.Layer(Index);

  Status("Loading...");
  Item->Open();
  Status("");
  std::unique_ptr<TdgtLayerAbstract> Layer;
  try {
    Layer = AsLayer(TzirORIDataBase::CreateThemeLayer(Theme, Kind));
  } catch (...) {
    Item->Close();
    throw;
  }
  PrepareLayer(*Layer);
  Layer->ComputeExtent();
  if (OnLayerCreated) OnLayerCreated(*this, *Layer);
  TdgtLayerAbstract& Added = Target.AddLayer(std::move(Layer));
  if (OnLayerAdded) OnLayerAdded(*this, Added);
  DoChange();
  if (!Added.Visible()) Added.SetVisible(true);
  Target.UpdateCheckState();
  return Added;
}

void TdgtLayerManagerNode::RemoveThemeLayer(TObject& Theme) {
  for (int I = 0; I < GroupCount(); ++I) {
    TdgtLayerGroupNode& G = Group(I);
    if (GroupKind(G.LayerCode()) != lgkThemes) continue;
    const int Index = G.IndexOfOwner(&Theme);
    if (Index >= 0) return RemoveLayerAt(G, Index);
  }
}

void TdgtLayerManagerNode::RemoveAllLayers() {
  TNodeUpdateGuard Guard(*this);
  for (int I = 0; I < GroupCount(); ++I) {
    TdgtLayerGroupNode& G = Group(I);
    const TLayerGroupKind Kind = GroupKind(G.LayerCode());
    if (Kind == lgkModels)
      for (int L = 0; L < G.LayerCount(); ++L) RemoveModelsLayer(ModelsContent(G.Layer(L)));
    if (Kind != lgkMaps && Kind != lgkThemes) continue;
    while (G.LayerCount() > 0) RemoveLayerAt(G, G.LayerCount() - 1);
  }
}

TdgtLayerAbstract* TdgtLayerManagerNode::FindModelsLayer(int32_t Code) const {
  const TdgtLayerGroupNode* Models = GroupOf(ModelsLayerType);
  for (int I = 0; Models && I < Models->LayerCount(); ++I) {
    const TModelsLayerContent* Content = ModelsContent(Models->Layer(I));
    if (Content && Content->ModelListCode() == Code) return &Models->Layer(I);
  }
  return nullptr;
}

TdgtLayerAbstract& TdgtLayerManagerNode::ModelsLayerOf(int32_t Code) {
  if (TdgtLayerAbstract* Found = FindModelsLayer(Code)) return *Found;
  auto Layer = AsLayer(TzirORIDataBase::CreateModelsLayer(Code));
  PrepareLayer(*Layer);
  return AddLayer(std::move(Layer));
}

bool TdgtLayerManagerNode::AddModel(TObject& Model) {
  TdgtLayerGroupNode* Models = GroupOf(ModelsLayerType);
  for (int I = 0; Models && I < Models->LayerCount(); ++I) {
    TdgtLayerAbstract& Layer = Models->Layer(I);
    TModelsLayerContent* Content = ModelsContent(Layer);
    if (!Content || !Content->AcceptsModel(Model)) continue;
    if (Layer.Viewport() != FViewport) Layer.SetViewport(FViewport);
    if (!Content->HoldsModel(Model)) Content->AddModel(Model);
    if (!Layer.Visible()) Layer.SetVisible(true);
    return true;
  }
  return true;
}

void TdgtLayerManagerNode::RemoveModel(const TObject& Model) {
  const TdgtLayerGroupNode* Models = GroupOf(ModelsLayerType);
  for (int I = 0; Models && I < Models->LayerCount(); ++I) {
    TModelsLayerContent* Content = ModelsContent(Models->Layer(I));
    if (Content && Content->RemoveModel(Model)) {
      Models->Layer(I).DoChange();
      return;
    }
  }
}

void TdgtLayerManagerNode::RemoveModelsLayer(int32_t Code) {
  if (TdgtLayerAbstract* Layer = FindModelsLayer(Code)) RemoveModelsLayer(ModelsContent(*Layer));
}

void TdgtLayerManagerNode::RemoveModelsLayer(TModelsLayerContent* Content) {
  if (!Content || Content->ModelCount() == 0) return;
  Content->RemoveAllModels();
  DoChange();
}

TRect2D TdgtLayerManagerNode::GroupsExtent(std::initializer_list<int32_t> Codes) const {
  TRect2D Union = EmptyRect2D;
  for (int32_t Code : Codes)
    if (const TdgtLayerGroupNode* G = GroupOf(Code)) {
      const TRect2D R = G->Extent();
      if (ValidRectangle(R)) RectangleOr1(Union, R, Union);
    }
  return Union;
}

TRect2D TdgtLayerManagerNode::MapsExtent() const {
  return GroupsExtent({0x401, 0x403, 0x404, 0x402, 0x405, 0x407, 0x406});
}
TRect2D TdgtLayerManagerNode::ThemesExtent() const { return GroupsExtent({0x481, 0x482}); }
TRect2D TdgtLayerManagerNode::ModelsExtent() const { return GroupsExtent({ModelsLayerType}); }

TRect2D TdgtLayerManagerNode::AllExtent() const {
  TRect2D Union = EmptyRect2D;
  for (int I = 0; I < GroupCount(); ++I) {
    const TRect2D R = Group(I).Extent();
    if (ValidRectangle(R)) RectangleOr1(Union, R, Union);
  }
  return Union;
}

void TdgtLayerManagerNode::ComputeExtents() {
  for (int I = 0; I < GroupCount(); ++I)
    for (int J = 0; J < Group(I).LayerCount(); ++J) Group(I).Layer(J).ComputeExtent();
}

bool TdgtLayerManagerNode::HasMapLayers() const {
  for (int I = 0; I < GroupCount(); ++I)
    if (GroupKind(Group(I).LayerCode()) == lgkMaps && Group(I).LayerCount() > 0) return true;
  return false;
}

// Models layers count only by the models they hold.
bool TdgtLayerManagerNode::IsEmpty() const {
  for (int I = 0; I < GroupCount(); ++I) {
    const TdgtLayerGroupNode& G = Group(I);
    const TLayerGroupKind Kind = GroupKind(G.LayerCode());
    if ((Kind == lgkMaps || Kind == lgkThemes) && G.LayerCount() > 0) return false;
    if (Kind == lgkModels)
      for (int L = 0; L < G.LayerCount(); ++L)
        if (const TModelsLayerContent* Content = ModelsContent(G.Layer(L)); Content && Content->ModelCount() > 0)
          return false;
  }
  return true;
}

void TdgtLayerManagerNode::ResetLayers() {
  for (int I = 0; I < GroupCount(); ++I)
    for (int J = 0; J < Group(I).LayerCount(); ++J) Group(I).Layer(J).Reset();
}
