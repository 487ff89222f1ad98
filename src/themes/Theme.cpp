/*
 * Implements the theme tree items: their stored block, display fields and field definitions, and
 * the reader that opens a theme's data. ReadData and WriteData stream the name, source, block,
 * display fields and field defs in one fixed order. The setters mark the item changed only when a
 * value really differs. DoOpen creates a reader for the group's type code, copies its header and
 * bounds into the block, and keeps the reader only once it has opened; DoClose and FreeState
 * release it. Commit wraps the tree item's commit and asks whether to remove a theme whose commit
 * fails.
 */
#include "themes/Theme.h"

#include <cstring>
#include <filesystem>

#include "core/AppLog.h"
#include "core/ByteStream.h"
#include "core/Format.h"
#include "core/StringUtils.h"
#include "core/UserInterface.h"
#include "themes/ThemeGroup.h"

namespace fs = std::filesystem;

ZEV_DEFINE_TREE_ITEM(TdgtTheme, TTVNItem)
ZEV_DEFINE_TREE_ITEM(TdgtThemeVector, TdgtTheme)
ZEV_DEFINE_TREE_ITEM(TdgtThemeRaster, TdgtTheme)
ZEV_DEFINE_TREE_ITEM(TdgtThemeSymbol, TdgtTheme)
ZEV_DEFINE_TREE_ITEM(TdgtThemeSPGrid, TdgtTheme)

// --- Records --------------------------------------------------------------------

void TThemeDisplayField::Read(TByteReader& reader) {
  FieldCode = reader.ReadUInt32("display field code");
  FieldPos = reader.ReadUInt8("display field position");
  Shown = reader.ReadUInt8("display field flag");
  // Offsets are stored as unsigned bytes and read back signed: 0xFE becomes -2.
  DX = static_cast<int8_t>(reader.ReadUInt8("display field offset"));
  DY = static_cast<int8_t>(reader.ReadUInt8("display field offset"));
  MarkShape = reader.ReadUInt8("mark shape");
  MarkSize = reader.ReadUInt8("mark size");
  ShowText = reader.ReadUInt8("show text");
  TextMode = reader.ReadUInt8("text mode");
  // The fields are read in the same order that Write stores them.
  reader.ReadInto(Reserved, "display field");
}

void TThemeDisplayField::Write(TByteWriter& writer) const {
  writer.WriteUInt32(FieldCode);
  for (uint8_t byte :
       {FieldPos, Shown, static_cast<uint8_t>(DX), static_cast<uint8_t>(DY), MarkShape, MarkSize, ShowText, TextMode})
    writer.WriteUInt8(byte);
  writer.WriteBytes(Reserved);
}

TThemeDisplayFields ReadDisplayFields(TByteReader& reader) {
  const int32_t count = reader.ReadInt32("display field count");
  // A negative count raises before anything is allocated. CheckCount is given the record size
  // before the vector is sized.
  if (count < 0) throw EReadError(Format("Invalid display field count (%d)", {count}));
  reader.CheckCount(count, TThemeDisplayField::RecordSize, "display fields");
  TThemeDisplayFields fields(static_cast<size_t>(count));
  for (TThemeDisplayField& field : fields) field.Read(reader);
  return fields;
}

void WriteDisplayFields(TByteWriter& writer, const TThemeDisplayFields& fields) {
  writer.WriteInt32(static_cast<int32_t>(fields.size()));
  for (const TThemeDisplayField& field : fields) field.Write(writer);
}

namespace {

TRect2D ReadRect(TByteReader& reader) {
  TRect2D rect;
  // The order is Left, Top, Right, Bottom, the same order WriteRect uses.
  rect.Left = reader.ReadDouble("rectangle");
  rect.Top = reader.ReadDouble("rectangle");
  rect.Right = reader.ReadDouble("rectangle");
  rect.Bottom = reader.ReadDouble("rectangle");
  return rect;
}

void WriteRect(TByteWriter& writer, const TRect2D& rect) {
  for (double value : {rect.Left, rect.Top, rect.Right, rect.Bottom}) writer.WriteDouble(value);
}

// Bytewise, as the block is stored: NaN bounds compare equal to themselves.
bool SameRect(const TRect2D& a, const TRect2D& b) { return std::memcmp(&a, &b, sizeof(TRect2D)) == 0; }

}  // namespace

void TThemeBlock::Read(TByteReader& reader) {
  Extent = ReadRect(reader);
  Bounds = ReadRect(reader);
  reader.ReadInto(Header, "theme header");
  reader.ReadInto(Spare, "theme block");
}

void TThemeBlock::Write(TByteWriter& writer) const {
  WriteRect(writer, Extent);
  WriteRect(writer, Bounds);
  writer.WriteBytes(Header);
  writer.WriteBytes(Spare);
}

