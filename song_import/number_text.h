#pragma once
// Reads numbers that song folders write as text.
#include <optional>
#include <string>
#include <string_view>

namespace Kovo::Tools {

// The values a number may take, both ends included, and the unit it is given in (for messages).
struct NumberRange {
  double min;
  double max;
  const char* unit = "";
};

// Reads `text` as a plain decimal number: an optional sign, digits with an optional fraction, an optional
// exponent ("-12", "0.5", "2.5e3"). Anything else is refused: "nan", "inf", hexadecimal floats, trailing
// text, an empty text, and any value that is not finite or lies outside `range`. On refusal returns nothing
// with the reason in `error`, naming `what` (for example "delay").
std::optional<double> ReadNumber(std::string_view what, std::string_view text, const NumberRange& range, std::string& error);

}  // namespace Kovo::Tools
