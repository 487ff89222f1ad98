#pragma once
// What the four theme layers share: the theme they show with a copy of its
// display fields, the table of theme fields those display fields point to,
// the colour rules of field values and the reading of record positions.
//
// Colours in the tables are pixel values in the buffers' own order (blue in
// the low byte); PixelColour turns one back into the colour value that the
// viewport's drawing takes.
#include <zevAveveve.h>

#include <QPoint>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "display/LayerFieldInfo.h"
#include "themes/Theme.h"
#include "themes/ThemeField.h"
#include "themes/TuningDataIO.h"

class TdgtBaseLayerNode;
class TdgtLayerAbstract;
class TdgtViewPort;

// A missing cell of raster and grid data (NoFieldValue and NoPosition mark
// a field without value and a record without position).
inline constexpr int32_t NoCellValue = -2147483647;

// Red and blue exchanged: a colour value to a pixel value and back.
constexpr uint32_t SwapRedBlue(uint32_t colour) {
  return ((colour & 0xFF) << 16) | (colour & 0xFF00) | ((colour >> 16) & 0xFF);
}
constexpr uint32_t PixelColour(uint32_t pixel) { return SwapRedBlue(pixel); }

// One display field with what drawing needs of it.
struct TThemeFieldEntry {
  // The theme field at the display field's position in its group, or null.
  const TdgtThemeField* Field = nullptr;
  // The field's profiles and FieldMaxColor as pixel values.
  TThemeFieldProfiles Profiles;
  uint32_t MaxPixel = 0;
  // The field of the record that GetValue reads (FieldCode and 255).
  int32_t FieldIndex = 0;
  // Running sums of the display fields' DX and DY up to this one, in pixels.
  QPoint MarkOffset;
  TThemeDisplayField Display;
};
using TThemeFieldTable = std::vector<TThemeFieldEntry>;

// The table of `Fields` against the field list of the theme's group.
TThemeFieldTable BuildFieldTable(const TdgtTheme* theme, const TThemeDisplayFields& fields);

// A field table that holds copies of its theme fields, for a renderer that
// may outlive the theme's group. Moving it keeps the copies where they are.
class TOwnedFieldTable {
public:
  explicit TOwnedFieldTable(const TThemeFieldTable& table);
  const TThemeFieldTable& Table() const { return FTable; }
  size_t size() const { return FTable.size(); }
  const TThemeFieldEntry& operator[](size_t index) const { return FTable[index]; }

private:
  std::vector<std::unique_ptr<TdgtThemeField>> FFields;
  TThemeFieldTable FTable;
};

// The pixel value of a field value for records: a field without a theme field
// takes a grey made of the value; otherwise the last profile (searched from
// the end) that holds the value, else FieldMaxColor. A value at or above the
// top of the last range, and any value of a field without profiles, takes
// FieldMaxColor; single values are matched as they are.
uint32_t FieldPixel(const TThemeFieldEntry& entry, int32_t value);
// The pixel value of a raster or grid cell: false for a missing cell; the
// last profile holding the value, 0xC0C0C0 when none does, black without
// profiles.
bool CellPixel(const TThemeFieldProfiles& profiles, int32_t value, uint32_t& pixel);

// Per display field with a theme field: its name "=" position, the ranged
// flag, the unit and the profile lines (the overflow last for ranges).
void FillFieldInfo(const TThemeFieldTable& table, TFieldInfoList& list);
// Replaces the legend nodes of Layer by one per display field with a theme
// field, holding the profile texts and colours (and the overflow for ranges),
// then tells the layer tree that the layer changed.
void FillLegends(TdgtBaseLayerNode& layer, const TThemeFieldTable& table);

// The theme a layer shows, with its own copy of the display fields and the
// table built from them.
class TThemeLayerBinding {
public:
  // Owner is the theme (or anything else, which makes a layer without one).
  explicit TThemeLayerBinding(TObject* owner);

  TdgtTheme* Theme() const { return FTheme; }
  // The open theme's reader, null while the theme is closed.
  TThemeObjIO* Reader() const { return FTheme ? FTheme->GetReader() : nullptr; }
  std::weak_ptr<TThemeObjIO> ReaderLease() const {
    return FTheme ? FTheme->ReaderLease() : std::weak_ptr<TThemeObjIO>();
  }
  // The group's theme type code, NoThemeType without a theme.
  int32_t TypeCode() const;
  const TThemeDisplayFields& DisplayFields() const { return FDisplayFields; }
  // False when Fields is empty or the same as the copy.
  bool SetDisplayFields(const TThemeDisplayFields& fields);
  const TThemeFieldTable& Table() const { return FTable; }
  void RebuildTable() { FTable = BuildFieldTable(FTheme, FDisplayFields); }
  // Caption, extent and display fields of Layer from the theme.
  void Bind(TdgtLayerAbstract& layer);

private:
  TdgtTheme* FTheme;
  TThemeDisplayFields FDisplayFields;
  TThemeFieldTable FTable;
};

// The world point of record Index as Layer draws it: Seek, GetPosition, then
// the layer's conversion into the viewport's world. False for a record
// without position. TReader is any reader of point records.
template <class TReader>
bool RecordWorldPoint(TReader& reader, const TdgtLayerAbstract& layer, int32_t index, TPoint2D& world);
// The extent of a point theme in Layer's world: the corners of the theme's
// Bounds when it has any, else every record's position (not for readers that
// load only while drawing).
template <class TReader>
TRect2D RecordsExtent(const TdgtLayerAbstract& layer, const TdgtTheme* theme, TReader* reader);
// Whether a world point lies in the viewport's world rectangle.
bool WorldPointVisible(const TdgtViewPort& viewport, const TPoint2D& world);

// Inside a catch block: What and the reason of the exception being handled
// ("What: reason", or "What: unknown error"), written to the log. A failure
// while drawing also goes to the render's warnings (the current render
// context), so that the render that lost the layer says so.
std::string LogThemeFailure(const char* what);
void ReportThemeDrawFailure(const char* what);
