#pragma once
// The tree in which a map control keeps its layers: the layer manager at the
// root, one group per registered draw order below it, the layers as leaves.
// Groups own their layers; layers hold non-owning references to the document
// items they show.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/ClassDescriptor.h"
#include "document/KindClasses.h"
#include "geometry/Geometry2D.h"
#include "options/DisplayColorRecords.h"

class TdgtViewPort;
class TdgtMap;
class TdgtLayerAbstract;

// Check states of a node.
enum TNodeCheckState : uint8_t { ncsUnchecked = 0, ncsChecked = 2, ncsMixed = 4 };

class TdgtVTNode : public TObject {
  ZEV_CLASS(TClassDescriptor)
public:
  using TCheckEvent = std::function<void(TdgtVTNode&, const std::string& caption, bool checked, TObject* item)>;
  using TChangeEvent = std::function<void(TdgtVTNode&, intptr_t argument)>;

  TdgtVTNode() = default;
  ~TdgtVTNode() override;
  TdgtVTNode(const TdgtVTNode&) = delete;
  TdgtVTNode& operator=(const TdgtVTNode&) = delete;

  virtual TdgtVTNode* Child(int index) const;
  virtual void SetCheckState(uint8_t state);
  virtual void DoCheck();
  // Raises OnChange unless an update bracket is open.
  virtual void DoChange(intptr_t argument = 0);
  virtual TdgtVTNode* ChildForView(int index) const { return Child(index); }
  virtual int ImageIndex() const { return 0; }
  virtual std::string KindName() const { return "Unknow"; }
  virtual int ChildCount() const { return static_cast<int>(FChildren.size()); }
  virtual TdgtVTNode* FindByTag(int32_t tag) const;
  // Appends Node (or a new plain node) and returns it.
  virtual TdgtVTNode& AddChild(std::unique_ptr<TdgtVTNode> node = nullptr);
  virtual void DeleteChild(int index);
  // Unlinks the child and hands it to the caller.
  virtual std::unique_ptr<TdgtVTNode> ExtractChild(int index);
  virtual void Clear();
  virtual void SortChildren() {}
  virtual void Configure() {}

  void BeginUpdate() { ++FUpdateCount; }
  // Closes a bracket; the outermost one raises DoChange.
  void EndUpdate();
  int32_t UpdateCount() const { return FUpdateCount; }

  void SetCaption(const std::string& text);
  const std::string& Caption() const { return FCaption; }
  void SetHint(const std::string& text) { FHint = text; }
  const std::string& Hint() const { return FHint; }
  void SetChecked(bool checked) { SetCheckState(checked ? ncsChecked : ncsUnchecked); }
  bool IsChecked() const { return FCheckState == ncsChecked; }
  uint8_t CheckState() const { return FCheckState; }
  void SetColor(uint32_t color) { FColor = color; }
  uint32_t Color() const { return FColor; }
  void SetOnChange(TChangeEvent event) { FOnChange = std::move(event); }
  const TChangeEvent& OnChange() const { return FOnChange; }
  void SetOnCheck(TCheckEvent event) { FOnCheck = std::move(event); }

  TdgtVTNode* Parent() const { return FParent; }
  TObject* Item = nullptr;
  int32_t Tag = 0;
  int32_t SwatchWidth = 0;

protected:
  void StoreCheckState(uint8_t state) { FCheckState = state; }
  std::vector<std::unique_ptr<TdgtVTNode>>& Children() { return FChildren; }

private:
  int32_t FUpdateCount = 0;
  TCheckEvent FOnCheck;
  TChangeEvent FOnChange;
  TdgtVTNode* FParent = nullptr;
  std::vector<std::unique_ptr<TdgtVTNode>> FChildren;
  uint8_t FCheckState = ncsUnchecked;
  std::string FCaption, FHint;
  uint32_t FColor = 0x008000;  // clGreen
};

// Holds an update bracket open for its lifetime, so an exception cannot leave
// the count raised.
class TNodeUpdateGuard {
public:
  explicit TNodeUpdateGuard(TdgtVTNode& node) : FNode(node) { FNode.BeginUpdate(); }
  ~TNodeUpdateGuard();
  TNodeUpdateGuard(const TNodeUpdateGuard&) = delete;
  TNodeUpdateGuard& operator=(const TNodeUpdateGuard&) = delete;

private:
  TdgtVTNode& FNode;
};

// One range of a legend: its text and colour swatch.
class TdgtBaseLegend : public TdgtVTNode {
  ZEV_CLASS(TClassDescriptor)
public:
  TdgtBaseLegend(const std::string& caption, uint32_t color);
  int ImageIndex() const override { return -1; }
  std::string KindName() const override { return "Legend"; }
};

