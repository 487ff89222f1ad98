#pragma once
// The layer of a symbol theme: point records that the reader draws itself.
#include <cstdint>
#include <memory>
#include <string>

#include "display/LayerBase.h"
#include "themes/ThemeLayerCommon.h"

class TdgtLayerThemeSymbol : public TdgtLayerVector {
  ZEV_CLASS(TLayerClass)
public:
  // Owner is the theme shown.
  explicit TdgtLayerThemeSymbol(TObject* owner);

  static int32_t ClassLayerType() { return 0x484; }
  static int32_t ClassLayerDrawOrder() { return 238; }
  static std::string ClassLayerTypeName() { return "Theme Symbol"; }
  int ImageIndex() const override { return 346; }

  TdgtTheme* Theme() const { return FBinding.Theme(); }
  const TThemeDisplayFields& DisplayFields() const { return FBinding.DisplayFields(); }
  int32_t ThemeTypeCode() const override { return FBinding.TypeCode(); }
  void GetFieldInfo(TFieldInfoList& list) const override { FillFieldInfo(FBinding.Table(), list); }

  void BindTheme();
  void RebuildFieldTables();
  void BuildLegend() override { RebuildFieldTables(); }
  void SetDisplayFields(const TThemeDisplayFields& fields);

  void ComputeExtent() override;

protected:
  // Every visible record on a device point of its own, drawn by the reader;
  // the selected record is marked. The positions are copied, the symbols
  // only the reader draws (ThemeLayerRenderer.h).
  std::unique_ptr<TLayerRenderer> DoCreateRenderer() override;

private:
  TThemeSymbolObjIO* SymbolReader() const;

  TThemeLayerBinding FBinding;
};
