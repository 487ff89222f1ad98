#pragma once
// The collection of all theme fields, keyed by FieldCode, with its three
// configuration forms: an INI file, an XML document and the stream form of
// the option file.
#include <cstdint>
#include <filesystem>
#include <memory>
#include <vector>

#include "core/ClassDescriptor.h"
#include "themes/ThemeField.h"

class TStream;

class TdgtThemeFields : public TObject {
  ZEV_CLASS(TClassDescriptor)
public:
  TdgtThemeFields() = default;
  TdgtThemeFields(const TdgtThemeFields&) = delete;
  TdgtThemeFields& operator=(const TdgtThemeFields&) = delete;

  // Takes ownership. A field of a code already held takes that field's place:
  // files name each field once.
  TdgtThemeField& AddField(std::unique_ptr<TdgtThemeField> field);
  TdgtThemeField& AddField(const TThemeFieldDesc& desc);
  void Clear() { FFields.clear(); }
  int Count() const { return static_cast<int>(FFields.size()); }
  uint32_t Codes(int index) const { return Fields(index).Description().FieldCode; }
  TdgtThemeField& Fields(int index) const;
  // Appends the fields of the theme type `themeCode` (FieldCode without its
  // low 8 bits); answers whether `list` holds any.
  bool FieldsOfTheme(int32_t themeCode, std::vector<TdgtThemeField*>& list) const;
  bool Modified() const;
  // Raises "Invalid Class" for an object that is not a field collection.
  void Assign(const TObject& source);

  // The file loads raise EDPSFileNotExists for a missing file and EDPSFile
  // for a folder or device; a load that raises leaves the fields as they
  // were. The saves replace their file all at once (AtomicFile.h), merging
  // into what it held; a folder, a device, or contents that TMemIniFile or
  // TdgtXML::CheckContent refuses are refused, and the file stays.
  //
  // Adds the file's fields, in FieldCode order. A file holding bytes of no
  // text raises EDPSFile (TMemIniFile).
  void LoadFromIni(const std::filesystem::path& fileName);
  // Writes every field into the file's own section; sections of other
  // fields that the file still holds are removed, anything else stays.
  void SaveToIni(const std::filesystem::path& fileName);
  // Replaces the fields with those of the file's MetaData element, in
  // document order. A file without a whole MetaData element, or one that
  // TdgtXML::CheckContent refuses, raises EDPSInvalid; a number that cannot
  // be read raises EConvertError.
  void LoadFromXML(const std::filesystem::path& fileName);
  // Writes the fields as the MetaData element of the file's THEMEROOT.
  void SaveToXML(const std::filesystem::path& fileName);
  // Replaces the fields; in FieldCode order.
  void LoadFromStream(TStream& stream);
  void SaveToStream(TStream& stream);

private:
  void SortByCode();
  void MarkSaved();
  static void RequireFile(const std::filesystem::path& fileName);

  std::vector<std::unique_ptr<TdgtThemeField>> FFields;
};
