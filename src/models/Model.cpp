#include "models/Model.h"

#include "core/Exceptions.h"
#include "document/ItemMenu.h"
#include "geometry/Geometry2D.h"
#include "models/ModelGroup.h"

ZEV_DEFINE_TREE_ITEM(TdgtModel, TTVNItem)

namespace {

constexpr double NoPosition = -9999.0;
constexpr double LabelHalfSize = 200.0;

bool SamePoint(const TPoint2D& a, const TPoint2D& b) { return a.X == b.X && a.Y == b.Y; }

}  // namespace

TdgtModel::TdgtModel(TObject* owner) : TTVNItem(owner) {}

TdgtModel::~TdgtModel() { BeforeDestruction(); }

std::unique_ptr<TdgtModel> TdgtModel::CreateModel(TdgtModels* group, TModelObjIO* object) {
  auto model = NewItem<TdgtModel>(group);
  model->FObject = object;
  return model;
}

TdgtModels* TdgtModel::Group() const { return dynamic_cast<TdgtModels*>(GetOwner()); }

TModelObjIO& TdgtModel::Host() const {
  if (!FObject) throw EDPSNullValue("The model has no host object");
  return *FObject;
}

int32_t TdgtModel::GetID() const { return Host().GetID(); }

std::string TdgtModel::GetName() const {
  const char* name = Host().GetName();
  return name ? name : "";
}

TPoint2D TdgtModel::GetPosition() const {
  TPoint2D point{NoPosition, NoPosition};
  Host().GetPosition(&point);
  return point;
}

TPoint2D TdgtModel::GetLabelPosition() const {
  TPoint2D point{NoPosition, NoPosition};
  Host().GetLabelPosition(&point);
  return point;
}

void TdgtModel::SetPosition(const TPoint2D& point) {
  if (SamePoint(point, GetPosition())) return;
  Host().SetPosition(&point);
  Changed();
}

void TdgtModel::SetLabelPosition(const TPoint2D& point) {
  if (SamePoint(point, GetLabelPosition())) return;
  Host().SetLabelPosition(&point);
  Changed();
}

bool TdgtModel::HasPosition() const { return !SamePoint(GetPosition(), TPoint2D{NoPosition, NoPosition}); }

void TdgtModel::Draw(TZevView& view, const TNetworkDrawParams& params) const { Host().Draw(&view, &params, 0); }

TRect2D TdgtModel::GetExtent() const {
  const TPoint2D p = GetPosition();
  return TRect2D{p.X, p.Y, p.X, p.Y};
}

TRect2D TdgtModel::GetLabelExtent() const {
  const TPoint2D p = GetLabelPosition();
  return TRect2D{p.X - LabelHalfSize, p.Y + LabelHalfSize, p.X + LabelHalfSize, p.Y - LabelHalfSize};
}

void TdgtModel::AssignTo(TTVNodeItem& dest) const {
  TTVNItem::AssignTo(dest);
  if (auto* model = dynamic_cast<TdgtModel*>(&dest)) model->FObject = FObject;
}

void TdgtModel::AssignFromSame(const TTVNodeItem& source, int32_t /*mode*/) {
  FObject = static_cast<const TdgtModel&>(source).FObject;
}

void TdgtModel::BindMenu(TItemMenu& menu) {
  TTVNItem::BindMenu(menu);
  menu.Show({ctDelete});
}

void TdgtModel::DoDelete() {
  TdgtModels* group = Group();
  if (!group) return;
  const int index = group->IndexOf(this);
  if (index >= 0) group->DeleteModel(index, true, true);
}
