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
int LastProfileHolding(const TThemeFieldProfiles& Profiles, int32_t Value) {
  for (int i = static_cast<int>(Profiles.size()) - 1; i >= 0; --i)
    if (Profiles[size_t(i)].From <= Value && Value <= Profiles[size_t(i)].Value) return i;
  return -1;
}

}  // namespace

TThemeFieldTable BuildFieldTable(const TdgtTheme* Theme, const TThemeDisplayFields& Fields) {
  const TdgtThemes* Group = Theme ? Theme->GetGroup() : nullptr;
  TThemeFieldTable Table;
  Table.reserve(Fields.size());
  QPoint Offset;
  for (const TThemeDisplayField& Display : Fields) {
    TThemeFieldEntry Entry;
    if (Group && Display.FieldPos < Group->Fields().size()) Entry.Field = Group->Fields()[Display.FieldPos];
    if (Entry.Field) {
      Entry.Profiles = Entry.Field->CopyProfilesSwapped();
      Entry.MaxPixel = SwapRedBlue(Entry.Field->Description().FieldMaxColor) & 0xFFFFFF;
    }
    Entry.FieldIndex = static_cast<int32_t>(Display.FieldCode & 0xFF);
    Offset += QPoint(Display.DX, Display.DY);
    Entry.MarkOffset = Offset;
    Entry.Display = Display;
    Table.push_back(std::move(Entry));
  }
  return Table;
}

TOwnedFieldTable::TOwnedFieldTable(const TThemeFieldTable& Table) : FTable(Table) {
  for (TThemeFieldEntry& Entry : FTable) {
    if (!Entry.Field) continue;
    auto Copy = std::make_unique<TdgtThemeField>(nullptr);
    Copy->Assign(*Entry.Field);
    Entry.Field = FFields.emplace_back(std::move(Copy)).get();
  }
}

uint32_t FieldPixel(const TThemeFieldEntry& Entry, int32_t Value) {
  if (!Entry.Field) return (0xC0C0C0u + static_cast<uint32_t>(Value) * 128u) & 0xFFFFFF;
  const TThemeFieldProfiles& Profiles = Entry.Profiles;
  if (Profiles.empty()) return Entry.MaxPixel;
  // The top of the last range is where the overflow begins; a single value
  // is its own profile's.
  if (!Entry.Field->Description().IsSingleValues() && Value >= Profiles.back().Value) return Entry.MaxPixel;
  const int Found = LastProfileHolding(Profiles, Value);
  return Found < 0 ? Entry.MaxPixel : Profiles[size_t(Found)].Color;
}

bool CellPixel(const TThemeFieldProfiles& Profiles, int32_t Value, uint32_t& Pixel) {
  if (Value == NoCellValue) return false;
  if (Profiles.empty()) {
    Pixel = 0;
    return true;
  }
  const int Found = LastProfileHolding(Profiles, Value);
  Pixel = Found < 0 ? NoProfilePixel : Profiles[size_t(Found)].Color;
  return true;
}

void FillFieldInfo(const TThemeFieldTable& Table, TFieldInfoList& List) {
  for (const TThemeFieldEntry& Entry : Table) {
    if (!Entry.Field) continue;
    const TdgtThemeField& Field = *Entry.Field;
    const bool Ranges = !Field.Description().IsSingleValues();
    TFieldInfo Info;
    Info.Name = FixedText(Field.Description().FieldName) + "=" + std::to_string(Entry.Display.FieldPos);
    Info.Lines.push_back({Ranges ? "1" : "0", 0});
    Info.Lines.push_back({Trim(FixedText(Field.Description().FieldUnit)), 0});
    for (int i = 0; i < Field.ProfileCount(); ++i)
      Info.Lines.push_back({Field.ProfileText(i), Field.Profiles(i).Color});
    if (Ranges) Info.Lines.push_back({Field.OverflowText(), Field.Description().FieldMaxColor});
    List.push_back(std::move(Info));
  }
}

