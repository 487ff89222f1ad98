#pragma once
// The theme manager (geo item code 4): one theme group per registered theme
// reader, and the geo set's own copy of the theme fields, so that a geo set
// file carries the field descriptions it was drawn with.
#include <cstdint>
#include <functional>
#include <memory>
#include <string_view>
#include <vector>

#include "document/GeoSetManager.h"
#include "themes/ThemeFields.h"
#include "themes/ThemeGroup.h"

class TdgtThemeManager : public TdgtGeoSetItem {
  ZEV_CLASS(TTreeItemClass)
public:
  static constexpr int32_t Code = 4;
  // Fills a new manager's fields; the library sets it to the theme-field
  // option at start-up. Without one a manager starts with no fields.
  using TFieldsSource = std::function<void(TdgtThemeFields&)>;
  static void SetFieldsSource(TFieldsSource source);

  // Makes one group per registered theme reader, in registry order.
  explicit TdgtThemeManager(TObject* owner);
  ~TdgtThemeManager() override;

  int GroupCount() const { return static_cast<int>(FGroups.size()); }
  TdgtThemes& Group(int index) const;
  // The group of `typeCode`, or null.
  TdgtThemes* FindGroup(int32_t typeCode) const;
  TdgtThemeFields& Fields() const { return *FFields; }
  // -1 when no group has `typeCode` or it holds a theme named `path`
  // (ignoring case); otherwise adds a theme for `path` and answers its index.
  int AddTheme(int32_t typeCode, std::string_view path);
  // Every group's themes closed and dropped.
  void RemoveAllThemes();
  // Takes the fields of the source again, after the host loaded new ones:
  // groups and their themes without display fields take the first field.
  void TakeSourceFields();

  // Tree item and manager.
  std::string GetCaption() const override;
  int GetImageIndex() const override { return 258; }
  int32_t GeoItemCode() const override { return Code; }
  bool NeedsSave() const override;
  void DoReset() override;
  void DoValidate() override;
  // Stored groups join the registered group of the same type code; a group
  // whose reader is not registered is dropped with a log line.
  void ReadFromStream(TStream& stream) override;
  void WriteToStream(TStream& stream) override;
  void Commit() override;
  bool RefreshChildren() override;
  // Themes go to the group of the same type code (TMergeMode).
  void MergeInto(TdgtGeoSetItem& target, int32_t mode) const override;
  void MergeFrom(const TObject* source, int32_t mode) override;

private:
  void LoadDefaultFields();
  void RefreshGroupFields();

  std::vector<std::unique_ptr<TdgtThemes>> FGroups;
  std::unique_ptr<TdgtThemeFields> FFields = std::make_unique<TdgtThemeFields>();
};

// Registers the theme manager as geo item 4.
void RegisterThemeManager();
