#pragma once
// The layers of raster and grid themes: cells of the reader's grid painted
// into the viewport's draw buffer in the colours of the first display
// field's profiles.
//
// Their renderers copy the grid's placement, the colours and the layer's
// transparency, but read the cells from the reader while they draw: a copy
// of a host's grid would be the whole grid for every render (the cells drawn
// depend on the render's view), and the reader answers them one by one. The
// renderer watches the reader and draws no cells once its theme has closed.
#include <cstdint>
#include <memory>
#include <string>

#include "display/LayerBase.h"
#include "themes/ThemeLayerCommon.h"

// What the two cell layers share: the theme, its display fields and the
// field of the first one.
class TdgtLayerThemeCells : public TdgtLayerPixel {
  ZEV_CLASS(TLayerClass)
public:
  explicit TdgtLayerThemeCells(TObject* owner);

  int ImageIndex() const override { return 342; }
  TdgtTheme* Theme() const { return FBinding.Theme(); }
  const TThemeDisplayFields& DisplayFields() const { return FBinding.DisplayFields(); }
  int32_t ThemeTypeCode() const override { return FBinding.TypeCode(); }
  void GetFieldInfo(TFieldInfoList& list) const override { FillFieldInfo(FBinding.Table(), list); }

  void BindTheme();
  void RebuildFieldTables();
  void BuildLegend() override { RebuildFieldTables(); }
  void SetDisplayFields(const TThemeDisplayFields& fields);

protected:
  // The reader when the theme is open and of DataType, else null.
  TThemeObjIO* ReaderOf(int32_t dataType) const;
  // The first display field, or null when there is none.
  const TThemeFieldEntry* FirstField() const;
  // The field of the cells asked for: FieldIndex of the first display
  // field's theme field (its own field number without one).
  int32_t CellField() const;
  std::weak_ptr<TThemeObjIO> ReaderLease() const { return FBinding.ReaderLease(); }

private:
  TThemeLayerBinding FBinding;
};

class TdgtLayerThemeRaster : public TdgtLayerThemeCells {
  ZEV_CLASS(TLayerClass)
public:
  explicit TdgtLayerThemeRaster(TObject* owner);
  static int32_t ClassLayerType() { return 0x481; }
  static int32_t ClassLayerDrawOrder() { return 19; }
  static std::string ClassLayerTypeName() { return "Theme Raster"; }

  // The grid's world rectangle.
  void ComputeExtent() override;

protected:
  // Each pixel takes the cell under its centre; transparency as the layer's
  // UseAlpha and Alpha say.
  std::unique_ptr<TLayerRenderer> DoCreateRenderer() override;

private:
  TThemeRasterObjIO* RasterReader() const;
};

class TdgtLayerThemeSpGrid : public TdgtLayerThemeCells {
  ZEV_CLASS(TLayerClass)
public:
  explicit TdgtLayerThemeSpGrid(TObject* owner);
  static int32_t ClassLayerType() { return 0x483; }
  static int32_t ClassLayerDrawOrder() { return 18; }
  static std::string ClassLayerTypeName() { return "Theme Grid"; }

  // The grid's world rectangle.
  void ComputeExtent() override;

protected:
  // The part of the grid on view, pixel by pixel when cells are at most a
  // pixel wide, cell by cell otherwise. With UseAlpha each byte becomes
  // (old x Alpha + new x (255 - Alpha)) >> 8.
  std::unique_ptr<TLayerRenderer> DoCreateRenderer() override;

private:
  TThemeGridObjIO* GridReader() const;
};
