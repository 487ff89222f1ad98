#pragma once
// A theme group: the themes of one registered theme reader (type code),
// with the display fields a new theme starts with.
#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

#include "document/GeoNodeItems.h"
#include "themes/Theme.h"

class TdgtThemeField;
class TdgtThemeManager;

class TdgtThemes : public TTVNItem {
  ZEV_CLASS(TTreeItemClass)
public:
  explicit TdgtThemes(TObject* owner);
  ~TdgtThemes() override;

  // The group of the reader registered under `typeCode`, owned by `manager`.
  static std::unique_ptr<TdgtThemes> CreateGroup(TObject* manager, int32_t typeCode);

  int32_t TypeCode() const { return FTypeCode; }
  // The reader's data type from the registry, -1 for an unregistered code.
  int32_t DataType() const { return FDataType; }
  // Whether a reader is registered for TypeCode.
  bool HasReader() const;
  TdgtThemeManager* Manager() const;
  // Every theme, deleted ones (until the commit) included.
  int Count() const { return static_cast<int>(FThemes.size()); }
  TdgtTheme& Theme(int index) const;
  const std::vector<TdgtThemeField*>& Fields() const { return FFields; }
  const TThemeDisplayFields& DefaultDisplayFields() const { return FDefaultDisplayFields; }
  void SetDefaultDisplayFields(const TThemeDisplayFields& fields);

  // A new theme of the group's data type, not yet added.
  std::unique_ptr<TdgtTheme> NewTheme();
  // Adds `theme` (made with this group as owner), or a copy of `source`.
  // A live theme of the same name raises EDPSIdentifierCollision. The theme
  // takes the group's default display fields. Answers its index; -1 for none.
  int Add(std::unique_ptr<TdgtTheme> theme);
  int AddCopy(const TdgtTheme& source);
  // The first theme whose GetName equals `name`, or whose Name equals the
  // file name of `name`, ignoring case; -1 if none.
  int IndexOfName(std::string_view name, bool includeDeleted = false) const;
  void DeleteTheme(int index);
  // Closes and drops every theme; their files stay as they are.
  void RemoveAllThemes();
  // Fields := the manager's theme fields of TypeCode.
  void RefreshFields();
  // With fields and no default display field, the first field becomes it.
  void EnsureDefaultDisplayField();
  // After the manager's fields changed: refreshes Fields, forgets default
  // display fields whose field is gone, ensures a default one, and gives it
  // to the themes that have none.
  void FollowFields();

  // Tree item.
  std::string GetCaption() const override;
  int GetImageIndex() const override { return 345; }
  bool NeedsSave() const override;
  void DoValidate() override;
  // Commits deleted themes, then the others, then drops the deleted ones.
  void Commit() override;
  void ReadData(TStream& stream) override;
  // Commits first, so deleted themes are not written.
  void WriteData(TStream& stream) override;
  bool RefreshChildren() override;

private:
  void SetTypeCode(int32_t typeCode);
  void CheckCollision(const TdgtTheme& theme) const;

  int32_t FTypeCode = 0;
  int32_t FDataType = -1;
  std::vector<std::unique_ptr<TdgtTheme>> FThemes;
  std::vector<TdgtThemeField*> FFields;
  TThemeDisplayFields FDefaultDisplayFields;
};
