/*
 * Builds the layer tree. Generic nodes own their children and report check and change events.
 * Legend nodes hang under layers, and layer groups are keyed by draw order. The manager at the
 * root builds one group per registered group, adds and removes map, theme and models layers, and
 * unites their extents. Layers enter through AddMapLayer, AddThemeLayer, AddLayer or
 * ModelsLayerOf, each passing them through PrepareLayer. So each added layer gets the manager's
 * viewport, build colours, notify handler and change handler. Change events are held while the
 * update count is above zero.
 */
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

TdgtVTNode* TdgtVTNode::Child(int index) const {
  // An index outside 0 .. ChildCount()-1 throws EListError. ExtractChild relies on this as its
  // range check.
  if (index < 0 || index >= ChildCount()) throw EListError(Format("List index out of bounds (%d)", {index}));
  return FChildren[static_cast<size_t>(index)].get();
}

void TdgtVTNode::SetCheckState(uint8_t state) {
  // OnCheck fires on every call, even when the state does not change.
  FCheckState = state;
  DoCheck();
}

void TdgtVTNode::DoCheck() {
  if (FOnCheck) FOnCheck(*this, FCaption, IsChecked(), Item);
}

void TdgtVTNode::DoChange(intptr_t argument) {
  // While BeginUpdate/EndUpdate pairs are open, changes are not reported. The argument passes
  // through to the handler unchanged.
  if (FUpdateCount == 0 && FOnChange) FOnChange(*this, argument);
}

TdgtVTNode* TdgtVTNode::FindByTag(int32_t tag) const {
  // Only direct children are searched, and the first with the tag wins.
  for (const auto& C : FChildren)
    if (C->Tag == tag) return C.get();
  return nullptr;
}

TdgtVTNode& TdgtVTNode::AddChild(std::unique_ptr<TdgtVTNode> node) {
  // A null node is replaced by a plain node, so AddChild always yields a child. The returned
  // reference lives as long as the node stays in the list.
  if (!node) node = std::make_unique<TdgtVTNode>();
  node->FParent = this;
  FChildren.push_back(std::move(node));
  return *FChildren.back();
}

void TdgtVTNode::DeleteChild(int index) { ExtractChild(index); }

std::unique_ptr<TdgtVTNode> TdgtVTNode::ExtractChild(int index) {
  // Child throws before the iterator arithmetic, so a bad index never reaches erase. The extracted
  // node loses its parent and belongs to the caller.
  Child(index);  // range check
  auto It = FChildren.begin() + index;
  std::unique_ptr<TdgtVTNode> Node = std::move(*It);
  FChildren.erase(It);
  Node->FParent = nullptr;
  return Node;
}

void TdgtVTNode::Clear() {
  // Deleting from the end keeps the indices of the children not yet visited valid.
  for (int I = ChildCount() - 1; I >= 0; --I) DeleteChild(I);
}

void TdgtVTNode::EndUpdate() {
  // The count stops at zero. DoChange reports only once the count is zero, so an unmatched
  // EndUpdate still sends a change.
  if (FUpdateCount > 0) --FUpdateCount;
  DoChange();
}

void TdgtVTNode::SetCaption(const std::string& text) { FCaption = text; }

TNodeUpdateGuard::~TNodeUpdateGuard() {
  // A throwing change handler is logged instead of escaping the destructor, where a throw would
  // end the program.
  try {
    FNode.EndUpdate();
  } catch (const std::exception& E) {
    WriteLog(std::string("EndUpdate: ") + E.what());
  }
}

// ---- TdgtBaseLayerNode ------------------------------------------------------

ZEV_DEFINE_PLAIN_CLASS(TdgtBaseLegend, TdgtVTNode)
ZEV_DEFINE_PLAIN_CLASS(TdgtBaseLegends, TdgtVTNode)

TdgtBaseLegend::TdgtBaseLegend(const std::string& caption, uint32_t color) {
  SetCaption(caption);
  SetColor(color);
  SwatchWidth = 30;
}

TdgtBaseLegends::TdgtBaseLegends(const std::string& caption) { SetCaption(caption); }

