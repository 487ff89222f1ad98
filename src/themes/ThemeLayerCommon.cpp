/*
 * Turns a theme's display fields into a table of entries that drawing uses: field, pixel-order
 * profiles, overflow pixel and mark offset. It also holds the colour rules for record values and
 * raster cells, fills field info and legend nodes from a table, binds a layer to its theme, and
 * converts record positions into world points and extents. LogThemeFailure turns the exception
 * being handled into a log line that the renderers reuse.
 */
#include "themes/ThemeLayerCommon.h"

#include <exception>

#include "core/AppLog.h"
#include "core/StringUtils.h"
#include "display/LayerBase.h"
#include "display/ViewPortUnit.h"
#include "drawing/RenderContext.h"
#include "geometry/Geometry2D.h"
#include "themes/ThemeGroup.h"

namespace {

constexpr uint32_t NoProfilePixel = 0xC0C0C0;

// The last profile (searched from the end) holding the value, or -1.
int LastProfileHolding(const TThemeFieldProfiles& profiles, int32_t value) {
  // Searching from the end lets later profiles win where ranges overlap; with [0..10] and [5..20],
  // the value 7 finds index 1.
  for (int i = static_cast<int>(profiles.size()) - 1; i >= 0; --i)
    if (profiles[size_t(i)].From <= value && value <= profiles[size_t(i)].Value) return i;
  return -1;
}

}  // namespace

// Each display field gets an entry even when its position has no theme field, so table index and
// display-field index stay equal.
TThemeFieldTable BuildFieldTable(const TdgtTheme* theme, const TThemeDisplayFields& fields) {
  const TdgtThemes* Group = theme ? theme->GetGroup() : nullptr;
  TThemeFieldTable Table;
  Table.reserve(fields.size());
  QPoint Offset;
  for (const TThemeDisplayField& Display : fields) {
    TThemeFieldEntry Entry;
    // A FieldPos past the end of the group's field list leaves Field null rather than reading out
    // of range.
    if (Group && Display.FieldPos < Group->Fields().size()) Entry.Field = Group->Fields()[Display.FieldPos];
    if (Entry.Field) {
      Entry.Profiles = Entry.Field->CopyProfilesSwapped();
      // The mask keeps only the 24 colour bits after red and blue are exchanged.
      Entry.MaxPixel = SwapRedBlue(Entry.Field->Description().FieldMaxColor) & 0xFFFFFF;
    }
    Entry.FieldIndex = static_cast<int32_t>(Display.FieldCode & 0xFF);
    // Offsets accumulate; display fields with DX 3 and then 5 get mark offsets of 3 and 8.
    Offset += QPoint(Display.DX, Display.DY);
    Entry.MarkOffset = Offset;
    Entry.Display = Display;
    Table.push_back(std::move(Entry));
  }
  return Table;
}

// Each copy lives in its own unique_ptr, so the entry's repointed Field stays valid when FFields
// grows or the table is moved.
TOwnedFieldTable::TOwnedFieldTable(const TThemeFieldTable& table) : FTable(table) {
  for (TThemeFieldEntry& Entry : FTable) {
    if (!Entry.Field) continue;
    auto Copy = std::make_unique<TdgtThemeField>(nullptr);
    Copy->Assign(*Entry.Field);
    Entry.Field = FFields.emplace_back(std::move(Copy)).get();
  }
}

uint32_t FieldPixel(const TThemeFieldEntry& entry, int32_t value) {
  // The grey is computed and then wrapped to 24 bits; the value 1 gives 0xC0C0C0 + 128 = 0xC0C140.
  if (!entry.Field) return (0xC0C0C0u + static_cast<uint32_t>(value) * 128u) & 0xFFFFFF;
  const TThemeFieldProfiles& Profiles = entry.Profiles;
  if (Profiles.empty()) return entry.MaxPixel;
  // The top of the last range is where the overflow begins; a single value
  // is its own profile's.
  if (!entry.Field->Description().IsSingleValues() && value >= Profiles.back().Value) return entry.MaxPixel;
  const int Found = LastProfileHolding(Profiles, value);
  // A value that no profile holds also falls back to MaxPixel.
  return Found < 0 ? entry.MaxPixel : Profiles[size_t(Found)].Color;
}

bool CellPixel(const TThemeFieldProfiles& profiles, int32_t value, uint32_t& pixel) {
  // A missing cell leaves the pixel untouched and tells the caller to skip it.
  if (value == NoCellValue) return false;
  if (profiles.empty()) {
    pixel = 0;
    return true;
  }
  const int Found = LastProfileHolding(profiles, value);
  pixel = Found < 0 ? NoProfilePixel : profiles[size_t(Found)].Color;
  return true;
}

// Appends to List without clearing it. The colours here are the field's own colour values, not the
// pixel-order copies in the table.
void FillFieldInfo(const TThemeFieldTable& table, TFieldInfoList& list) {
  for (const TThemeFieldEntry& Entry : table) {
    if (!Entry.Field) continue;
    const TdgtThemeField& Field = *Entry.Field;
    const bool Ranges = !Field.Description().IsSingleValues();
    TFieldInfo Info;
    // The position makes the names unique when one field is shown twice.
    Info.Name = FixedText(Field.Description().FieldName) + "=" + std::to_string(Entry.Display.FieldPos);
    Info.Lines.push_back({Ranges ? "1" : "0", 0});
    Info.Lines.push_back({Trim(FixedText(Field.Description().FieldUnit)), 0});
    for (int i = 0; i < Field.ProfileCount(); ++i)
      Info.Lines.push_back({Field.ProfileText(i), Field.Profiles(i).Color});
    if (Ranges) Info.Lines.push_back({Field.OverflowText(), Field.Description().FieldMaxColor});
    list.push_back(std::move(Info));
  }
}

