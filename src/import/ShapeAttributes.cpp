/*
 * Reads the dBASE table beside a shapefile into column definitions plus one entry group per
 * record. Each column's entry type comes from its dBASE type letter, and each non-blank value is
 * parsed by TFieldEntry::FromText. A missing table yields nothing, and an unreadable one yields
 * only a warning.
 */
#include "import/ShapeAttributes.h"

#include "core/Exceptions.h"
#include "io/DbfTable.h"
#include "io/VectorFileSet.h"

namespace fs = std::filesystem;
using namespace DigitalMapElements;

namespace {

TFieldEntryType EntryType(const TDbfField& field) {
  switch (field.Type) {
    case 'N':
    case 'F':
      // N(9,0) is an integer, while N(10,0) or N(8,2) become reals; F follows the same rule.
      return field.Decimals == 0 && field.Length <= 9 ? fetInteger : fetFloat;
    case 'L':
      return fetBoolean;
    default:
      return fetText;
  }
}

}  // namespace

TShapeAttributes ReadShapeAttributes(const fs::path& shp) {
  TShapeAttributes Attributes;
  const fs::path Dbf = FileBeside(shp, ".dbf");
  std::error_code Error;
  if (!fs::is_regular_file(Dbf, Error)) return Attributes;
  TDbfTable Table;
  try {
    Table = ReadDbfFile(Dbf);
  } catch (const Exception& Failure) {
    Attributes.Warnings.push_back(Dbf.string() + ": attributes left out: " + Failure.what());
    return Attributes;
  }
  Attributes.Warnings = Table.Warnings;
  for (const TDbfField& Field : Table.Fields) {
    TFieldDef Def;
    Def.SetName(Field.Name);
    Def.Type = EntryType(Field);
    Attributes.Columns.push_back(Def);
  }
  Attributes.Rows.reserve(Table.RowCount);
  for (uint32_t Row = 0; Row < Table.RowCount; ++Row) {
    TFieldEntries& Group = Attributes.Rows.emplace_back();
    for (size_t I = 0; I < Table.Fields.size(); ++I) {
      const TFieldDef& Column = Attributes.Columns[I];
      const auto Type = static_cast<TFieldEntryType>(Column.Type);
      const std::string& Text = Table.Value(Row, I);
      // A blank cell becomes an empty entry of the column's type, so FromText never receives an
      // empty string.
      if (Text.empty()) {
        Group.emplace_back(Column.Name, Type, std::string());
        continue;
      }
      TFieldEntry Entry;
      TFieldEntry::FromText(Column.Name, Type, Text, Entry);
      Group.push_back(std::move(Entry));
    }
  }
  return Attributes;
}
