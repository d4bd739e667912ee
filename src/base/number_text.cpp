// number_text.cpp — the fixed-width text of a number, and decimal input.
//
// The digits of a number text come from the value's exact decimal
// expansion (a double is a binary fraction, so it has one), truncated after
// the digit that decides the rounding. Rounding looks only at that first
// dropped digit: 5 or more rounds up. printf would round the exact
// expansion half-to-even at the last kept digit and differ for values such
// as 1234567885 or 2^-14.
//
// For the magnitudes a calculation meets (every fixed-form value, and
// scientific ones from about 1e-23 to 2^128) the truncated digits are one
// 128-bit product or quotient: value = m * 2^q, so floor(value * 10^s) is
// m * 5^s shifted by q + s, or m shifted by q divided by 10^-s. Only the
// far magnitudes take the big integer, which holds any double exactly.
#include "base/number_text.h"

#include <array>
#include <cmath>
#include <cstdint>
#include <cstring>

#include "base/error_codes.h"

namespace vorlix {

namespace {

__extension__ typedef unsigned __int128 Wide;  // GCC and Clang, wasm included

// An unsigned big integer of 32-bit limbs, least significant first. 80
// limbs hold m * 2^971 (the largest double), m * 5^1074, and the products
// DecimalToNumber compares.
class BigInteger {
public:
    explicit BigInteger(std::uint64_t value) {
        limbs_[0] = static_cast<std::uint32_t>(value);
        limbs_[1] = static_cast<std::uint32_t>(value >> 32);
        count_ = limbs_[1] ? 2 : (limbs_[0] ? 1 : 0);
    }
    [[nodiscard]] bool Zero() const { return count_ == 0; }

