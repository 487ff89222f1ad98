#pragma once
// The layer of a point theme: one coloured mark per displayed field at every
// record's position, with labels, the selected record's mark, the nearest
// record to a click, selection, highlight and playback.
#include <zevAveveve.h>

#include <QPoint>
#include <QRegion>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "display/LayerBase.h"
#include "themes/ThemeLayerCommon.h"
#include "themes/ThemeVectorRenderer.h"

class QTimer;

class TdgtLayerThemeVector : public TdgtLayerVector {
  ZEV_CLASS(TLayerClass)
public:
  // Owner is the theme shown.
  explicit TdgtLayerThemeVector(TObject* owner);
  ~TdgtLayerThemeVector() override;

  static int32_t ClassLayerType() { return 0x482; }
  static int32_t ClassLayerDrawOrder() { return 237; }
  static std::string ClassLayerTypeName() { return "Theme Vector"; }
  int ImageIndex() const override { return 346; }

  TdgtTheme* Theme() const { return FBinding.Theme(); }
  const TThemeDisplayFields& DisplayFields() const { return FBinding.DisplayFields(); }
  const TThemeFieldTable& FieldTable() const { return FBinding.Table(); }
  int32_t ThemeTypeCode() const override { return FBinding.TypeCode(); }
  void GetFieldInfo(TFieldInfoList& list) const override;

  // Caption, extent and display fields from the theme; resets the record
  // marks and rebuilds the tables.
  void BindTheme();
  // The field tables and the legend nodes from the display fields.
  void RebuildFieldTables();
  void BuildLegend() override { RebuildFieldTables(); }
  // When Fields is not empty and differs: takes it and rebuilds.
  void SetDisplayFields(const TThemeDisplayFields& fields);
  // The reader's settings first when it has them; the field dialog is not
  // in this version, so without reader settings nothing changes.
  void EditDisplayFields();

  void ComputeExtent() override;

  // The record nearest to World within Radius (world units; negative: any
  // distance), which shrinks to the distance found; -1 when none.
  int32_t FindNearestRecord(TdgtViewPort& viewport, const TPoint2D& world, double& radius) const;
  void SelectNear(TdgtViewPort& viewport, const TPoint2D& world);
  void SelectRecordAt(TdgtViewPort& viewport, int32_t index, const TRecordCallback& callback,
                      bool addToSelection) override;
  void MoveToRecord(TdgtViewPort& viewport, int32_t index) override;
  // Records whose device point lies in Region (device pixels).
  void SelectInRegion(const QRegion& region) override;

  // A 100 ms timer runs PlaybackTick until the record count stops growing.
  void StartPlayback();
  void PlaybackTick();
  bool Playing() const;

  int32_t CurrentIndex() const { return FCurrentIndex; }
  int32_t HighlightIndex() const { return FHighlightIndex; }
  // A record moved to outside the view is centred in a view of the current
  // size; otherwise the view becomes a square of +-2000 world units on it.
  bool FollowRecord = false;
  // The progress of drawing the records, from 0 to 100; renderers take a
  // copy when they are made.
  TThemeProgress OnProgress;

protected:
  TThemeVectorObjIO* PointReader() const;
  // Toggles the xor highlight of a record on the draw and display buffers.
  void Highlight(TdgtViewPort& viewport, int32_t index, int32_t mode);
  // A copy of the records, the field tables and the reader's settings.
  std::unique_ptr<TLayerRenderer> DoCreateRenderer() override;

private:
  bool DeviceRecordPoint(TdgtViewPort& viewport, TThemeVectorObjIO& reader, int32_t index, QPoint& p) const;

  TThemeLayerBinding FBinding;
  int32_t FCurrentIndex = -1;
  int32_t FHighlightIndex = -1;
  int32_t FPlaybackCount = -1;
  std::unique_ptr<QTimer> FTimer;
};
