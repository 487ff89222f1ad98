#pragma once
// One network model of a model list: a tree item around the host's model
// object, which places, draws and edits itself. The object belongs to the
// host's reader; the item never frees it.
#include <zevAveveve.h>

#include <cstdint>
#include <string>

#include "document/GeoNodeItems.h"

class TdgtModels;

class TdgtModel : public TTVNItem {
  ZEV_CLASS(TTreeItemClass)
public:
  explicit TdgtModel(TObject* owner);
  ~TdgtModel() override;

  // A new model of `group` around the host's `object`.
  static std::unique_ptr<TdgtModel> CreateModel(TdgtModels* group, TModelObjIO* object);

  TModelObjIO* Object() const { return FObject; }
  TdgtModels* Group() const;

  int32_t GetID() const;
  std::string GetName() const;
  // (-9999, -9999) when the model has no position.
  TPoint2D GetPosition() const;
  TPoint2D GetLabelPosition() const;
  // Tell the object only when the point differs, then the model is changed.
  void SetPosition(const TPoint2D& point);
  void SetLabelPosition(const TPoint2D& point);
  bool HasPosition() const;
  void Draw(TZevView& view, const TNetworkDrawParams& params) const;
  // Both corners at the position.
  TRect2D GetExtent() const;
  // The square of 200 world units either side of the label position.
  TRect2D GetLabelExtent() const;

  // Tree item.
  std::string GetCaption() const override { return GetName(); }
  int GetImageIndex() const override { return 302; }
  void AssignTo(TTVNodeItem& dest) const override;
  void AssignFromSame(const TTVNodeItem& source, int32_t mode) override;
  void BindMenu(TItemMenu& menu) override;
  // The group drops the model and tells the reader: this item is freed.
  void DoDelete() override;

private:
  TModelObjIO& Host() const;

  TModelObjIO* FObject = nullptr;
};