// The legend of a layer, or of one field of it: a title and its ranges.
class TdgtBaseLegends : public TdgtVTNode {
  ZEV_CLASS(TClassDescriptor)
public:
  explicit TdgtBaseLegends(const std::string& caption);
  int ImageIndex() const override { return 295; }
  std::string KindName() const override { return Caption(); }
  TdgtBaseLegend& AddLegend(const std::string& caption, uint32_t color);
  TdgtBaseLegend& Legend(int index) const;
};

class TdgtBaseLayerNode : public TdgtVTNode {
  ZEV_CLASS(TLayerClass)
public:
  TdgtBaseLayerNode();

  int ImageIndex() const override { return 288; }
  std::string KindName() const override { return "Layer"; }
  // Class-level answers of the layer's class.
  virtual int32_t LayerType() const;
  virtual int32_t LayerDrawOrder() const;
  virtual std::string LayerTypeName() const;

  void SetVisible(bool value);
  bool Visible() const { return FVisible != 0; }
  int32_t LayerCode() const { return FLayerCode; }
  uint8_t Enabled = 1;
  // Appends a legend node under the layer.
  TdgtBaseLegends& AddLegends(const std::string& caption);
  // The legend nodes of the layer, in order.
  std::vector<TdgtBaseLegends*> Legends() const;
  void ClearLegends();

  static int32_t ClassLayerType();
  static int32_t ClassLayerDrawOrder();
  static std::string ClassLayerTypeName() { return "Base Layer"; }

protected:
  // Called by derived constructors, when the class is known.
  void SetLayerCode(int32_t code) { FLayerCode = code; }

private:
  int32_t FLayerCode = 0;
  uint8_t FVisible = 0;
};

// Group categories.
enum TLayerGroupKind : int32_t { lgkNone = -1, lgkMaps = 0, lgkModels = 1, lgkThemes = 2 };
TLayerGroupKind GroupKind(int32_t layerCode);

class TdgtLayerGroupNode : public TdgtVTNode {
  ZEV_CLASS(TClassDescriptor)
public:
  TdgtLayerGroupNode(const std::string& caption, int32_t drawOrder, int32_t layerCode);

  int ImageIndex() const override { return 290; }
  std::string KindName() const override { return "Group"; }
  int32_t DrawOrder() const { return Tag; }
  int32_t LayerCode() const { return FLayerCode; }
  int LayerCount() const { return ChildCount(); }
  TdgtLayerAbstract& Layer(int index) const;
  TdgtLayerAbstract* FindLayer(const std::string& caption) const;
  int IndexOfOwner(const TObject* owner) const;

  // Appends a layer of this group's draw order; raises for any other.
  TdgtLayerAbstract& AddLayer(std::unique_ptr<TdgtLayerAbstract> layer);
  // Passes the message to every layer.
  void Broadcast(int32_t message, int32_t a, int32_t b, int32_t c);
  void Draw(TdgtViewPort& viewport);
  bool LayerEnabled(const std::string& caption) const;
  bool SetLayerEnabled(const std::string& caption, bool value);
  void SetLayerVisible(const std::string& caption, bool value);
  // The union of the valid extents of the layers, EmptyRect2D for none.
  TRect2D Extent() const;
  // Check state from the layers' visibility: all 2, none 0, some 4.
  void UpdateCheckState();

private:
  TdgtLayerAbstract& NamedLayer(const std::string& caption) const;
  int32_t FLayerCode;
};

// What the layer manager asks of a models layer (one per model list); the
// layer manager cannot know the model classes, the models layer answers for
// them.
class TModelsLayerContent {
public:
  virtual int32_t ModelListCode() const = 0;
  // Whether Model is a model of this layer's list.
  virtual bool AcceptsModel(const TObject& model) const = 0;
  virtual bool HoldsModel(const TObject& model) const = 0;
  virtual void AddModel(TObject& model) = 0;
  // False when the layer does not hold Model.
  virtual bool RemoveModel(const TObject& model) = 0;
  virtual void RemoveAllModels() = 0;
  virtual int ModelCount() const = 0;

protected:
  ~TModelsLayerContent() = default;
};

// What the layer manager asks of a theme it shows: the data type that picks
// its layer class (themes live above this unit).
class TThemeLayerOwner {
public:
  virtual int32_t ThemeDataType() const = 0;

protected:
  ~TThemeLayerOwner() = default;
};

// What the view decides as a map is added, since the view owns the
// coordinate system: whether the map may be shown, and whether the view took
// the map's system, with the rectangle to show then.
struct TMapAdoption {
  bool Adopted = false;
  // EmptyRect2D: all layers.
  TRect2D ShowRect = EmptyRect2D;
};

class TLayerViewPolicy {
public:
  // False when the map is refused.
  virtual bool AcceptMap(const TdgtMap& map, TMapAdoption& adoption) = 0;
  // The map's layer was added after the view took its system.
  virtual void MapShown(const TMapAdoption& adoption) = 0;

protected:
  ~TLayerViewPolicy() = default;
};

