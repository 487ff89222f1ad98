/*
 * Maps mouse operator values to operator classes through a table built at compile time. It also
 * chooses how a new selection combines with an existing outline from the held modifier keys.
 */
#include "display/MouseOperators.h"

#include <array>
#include <string>

#include "core/Exceptions.h"

namespace {

// The ranges rely on the enum's order; entries that no range or assignment sets keep the enum's
// zero value.
constexpr std::array<TOperatorClass, MouseOperatorCount> ClassOf = [] {
  std::array<TOperatorClass, MouseOperatorCount> Classes{};
  for (int Op = mpLine; Op <= mpAmpereMeter; ++Op) Classes[Op] = ocCreation;
  for (int Op = mpM_Distance; Op <= mpS_Polygon; ++Op) Classes[Op] = ocShapes;
  Classes[mpNone] = Classes[mpRotateTest] = ocLayers;
  Classes[mpSelect] = ocSelect;
  Classes[mpPan] = Classes[mpZoomIn] = Classes[mpZoomOut] = Classes[mpZoomWin] = Classes[mpZoomReal] = ocNavigation;
  return Classes;
}();

}  // namespace

TOperatorClass OperatorClass(uint8_t operatorValue) {
  // The top bit is masked off, so v and v | 0x80 share a class; only a masked value at or above
  // the count throws.
  const int Op = operatorValue & 0x7F;
  if (Op >= MouseOperatorCount) throw ERangeError("No mouse operator has the value " + std::to_string(operatorValue));
  return ClassOf[Op];
}

TCombinationMode SelectionCombination(Qt::KeyboardModifiers keys, bool outlineExists) {
  // Without an outline the keys are ignored. Shift with Alt takes precedence over Control.
  if (!outlineExists) return cmReplace;
  const bool Shift = keys.testFlag(Qt::ShiftModifier), Alt = keys.testFlag(Qt::AltModifier);
  if (Shift && Alt) return cmIntersection;
  if (Shift) return keys.testFlag(Qt::ControlModifier) ? cmExclusiveOr : cmUnion;
  if (Alt) return cmDifference;
  return cmReplace;
}
