#pragma once
// A model group: the models of one registered model-list reader (code). The
// library keeps no model data of its own: the group wraps the objects its
// reader hands out, in ascending order of identity once validated.
#include <zevAveveve.h>

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "document/GeoNodeItems.h"
#include "models/Model.h"
#include "models/ModelListHandle.h"
#include "projection/CoordRecords.h"

class TdgtModelManager;

class TdgtModels : public TTVNItem {
  ZEV_CLASS(TTreeItemClass)
public:
  explicit TdgtModels(TObject* owner);
  ~TdgtModels() override;

  // The group of the reader registered under `code`, owned by `manager`,
  // holding the reader's models. Raises "Unsupport Model Type <code>" when
  // no reader is registered for it.
  static std::unique_ptr<TdgtModels> CreateGroup(TObject* manager, int32_t code);

  int32_t Code() const { return FCode; }
  // The two values registered for Code with RegisterModelIO, 0 when none.
  int32_t Value1() const;
  int32_t Value2() const;
  const std::string& Folder() const { return FFolder; }
  const TCoordParams& CoordParams() const { return FCoordParams; }
  // Stores and changes the group when the parameters differ.
  void SetCoordParams(const TCoordParams& params);
  TModelListObjIO* Reader() const { return FReader.Reader(); }
  // The reader's display settings, or null.
  TNetworkDisplaySettings* Settings() const { return FReader.Settings(); }
  TdgtModelManager* Manager() const;

  int Count() const { return static_cast<int>(FModels.size()); }
  TdgtModel& Model(int index) const;
  int IndexOf(const TdgtModel* model) const;
  // The first model of identity `id`, -1 if none.
  int IndexOfID(int32_t id, bool includeDeleted = false) const;

  // Adds `model` (made with this group as owner), or a copy of `source`.
  // Another live model of the same identity raises EDPSIdentifierCollision;
  // a model around an object the group already wraps is assigned into that
  // model. Answers the model's index; -1 for none.
  int AddModel(std::unique_ptr<TdgtModel> model);
  int AddModelCopy(const TdgtModel& source);
  // Out of range does nothing. With `removeFromGeoSet` the map controls are
  // told first (unless the group is updating); with `notifyReader` the reader
  // deletes the object of the same identity, at its own index.
  void DeleteModel(int index, bool notifyReader, bool removeFromGeoSet);
  // Drops the given models (all of them for an empty list) from the group;
  // the reader keeps its objects.
  void RemoveModels(std::span<TdgtModel* const> models = {});
  void RemoveModelsByID(std::span<const int32_t> ids);
  // Wraps the reader's models for the given items of a host list.
  void AddModelsFrom(std::span<void* const> items);
  // Drops every model and wraps the reader's objects again.
  void LoadModels();
  // Kind 1: the reader edits its settings; kind 2: the coordinate parameters.
  void EditParams(int32_t kind);

  // Tree item.
  std::string GetCaption() const override;
  int GetImageIndex() const override { return 309; }
  void DoValidate() override;
  void Commit() override;
  void EditParams() override { EditParams(1); }
  // Lets the reader import models of its own and wraps the new ones.
  void DoImport() override;
  // Params and Import; Delete too while the manager is editable.
  void BindMenu(TItemMenu& menu) override;
  // Drops every model from the group.
  void DoDelete() override { RemoveModels(); }
  bool RefreshChildren() override;
  // Code, Folder and CoordParams; the models come from the reader again.
  void ReadData(TStream& stream) override;
  void WriteData(TStream& stream) override;

private:
  // Makes the reader of `code`; without one the current reader stays.
  bool ChangeCode(int32_t code);
  void WrapReaderModels(int32_t first, int32_t last);
  void CheckCollision(const TdgtModel& model) const;
  // The reader's index of the object of identity `id`, -1 if none.
  int32_t ReaderIndexOf(int32_t id) const;

  int32_t FCode = 0;
  std::string FFolder = "Data\\";
  TCoordParams FCoordParams;
  TModelListHandle FReader;
  std::vector<std::unique_ptr<TdgtModel>> FModels;
};
