// Format with any format text, as configuration files may hold, over one of
// a few argument lists. It answers or raises EConvertError, never gives more
// than FormatMaxOutput bytes, and copies a text without placeholders as it is
// (with "%%" as "%").
//
// Input: one byte choosing the arguments, then the format text.
#include <limits>

#include "FuzzSupport.h"
#include "core/Format.h"

namespace {

std::string Run(uint8_t choice, std::string_view format) {
  const std::string text = "text";
  switch (choice % 4) {
    case 0:
      return Format(format, {42, -7, 1.5, text, 'c'});
    case 1:
      return Format(format, {999999, 1000000, -1000000, 0});
    case 2:
      return Format(format, {std::numeric_limits<int64_t>::min(), std::numeric_limits<uint64_t>::max(), -0.0,
                             std::numeric_limits<double>::denorm_min(), 1e308});
    default:
      return Format(format, {});
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  TFuzzInput in(data, size);
  const uint8_t choice = in.Byte();
  const std::string format = in.RestText();
  std::string result;
  const bool answered = Succeeds<EConvertError>([&] { result = Run(choice, format); });
  if (answered) FUZZ_CHECK(result.size() <= FormatMaxOutput);

  // Only doubled percent signs: the text itself, each pair halved.
  std::string literal;
  bool plain = true;
  for (size_t i = 0; i < format.size() && plain; ++i) {
    literal.push_back(format[i]);
    if (format[i] == '%') plain = i + 1 < format.size() && format[++i] == '%';
  }
  if (plain) FUZZ_CHECK(answered == (literal.size() <= FormatMaxOutput) && (!answered || result == literal));
  return 0;
}
