#pragma once
// A theme: one data source of the host (a measurement file, for example),
// read through the theme reader registered for its group's type code. The
// reader lives only while the theme is open.
#include <zevAveveve.h>

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "display/LayerNodeUnit.h"
#include "document/FieldDefs.h"
#include "document/GeoNodeItems.h"
#include "themes/ThemeIOHandle.h"

class TByteReader;
class TByteWriter;
class TdgtThemes;

// How a theme layer shows one theme field; 16 bytes when stored.
struct TThemeDisplayField {
  static constexpr int64_t RecordSize = 16;
  uint32_t FieldCode = 0;
  uint8_t FieldPos = 0;
  uint8_t Shown = 1;
  int8_t DX = 0;
  int8_t DY = 0;
  uint8_t MarkShape = 0;
  uint8_t MarkSize = 0;
  uint8_t ShowText = 0;
  uint8_t TextMode = 0;
  std::array<uint8_t, 4> Reserved{};

  void Read(TByteReader& reader);
  void Write(TByteWriter& writer) const;
  bool operator==(const TThemeDisplayField&) const = default;
};
using TThemeDisplayFields = std::vector<TThemeDisplayField>;

// The list form: a 32-bit count, then the records.
TThemeDisplayFields ReadDisplayFields(TByteReader& reader);
void WriteDisplayFields(TByteWriter& writer, const TThemeDisplayFields& fields);

// Extent, bounds, the reader's header and 4 spare bytes, stored and compared
// as one 364-byte block.
struct TThemeBlock {
  static constexpr int64_t RecordSize = 364;
  TRect2D Extent{};
  TRect2D Bounds{};
  std::array<uint8_t, ZEV_THEME_HEADER_SIZE> Header{};
  std::array<uint8_t, 4> Spare{};

  void Read(TByteReader& reader);
  void Write(TByteWriter& writer) const;
  bool operator==(const TThemeBlock& other) const;
};

// Data types of theme readers that themes can be made of.
inline constexpr int32_t ThemeDataVector = 0;
inline constexpr int32_t ThemeDataRaster = 1;

class TdgtTheme : public TTVNItem, public TThemeLayerOwner {
  ZEV_CLASS(TTreeItemClass)
public:
  explicit TdgtTheme(TObject* owner);
  ~TdgtTheme() override;

  // A theme of `dataType` (0 vector, 1 raster) owned by `group`, read from
  // `stream` when one is given. Other data types raise EDPSType
  // "unsupport data type %d".
  static std::unique_ptr<TdgtTheme> CreateTheme(TObject* group, int32_t dataType, TStream* stream = nullptr);

  // FileName while the theme is new (Name for a new copy of a saved theme,
  // which has no FileName), Name afterwards.
  std::string GetName() const;
  const std::string& Name() const { return FName; }
  const std::string& FileName() const { return FFileName; }
  const std::string& Source() const { return FSource; }
  const TThemeBlock& Block() const { return FBlock; }
  const TThemeDisplayFields& DisplayFields() const { return FDisplayFields; }
  const TFieldDefs& FieldDefs() const { return FFieldDefs; }
  std::vector<std::string>& Lines() { return FLines; }
  const std::string& QuoteChar() const { return FQuoteChar; }
  const std::string& Delimiter() const { return FDelimiter; }

  // Only while the theme is new and when `path` differs from GetName.
  void SetFileName(std::string_view path);
  void SetHeader(const std::array<uint8_t, ZEV_THEME_HEADER_SIZE>& header);
  void SetBounds(const TRect2D& bounds);
  void SetExtent(const TRect2D& extent);
  void SetDisplayFields(const TThemeDisplayFields& fields);
  void SetFieldDefs(const TFieldDefs& fieldDefs);

  TdgtThemes* GetGroup() const;
  // The reader of the open theme, null while closed.
  TThemeObjIO* GetReader() const { return FReader ? FReader->Reader() : nullptr; }
  // A watch on that reader that expires when the theme closes.
  std::weak_ptr<TThemeObjIO> ReaderLease() const { return FReader ? FReader->Lease() : std::weak_ptr<TThemeObjIO>(); }
  int32_t GetDataType() const;
  int32_t ThemeDataType() const override { return GetDataType(); }

  void EnsureDisplayFields();
  void ResetDisplayFields();
  // When DisplayFields differs from the group's default list, takes it.
  void SyncDisplayFields();
  // Copies the data file to `newPath`, replacing a file there; nothing when
  // `newPath` names the current file. Raises EDPSFile on failure.
  void CopyDataFile(std::string_view newPath) const;

  // Tree item.
  std::string GetCaption() const override;
  int GetImageIndex() const override { return 344; }
  void AssignTo(TTVNodeItem& dest) const override;
  void AssignFromSame(const TTVNodeItem& source, int32_t mode) override;
  void Unbind() override;
  void FreeState() override;
  void Reset() override;
  void ReadData(TStream& stream) override;
  void WriteData(TStream& stream) override;
  void DoOpen() override;
  void DoClose() override;
  // A theme whose commit fails is removed only when the user agrees;
  // otherwise it stays as it was and the error passes on.
  void Commit() override;

private:
  // Everything but the reader, which stays the target's own.
  void CopyFields(const TdgtTheme& source);
  void CommitOwnState();

  std::string FName;
  std::string FFileName;
  std::string FSource;
  TThemeBlock FBlock;
  TThemeDisplayFields FDisplayFields;
  TFieldDefs FFieldDefs;
  std::vector<std::string> FLines;
  std::string FQuoteChar = "\"";
  std::string FDelimiter = ",";
  std::optional<TThemeIOHandle> FReader;
};

class TdgtThemeVector : public TdgtTheme {
  ZEV_CLASS(TTreeItemClass)
public:
  using TdgtTheme::TdgtTheme;
  int GetImageIndex() const override { return 346; }
};

class TdgtThemeRaster : public TdgtTheme {
  ZEV_CLASS(TTreeItemClass)
public:
  using TdgtTheme::TdgtTheme;
};

// Grid and symbol data: shown by their layers, but not made by CreateTheme.
class TdgtThemeSymbol : public TdgtTheme {
  ZEV_CLASS(TTreeItemClass)
public:
  using TdgtTheme::TdgtTheme;
  int GetImageIndex() const override { return 346; }
};

class TdgtThemeSPGrid : public TdgtTheme {
  ZEV_CLASS(TTreeItemClass)
public:
  using TdgtTheme::TdgtTheme;
};
