#pragma once
// The attribute outputs of a vector import beside its name.VEC: one text
// map per text column (each value placed at its element's centre) and the
// field-value file, registered as a data set. The MapInfo and shape
// importers share them.
#include <filesystem>
#include <vector>

#include "document/FieldDefs.h"
#include "io/DigitalMapElements.h"

class TMapFileReader;

class TAttributeOutputs {
public:
  explicit TAttributeOutputs(const TFieldDefs& columns) : FColumns(columns), FLabels(columns.size()) {}

  // The element's non-empty values of each text column, for the labels.
  void AddLabels(const DigitalMapElements::TdgtObject& element);
  // Writes Base + column name + ".LBL" for each text column that gave
  // labels and registers it as a text map.
  void WriteLabelMaps(TMapFileReader& reader, const std::filesystem::path& base) const;

private:
  const TFieldDefs& FColumns;
  std::vector<DigitalMapElements::TLines> FLabels;
};

// Writes the field-value lines to Vfv and registers it as a data set of
// the columns.
void WriteFieldValueDataSet(TMapFileReader& reader, const std::filesystem::path& vfv, const TFieldDefs& columns,
                            const DigitalMapElements::TLines& lines);
