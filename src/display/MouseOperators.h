#pragma once
// The map control's mouse operators, the class that decides who receives the
// mouse for each, and the combination of a new selection shape with the
// outline already shown, chosen by the modifier keys.
#include <Qt>

#include <cstdint>

enum TMouseOperator : uint8_t {
  mpNone,
  mpSelect,
  mpPan,
  mpLine,
  mpRectangle,
  mpEllipse,
  mpCircle,
  mpPline,
  mpPRgn,
  mpSymbol,
  mpText,
  mpImage,
  mpArc,
  mpPolyBezier,
  mpTemperature,
  mpAmpereMeter,
  mpZoomIn,
  mpZoomOut,
  mpZoomWin,
  mpZoomReal,
  mpRotateTest,
  mpM_Distance,
  mpM_Area,
  mpM_PolyDist,
  mpM_PolyArea,
  mpS_Point,
  mpS_Rectangle,
  mpS_Circle,
  mpS_Polygon
};

inline constexpr int MouseOperatorCount = mpS_Polygon + 1;

// Who receives the mouse.
enum TOperatorClass : uint8_t {
  ocLayers = 0,      // broadcast to the layers through the layer manager
  ocCreation = 1,    // the entity designer creates an entity of the operator's kind
  ocSelect = 2,      // the entity designer selects and edits entities
  ocNavigation = 3,  // zoom and pan
  ocShapes = 4       // measuring and selection by shape
};

// The class of an operator value; its top bit is a flag and is ignored.
// Raises ERangeError for a value that names no operator.
TOperatorClass OperatorClass(uint8_t operatorValue);

// How a new selection shape meets the outline already shown.
enum TCombinationMode : int32_t {
  cmReplace = 0,  // the new shape alone
  cmUnion = 1,
  cmIntersection = 2,
  cmDifference = 3,
  cmExclusiveOr = 4
};

// The combination the held keys ask for. Without an outline there is nothing
// to combine with. Shift unites, Alt subtracts, Shift with Alt intersects,
// Shift with Ctrl takes the exclusive or; Ctrl alone does nothing.
TCombinationMode SelectionCombination(Qt::KeyboardModifiers keys, bool outlineExists);
