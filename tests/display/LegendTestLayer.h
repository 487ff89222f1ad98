#pragma once
// A visible vector layer that claims a theme type and draws the fields it is
// given, in the form theme layers tell the legend.
#include <initializer_list>
#include <string>
#include <utility>

#include "display/LayerBase.h"

class TLegendTestLayer : public TdgtLayerVector {
public:
  TLegendTestLayer(int32_t TypeCode, TFieldInfoList Fields)
      : TdgtLayerVector(nullptr), TypeCode(TypeCode), Fields(std::move(Fields)) {
    SetVisible(true);
  }
  int32_t ThemeTypeCode() const override { return TypeCode; }
  void GetFieldInfo(TFieldInfoList& List) const override { List = Fields; }

  int32_t TypeCode;
  TFieldInfoList Fields;
};

// A field item: "Name=Index", the ranged flag, the unit, then the profiles.
inline TFieldInfo LegendField(const std::string& NameAndIndex, const std::string& Unit,
                              std::initializer_list<TFieldInfoLine> Profiles) {
  TFieldInfo Field{NameAndIndex, {{"1", 0}, {Unit, 0}}};
  Field.Lines.insert(Field.Lines.end(), Profiles);
  return Field;
}