TdgtBaseLegend& TdgtBaseLegends::AddLegend(const std::string& caption, uint32_t color) {
  // The cast holds because AddChild returns the non-null node it was given.
  return static_cast<TdgtBaseLegend&>(AddChild(std::make_unique<TdgtBaseLegend>(caption, color)));
}

TdgtBaseLegend& TdgtBaseLegends::Legend(int index) const { return static_cast<TdgtBaseLegend&>(*Child(index)); }

TdgtBaseLegends& TdgtBaseLayerNode::AddLegends(const std::string& caption) {
  return static_cast<TdgtBaseLegends&>(AddChild(std::make_unique<TdgtBaseLegends>(caption)));
}

std::vector<TdgtBaseLegends*> TdgtBaseLayerNode::Legends() const {
  std::vector<TdgtBaseLegends*> Result;
  // Only legend-group children are collected, in child order.
  for (int i = 0; i < ChildCount(); ++i)
    if (auto* L = dynamic_cast<TdgtBaseLegends*>(Child(i))) Result.push_back(L);
  return Result;
}

void TdgtBaseLayerNode::ClearLegends() {
  // Going backwards keeps the indices of unvisited children valid while deleting.
  for (int i = ChildCount() - 1; i >= 0; --i)
    if (dynamic_cast<TdgtBaseLegends*>(Child(i))) DeleteChild(i);
}

TdgtBaseLayerNode::TdgtBaseLayerNode() {
  // Layer nodes start checked, and the check box drives visibility. Checking or unchecking the
  // node calls SetVisible.
  StoreCheckState(1);
  SetOnCheck([this](TdgtVTNode&, const std::string&, bool checked, TObject*) { SetVisible(checked); });
}

namespace {
const TLayerClass& LayerClassOf(const TdgtBaseLayerNode& node) {
  // This relies on the node's class record being a TLayerClass.
  return static_cast<const TLayerClass&>(node.ClassType());
}
}  // namespace

int32_t TdgtBaseLayerNode::LayerType() const { return LayerClassOf(*this).LayerType(); }
int32_t TdgtBaseLayerNode::LayerDrawOrder() const { return LayerClassOf(*this).LayerDrawOrder(); }
std::string TdgtBaseLayerNode::LayerTypeName() const { return LayerClassOf(*this).LayerTypeName(); }
// The base node has neither a layer type nor a draw order and throws when asked for either.
int32_t TdgtBaseLayerNode::ClassLayerType() { throw Exception("Unknow Layer Type"); }
int32_t TdgtBaseLayerNode::ClassLayerDrawOrder() { throw Exception("Unknow Layer Draw Order"); }

void TdgtBaseLayerNode::SetVisible(bool value) {
  // An unchanged value does nothing. Otherwise the node updates its check state, refreshes the
  // parent group's mixed state and reports a change.
  if (Visible() == value) return;
  FVisible = value ? 1 : 0;
  StoreCheckState(value ? ncsChecked : ncsUnchecked);
  if (auto* Group = dynamic_cast<TdgtLayerGroupNode*>(Parent())) Group->UpdateCheckState();
  DoChange();
}

// ---- TdgtLayerGroupNode -----------------------------------------------------

TLayerGroupKind GroupKind(int32_t layerCode) {
  // Codes 0x400 to 0x407 are maps, 0x408 is models and 0x481 to 0x484 are themes. Any other code
  // is lgkNone, which the removal, emptiness and map tests skip.
  if (layerCode >= 0x400 && layerCode <= 0x407) return lgkMaps;
  if (layerCode == 0x408) return lgkModels;
  if (layerCode >= 0x481 && layerCode <= 0x484) return lgkThemes;
  return lgkNone;
}

TdgtLayerGroupNode::TdgtLayerGroupNode(const std::string& caption, int32_t drawOrder, int32_t layerCode)
    : FLayerCode(layerCode) {
  SetCaption(caption);
  // The group's Tag holds its draw order. The manager sorts and finds groups by it.
  Tag = drawOrder;
}