// Rectangles compare bytewise, so 0.0 and -0.0 count as different while bit-identical NaNs count
// as equal.
bool TThemeBlock::operator==(const TThemeBlock& other) const {
  return SameRect(Extent, other.Extent) && SameRect(Bounds, other.Bounds) && Header == other.Header &&
         Spare == other.Spare;
}

// --- Theme ---------------------------------------------------------------------

TdgtTheme::TdgtTheme(TObject* owner) : TTVNItem(owner) {}

TdgtTheme::~TdgtTheme() { BeforeDestruction(); }

std::unique_ptr<TdgtTheme> TdgtTheme::CreateTheme(TObject* group, int32_t dataType, TStream* stream) {
  switch (dataType) {
    case ThemeDataVector:
      return NewItem<TdgtThemeVector>(group, stream);
    case ThemeDataRaster:
      return NewItem<TdgtThemeRaster>(group, stream);
    default:
      // Only the vector and raster data types are created here; any other type raises EDPSType.
      throw EDPSType(Format("unsupport data type %d", {dataType}));
  }
}

// A new theme with a file name goes by its full path; any other theme goes by FName.
std::string TdgtTheme::GetName() const { return IsNew() && !FFileName.empty() ? FFileName : FName; }

// The last path component of FName without its extension, e.g. roads from data/roads.csv.
std::string TdgtTheme::GetCaption() const { return FileNameWithoutExt(fs::path(FName).filename().string()); }

void TdgtTheme::SetFileName(std::string_view path) {
  // Only a new theme takes a file name, and only when the path differs from GetName. The name,
  // file and source then all follow the path.
  if (!IsNew() || path == GetName()) return;
  FFileName = path;
  FName = fs::path(FFileName).filename().string();
  FSource = FFileName;
  Changed();
}

void TdgtTheme::SetHeader(const std::array<uint8_t, ZEV_THEME_HEADER_SIZE>& header) {
  // Here and in the setters below, the item is marked changed only when the value differs.
  if (header == FBlock.Header) return;
  FBlock.Header = header;
  Changed();
}

void TdgtTheme::SetBounds(const TRect2D& bounds) {
  if (SameRect(bounds, FBlock.Bounds)) return;
  FBlock.Bounds = bounds;
  Changed();
}

void TdgtTheme::SetExtent(const TRect2D& extent) {
  if (SameRect(extent, FBlock.Extent)) return;
  FBlock.Extent = extent;
  Changed();
}

void TdgtTheme::SetDisplayFields(const TThemeDisplayFields& fields) {
  if (fields == FDisplayFields) return;
  FDisplayFields = fields;
  Changed();
}

void TdgtTheme::SetFieldDefs(const TFieldDefs& fieldDefs) {
  if (fieldDefs == FFieldDefs) return;
  FFieldDefs = fieldDefs;
  Changed();
}

TdgtThemes* TdgtTheme::GetGroup() const { return dynamic_cast<TdgtThemes*>(GetOwner()); }

// -1 when the theme has no group.
int32_t TdgtTheme::GetDataType() const { return GetGroup() ? GetGroup()->DataType() : -1; }

void TdgtTheme::EnsureDisplayFields() {
  // It fills from the group's defaults only when the theme has no fields; with no group the fields
  // stay empty.
  if (FDisplayFields.empty()) ResetDisplayFields();
}

void TdgtTheme::ResetDisplayFields() {
  if (const TdgtThemes* group = GetGroup()) SetDisplayFields(group->DefaultDisplayFields());
}

void TdgtTheme::SyncDisplayFields() {
  const TdgtThemes* group = GetGroup();
  // Unlike EnsureDisplayFields, this replaces any fields that differ from the group's defaults.
  if (group && FDisplayFields != group->DefaultDisplayFields()) ResetDisplayFields();
}

void TdgtTheme::CopyDataFile(std::string_view newPath) const {
  // The copy comes from the source path, or from the file name when no source is set. Copying onto
  // the same path, as SameText compares them, does nothing.
  const fs::path from = fs::path(FSource.empty() ? FFileName : FSource);
  const fs::path to = fs::path(newPath);
  if (SameText(from.string(), to.string())) return;
  std::error_code ec;
  // Both a false result and a set error code raise EDPSFile.
  if (!fs::copy_file(from, to, fs::copy_options::overwrite_existing, ec) || ec)
    throw EDPSFile(Format("Copy %s file %s fail.", {GetCaption(), to.filename().string()}));
}

// --- Tree item -------------------------------------------------------------------

void TdgtTheme::CopyFields(const TdgtTheme& source) {
  // Copying a theme onto itself is skipped, and the reader is never copied.
  if (&source == this) return;
  FName = source.FName;
  FFileName = source.FFileName;
  FSource = source.FSource;
  FBlock = source.FBlock;
  FDisplayFields = source.FDisplayFields;
  FFieldDefs = source.FFieldDefs;
  FLines = source.FLines;
  FQuoteChar = source.FQuoteChar;
  FDelimiter = source.FDelimiter;
}

