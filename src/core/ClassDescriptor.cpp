#include "core/ClassDescriptor.h"

#include <algorithm>
#include <cctype>

#include "core/Exceptions.h"

TClassDescriptor::TClassDescriptor(std::string_view name, const TClassDescriptor* parent)
    : FName(name), FParent(parent) {}

bool TClassDescriptor::InheritsFrom(const TClassDescriptor& ancestor) const {
  for (const TClassDescriptor* c = this; c; c = c->FParent)
    if (c == &ancestor) return true;
  return false;
}

bool TClassDescriptor::ClassNameIs(std::string_view name) const {
  return std::equal(FName.begin(), FName.end(), name.begin(), name.end(), [](char a, char b) {
    return std::tolower(static_cast<unsigned char>(a)) == std::tolower(static_cast<unsigned char>(b));
  });
}

std::unique_ptr<TObject> TClassDescriptor::CreateForOwner(TObject*) const {
  throw EDPSType("Cannot create an instance of the abstract class " + FName);
}

const TClassDescriptor& TObject::StaticClass() {
  static const TClassDescriptor descriptor("TObject", nullptr);
  return descriptor;
}
