/*
 * Base answers of the descriptor families: a descriptor that gives no layer type, draw order, map
 * kind or option code raises an Exception.
 */
#include "document/KindClasses.h"

#include "core/Exceptions.h"

int32_t TLayerClass::LayerType() const { throw Exception("Unknow Layer Type"); }
int32_t TLayerClass::LayerDrawOrder() const { throw Exception("Unknow Layer Draw Order"); }
int32_t TMapClass::MapKind() const { throw Exception("Unknow Map Kind"); }
int32_t TOptionClass::OptionCode() const { throw Exception("Unknow Option Code"); }