void FillLegends(TdgtBaseLayerNode& layer, const TThemeFieldTable& table) {
  // Old legends go first, so the layer ends with exactly one legend group per entry that has a
  // field.
  layer.ClearLegends();
  for (const TThemeFieldEntry& Entry : table) {
    if (!Entry.Field) continue;
    const TdgtThemeField& Field = *Entry.Field;
    TdgtBaseLegends& Legends = layer.AddLegends(FixedText(Field.Description().FieldName));
    // The tag carries the record field index, so a legend can be matched to the values it colours.
    Legends.Tag = Entry.FieldIndex;
    for (int i = 0; i < Field.ProfileCount(); ++i) Legends.AddLegend(Field.ProfileText(i), Field.Profiles(i).Color);
    if (!Field.Description().IsSingleValues())
      Legends.AddLegend(Field.OverflowText(), Field.Description().FieldMaxColor);
  }
  // The layer tree refreshes the node, and the map control's legend with it.
  layer.DoChange();
}

// ---- TThemeLayerBinding -----------------------------------------------------

TThemeLayerBinding::TThemeLayerBinding(TObject* owner) : FTheme(dynamic_cast<TdgtTheme*>(owner)) {}

int32_t TThemeLayerBinding::TypeCode() const {
  const TdgtThemes* Group = FTheme ? FTheme->GetGroup() : nullptr;
  return Group ? Group->TypeCode() : NoThemeType;
}

bool TThemeLayerBinding::SetDisplayFields(const TThemeDisplayFields& fields) {
  // Returns whether the copy changed. The table is not rebuilt here, so the caller must call
  // RebuildTable.
  if (fields.empty() || fields == FDisplayFields) return false;
  FDisplayFields = fields;
  return true;
}

void TThemeLayerBinding::Bind(TdgtLayerAbstract& layer) {
  // Without a theme, only the extent is cleared; the caption and the display fields are left as
  // they were.
  if (!FTheme) {
    layer.SetExtent(EmptyRect2D);
    return;
  }
  layer.SetCaption(FTheme->GetName());
  layer.SetExtent(FTheme->Block().Extent);
  // Bind replaces the display-field copy but does not rebuild the table.
  FDisplayFields = FTheme->DisplayFields();
}

// ---- positions --------------------------------------------------------------

template <class TReader>
bool RecordWorldPoint(TReader& reader, const TdgtLayerAbstract& layer, int32_t index, TPoint2D& world) {
  // Position starts as NoPosition, so a reader that writes nothing counts as unpositioned. A
  // record is rejected only when both coordinates are unset.
  reader.Seek(index);
  TPoint2D Position{NoPosition, NoPosition};
  reader.GetPosition(&Position);
  if (Position.X == NoPosition && Position.Y == NoPosition) return false;
  layer.DataToWorld(Position, world);
  return true;
}

template <class TReader>
TRect2D RecordsExtent(const TdgtLayerAbstract& layer, const TdgtTheme* theme, TReader* reader) {
  TRect2D Result = EmptyRect2D;
  if (!theme) return Result;
  const TRect2D& Bounds = theme->Block().Bounds;
  // Each of the four corners is converted and added, so the extent is the box around the converted
  // corners.
  if (ValidRectangle(Bounds)) {
    for (const TPoint2D& Corner : {TPoint2D{Bounds.Left, Bounds.Top}, TPoint2D{Bounds.Right, Bounds.Top},
                                   TPoint2D{Bounds.Left, Bounds.Bottom}, TPoint2D{Bounds.Right, Bounds.Bottom}}) {
      TPoint2D World;
      layer.DataToWorld(Corner, World);
      RectangleExpand2(Result, World);
    }
    return Result;
  }
  // Readers in access mode 1 give an empty extent instead of being walked record by record.
  if (!reader || reader->GetAccessMode() == 1) return Result;
  const int32_t Count = reader->GetRecordCount();
  for (int32_t i = 0; i < Count; ++i) {
    TPoint2D World;
    if (RecordWorldPoint(*reader, layer, i, World)) RectangleExpand2(Result, World);
  }
  return Result;
}

// The templates are defined in this file, so only these four instantiations exist for other files.
template TRect2D RecordsExtent<TThemeVectorObjIO>(const TdgtLayerAbstract&, const TdgtTheme*, TThemeVectorObjIO*);
template TRect2D RecordsExtent<TThemeSymbolObjIO>(const TdgtLayerAbstract&, const TdgtTheme*, TThemeSymbolObjIO*);
template bool RecordWorldPoint<TThemeVectorObjIO>(TThemeVectorObjIO&, const TdgtLayerAbstract&, int32_t, TPoint2D&);
template bool RecordWorldPoint<TThemeSymbolObjIO>(TThemeSymbolObjIO&, const TdgtLayerAbstract&, int32_t, TPoint2D&);

bool WorldPointVisible(const TdgtViewPort& viewport, const TPoint2D& world) {
  TRect2D View;
  ValidateRectangle(viewport.ViewRect(), View);
  return PointInRectangle2(world.X, world.Y, View);
}

// The bare throw rethrows the active exception; called outside a catch block it ends the program
// through std::terminate.
std::string LogThemeFailure(const char* what) {
  std::string Text = what;
  try {
    throw;
  } catch (const std::exception& E) {
    (Text += ": ") += E.what();
  } catch (...) {
    Text += ": unknown error";
  }
  WriteLog(Text);
  return Text;
}

// The text is logged and also added to the current render's errors.
void ReportThemeDrawFailure(const char* what) { CurrentRenderContext().AddError(LogThemeFailure(what)); }
