#pragma once
// PROJ's objects owned the C++ way: each handle frees its object with the
// matching PROJ call when it goes.
#include <proj.h>

#include <memory>

struct TProjContextDeleter {
  void operator()(PJ_CONTEXT* context) const { proj_context_destroy(context); }
};
struct TProjObjectDeleter {
  void operator()(PJ* object) const { proj_destroy(object); }
};
struct TProjListDeleter {
  void operator()(PJ_OBJ_LIST* list) const { proj_list_destroy(list); }
};
struct TProjFactoryDeleter {
  void operator()(PJ_OPERATION_FACTORY_CONTEXT* factory) const { proj_operation_factory_context_destroy(factory); }
};

using TProjContext = std::unique_ptr<PJ_CONTEXT, TProjContextDeleter>;
using TPJ = std::unique_ptr<PJ, TProjObjectDeleter>;
using TProjList = std::unique_ptr<PJ_OBJ_LIST, TProjListDeleter>;
using TProjFactory = std::unique_ptr<PJ_OPERATION_FACTORY_CONTEXT, TProjFactoryDeleter>;
