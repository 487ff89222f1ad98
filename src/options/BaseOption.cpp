#include "options/BaseOption.h"

#include "core/Exceptions.h"
#include "core/Format.h"
#include "options/OptionCollect.h"

ZEV_DEFINE_CLASS(TdgtBaseOption, TObject, TOptionClass, TOptionClassOf<TdgtBaseOption>)

TdgtBaseOption::TdgtBaseOption(TObject* owner) : FOwner(dynamic_cast<TdgtOptionCollect*>(owner)) {}

int32_t TdgtBaseOption::ClassOptionCode() {
  throw Exception(Format("\"%s\" Option Order not implmention", {StaticClass().ClassName()}));
}

int32_t TdgtBaseOption::OptionCode() const { return static_cast<const TOptionClass&>(ClassType()).OptionCode(); }

void TdgtBaseOption::Changed() {
  if (!FModified) return;
  FModified = false;
  if (OnChange) OnChange(*this);
}

void TdgtBaseOption::Assign(const TdgtBaseOption* other) {
  if (!other) throw EInvalidArgument("Option Must Assigned!");
  if (other->ClassName() != ClassName()) throw EInvalidArgument("Different Option");
  AssignFrom(*other);
}

void TdgtBaseOption::DataSet(bool differs) {
  if (differs) FModified = true;
  Changed();
}
