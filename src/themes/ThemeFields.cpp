/*
 * Holds the theme fields as owned pointers, and AddField keeps each FieldCode to one entry by
 * putting a new field in the place of an earlier one with the same code. Every file form fills or
 * writes this one list. LoadFromStream reads a signed count, checks it against the bytes each
 * field needs, loads each field through AddField and then sorts by code. SaveToStream writes the
 * count and then each field in list order. Modified reports each field's Modified flag, and
 * MarkSaved clears it.
 */
#include "themes/ThemeFields.h"

#include <algorithm>

#include "core/ByteStream.h"
#include "core/Exceptions.h"
#include "core/Format.h"
#include "core/Stream.h"
#include "document/GeoNodeItems.h"

ZEV_DEFINE_PLAIN_CLASS(TdgtThemeFields, TObject)

TdgtThemeField& TdgtThemeFields::AddField(std::unique_ptr<TdgtThemeField> field) {
  if (!field) throw EInvalidArgument("No theme field to add");
  const uint32_t code = field->Description().FieldCode;
  for (auto& held : FFields)
    if (held->Description().FieldCode == code) {
      // The old field is destroyed here, so a reference that AddField returned for it earlier no
      // longer points at a held field.
      held = std::move(field);
      return *held;
    }
  FFields.push_back(std::move(field));
  return *FFields.back();
}

TdgtThemeField& TdgtThemeFields::AddField(const TThemeFieldDesc& desc) {
  auto field = std::make_unique<TdgtThemeField>(this);
  field->SetDescription(desc);
  return AddField(std::move(field));
}

TdgtThemeField& TdgtThemeFields::Fields(int index) const {
  if (index < 0 || index >= Count()) throw EListError(Format("List index out of bounds (%d)", {index}));
  return *FFields[static_cast<size_t>(index)];
}

bool TdgtThemeFields::FieldsOfTheme(int32_t themeCode, std::vector<TdgtThemeField*>& list) const {
  // A negative code adds nothing. The list is not cleared first, so entries the caller put in
  // count toward the answer. A field 0x00012305 belongs to theme 0x00012300.
  if (themeCode >= 0)
    for (const auto& field : FFields)
      if ((field->Description().FieldCode & ~0xFFu) == static_cast<uint32_t>(themeCode)) list.push_back(field.get());
  return !list.empty();
}

bool TdgtThemeFields::Modified() const {
  return std::any_of(FFields.begin(), FFields.end(), [](const auto& f) { return f->Modified; });
}

void TdgtThemeFields::Assign(const TObject& source) {
  const auto* fields = dynamic_cast<const TdgtThemeFields*>(&source);
  if (!fields) throw EInvalidCast("Invalid Class");
  // Without this return, Clear would destroy the source's own fields before they could be copied.
  if (fields == this) return;
  Clear();
  // The codes of a collection are unique already.
  for (const auto& field : fields->FFields) {
    FFields.push_back(std::make_unique<TdgtThemeField>(this));
    FFields.back()->Assign(*field);
  }
}

void TdgtThemeFields::SortByCode() {
  std::stable_sort(FFields.begin(), FFields.end(), [](const auto& a, const auto& b) {
    return a->Description().FieldCode < b->Description().FieldCode;
  });
}

void TdgtThemeFields::MarkSaved() {
  for (auto& field : FFields) field->Modified = false;
}

void TdgtThemeFields::RequireFile(const std::filesystem::path& fileName) {
  if (!RegularFileExists(fileName)) throw EDPSFileNotExists("File \"" + fileName.string() + "\" does not exist");
}

void TdgtThemeFields::LoadFromStream(TStream& stream) {
  TByteReader reader(stream);
  // Cleared before reading, so a stream that fails part way leaves only the fields read so far.
  Clear();
  const int32_t count = reader.ReadInt32("theme field count");
  if (count < 0) throw EReadError(Format("Invalid theme field count (%d)", {count}));
  reader.CheckCount(count, TThemeFieldDesc::Size + 4, "theme fields");
  for (int32_t i = 0; i < count; ++i) {
    auto field = std::make_unique<TdgtThemeField>(this);
    field->LoadFromStream(reader);
    AddField(std::move(field));
  }
  // If a code appears twice in the stream, AddField has already merged the two and the later field
  // wins.
  SortByCode();
}

void TdgtThemeFields::SaveToStream(TStream& stream) {
  TByteWriter writer(stream);
  writer.WriteInt32(Count());
  for (auto& field : FFields) field->SaveToStream(writer);
}