TdgtLayerAbstract& TdgtLayerGroupNode::Layer(int index) const { return static_cast<TdgtLayerAbstract&>(*Child(index)); }

TdgtLayerAbstract* TdgtLayerGroupNode::FindLayer(const std::string& caption) const {
  // Captions are not forced to be unique; the first match is returned.
  for (int I = 0; I < LayerCount(); ++I)
    if (Layer(I).Caption() == caption) return &Layer(I);
  return nullptr;
}

int TdgtLayerGroupNode::IndexOfOwner(const TObject* owner) const {
  for (int I = 0; I < LayerCount(); ++I)
    if (Layer(I).Owner() == owner) return I;
  return -1;
}

TdgtLayerAbstract& TdgtLayerGroupNode::AddLayer(std::unique_ptr<TdgtLayerAbstract> layer) {
  const int32_t Order = layer->LayerDrawOrder();
  // A group takes only layers whose class draw order equals its own, throwing otherwise. After
  // adding, its check state is recomputed.
  if (Order != DrawOrder()) throw Exception(Format("The Layer has different draw order \"%d\"", {Order}));
  auto& Added = static_cast<TdgtLayerAbstract&>(AddChild(std::move(layer)));
  UpdateCheckState();
  return Added;
}

void TdgtLayerGroupNode::Broadcast(int32_t message, int32_t a, int32_t b, int32_t c) {
  for (int I = 0; I < LayerCount(); ++I) Layer(I).HandleMessage(message, a, b, c);
}

void TdgtLayerGroupNode::Draw(TdgtViewPort& viewport) {
  for (int I = 0; I < LayerCount(); ++I) Layer(I).Draw(viewport);
}

TdgtLayerAbstract& TdgtLayerGroupNode::NamedLayer(const std::string& caption) const {
  TdgtLayerAbstract* Found = FindLayer(caption);
  // NamedLayer throws for an unknown caption, while SetLayerEnabled answers false instead.
  if (!Found) throw Exception(Format("Cannot find Layer %s", {caption}));
  return *Found;
}

bool TdgtLayerGroupNode::LayerEnabled(const std::string& caption) const { return NamedLayer(caption).Enabled != 0; }

bool TdgtLayerGroupNode::SetLayerEnabled(const std::string& caption, bool value) {
  TdgtLayerAbstract* Found = FindLayer(caption);
  if (!Found) return false;
  Found->Enabled = value ? 1 : 0;
  return true;
}

void TdgtLayerGroupNode::SetLayerVisible(const std::string& caption, bool value) {
  NamedLayer(caption).SetVisible(value);
}

TRect2D TdgtLayerGroupNode::Extent() const {
  TRect2D Union = EmptyRect2D;
  for (int I = 0; I < LayerCount(); ++I) {
    const TRect2D& R = Layer(I).DisplayExtent();
    // Invalid extents are skipped, and a group with none answers EmptyRect2D.
    if (ValidRectangle(R)) RectangleOr1(Union, R, Union);
  }
  return Union;
}

void TdgtLayerGroupNode::UpdateCheckState() {
  int Shown = 0;
  for (int I = 0; I < LayerCount(); ++I) Shown += Layer(I).Visible() ? 1 : 0;
  // All layers shown gives checked, and none gives unchecked (an empty group too). Anything else
  // is mixed; for example, one of three visible is mixed.
  StoreCheckState(Shown == 0 ? ncsUnchecked : Shown == LayerCount() ? ncsChecked : ncsMixed);
}

// ---- TdgtLayerManagerNode ---------------------------------------------------