// The question asked before a map that cannot join the maps on view closes
// them.
extern const char* const QuestionCloseMaps;

class TdgtLayerManagerNode : public TdgtVTNode {
  ZEV_CLASS(TClassDescriptor)
public:
  using TManagerEvent = std::function<void(TdgtLayerManagerNode&)>;
  using TLayerEvent = std::function<void(TdgtLayerManagerNode&, TdgtLayerAbstract&)>;
  using TStatusEvent = std::function<void(TdgtLayerManagerNode&, const std::string&)>;
  using TDrawEvent = std::function<void(TdgtLayerManagerNode&, intptr_t)>;
  using TNotifyEvent = std::function<void(TdgtLayerAbstract&, int32_t code, intptr_t data)>;

  // Raises "No Layer support" when the registry has no layer group.
  TdgtLayerManagerNode();
  ~TdgtLayerManagerNode() override;

  void Clear() override;
  void SortChildren() override;
  // Ignored while an update bracket is open.
  void Broadcast(int32_t message, int32_t a, int32_t b, int32_t c);
  void DrawLayers(TdgtViewPort& viewport, intptr_t argument = 0);

  int GroupCount() const { return ChildCount(); }
  TdgtLayerGroupNode& Group(int index) const;
  TdgtLayerGroupNode* GroupOf(int32_t layerCode) const;
  // Raises "Layer Group doesn't exist".
  TdgtLayerGroupNode& FindGroup(int32_t drawOrder) const;
  // Appends a layer to the group of its draw order, prepared as the layers
  // the manager makes (viewport, events, the view's building classes).
  TdgtLayerAbstract& AddLayer(std::unique_ptr<TdgtLayerAbstract> layer);
  TdgtLayerAbstract* FindLayer(int32_t drawOrder, const std::string& caption) const;
  TdgtLayerAbstract* FindLayerByCaption(const std::string& caption) const;

  // False when the view policy refuses the map.
  bool AddMapLayer(TdgtMap& map);
  void RemoveMapLayer(TdgtMap& map);
  // Opens the theme and shows it in the group of its data type, once; raises
  // for an object that is not a theme. Answers the theme's layer.
  TdgtLayerAbstract& AddThemeLayer(TObject& theme);
  // Frees the theme's layer and closes the theme; nothing when not shown.
  void RemoveThemeLayer(TObject& theme);
  // Frees every layer of the map and theme groups and empties the models
  // layers.
  void RemoveAllLayers();

  // The models layer of a model list, or null.
  TdgtLayerAbstract* FindModelsLayer(int32_t code) const;
  // That layer, made (hidden, empty) when the list has none yet.
  TdgtLayerAbstract& ModelsLayerOf(int32_t code);
  // Adds Model to the models layer of its list, which becomes visible; true
  // also when no layer takes it.
  bool AddModel(TObject& model);
  void RemoveModel(const TObject& model);
  // Empties the models layer of a model list.
  void RemoveModelsLayer(int32_t code);

  TRect2D MapsExtent() const;
  TRect2D ThemesExtent() const;
  TRect2D ModelsExtent() const;
  TRect2D AllExtent() const;
  // Every layer works its extent out again, after the view took another
  // coordinate system.
  void ComputeExtents();
  // Every layer forgets what it worked out in the view's old system.
  void ResetLayers();
  bool IsEmpty() const;
  bool HasMapLayers() const;

  void SetViewport(TdgtViewPort* viewport) { FViewport = viewport; }
  TdgtViewPort* Viewport() const { return FViewport; }
  // Without a policy every map is shown and the view is left as it is.
  void SetViewPolicy(TLayerViewPolicy* policy) { FViewPolicy = policy; }
  // The view's building height classes: every layer takes them, now and as
  // it is added. Without them, layers of building maps keep their maps' own.
  void SetBuildColors(const std::vector<TBuildColorRec>& classes);
  const std::optional<std::vector<TBuildColorRec>>& BuildColors() const { return FBuildColors; }
  TLayerEvent OnLayerRemoved, OnLayerRemoving, OnLayerCreated, OnLayerAdded;
  TDrawEvent OnBeforeDraw;
  TManagerEvent OnAfterDraw;
  TStatusEvent OnStatus;
  TNotifyEvent Notify;
  TChangeEvent LayerChangeHandler;

private:
  void Status(const std::string& text);
  void PrepareLayer(TdgtLayerAbstract& layer);
  void RemoveLayerAt(TdgtLayerGroupNode& group, int index);
  TRect2D GroupsExtent(std::initializer_list<int32_t> codes) const;
  void RemoveModelsLayer(TModelsLayerContent* content);

  TdgtViewPort* FViewport = nullptr;
  TLayerViewPolicy* FViewPolicy = nullptr;
  std::optional<std::vector<TBuildColorRec>> FBuildColors;
};
