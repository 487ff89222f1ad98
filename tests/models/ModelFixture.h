#pragma once
// Three host model lists registered once per process, the model manager and
// the models layer with them; every test starts from the same seeds.
#include <gtest/gtest.h>

#include <memory>

#include "HostModelList.h"
#include "document/zirORIDataBase.h"
#include "models/ModelManager.h"

inline constexpr int32_t ListA = 101;
inline constexpr int32_t ListB = 202;
inline constexpr int32_t ListC = 303;

class ModelTest : public ::testing::Test {
protected:
  static void SetUpTestSuite() {
    if (TzirORIDataBase::ModelsIOCount() > 0) return;
    TzirORIDataBase::AddModelsIO(ListA, "North sites", HostCreateModelList, HostFreeModelList);
    TzirORIDataBase::AddModelsIO(ListB, "South sites", HostCreateModelList, HostFreeModelList);
    TzirORIDataBase::AddModelsIO(ListC, "Cells", HostCreateModelList, HostFreeModelList);
    TzirORIDataBase::AddModelIO(ListA, 11, 12);
    RegisterModelManager();
  }
  void SetUp() override {
    HostModelLog() = {};
    HostFailure() = THostFailure::None;
    SetHostEditKind(1, 0);
    HostSettings() = {};
    HostImportSeeds().clear();
    // Reader order is not identity order.
    HostModelSeeds() = {{ListA, {{30, 100, 100}, {10, 200, 200}, {20, 300, 300}}}, {ListB, {{7, 50, 50}}}};
  }

  static std::unique_ptr<TdgtModelManager> NewManager() { return NewItem<TdgtModelManager>(nullptr); }
};
