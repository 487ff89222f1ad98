#pragma once
// A visible vector layer that claims a theme type and draws the fields it is
// given, in the form theme layers tell the legend.
#include <initializer_list>
#include <string>
#include <utility>

#include "display/LayerBase.h"

class TLegendTestLayer : public TdgtLayerVector {
public:
  TLegendTestLayer(int32_t typeCode, TFieldInfoList fields)
      : TdgtLayerVector(nullptr), TypeCode(typeCode), Fields(std::move(fields)) {
    SetVisible(true);
  }
  int32_t ThemeTypeCode() const override { return TypeCode; }
  void GetFieldInfo(TFieldInfoList& list) const override { list = Fields; }

  int32_t TypeCode;
  TFieldInfoList Fields;
};

// A field item: "Name=Index", the ranged flag, the unit, then the profiles.
inline TFieldInfo LegendField(const std::string& nameAndIndex, const std::string& unit,
                              std::initializer_list<TFieldInfoLine> profiles) {
  TFieldInfo Field{nameAndIndex, {{"1", 0}, {unit, 0}}};
  Field.Lines.insert(Field.Lines.end(), profiles);
  return Field;
}
