#include "eng/base/Decimal.h"

#include <cmath>
#include <cstdint>
#include <limits>
#include <string>
#include <vector>

namespace eng {

namespace {

// Digits kept of a longer number: a tie between two doubles has at most 767 significant
// digits, so any digit after these only tells whether the rest is zero (the sticky digit).
constexpr size_t kMaxDigits = 800;
// Exponents are read up to here; beyond, every non-zero number is out of range anyway.
constexpr int64_t kMaxExponent = 100000;

bool isDigit(char c) {
    return c >= '0' && c <= '9';
}

bool startsWithWord(const char* p, const char* last, const char* word) {
    for (; *word; ++word, ++p)
        if (p == last || (*p | 0x20) != *word) return false;
    return true;
}

// An unsigned integer of any size, 32 bits a limb, least significant first, no zero limb on top.
class Big {
  public:
    explicit Big(uint32_t v = 0) {
        if (v) limbs_.push_back(v);
    }
    bool zero() const { return limbs_.empty(); }

    // this = this * m + add
    void mulAdd(uint32_t m, uint32_t add) {
        uint64_t carry = add;
        for (uint32_t& l : limbs_) {
            const uint64_t v = uint64_t{l} * m + carry;
            l = static_cast<uint32_t>(v);
            carry = v >> 32;
        }
        if (carry) limbs_.push_back(static_cast<uint32_t>(carry));
    }

    void mulPow10(int64_t n) {
        for (; n >= 9; n -= 9) mulAdd(1000000000u, 0);
        static constexpr uint32_t kPow[] = {1, 10, 100, 1000, 10000, 100000, 1000000, 10000000, 100000000};
        if (n > 0) mulAdd(kPow[n], 0);
    }

    void shiftLeft(int64_t bits) {
        if (zero() || bits <= 0) return;
        const size_t whole = static_cast<size_t>(bits / 32);
        const unsigned part = static_cast<unsigned>(bits % 32);
        if (part) {
            uint32_t carry = 0;
            for (uint32_t& l : limbs_) {
                const uint32_t next = l >> (32 - part);
                l = (l << part) | carry;
                carry = next;
            }
            if (carry) limbs_.push_back(carry);
        }
        limbs_.insert(limbs_.begin(), whole, 0u);
    }

    void shiftRightOne() {
        for (size_t i = 0; i < limbs_.size(); ++i) {
            limbs_[i] >>= 1;
            if (i + 1 < limbs_.size()) limbs_[i] |= limbs_[i + 1] << 31;
        }
        trim();
    }

    int64_t bitLength() const {
        if (zero()) return 0;
        uint32_t top = limbs_.back();
        int64_t n = static_cast<int64_t>(limbs_.size() - 1) * 32;
        for (; top; top >>= 1) ++n;
        return n;
    }

    int compare(const Big& o) const {
        if (limbs_.size() != o.limbs_.size()) return limbs_.size() < o.limbs_.size() ? -1 : 1;
        for (size_t i = limbs_.size(); i-- > 0;)
            if (limbs_[i] != o.limbs_[i]) return limbs_[i] < o.limbs_[i] ? -1 : 1;
        return 0;
    }

    // this -= o, for o <= this
    void subtract(const Big& o) {
        int64_t borrow = 0;
        for (size_t i = 0; i < limbs_.size(); ++i) {
            int64_t v = int64_t{limbs_[i]} - borrow - (i < o.limbs_.size() ? int64_t{o.limbs_[i]} : 0);
            borrow = v < 0;
            if (v < 0) v += int64_t{1} << 32;
            limbs_[i] = static_cast<uint32_t>(v);
        }
        trim();
    }