namespace {

constexpr int32_t ModelsLayerType = 0x408;

// The first registered layer code of a draw order, -1 when none.
int32_t LayerCodeOfDrawOrder(int32_t drawOrder) {
  // The search runs in registry index order, and the first code of that draw order wins.
  for (int I = 0; I < TzirORIDataBase::LayerCount(); ++I) {
    const int32_t Code = TzirORIDataBase::LayerCode(I);
    if (TzirORIDataBase::LayerClassByCode(Code)->LayerDrawOrder() == drawOrder) return Code;
  }
  return -1;
}

std::unique_ptr<TdgtLayerAbstract> AsLayer(std::unique_ptr<TObject> object) {
  // Ownership is released only after the cast succeeds. A non-layer is still destroyed by object
  // when the exception leaves.
  auto* Layer = dynamic_cast<TdgtLayerAbstract*>(object.get());
  if (!Layer) throw Exception("The created object is not a layer");
  object.release();
  return std::unique_ptr<TdgtLayerAbstract>(Layer);
}

TModelsLayerContent* ModelsContent(TdgtLayerAbstract& layer) { return dynamic_cast<TModelsLayerContent*>(&layer); }

void CloseOwner(TObject* owner) {
  // Only owners that are tree items are closed.
  if (auto* Item = dynamic_cast<TTVNodeItem*>(owner)) Item->Close();
}

}  // namespace

const char* const QuestionCloseMaps =
    "The new map has different projection,\r\nSelect \"Yes\" to display new map, this will close existing map "
    "layers\r\nSelect \"No\" for no action";

TdgtLayerManagerNode::TdgtLayerManagerNode() {
  // At least one registered group is required. Each group gets the first layer code of its draw
  // order, or -1. The stable sort puts groups in draw order, keeping registry order among equal
  // orders.
  if (TzirORIDataBase::LayerGroupCount() == 0) throw Exception("No Layer support");
  for (int I = 0; I < TzirORIDataBase::LayerGroupCount(); ++I) {
    const int32_t Order = TzirORIDataBase::LayerGroupDrawOrder(I);
    AddChild(std::make_unique<TdgtLayerGroupNode>(TzirORIDataBase::LayerGroupCaption(I), Order,
                                                  LayerCodeOfDrawOrder(Order)));
  }
  SortChildren();
  // One models layer per registered models list is made, but only when a models group exists.
  if (GroupOf(ModelsLayerType))
    for (int I = 0; I < TzirORIDataBase::ModelsIOCount(); ++I) ModelsLayerOf(TzirORIDataBase::ModelsIOCode(I));
}

// The receivers may be half gone: no events on the way out.
TdgtLayerManagerNode::~TdgtLayerManagerNode() {
  // Handlers are cleared first, so removing the layers calls into none of them.
  SetOnChange({});
  OnLayerRemoving = nullptr;
  OnLayerRemoved = nullptr;
  RemoveAllLayers();
}

void TdgtLayerManagerNode::Clear() { RemoveAllLayers(); }

void TdgtLayerManagerNode::SortChildren() {
  std::stable_sort(Children().begin(), Children().end(), [](const auto& a, const auto& b) { return a->Tag < b->Tag; });
}

void TdgtLayerManagerNode::Broadcast(int32_t message, int32_t a, int32_t b, int32_t c) {
  // During an update, broadcasts are dropped rather than queued.
  if (UpdateCount() > 0) return;
  for (int I = 0; I < GroupCount(); ++I) Group(I).Broadcast(message, a, b, c);
}

void TdgtLayerManagerNode::DrawLayers(TdgtViewPort& viewport, intptr_t argument) {
  if (OnBeforeDraw) OnBeforeDraw(*this, argument);
  // Each draw starts and ends with an emptied label region. Groups draw in their sorted order,
  // lowest draw order first.
  viewport.ResetLabelRegion();
  for (int I = 0; I < GroupCount(); ++I) Group(I).Draw(viewport);
  viewport.ResetLabelRegion();
  if (OnAfterDraw) OnAfterDraw(*this);
}

TdgtLayerGroupNode& TdgtLayerManagerNode::Group(int index) const {
  return static_cast<TdgtLayerGroupNode&>(*Child(index));
}

TdgtLayerGroupNode* TdgtLayerManagerNode::GroupOf(int32_t layerCode) const {
  for (int I = 0; I < GroupCount(); ++I)
    if (Group(I).LayerCode() == layerCode) return &Group(I);
  return nullptr;
}

