#include "core/NumberEdits.h"

#include "core/Exceptions.h"
#include "core/Format.h"
#include "core/StringUtils.h"

bool EditToFloat(std::string& editText, double& value, std::string_view name) {
  const bool ok = TryTextToFloat(editText, value);
  if (!ok && !IsBlank(name)) throw EDPSInvalidFloat(Format("The %s is not a valid float number.", {name}));
  editText = FloatToStr(value);
  return ok;
}

bool EditToInt(std::string& editText, int32_t& value, std::string_view name) {
  const std::string text = Trim(std::string_view(editText).substr(0, 255));
  const bool ok = TryTextToInt(text, value);
  if (!ok && !IsBlank(name))
    throw EDPSInvalidInteger(Format("The value('%s') of %s is not a valid integer number.", {text, name}));
  editText = std::to_string(value);
  return ok;
}