void FillLegends(TdgtBaseLayerNode& Layer, const TThemeFieldTable& Table) {
  Layer.ClearLegends();
  for (const TThemeFieldEntry& Entry : Table) {
    if (!Entry.Field) continue;
    const TdgtThemeField& Field = *Entry.Field;
    TdgtBaseLegends& Legends = Layer.AddLegends(FixedText(Field.Description().FieldName));
    Legends.Tag = Entry.FieldIndex;
    for (int i = 0; i < Field.ProfileCount(); ++i) Legends.AddLegend(Field.ProfileText(i), Field.Profiles(i).Color);
    if (!Field.Description().IsSingleValues())
      Legends.AddLegend(Field.OverflowText(), Field.Description().FieldMaxColor);
  }
  // The layer tree refreshes the node, and the map control's legend with it.
  Layer.DoChange();
}

// ---- TThemeLayerBinding -----------------------------------------------------

TThemeLayerBinding::TThemeLayerBinding(TObject* Owner) : FTheme(dynamic_cast<TdgtTheme*>(Owner)) {}

int32_t TThemeLayerBinding::TypeCode() const {
  const TdgtThemes* Group = FTheme ? FTheme->GetGroup() : nullptr;
  return Group ? Group->TypeCode() : NoThemeType;
}

bool TThemeLayerBinding::SetDisplayFields(const TThemeDisplayFields& Fields) {
  if (Fields.empty() || Fields == FDisplayFields) return false;
  FDisplayFields = Fields;
  return true;
}

void TThemeLayerBinding::Bind(TdgtLayerAbstract& Layer) {
  if (!FTheme) {
    Layer.SetExtent(EmptyRect2D);
    return;
  }
  Layer.SetCaption(FTheme->GetName());
  Layer.SetExtent(FTheme->Block().Extent);
  FDisplayFields = FTheme->DisplayFields();
}

// ---- positions --------------------------------------------------------------

template <class TReader>
bool RecordWorldPoint(TReader& Reader, const TdgtLayerAbstract& Layer, int32_t Index, TPoint2D& World) {
  Reader.Seek(Index);
  TPoint2D Position{NoPosition, NoPosition};
  Reader.GetPosition(&Position);
  if (Position.X == NoPosition && Position.Y == NoPosition) return false;
  Layer.DataToWorld(Position, World);
  return true;
}

template <class TReader>
TRect2D RecordsExtent(const TdgtLayerAbstract& Layer, const TdgtTheme* Theme, TReader* Reader) {
  TRect2D Result = EmptyRect2D;
  if (!Theme) return Result;
  const TRect2D& Bounds = Theme->Block().Bounds;
  if (ValidRectangle(Bounds)) {
    for (const TPoint2D& Corner : {TPoint2D{Bounds.Left, Bounds.Top}, TPoint2D{Bounds.Right, Bounds.Top},
                                   TPoint2D{Bounds.Left, Bounds.Bottom}, TPoint2D{Bounds.Right, Bounds.Bottom}}) {
      TPoint2D World;
      Layer.DataToWorld(Corner, World);
      RectangleExpand2(Result, World);
    }
    return Result;
  }
  if (!Reader || Reader->GetAccessMode() == 1) return Result;
  const int32_t Count = Reader->GetRecordCount();
  for (int32_t i = 0; i < Count; ++i) {
    TPoint2D World;
    if (RecordWorldPoint(*Reader, Layer, i, World)) RectangleExpand2(Result, World);
  }
  return Result;
}

template TRect2D RecordsExtent<TThemeVectorObjIO>(const TdgtLayerAbstract&, const TdgtTheme*, TThemeVectorObjIO*);
template TRect2D RecordsExtent<TThemeSymbolObjIO>(const TdgtLayerAbstract&, const TdgtTheme*, TThemeSymbolObjIO*);
template bool RecordWorldPoint<TThemeVectorObjIO>(TThemeVectorObjIO&, const TdgtLayerAbstract&, int32_t, TPoint2D&);
template bool RecordWorldPoint<TThemeSymbolObjIO>(TThemeSymbolObjIO&, const TdgtLayerAbstract&, int32_t, TPoint2D&);

bool WorldPointVisible(const TdgtViewPort& Viewport, const TPoint2D& World) {
  TRect2D View;
  ValidateRectangle(Viewport.ViewRect(), View);
  return PointInRectangle2(World.X, World.Y, View);
}

std::string LogThemeFailure(const char* What) {
  std::string Text = What;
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

void ReportThemeDrawFailure(const char* What) { CurrentRenderContext().AddError(LogThemeFailure(What)); }
