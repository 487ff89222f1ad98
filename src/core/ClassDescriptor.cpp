/*
 * Each descriptor holds a name and a parent pointer, and these form a chain that ends at TObject's
 * descriptor, whose parent is null. Ancestry is found by walking that chain, and the base factory
 * always raises.
 */
#include "core/ClassDescriptor.h"

#include "core/Exceptions.h"
#include "core/StringUtils.h"

TClassDescriptor::TClassDescriptor(std::string_view name, const TClassDescriptor* parent)
    : FName(name), FParent(parent) {}

// A class inherits from itself. Descriptors are compared by address, so two descriptors with the
// same name are still distinct.
bool TClassDescriptor::InheritsFrom(const TClassDescriptor& ancestor) const {
  for (const TClassDescriptor* c = this; c; c = c->FParent)
    if (c == &ancestor) return true;
  return false;
}

bool TClassDescriptor::ClassNameIs(std::string_view name) const { return SameText(FName, name); }

std::unique_ptr<TObject> TClassDescriptor::CreateForOwner(TObject*) const {
  throw EDPSType("Cannot create an instance of the abstract class " + FName);
}

const TClassDescriptor& TObject::StaticClass() {
  static const TClassDescriptor descriptor("TObject", nullptr);
  return descriptor;
}