TdgtLayerGroupNode& TdgtLayerManagerNode::FindGroup(int32_t drawOrder) const {
  // The cast assumes every child of the manager is a group.
  auto* Found = static_cast<TdgtLayerGroupNode*>(FindByTag(drawOrder));
  if (!Found) throw Exception("Layer Group doesn't exist");
  return *Found;
}

TdgtLayerAbstract& TdgtLayerManagerNode::AddLayer(std::unique_ptr<TdgtLayerAbstract> layer) {
  TdgtLayerGroupNode& Target = FindGroup(layer->LayerDrawOrder());
  // FindGroup throws before anything is prepared when no group has the layer's draw order.
  PrepareLayer(*layer);
  return Target.AddLayer(std::move(layer));
}

TdgtLayerAbstract* TdgtLayerManagerNode::FindLayer(int32_t drawOrder, const std::string& caption) const {
  auto* Found = static_cast<TdgtLayerGroupNode*>(FindByTag(drawOrder));
  return Found ? Found->FindLayer(caption) : nullptr;
}

TdgtLayerAbstract* TdgtLayerManagerNode::FindLayerByCaption(const std::string& caption) const {
  for (int I = 0; I < GroupCount(); ++I)
    if (TdgtLayerAbstract* Found = Group(I).FindLayer(caption)) return Found;
  return nullptr;
}

void TdgtLayerManagerNode::Status(const std::string& text) {
  if (OnStatus) OnStatus(*this, text);
}

void TdgtLayerManagerNode::SetBuildColors(const std::vector<TBuildColorRec>& classes) {
  // The classes are kept so that layers added later receive them in PrepareLayer.
  FBuildColors = classes;
  for (int I = 0; I < GroupCount(); ++I)
    for (int J = 0; J < Group(I).LayerCount(); ++J) Group(I).Layer(J).TakeBuildColors(classes);
}

void TdgtLayerManagerNode::PrepareLayer(TdgtLayerAbstract& layer) {
  layer.SetViewport(FViewport);
  if (FBuildColors) layer.TakeBuildColors(*FBuildColors);
  layer.Notify = Notify;
  // A manager-wide LayerChangeHandler replaces the default. The default reports a layer's change
  // as the manager's own, with the same argument.
  if (LayerChangeHandler)
    layer.SetOnChange(LayerChangeHandler);
  else
    layer.SetOnChange([this](TdgtVTNode&, intptr_t argument) { DoChange(argument); });
}

bool TdgtLayerManagerNode::AddMapLayer(TdgtMap& map) {
  TMapAdoption Adoption;
  // The policy may refuse the map, giving false, and fills in the adoption record.
  if (FViewPolicy && !FViewPolicy->AcceptMap(map, Adoption)) return false;
  TdgtLayerGroupNode& Target = FindGroup(TzirORIDataBase::MapLayerDrawOrder(map));
  // A map whose caption is already shown in its group is not added again, yet counts as success.
  if (Target.FindLayer(map.ShownCaption())) return true;

  Status("Loading...");
  map.Open();
  Status("");
  std::unique_ptr<TdgtLayerAbstract> Layer;
  try {
    Layer = AsLayer(TzirORIDataBase::CreateMapLayer(map));
  } catch (...) {
    map.Close();
    throw;
  }
  Layer->SetCaption(map.ShownCaption());
  PrepareLayer(*Layer);
  // The extent is computed, and OnLayerCreated fires, before the group takes the layer.
  // OnLayerAdded follows once it is visible.
  Layer->ComputeExtent();
  if (OnLayerCreated) OnLayerCreated(*this, *Layer);
  TdgtLayerAbstract& Added = Target.AddLayer(std::move(Layer));
  if (!Added.Visible()) Added.SetVisible(true);
  if (OnLayerAdded) OnLayerAdded(*this, Added);

  // An adopted map reports through the policy's MapShown instead of the manager's change event.
  if (Adoption.Adopted)
    FViewPolicy->MapShown(Adoption);
  else
    DoChange();
  return true;
}

