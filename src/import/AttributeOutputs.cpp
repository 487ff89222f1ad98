#include "import/AttributeOutputs.h"

#include "core/Format.h"
#include "import/ImportMapBase.h"
#include "import/OutputNames.h"
#include "io/VectorFileSet.h"
#include "io/VectorFileSyntax.h"
#include "maps/ElementMaps.h"

namespace fs = std::filesystem;
using namespace DigitalMapElements;

void TAttributeOutputs::AddLabels(const TdgtObject& element) {
  TPoint3D Centre;
  element.GetCenter(Centre);
  for (size_t C = 0; C < FColumns.size(); ++C) {
    if (FColumns[C].Type != fetText) continue;
    for (const TFieldEntries& Group : element.Fields.Groups)
      for (const TFieldEntry& Entry : Group)
        if (Entry.Name() == FColumns[C].Name && !Entry.AsText().empty()) {
          // A label block's text is one line.
          FLabels[C].push_back(EscapeLineText(Entry.AsText()));
          FLabels[C].push_back(Format("%.6f %.6f", {Centre.X, Centre.Y}));
        }
  }
}

void TAttributeOutputs::WriteLabelMaps(TMapFileReader& reader, const fs::path& base) const {
  // Column names come from the file: made safe, and distinct even where
  // two differ only in case.
  std::vector<std::string> Names;
  for (const TFieldDef& Column : FColumns) Names.push_back(Column.Name);
  const std::vector<std::string> FileNames = DistinctFileNames(Names);
  for (size_t C = 0; C < FLabels.size(); ++C) {
    if (FLabels[C].empty()) continue;
    const fs::path File = base.string() + FileNames[C] + ".LBL";
    WriteFileLines(File, FLabels[C]);
    // The text map reads its labels from the file alone.
    reader.AddMap(TdgtTexterMap::ClassMapKind(), File, {}, {}, reader.Bounds(), {});
  }
}

void WriteFieldValueDataSet(TMapFileReader& reader, const fs::path& vfv, const TFieldDefs& columns,
                            const TLines& lines) {
  WriteFileLines(vfv, lines);
  reader.AddDataSet(columns, vfv);
}
