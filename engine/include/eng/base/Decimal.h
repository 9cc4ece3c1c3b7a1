// Decimal numbers read into float and double the same on every platform: what
// std::from_chars(first, last, value) gives in its general format, built here from integer
// arithmetic alone, so it needs no floating-point from_chars (the phone's C++ library has none)
// and no C locale (strtod reads "0,5" under some locales).
//
// Rules, as from_chars: an optional '-' (no '+', no spaces), then digits with an optional '.'
// and an optional exponent (e or E, a sign, digits; an exponent without digits is not part of
// the number), or "inf", "infinity", "nan", "nan(chars)" in any case. The longest such prefix
// is read and rounded to nearest, ties to even. Thread-safe (no state).
#pragma once

#include <string_view>
#include <system_error>

namespace eng {

/// Where reading stopped and how it went, as std::from_chars_result.
struct DecimalResult {
    const char* ptr;
    std::errc ec;
};

/// Reads the number at the start of [first, last) into value. No number there: ptr is first,
/// ec invalid_argument, value untouched. A number too large for the type, or so small that it
/// rounds to zero: ptr after it, ec result_out_of_range, value untouched. Otherwise ptr after
/// it, ec std::errc{} and value the nearest float or double (subnormals included).
DecimalResult parseDecimal(const char* first, const char* last, double& value);
DecimalResult parseDecimal(const char* first, const char* last, float& value);

/// The whole of text as one number; false (value untouched) when anything is left over, when
/// there is no number or when it is out of range.
bool parseDecimal(std::string_view text, double& value);

}  // namespace eng