void TdgtLayerManagerNode::RemoveLayerAt(TdgtLayerGroupNode& group, int index) {
  // The steps run in order. The layer is hidden and announced while still in its group, then
  // unloaded. Its owner is kept before the node dies, and OnLayerRemoved still sees the node.
  // Afterwards the check state is recomputed and the owner closed. Errors are logged and
  // swallowed, so a loop removing several layers goes on.
  try {
    TdgtLayerAbstract& Layer = group.Layer(index);
    Layer.SetVisible(false);
    if (OnLayerRemoving) OnLayerRemoving(*this, Layer);
    if (Layer.Loaded()) Layer.Unload();
    TObject* Owner = Layer.Owner();
    std::unique_ptr<TdgtVTNode> Node = group.ExtractChild(index);
    if (OnLayerRemoved) OnLayerRemoved(*this, static_cast<TdgtLayerAbstract&>(*Node));
    Node.reset();
    group.UpdateCheckState();
    CloseOwner(Owner);
    DoChange();
  } catch (const std::exception& E) {
    WriteLog(std::string("Removing a layer: ") + E.what());
  }
}

void TdgtLayerManagerNode::RemoveMapLayer(TdgtMap& map) {
  for (int I = 0; I < GroupCount(); ++I) {
    TdgtLayerGroupNode& G = Group(I);
    if (GroupKind(G.LayerCode()) != lgkMaps) continue;
    const int Index = G.IndexOfOwner(&map);
    // Only map groups are searched, and only the first layer the map owns is removed.
    if (Index >= 0) return RemoveLayerAt(G, Index);
  }
}

TdgtLayerAbstract& TdgtLayerManagerNode::AddThemeLayer(TObject& theme) {
  auto* Item = dynamic_cast<TTVNodeItem*>(&theme);
  const auto* Owner = dynamic_cast<const TThemeLayerOwner*>(&theme);
  if (!Item || !Owner) throw Exception("The object to show is not a theme");
  const int32_t Kind = Owner->ThemeDataType();
  TdgtLayerGroupNode& Target = FindGroup(TzirORIDataBase::ThemeLayerDrawOrder(Kind));
  // A theme already shown answers its existing layer without opening anything.
  if (const int Index = Target.IndexOfOwner(&theme); Index >= 0) return Target.Layer(Index);

  Status("Loading...");
  Item->Open();
  Status("");
  std::unique_ptr<TdgtLayerAbstract> Layer;
  try {
    Layer = AsLayer(TzirORIDataBase::CreateThemeLayer(theme, Kind));
  } catch (...) {
    Item->Close();
    throw;
  }
  PrepareLayer(*Layer);
  Layer->ComputeExtent();
  if (OnLayerCreated) OnLayerCreated(*this, *Layer);
  TdgtLayerAbstract& Added = Target.AddLayer(std::move(Layer));
  if (OnLayerAdded) OnLayerAdded(*this, Added);
  // Unlike AddMapLayer, the change is reported before the layer is made visible.
  DoChange();
  if (!Added.Visible()) Added.SetVisible(true);
  // Recomputed even when the layer was already visible and SetVisible did nothing.
  Target.UpdateCheckState();
  return Added;
}

void TdgtLayerManagerNode::RemoveThemeLayer(TObject& theme) {
  for (int I = 0; I < GroupCount(); ++I) {
    TdgtLayerGroupNode& G = Group(I);
    if (GroupKind(G.LayerCode()) != lgkThemes) continue;
    const int Index = G.IndexOfOwner(&theme);
    if (Index >= 0) return RemoveLayerAt(G, Index);
  }
}

void TdgtLayerManagerNode::RemoveAllLayers() {
  // The guard holds change events until the end, which sends a single one.
  TNodeUpdateGuard Guard(*this);
  for (int I = 0; I < GroupCount(); ++I) {
    TdgtLayerGroupNode& G = Group(I);
    const TLayerGroupKind Kind = GroupKind(G.LayerCode());
    // Models layers stay but are emptied. Map and theme layers are removed last to first, and
    // groups of other kinds are left as they are.
    if (Kind == lgkModels)
      for (int L = 0; L < G.LayerCount(); ++L) RemoveModelsLayer(ModelsContent(G.Layer(L)));
    if (Kind != lgkMaps && Kind != lgkThemes) continue;
    while (G.LayerCount() > 0) RemoveLayerAt(G, G.LayerCount() - 1);
  }
}