    // this := this * factor + addend.
    void MultiplyAdd(std::uint32_t factor, std::uint32_t addend = 0) {
        std::uint64_t carry = addend;
        for (int i = 0; i < count_; ++i) {
            const std::uint64_t product = std::uint64_t{limbs_[i]} * factor + carry;
            limbs_[i] = static_cast<std::uint32_t>(product);
            carry = product >> 32;
        }
        if (carry && count_ < Limbs) limbs_[count_++] = static_cast<std::uint32_t>(carry);
    }
    void MultiplyPowerOfFive(int n) {
        // 5^13 is the largest power of five below 2^32.
        for (; n > 0; n -= 13) MultiplyAdd(PowerOfFive(n < 13 ? n : 13));
    }
    void ShiftLeft(int bits) {
        for (; bits >= 32; bits -= 32) Multiply2To32();
        if (bits > 0) MultiplyAdd(std::uint32_t{1} << bits);
    }
    // Divides in place and returns the remainder.
    std::uint32_t Divide(std::uint32_t divisor) {
        std::uint64_t remainder = 0;
        for (int i = count_ - 1; i >= 0; --i) {
            const std::uint64_t current = (remainder << 32) | limbs_[i];
            limbs_[i] = static_cast<std::uint32_t>(current / divisor);
            remainder = current % divisor;
        }
        while (count_ > 0 && limbs_[count_ - 1] == 0) --count_;
        return static_cast<std::uint32_t>(remainder);
    }
    // -1, 0 or 1 as a is less than, equal to or greater than b.
    friend int Compare(const BigInteger& a, const BigInteger& b) {
        if (a.count_ != b.count_) return a.count_ < b.count_ ? -1 : 1;
        for (int i = a.count_ - 1; i >= 0; --i)
            if (a.limbs_[i] != b.limbs_[i]) return a.limbs_[i] < b.limbs_[i] ? -1 : 1;
        return 0;
    }

private:
    static constexpr int Limbs = 80;
    static std::uint32_t PowerOfFive(int n) {
        std::uint32_t p = 1;
        while (n-- > 0) p *= 5;
        return p;
    }
    void Multiply2To32() {
        if (count_ == 0) return;
        if (count_ < Limbs) ++count_;
        for (int i = count_ - 1; i > 0; --i) limbs_[i] = limbs_[i - 1];
        limbs_[0] = 0;
    }
    std::array<std::uint32_t, Limbs> limbs_{};
    int count_ = 0;
};

// A positive finite value as mantissa * 2^shift, the mantissa of 53 bits
// (fewer for subnormal values); `binaryExponent` is frexp's.
struct Binary {
    std::uint64_t mantissa = 0;
    int shift = 0;
    int binaryExponent = 0;
};

Binary Decompose(double magnitude) {
    Binary b;
    std::uint64_t bits = 0;
    std::memcpy(&bits, &magnitude, sizeof bits);
    if (const int biased = static_cast<int>(bits >> 52); biased != 0 && biased < 2047) {
        // A normal value: frexp's fraction times 2^53 is the 52 stored bits
        // and the leading one.
        b.mantissa = (bits & ((std::uint64_t{1} << 52) - 1)) | (std::uint64_t{1} << 52);
        b.binaryExponent = biased - 1022;
        b.shift = b.binaryExponent - 53;
        return b;
    }
    const double fraction = std::frexp(magnitude, &b.binaryExponent);
    b.mantissa = static_cast<std::uint64_t>(std::ldexp(fraction, 53));
    b.shift = b.binaryExponent - 53;
    return b;
}

constexpr std::array<Wide, 39> MakePowers(unsigned base) {
    std::array<Wide, 39> powers{};
    Wide p = 1;
    for (auto& power : powers) {
        power = p;
        p *= base;
    }
    return powers;
}
constexpr std::array<Wide, 39> PowersOfFive = MakePowers(5);  // 5^38 < 2^89
constexpr std::array<Wide, 39> PowersOfTen = MakePowers(10);  // 10^38 < 2^127
constexpr std::array<std::uint64_t, 8> PowersOfTenU64 = {1,     10,     100,     1000,
                                                         10000, 100000, 1000000, 10000000};

// floor(value * 10^scale) in `out`, exactly; false when it does not fit 64
// bits or the exact product would leave 128 bits.
bool ScaledFloor(const Binary& b, int scale, std::uint64_t& out) {
    Wide n = 0;
    if (scale >= 0) {
        if (scale > 32) return false;  // 2^53 * 5^32 < 2^128
        n = Wide{b.mantissa} * PowersOfFive[static_cast<std::size_t>(scale)];
        const int shift = b.shift + scale;
        if (shift >= 0) {
            if (shift >= 64 || (n >> (64 - shift)) != 0) return false;
            n <<= shift;
        } else {
            n = -shift >= 128 ? 0 : n >> -shift;
        }
    } else {
        if (-scale > 38) return false;
        const Wide divisor = PowersOfTen[static_cast<std::size_t>(-scale)];
        if (b.shift >= 0) {
            if (b.shift > 74) return false;  // 53 + 74 bits
            n = (Wide{b.mantissa} << b.shift) / divisor;
        } else {
            // floor(floor(m / 10^k) / 2^-q) = floor(m / (10^k * 2^-q))
            n = Wide{b.mantissa} / divisor;
            n = -b.shift >= 128 ? 0 : n >> -b.shift;
        }
    }
    if (n >> 64) return false;
    out = static_cast<std::uint64_t>(n);
    return true;
}

// The nine significant digits of a value, rounded, as a whole number
// 100000000..999999999, and the decimal exponent of the first one.
struct SignificantDigits {
    std::uint32_t digits = 0;
    int exponent = 0;
};

// Keeps the leading digits of `truncated` (one more digit than wanted, the
// one that decides), rounding half up at that digit.
std::uint64_t RoundAtLastDigit(std::uint64_t truncated) {
    return truncated / 10 + (truncated % 10 >= 5 ? 1 : 0);
}

// From the exact expansion, digit by digit, for any magnitude.
SignificantDigits ExpandedDigits(const Binary& b) {
    std::uint64_t mantissa = b.mantissa;
    int shift = b.shift;
    while (shift < 0 && (mantissa & 1) == 0) {
        mantissa >>= 1;
        ++shift;
    }
    BigInteger value(mantissa);
    int decimalShift = 0;  // magnitude = value * 10^-decimalShift
    if (shift >= 0) {
        value.ShiftLeft(shift);
    } else {
        value.MultiplyPowerOfFive(-shift);  // m / 2^s = m * 5^s / 10^s
        decimalShift = -shift;
    }
    // Nine digits at a time, least significant chunk first.
    std::array<std::uint32_t, 90> chunks{};
    int chunkCount = 0;
    while (!value.Zero() && chunkCount < static_cast<int>(chunks.size()))
        chunks[static_cast<std::size_t>(chunkCount++)] = value.Divide(1000000000u);
    // The first ten significant digits, truncated.
    std::uint64_t leading = 0;
    int taken = 0;
    int count = 0;  // significant digits in all
    for (int c = chunkCount - 1; c >= 0; --c) {
        std::uint32_t chunk = chunks[static_cast<std::size_t>(c)];
        std::uint32_t unit = 100000000;
        for (int i = 0; i < 9; ++i, unit /= 10) {
            const std::uint32_t digit = chunk / unit;
            chunk %= unit;
            if (count == 0 && digit == 0) continue;  // leading zeros
            ++count;
            if (taken < 10) {
                leading = leading * 10 + digit;
                ++taken;
            }
        }
    }
    for (; taken < 10; ++taken) leading *= 10;
    // The first digit stands at 10^(count - 1 - decimalShift).
    return {static_cast<std::uint32_t>(RoundAtLastDigit(leading)), count - 1 - decimalShift};
}

SignificantDigits Significant(const Binary& b) {
    // e0 = floor((x - 1) * log10(2)) for 2^(x-1) <= v < 2^x: the exponent
    // is e0 or e0 + 1.
    const int estimate = ((b.binaryExponent - 1) * 78913) >> 18;
    std::uint64_t truncated = 0;
    if (!ScaledFloor(b, 9 - estimate, truncated)) return ExpandedDigits(b);
    SignificantDigits s{0, estimate};
    if (truncated >= 10000000000u) {
        truncated /= 10;
        ++s.exponent;
    }
    if (truncated < 1000000000u) return ExpandedDigits(b);  // never, by the estimate
    s.digits = static_cast<std::uint32_t>(RoundAtLastDigit(truncated));
    return s;
}

NumberText Scientific(bool negative, SignificantDigits s) {
    if (s.digits == 1000000000u) {  // a carry out of the first digit: 1000...
        s.digits = 100000000u;
        ++s.exponent;
    }
    char digits[9];
    for (int i = 8; i >= 0; --i) {
        digits[i] = static_cast<char>('0' + s.digits % 10);
        s.digits /= 10;
    }
    NumberText text;
    text.Append(negative ? '-' : ' ');
    text.Append(digits[0]);
    text.Append('.');
    text.Append(std::string_view(digits + 1, 8));
    text.Append(" E");
    text.Append(s.exponent >= 0 ? '+' : '-');
    const int magnitude = s.exponent >= 0 ? s.exponent : -s.exponent;
    if (magnitude >= 100) text.Append(static_cast<char>('0' + magnitude / 100));
    text.Append(static_cast<char>('0' + magnitude / 10 % 10));
    text.Append(static_cast<char>('0' + magnitude % 10));
    return text;
}

// 0.001 <= magnitude < 10000000, or 0. The kept digits reach down to the
// seventh decimal, but never past the eleventh significant digit: for
// 10^e <= magnitude (e = 4..6) that is the decimal 10 - e.
NumberText Fixed(bool negative, double magnitude) {
    int decimals = 7;
    if (magnitude >= 1000000.0)
        decimals = 4;
    else if (magnitude >= 100000.0)
        decimals = 5;
    else if (magnitude >= 10000.0)
        decimals = 6;
    std::uint64_t scaled = 0;  // the rounded value times 10^decimals
    std::uint64_t truncated = 0;
    if (magnitude != 0.0 && ScaledFloor(Decompose(magnitude), decimals + 1, truncated))
        scaled = RoundAtLastDigit(truncated);
    // Written in place from the right: the point in column 9 of 16, seven
    // decimal places after it. Trailing zeros of the decimals are blanks,
    // and so is a point left standing last. A ninth whole digit (the sign
    // of -10000000) takes one column more on the left.
    constexpr int Point = 9;
    char out[17];
    for (char& c : out) c = ' ';
    std::uint64_t whole = scaled / PowersOfTenU64[static_cast<std::size_t>(decimals)];
    std::uint64_t fraction = scaled % PowersOfTenU64[static_cast<std::size_t>(decimals)];
    if (fraction != 0) {
        out[Point] = '.';
        int places = decimals;
        while (fraction % 10 == 0) {
            fraction /= 10;
            --places;
        }
        for (int i = Point + places; i > Point; --i, fraction /= 10)
            out[i] = static_cast<char>('0' + fraction % 10);
    }
    int first = Point;
    do {
        out[--first] = static_cast<char>('0' + whole % 10);
        whole /= 10;
    } while (whole != 0);
    if (negative) out[--first] = '-';
    const int from = first < 1 ? first : 1;
    return NumberText(std::string_view(out + from, static_cast<std::size_t>(17 - from)));
}

// -1, 0 or 1 as digits * 10^power is below, at or above m * 2^shift.
int CompareExact(const BigInteger& digits, int power, std::uint64_t m, int shift) {
    BigInteger left = digits;
    BigInteger right(m);
    // digits * 5^power * 2^power against m * 2^shift.
    if (power >= 0)
        left.MultiplyPowerOfFive(power);
    else
        right.MultiplyPowerOfFive(-power);
    const int low = power < shift ? power : shift;
    left.ShiftLeft(power - low);
    right.ShiftLeft(shift - low);
    return Compare(left, right);
}

}  // namespace

NumberText FormatNumber(Number value) {
    if (!std::isfinite(value)) {
        // The engine lets no such value out; show the overflow message.
        NumberText text;
        const auto& message = ErrorMessage(Overflow);
        for (std::size_t i = message.Length(); i < 16; ++i) text.Append(' ');
        text.Append(message.View());
        return text;
    }
    const double magnitude = std::fabs(value);
    const bool negative = value < 0;
    if (magnitude == 0.0) return Fixed(false, 0.0);
    if (magnitude >= 0.001 && magnitude < 10000000.0) return Fixed(negative, magnitude);
    return Scientific(negative, Significant(Decompose(magnitude)));
}

Number DecimalToNumber(std::string_view digits, int power) {
    // A first guess from the leading 19 digits, within a few units in the
    // last place; the exact comparisons below move it to the right double.
    std::uint64_t leading = 0;
    std::size_t i = 0;
    for (; i < digits.size() && i < 19; ++i)
        leading = leading * 10 + static_cast<std::uint64_t>(digits[i] - '0');
    const int scale = power + static_cast<int>(digits.size() - i);
    double guess = static_cast<double>(leading) * std::pow(10.0, scale);

    BigInteger exact(0);
    for (char c : digits) exact.MultiplyAdd(10, static_cast<std::uint32_t>(c - '0'));
    for (;;) {
        const Binary b = Decompose(guess);
        // The midpoints between the guess and its neighbours, as
        // odd * 2^(shift - 1) (below a power of two the gap halves).
        const std::uint64_t m = b.mantissa;
        const bool even = (m & 1) == 0;
        const int above = CompareExact(exact, power, 2 * m + 1, b.shift - 1);
        if (above > 0 || (above == 0 && !even)) {
            guess = std::nextafter(guess, HUGE_VAL);
            continue;
        }
        const int below = m == (std::uint64_t{1} << 52)
                              ? CompareExact(exact, power, 4 * m - 1, b.shift - 2)
                              : CompareExact(exact, power, 2 * m - 1, b.shift - 1);
        if (below < 0 || (below == 0 && !even)) {
            guess = std::nextafter(guess, 0.0);
            continue;
        }
        return guess;
    }
}

}  // namespace vorlix
