#pragma once
// How a point theme layer draws: the records copied from the reader (world
// points through the layer's conversion, the displayed fields' values, the
// marked flag) and walked with copies of the field tables, so that neither
// the layer nor the theme is read while drawing.
#include <zevAveveve.h>

#include <QPoint>

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "display/ViewPortUnit.h"
#include "themes/ThemeLayerCommon.h"
#include "themes/ThemeLayerRenderer.h"

class QPainter;
class TdgtLayerAbstract;

using TThemeProgress = std::function<void(int percent)>;

// Records First..Last of a reader as a layer places them.
struct TThemePointRecords {
  int32_t First = 0;
  size_t Fields = 0;
  std::vector<TPoint2D> World;
  // Whether a record has a position, and whether the reader marked it.
  std::vector<uint8_t> Positioned, Marked;
  // Fields values a record, for every record.
  std::vector<int32_t> Values;

  int32_t Count() const { return static_cast<int32_t>(World.size()); }
  int32_t Last() const { return First + Count() - 1; }
  const int32_t* ValuesOf(int32_t record) const { return Values.data() + size_t(record) * Fields; }
};

TThemePointRecords CopyPointRecords(TThemeVectorObjIO& reader, const TdgtLayerAbstract& layer,
                                    const TThemeFieldTable& table, int32_t first, int32_t last);

// The per-field crosses of the selected record at device point P.
void DrawFieldCrosses(QPainter& painter, const TThemeFieldTable& table, const QPoint& p);

// One walk over copied records into one of the viewport's buffers: a mark
// per field in its value's colour, labels, and the reader's own drawing of
// each record when it has one (OwnDrawing, null for none).
void DrawPointRecords(TdgtViewPort& viewport, TViewBuffer buffer, const TThemeFieldTable& table,
                      const TThemePointRecords& records, int32_t overlapMode, TThemeVectorObjIO* ownDrawing,
                      const TThemeProgress& progress);

// The renderer of a point theme layer: every record, then the selected one
// marked by the reader and crossed; progress is reported from 0 to 100.
class TThemeVectorRenderer final : public TThemeLayerRenderer {
public:
  // Reader is the open theme's reader (null for none), read now.
  TThemeVectorRenderer(const TdgtLayerAbstract& layer, TThemeVectorObjIO* reader, std::weak_ptr<TThemeObjIO> lease,
                       const TThemeFieldTable& table, TThemeProgress progress);

protected:
  void DoRender(TdgtViewPort& viewport) override;

private:
  void Copy(const TdgtLayerAbstract& layer, TThemeVectorObjIO& reader);
  void DrawCopy(TdgtViewPort& viewport, TThemeVectorObjIO* reader);
  void MarkSelected(TdgtViewPort& viewport, TThemeVectorObjIO* reader);

  TOwnedFieldTable FTable;
  TThemeProgress FProgress;
  TThemePointRecords FRecords;
  bool FCopied = false;
  bool FPerDraw = false;
  bool FOwnDrawing = false;
  int32_t FSelected = -1;
  int32_t FOverlapMode = 0;
};
