#pragma once
// The model manager (geo item code 3): one model group per registered
// model-list reader, in registry order.
#include <cstdint>
#include <filesystem>
#include <memory>
#include <vector>

#include "document/GeoNodeItems.h"
#include "models/ModelGroup.h"

class TdgtLayerManagerNode;

class TdgtModelManager : public TdgtGeoSetItem {
  ZEV_CLASS(TTreeItemClass)
public:
  static constexpr int32_t Code = 3;

  // Makes one group per registered model-list reader, in registry order.
  explicit TdgtModelManager(TObject* owner);
  ~TdgtModelManager() override;

  int GroupCount() const { return static_cast<int>(FGroups.size()); }
  TdgtModels& Group(int index) const;
  // The group of model-list `code`, or null.
  TdgtModels* FindGroup(int32_t code) const;
  // Shows the group menu commands for adding and removing models.
  bool Editable() const { return FEditable; }
  void SetEditable(bool value) { FEditable = value; }
  // "Models\" below the document's folder.
  std::filesystem::path Folder() const;

  // Every group's models in the models layer of its list, which takes the
  // group's display settings.
  void ShowModels(TdgtLayerManagerNode& layers) const;
  // Every group's models dropped; the readers keep their objects.
  void RemoveAllModels();

  // Tree item and manager.
  std::string GetCaption() const override;
  int GetImageIndex() const override { return 257; }
  int32_t GeoItemCode() const override { return Code; }
  bool NeedsSave() const override;
  void Commit() override;
  bool RefreshChildren() override;
  void PrepareFolders() override;
  // The group count and the groups' blocks; a stored count other than the
  // number of registered readers reads no group.
  void ReadFromStream(TStream& stream) override;
  void WriteToStream(TStream& stream) override;

private:
  std::vector<std::unique_ptr<TdgtModels>> FGroups;
  bool FEditable = false;
};

// Registers the model manager as geo item 3 and the models layer.
void RegisterModelManager();
