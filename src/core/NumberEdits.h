#pragma once
// Checked reading of numbers typed into edit fields, kept apart from any
// widget: the caller passes the field's text and takes the rewritten text back.
#include <cstdint>
#include <string>
#include <string_view>

// Reads `editText` (blanks around it allowed, "." as decimal point, any
// locale) into `value`. On a bad number: with a blank `name` false, else
// EDPSInvalidFloat "The <name> is not a valid float number.". Unless it
// raises, `editText` is rewritten from `value` (kept as it was on failure).
bool EditToFloat(std::string& editText, double& value, std::string_view name);
// The same for a whole number of int32_t range, read from at most the first
// 255 characters, trimmed; the failure is EDPSInvalidInteger
// "The value('<text>') of <name> is not a valid integer number.".
bool EditToInt(std::string& editText, int32_t& value, std::string_view name);
