// number_text.cpp — the fixed-width text of a number.
//
// The digits come from the value's exact decimal expansion (a double is a
// binary fraction, so it has one), produced with a small big-integer
// conversion. Rounding looks only at the first dropped digit: 5 or more
// rounds up. printf would round the exact expansion half-to-even at the
// last kept digit and differ for values such as 1234567885 or 2^-14.
#include "base/number_text.h"

#include <array>
#include <cmath>
#include <cstdint>

#include "base/error_codes.h"

namespace vorlix {

namespace {

// An unsigned big integer of 32-bit limbs, least significant first. 40
// limbs hold m * 2^971 (the largest double) and m * 5^1074.
class BigInteger {
public:
    explicit BigInteger(std::uint64_t value) {
        limbs_[0] = static_cast<std::uint32_t>(value);
        limbs_[1] = static_cast<std::uint32_t>(value >> 32);
        count_ = limbs_[1] ? 2 : (limbs_[0] ? 1 : 0);
    }
    [[nodiscard]] bool Zero() const { return count_ == 0; }

    void Multiply(std::uint32_t factor) {
        std::uint64_t carry = 0;
        for (int i = 0; i < count_; ++i) {
            const std::uint64_t product = std::uint64_t{limbs_[i]} * factor + carry;
            limbs_[i] = static_cast<std::uint32_t>(product);
            carry = product >> 32;
        }
        if (carry && count_ < Limbs) limbs_[count_++] = static_cast<std::uint32_t>(carry);
    }
    void ShiftLeft(int bits) {
        for (; bits >= 32; bits -= 32) Multiply2To32();
        if (bits > 0) Multiply(std::uint32_t{1} << bits);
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

private:
    static constexpr int Limbs = 80;
    void Multiply2To32() {
        if (count_ == 0) return;
        if (count_ < Limbs) ++count_;
        for (int i = count_ - 1; i > 0; --i) limbs_[i] = limbs_[i - 1];
        limbs_[0] = 0;
    }
    std::array<std::uint32_t, Limbs> limbs_{};
    int count_ = 0;
};

// 5^n for n from 0 to 13 (5^13 still fits 32 bits).
std::uint32_t PowerOfFive(int n) {
    std::uint32_t p = 1;
    while (n-- > 0) p *= 5;
    return p;
}

// The exact decimal expansion of a positive finite value: its significant
// digits (no leading zeros) and the decimal exponent of the first one.
struct Expansion {
    std::array<char, 800> digits{};  // '0'..'9'
    int count = 0;
    int exponent = 0;
};

void Expand(double magnitude, Expansion& out) {
    int binaryExponent = 0;
    const double fraction = std::frexp(magnitude, &binaryExponent);
    std::uint64_t mantissa = static_cast<std::uint64_t>(std::ldexp(fraction, 53));
    int shift = binaryExponent - 53;  // magnitude = mantissa * 2^shift
    while (shift < 0 && (mantissa & 1) == 0) {
        mantissa >>= 1;
        ++shift;
    }
    BigInteger value(mantissa);
    int decimalShift = 0;  // magnitude = value * 10^-decimalShift
    if (shift >= 0) {
        value.ShiftLeft(shift);
    } else {
        // m / 2^s = m * 5^s / 10^s
        for (int s = -shift; s > 0; s -= 13) value.Multiply(PowerOfFive(s < 13 ? s : 13));
        decimalShift = -shift;
    }
    // Nine digits at a time, least significant chunk first.
    std::array<std::uint32_t, 90> chunks{};
    int chunkCount = 0;
    while (!value.Zero() && chunkCount < static_cast<int>(chunks.size()))
        chunks[static_cast<std::size_t>(chunkCount++)] = value.Divide(1000000000u);
    out.count = 0;
    for (int c = chunkCount - 1; c >= 0; --c) {
        char group[9];
        std::uint32_t chunk = chunks[static_cast<std::size_t>(c)];
        for (int i = 8; i >= 0; --i) {
            group[i] = static_cast<char>('0' + chunk % 10);
            chunk /= 10;
        }
        for (char d : group) {
            if (out.count == 0 && d == '0') continue;  // leading zeros
            if (out.count < static_cast<int>(out.digits.size()))
                out.digits[static_cast<std::size_t>(out.count++)] = d;
        }
    }
    // The first digit stands at 10^(digits - 1 - decimalShift).
    out.exponent = out.count - 1 - decimalShift;
}

// Keeps `keep` significant digits of `e`, rounding half up at the next one;
// returns them as values 0..9 in `kept` and adjusts the exponent on a carry.
void Round(const Expansion& e, int keep, std::array<int, 12>& kept, int& exponent) {
    exponent = e.exponent;
    for (int i = 0; i < keep; ++i) kept[static_cast<std::size_t>(i)] = i < e.count ? e.digits[static_cast<std::size_t>(i)] - '0' : 0;
    const bool up = keep < e.count && e.digits[static_cast<std::size_t>(keep)] >= '5';
    if (!up) return;
    int i = keep - 1;
    for (; i >= 0; --i) {
        if (++kept[static_cast<std::size_t>(i)] < 10) break;
        kept[static_cast<std::size_t>(i)] = 0;
    }
    if (i < 0) {  // a carry out of the first digit: 1000...
        kept[0] = 1;
        for (int j = 1; j < keep; ++j) kept[static_cast<std::size_t>(j)] = 0;
        ++exponent;
    }
}

NumberText Scientific(bool negative, const Expansion& e) {
    std::array<int, 12> kept{};
    int exponent = 0;
    Round(e, 9, kept, exponent);
    NumberText text;
    text.Append(negative ? '-' : ' ');
    text.Append(static_cast<char>('0' + kept[0]));
    text.Append('.');
    for (int i = 1; i < 9; ++i) text.Append(static_cast<char>('0' + kept[static_cast<std::size_t>(i)]));
    text.Append(" E");
    text.Append(exponent >= 0 ? '+' : '-');
    int magnitude = exponent >= 0 ? exponent : -exponent;
    if (magnitude >= 100) text.Append(static_cast<char>('0' + magnitude / 100));
    text.Append(static_cast<char>('0' + magnitude / 10 % 10));
    text.Append(static_cast<char>('0' + magnitude % 10));
    return text;
}

NumberText Fixed(bool negative, const Expansion* e) {
    std::array<int, 12> kept{};
    int exponent = 0;
    int keep = 0;
    if (e) {
        keep = e->exponent + 8;
        if (keep > 11) keep = 11;
        Round(*e, keep, kept, exponent);
    }
    auto digitAt = [&](int power) {  // the kept digit standing at 10^power
        const int index = exponent - power;
        return (e && index >= 0 && index < keep) ? kept[static_cast<std::size_t>(index)] : 0;
    };
    char raw[24];
    int length = 0;
    if (negative) raw[length++] = '-';
    if (exponent < 0) {
        raw[length++] = '0';
    } else {
        for (int power = exponent; power >= 0; --power)
            raw[length++] = static_cast<char>('0' + digitAt(power));
    }
    raw[length++] = '.';
    for (int i = 1; i <= 7; ++i) raw[length++] = static_cast<char>('0' + digitAt(-i));
    // Trailing zeros become blanks, and so does a point left standing last.
    for (int i = length - 1; i >= 0; --i) {
        if (raw[i] == '0') {
            raw[i] = ' ';
            continue;
        }
        if (raw[i] == '.') raw[i] = ' ';
        break;
    }
    NumberText text;
    for (int i = length; i < 16; ++i) text.Append(' ');
    text.Append(std::string_view(raw, static_cast<std::size_t>(length)));
    return text;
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
    if (magnitude == 0.0) return Fixed(false, nullptr);
    Expansion expansion;
    Expand(magnitude, expansion);
    const bool negative = value < 0;
    if (magnitude >= 0.001 && magnitude < 10000000.0) return Fixed(negative, &expansion);
    return Scientific(negative, expansion);
}

}  // namespace vorlix