TdgtLayerAbstract* TdgtLayerManagerNode::FindModelsLayer(int32_t code) const {
  const TdgtLayerGroupNode* Models = GroupOf(ModelsLayerType);
  // With no models group, the loop never runs and null is returned.
  for (int I = 0; Models && I < Models->LayerCount(); ++I) {
    const TModelsLayerContent* Content = ModelsContent(Models->Layer(I));
    if (Content && Content->ModelListCode() == code) return &Models->Layer(I);
  }
  return nullptr;
}

TdgtLayerAbstract& TdgtLayerManagerNode::ModelsLayerOf(int32_t code) {
  if (TdgtLayerAbstract* Found = FindModelsLayer(code)) return *Found;
  // A layer is made only when none holds that list code. It goes into its draw order's group
  // through AddLayer.
  auto Layer = AsLayer(TzirORIDataBase::CreateModelsLayer(code));
  PrepareLayer(*Layer);
  return AddLayer(std::move(Layer));
}

bool TdgtLayerManagerNode::AddModel(TObject& model) {
  TdgtLayerGroupNode* Models = GroupOf(ModelsLayerType);
  // The first layer accepting the model takes it. The layer is moved to the manager's viewport,
  // gets no duplicate model and is shown. The answer is true also when no layer accepts the model.
  for (int I = 0; Models && I < Models->LayerCount(); ++I) {
    TdgtLayerAbstract& Layer = Models->Layer(I);
    TModelsLayerContent* Content = ModelsContent(Layer);
    if (!Content || !Content->AcceptsModel(model)) continue;
    if (Layer.Viewport() != FViewport) Layer.SetViewport(FViewport);
    if (!Content->HoldsModel(model)) Content->AddModel(model);
    if (!Layer.Visible()) Layer.SetVisible(true);
    return true;
  }
  return true;
}

void TdgtLayerManagerNode::RemoveModel(const TObject& model) {
  const TdgtLayerGroupNode* Models = GroupOf(ModelsLayerType);
  for (int I = 0; Models && I < Models->LayerCount(); ++I) {
    TModelsLayerContent* Content = ModelsContent(Models->Layer(I));
    // The search stops at the first layer that removes the model, and that layer reports the
    // change.
    if (Content && Content->RemoveModel(model)) {
      Models->Layer(I).DoChange();
      return;
    }
  }
}

void TdgtLayerManagerNode::RemoveModelsLayer(int32_t code) {
  if (TdgtLayerAbstract* Layer = FindModelsLayer(code)) RemoveModelsLayer(ModelsContent(*Layer));
}

void TdgtLayerManagerNode::RemoveModelsLayer(TModelsLayerContent* content) {
  // Nothing happens for a null or empty layer. A change is reported only when models were removed.
  if (!content || content->ModelCount() == 0) return;
  content->RemoveAllModels();
  DoChange();
}

TRect2D TdgtLayerManagerNode::GroupsExtent(std::initializer_list<int32_t> codes) const {
  TRect2D Union = EmptyRect2D;
  for (int32_t Code : codes)
    if (const TdgtLayerGroupNode* G = GroupOf(Code)) {
      const TRect2D R = G->Extent();
      if (ValidRectangle(R)) RectangleOr1(Union, R, Union);
    }
  return Union;
}

TRect2D TdgtLayerManagerNode::MapsExtent() const {
  // The codes are 0x401 to 0x407 in this order. Code 0x400 is not among them.
  return GroupsExtent({0x401, 0x403, 0x404, 0x402, 0x405, 0x407, 0x406});
}
// Only codes 0x481 and 0x482 count here.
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
  // Every layer of every group recomputes its own extent.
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
  // Empty means no map or theme group holds a layer and no models layer holds a model.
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