void TdgtTheme::AssignTo(TTVNodeItem& dest) const {
  TTVNItem::AssignTo(dest);
  // Unlike AssignFromSame, this does not mark the destination changed.
  if (auto* theme = dynamic_cast<TdgtTheme*>(&dest)) theme->CopyFields(*this);
}

void TdgtTheme::AssignFromSame(const TTVNodeItem& source, int32_t mode) {
  TTVNItem::AssignFromSame(source, mode);
  if (const auto* theme = dynamic_cast<const TdgtTheme*>(&source)) {
    CopyFields(*theme);
    Changed();
  }
}

void TdgtTheme::Unbind() {
  TTVNItem::Unbind();
  FName.clear();
  FFileName.clear();
  // The quote and delimiter go back to a double quote and a comma; FSource is kept.
  FQuoteChar = "\"";
  FDelimiter = ",";
}

void TdgtTheme::FreeState() {
  TTVNItem::FreeState();
  FFieldDefs.clear();
  FReader.reset();
}

void TdgtTheme::Reset() {
  TTVNItem::Reset();
  FName.clear();
  FFileName.clear();
}

void TdgtTheme::ReadData(TStream& stream) {
  TByteReader reader(stream);
  FName = reader.ReadLongString("theme name");
  FSource = reader.ReadLongString("theme source");
  FBlock.Read(reader);
  FDisplayFields = ReadDisplayFields(reader);
  FFieldDefs = ReadFieldDefs(reader);
  // A stream without display fields gets the group's defaults.
  EnsureDisplayFields();
}

void TdgtTheme::WriteData(TStream& stream) {
  // The group's defaults replace the display fields before writing, so a theme with a group always
  // stores them.
  ResetDisplayFields();
  TByteWriter writer(stream);
  writer.WriteLongString(FName);
  writer.WriteLongString(FSource);
  FBlock.Write(writer);
  WriteDisplayFields(writer, FDisplayFields);
  WriteFieldDefs(writer, FFieldDefs);
}

// --- Opening and committing --------------------------------------------------------

void TdgtTheme::DoOpen() {
  TTVNItem::DoOpen();
  const TdgtThemes* group = GetGroup();
  // Without a group, or when the group has no reader, the theme opens with no reader.
  if (!group || !group->HasReader()) return;
  // Held locally until the reader has opened: a reader that fails is freed
  // and the theme stays closed.
  TThemeIOHandle reader(group->TypeCode());
  reader->Open(FSource.c_str());
  std::array<uint8_t, ZEV_THEME_HEADER_SIZE> header{};
  reader->GetHeader(header.data());
  // The header and bounds go through the setters, so a reader that reports new values marks the
  // theme changed.
  SetHeader(header);
  TRect2D bounds{};
  reader->GetBounds(&bounds);
  SetBounds(bounds);
  // Only access mode 0 loads the data here.
  if (reader->GetAccessMode() == 0) reader->Load(FSource.c_str());
  FReader.emplace(std::move(reader));
}

void TdgtTheme::DoClose() {
  if (FReader) {
    // The handle frees the reader even when Close raises.
    std::optional<TThemeIOHandle> reader = std::move(FReader);
    // A moved-from optional is still engaged, so it is reset to leave FReader empty before Close
    // runs.
    FReader.reset();
    if ((*reader)->IsLoaded()) (*reader)->Close();
  }
  TTVNItem::DoClose();
}

void TdgtTheme::CommitOwnState() {
  // A deleted theme is closed before the commit and the file check.
  if (GetState() == isDeleted) CloseAll();
  // A new theme names a file outside the document: without it there is
  // nothing to save.
  std::error_code ec;
  if (IsNew() && !FFileName.empty() && !fs::exists(fs::path(FFileName), ec))
    throw EDPSFileNotExists(Format("File %s Not Exists!", {FFileName}));
  TTVNItem::Commit();
}

void TdgtTheme::Commit() {
  // A theme with a blank name is not committed.
  if (Trim(GetName()).empty()) return;
  try {
    CommitOwnState();
  } catch (const std::exception& e) {
    // A deleted theme goes whatever its reader answered on closing.
    if (IsDeleted()) {
      WriteLog(Format("Closing the deleted theme %s failed: %s", {GetName(), std::string(e.what())}));
      return;
    }
    // Declining rethrows the failure; accepting deletes the theme. Only std::exception failures
    // reach this handler.
    if (!AskConfirm(Format("%s\r\nRemove the theme %s from the geo set?", {std::string(e.what()), GetName()}))) throw;
    Delete();
  }
}
