// Floating-point std::from_chars and std::to_chars for the web build. The C++ library of Debian's emscripten
// (libc++ 13) has only the integer overloads, while the engine, the
// skeletal runtime and the script reader parse decimals with them. This header, included
// before every source of the web build (and only there), adds both with the standard's
// meaning: from_chars takes no leading '+' or spaces, the longest matching prefix, "inf" and
// "nan", an exponent only where the format allows it, result_out_of_range when the value does
// not fit; to_chars writes the shortest text that reads back as the same value.
// Thread-safe (no state).
// SPDX-FileCopyrightText: 2026 The Tooth Clinic developers
// SPDX-License-Identifier: MIT
#pragma once

#include <charconv>

#if defined(_LIBCPP_VERSION) && _LIBCPP_VERSION < 14000

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace std {

namespace tc_compat {

inline bool isDigit(char c) {
    return c >= '0' && c <= '9';
}

inline bool matchWord(const char* p, const char* last, const char* word) {
    const size_t n = std::strlen(word);
    if (static_cast<size_t>(last - p) < n) return false;
    for (size_t i = 0; i < n; ++i)
        if ((p[i] | 0x20) != word[i]) return false;
    return true;
}

// The end of the longest number at first in this format, or first when there is none.
inline const char* scan(const char* first, const char* last, chars_format fmt) {
    const char* p = first;
    if (p < last && *p == '-') ++p;
    if (matchWord(p, last, "infinity")) return p + 8;
    if (matchWord(p, last, "inf")) return p + 3;
    if (matchWord(p, last, "nan")) {
        p += 3;
        if (p < last && *p == '(') {
            const char* q = p + 1;
            while (q < last && (isDigit(*q) || std::isalpha(static_cast<unsigned char>(*q)) || *q == '_'))
                ++q;
            if (q < last && *q == ')') return q + 1;
        }
        return p;
    }
    const char* digits = p;
    while (p < last && isDigit(*p)) ++p;
    bool any = p > digits;
    if (p < last && *p == '.') {
        const char* frac = ++p;
        while (p < last && isDigit(*p)) ++p;
        any = any || p > frac;
    }
    if (!any) return first;
    const bool sci = (static_cast<int>(fmt) & static_cast<int>(chars_format::scientific)) != 0;
    const bool fixedToo = (static_cast<int>(fmt) & static_cast<int>(chars_format::fixed)) != 0;
    if (sci && p < last && (*p == 'e' || *p == 'E')) {
        const char* q = p + 1;
        if (q < last && (*q == '+' || *q == '-')) ++q;
        const char* exp = q;
        while (q < last && isDigit(*q)) ++q;
        if (q > exp) return q;
    }
    return sci && !fixedToo ? first : p;  // scientific alone needs an exponent
}

template <typename T>
from_chars_result parse(const char* first, const char* last, T& value, chars_format fmt) {
    const char* end = scan(first, last, fmt);
    if (end == first) return {first, errc::invalid_argument};
    const std::string text(first, end);
    errno = 0;
    char* stop = nullptr;
    T v = 0;
    if constexpr (sizeof(T) == sizeof(float))
        v = std::strtof(text.c_str(), &stop);
    else
        v = std::strtod(text.c_str(), &stop);
    if (stop != text.c_str() + text.size()) return {first, errc::invalid_argument};
    if (errno == ERANGE) return {end, errc::result_out_of_range};
    value = v;
    return {end, errc{}};
}

// The shortest %g text of v that reads back as v (at most 9 digits for float, 17 for double).
template <typename T>
to_chars_result shortest(char* first, char* last, T v) {
    char buf[64];
    int n = 0;
    for (int digits = 1; digits <= (sizeof(T) == sizeof(float) ? 9 : 17); ++digits) {
        n = std::snprintf(buf, sizeof buf, "%.*g", digits, static_cast<double>(v));
        T back = 0;
        if constexpr (sizeof(T) == sizeof(float))
            back = std::strtof(buf, nullptr);
        else
            back = std::strtod(buf, nullptr);
        if (back == v || v != v) break;
    }
    if (n < 0 || n > last - first) return {last, errc::value_too_large};
    std::memcpy(first, buf, static_cast<size_t>(n));
    return {first + n, errc{}};
}

}  // namespace tc_compat

inline from_chars_result from_chars(const char* first, const char* last, double& value,
                                    chars_format fmt = chars_format::general) {
    return tc_compat::parse(first, last, value, fmt);
}
inline from_chars_result from_chars(const char* first, const char* last, float& value,
                                    chars_format fmt = chars_format::general) {
    return tc_compat::parse(first, last, value, fmt);
}

inline to_chars_result to_chars(char* first, char* last, float value) {
    return tc_compat::shortest(first, last, value);
}
inline to_chars_result to_chars(char* first, char* last, double value) {
    return tc_compat::shortest(first, last, value);
}

}  // namespace std

#endif