  private:
    void trim() {
        while (!limbs_.empty() && limbs_.back() == 0) limbs_.pop_back();
    }
    std::vector<uint32_t> limbs_;
};

// num / den for a quotient known to be below 2^bits; num becomes the remainder.
uint64_t divide(Big& num, const Big& den, int bits) {
    Big d = den;
    d.shiftLeft(bits);
    uint64_t q = 0;
    for (int i = bits - 1; i >= 0; --i) {
        d.shiftRightOne();
        if (num.compare(d) >= 0) {
            num.subtract(d);
            q |= uint64_t{1} << i;
        }
    }
    return q;
}

// The number as read: sign, significant digits (no leading zeros) and the power of ten of the
// last one, or a special word.
struct Scanned {
    enum class Kind { None, Number, Infinity, NaN } kind = Kind::None;
    bool negative = false;
    std::string digits;
    int64_t exponent = 0;
    const char* end = nullptr;
};

Scanned scan(const char* first, const char* last) {
    Scanned s;
    const char* p = first;
    if (p < last && *p == '-') {
        s.negative = true;
        ++p;
    }
    if (startsWithWord(p, last, "inf")) {
        s.kind = Scanned::Kind::Infinity;
        s.end = startsWithWord(p, last, "infinity") ? p + 8 : p + 3;
        return s;
    }
    if (startsWithWord(p, last, "nan")) {
        s.kind = Scanned::Kind::NaN;
        s.end = p + 3;
        if (s.end < last && *s.end == '(') {
            const char* q = s.end + 1;
            while (q < last && (isDigit(*q) || ((*q | 0x20) >= 'a' && (*q | 0x20) <= 'z') || *q == '_')) ++q;
            if (q < last && *q == ')') s.end = q + 1;
        }
        return s;
    }
    bool anyDigit = false, sticky = false;
    int64_t dropped = 0;  // digits before the point that did not fit
    auto take = [&](char c, bool beforePoint) {
        anyDigit = true;
        if (c == '0' && s.digits.empty()) {
            if (!beforePoint) --s.exponent;  // a leading zero after the point
            return;
        }
        if (s.digits.size() < kMaxDigits) {
            s.digits.push_back(c);
            if (!beforePoint) --s.exponent;
        } else {
            if (beforePoint) ++dropped;
            sticky = sticky || c != '0';
        }
    };
    for (; p < last && isDigit(*p); ++p) take(*p, true);
    if (p < last && *p == '.') {
        ++p;
        for (; p < last && isDigit(*p); ++p) take(*p, false);
    }
    if (!anyDigit) return s;  // no number: "", "-", ".", "e5"
    s.kind = Scanned::Kind::Number;
    s.exponent += dropped;
    if (sticky) {
        // A non-zero digit after the kept ones: one more digit stands for it.
        s.digits.push_back('1');
        --s.exponent;
    }
    if (p < last && (*p == 'e' || *p == 'E')) {
        const char* q = p + 1;
        bool negativeExp = false;
        if (q < last && (*q == '+' || *q == '-')) negativeExp = *q++ == '-';
        if (q < last && isDigit(*q)) {
            int64_t e = 0;
            for (; q < last && isDigit(*q); ++q) e = std::min<int64_t>(e * 10 + (*q - '0'), kMaxExponent);
            s.exponent += negativeExp ? -e : e;
            p = q;
        }
    }
    s.end = p;
    // Trailing zeros only make the integer bigger.
    while (!s.digits.empty() && s.digits.back() == '0') {
        s.digits.pop_back();
        ++s.exponent;
    }
    return s;
}

template <typename T>
DecimalResult parse(const char* first, const char* last, T& value) {
    using Limits = std::numeric_limits<T>;
    constexpr int kPrecision = Limits::digits;                      // 53 or 24
    constexpr int64_t kMinExp = Limits::min_exponent - kPrecision;  // lowest bit: 2^-1074, 2^-149
    constexpr int64_t kMaxExp = Limits::max_exponent - kPrecision;  // q < 2^p at 2^971, 2^104
    constexpr int64_t kMaxDecimal = Limits::max_exponent10 + 1;     // 10^309, 10^39 and up overflow
    constexpr int64_t kMinDecimal = Limits::min_exponent10 - kPrecision / 3 - 3;  // below the subnormals

    const Scanned s = scan(first, last);
    switch (s.kind) {
        case Scanned::Kind::None:
            return {first, std::errc::invalid_argument};
        case Scanned::Kind::Infinity:
            value = s.negative ? -Limits::infinity() : Limits::infinity();
            return {s.end, std::errc{}};
        case Scanned::Kind::NaN:
            value = s.negative ? -Limits::quiet_NaN() : Limits::quiet_NaN();
            return {s.end, std::errc{}};
        case Scanned::Kind::Number:
            break;
    }
    if (s.digits.empty()) {
        value = s.negative ? -T(0) : T(0);
        return {s.end, std::errc{}};
    }
    // The value lies in [10^(magnitude-1), 10^magnitude).
    const int64_t magnitude = static_cast<int64_t>(s.digits.size()) + s.exponent;
    if (magnitude > kMaxDecimal || magnitude < kMinDecimal) return {s.end, std::errc::result_out_of_range};

    // value = a / b exactly, then q * 2^e with q of kPrecision bits (fewer for a subnormal).
    Big a, b(1);
    for (char c : s.digits) a.mulAdd(10, static_cast<uint32_t>(c - '0'));
    if (s.exponent >= 0)
        a.mulPow10(s.exponent);
    else
        b.mulPow10(-s.exponent);
    int64_t e = a.bitLength() - b.bitLength() - kPrecision;
    uint64_t q = 0;
    Big rest, den;
    for (int attempt = 0; attempt < 2; ++attempt) {
        if (e < kMinExp) e = kMinExp;
        rest = a;
        den = b;
        if (e >= 0)
            den.shiftLeft(e);
        else
            rest.shiftLeft(-e);
        q = divide(rest, den, kPrecision + 2);
        if (q < (uint64_t{1} << kPrecision)) break;
        ++e;  // a / b was at the top of its estimate: one bit fewer
    }
    // Round to nearest, ties to even: compare twice the remainder with the divisor.
    rest.shiftLeft(1);
    const int half = rest.compare(den);
    if (half > 0 || (half == 0 && (q & 1))) ++q;
    if (q == (uint64_t{1} << kPrecision)) {
        q >>= 1;
        ++e;
    }
    if (q == 0 || e > kMaxExp) return {s.end, std::errc::result_out_of_range};
    // q has at most kPrecision bits and e is in range: both conversions are exact.
    const T magnitudeValue = std::ldexp(static_cast<T>(q), static_cast<int>(e));
    value = s.negative ? -magnitudeValue : magnitudeValue;
    return {s.end, std::errc{}};
}

}  // namespace

DecimalResult parseDecimal(const char* first, const char* last, double& value) {
    return parse(first, last, value);
}

DecimalResult parseDecimal(const char* first, const char* last, float& value) {
    return parse(first, last, value);
}

bool parseDecimal(std::string_view text, double& value) {
    double v = 0;
    const DecimalResult r = parseDecimal(text.data(), text.data() + text.size(), v);
    if (r.ec != std::errc{} || r.ptr != text.data() + text.size()) return false;
    value = v;
    return true;
}

}  // namespace eng
