#pragma once
// The attribute table beside a shapefile (its ".dbf") as the columns and
// field entries of the imported shapes.
#include <filesystem>
#include <string>
#include <vector>

#include "document/FieldDefs.h"
#include "io/PropertyFields.h"

struct TShapeAttributes {
  TFieldDefs Columns;
  // One group per row of the table, in row order (the records' order).
  std::vector<DigitalMapElements::TFieldEntries> Rows;
  std::vector<std::string> Warnings;
};

// The table beside Shp, any case of ".dbf"; none there: no columns. A
// table that cannot be read leaves the shapes without attributes, with a
// warning. Numbers of up to nine digits without decimals are whole numbers,
// other numbers reals, logicals Booleans, the rest (dates included) text;
// a blank value stays empty.
TShapeAttributes ReadShapeAttributes(const std::filesystem::path& shp);
