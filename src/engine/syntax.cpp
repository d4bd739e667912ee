// syntax.cpp — literals, the operator search, argument splitting.
#include "engine/syntax.h"

#include <array>
#include <cstdint>

#include "base/char_class.h"
#include "base/number_text.h"

namespace vorlix {

namespace {

// The value of a hexadecimal digit (the caller has checked IsHexDigit).
constexpr int HexValue(char c) {
    if (c <= '9') return c - '0';
    return (c & ~0x20) - 'A' + 10;  // a..f as A..F
}

// Powers of ten that a double holds exactly.
constexpr Number ExactPowersOfTen[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                       1e8,  1e9,  1e10, 1e11, 1e12, 1e13, 1e14, 1e15,
                                       1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};

// The value of `digits` (no leading zeros, at most 79) times ten to the
// power `power` (-120..100), correctly rounded.
Number ScaledDigits(std::string_view digits, int power) {
    if (digits.empty()) return 0.0;
    if (digits.size() <= 15 && power >= -22 && power <= 22) {
        // Both factors are exact, so one operation rounds once.
        std::uint64_t whole = 0;
        for (char c : digits) whole = whole * 10 + static_cast<std::uint64_t>(c - '0');
        const Number m = static_cast<Number>(whole);
        return power >= 0 ? m * ExactPowersOfTen[power] : m / ExactPowersOfTen[-power];
    }
    return DecimalToNumber(digits, power);
}

// What the operator search tells apart, by character; every other
// character (markers and placeholders included) is Other.
enum OperatorClass : std::uint8_t {
    Other,
    OpenParen,
    CloseParen,
    Additive,
    Multiplicative,
    PowerSign
};
constexpr std::array<std::uint8_t, 256> MakeOperatorClasses() {
    std::array<std::uint8_t, 256> table{};
    table['('] = OpenParen;
    table[')'] = CloseParen;
    table['+'] = table['-'] = Additive;
    table['*'] = table['/'] = Multiplicative;
    table['^'] = PowerSign;
    return table;
}
constexpr std::array<std::uint8_t, 256> OperatorClasses = MakeOperatorClasses();

}  // namespace

NumberTextKind ReadNumberText(std::string_view text, Number& value) {
    const std::size_t n = text.size();
    if (n > LineText::Capacity) return NumberTextKind::None;
    std::size_t i = 0;
    bool negative = false;
    if (i < n && (text[i] == '+' || text[i] == '-')) {
        negative = text[i] == '-';
        ++i;
    }
    const std::size_t wholeStart = i;
    while (i < n && IsDigit(text[i])) ++i;
    const std::size_t wholeEnd = i;
    std::size_t fractionStart = i;
    std::size_t fractionEnd = i;
    if (i < n && text[i] == '.') {
        fractionStart = ++i;
        while (i < n && IsDigit(text[i])) ++i;
        fractionEnd = i;
    } else if (wholeEnd == wholeStart) {
        return NumberTextKind::None;  // neither digits nor a point
    }
    int exponent = 0;
    if (i < n && (text[i] == 'E' || text[i] == 'e')) {
        ++i;
        bool exponentNegative = false;
        if (i < n && (text[i] == '+' || text[i] == '-')) {
            exponentNegative = text[i] == '-';
            ++i;
        }
        const bool hex = i < n && text[i] == '$';
        if (hex) ++i;
        const std::size_t digitsStart = i;
        for (; i < n; ++i) {
            if (!(hex ? IsHexDigit(text[i]) : IsDigit(text[i]))) break;
            const int digit = HexValue(text[i]);
            // Saturate: anything beyond 63 is out of range anyway.
            if (exponent < 1000) exponent = exponent * (hex ? 16 : 10) + digit;
        }
        if (i == digitsStart) return NumberTextKind::None;
        if (exponentNegative) exponent = -exponent;
    }
    if (i != n) return NumberTextKind::None;

    // The digits before and after the point as one whole number, without
    // its leading zeros.
    char digits[LineText::Capacity];
    std::size_t count = 0;
    const auto collect = [&](std::size_t from, std::size_t to) {
        for (std::size_t k = from; k < to; ++k)
            if (count != 0 || text[k] != '0') digits[count++] = text[k];
    };
    collect(wholeStart, wholeEnd);
    collect(fractionStart, fractionEnd);
    const std::string_view significant(digits, count);
    const int power = exponent - static_cast<int>(fractionEnd - fractionStart);
    // The value lies in [10^order, 10^(order + 1)): beyond 10^39 it is far
    // out of range, below 10^-40 far below SmallestNumber.
    const int order = static_cast<int>(count) - 1 + power;
    Number result = 0.0;
    if (count != 0 && order > 38) return NumberTextKind::TooLarge;
    if (count != 0 && order >= -40) result = ScaledDigits(significant, power);
    if (result > LiteralLimit) return NumberTextKind::TooLarge;
    if (exponent < -63 || exponent > 63) return NumberTextKind::BadExponent;
    if (result < SmallestNumber) result = 0.0;
    value = negative ? -result : result;
    if (value == 0) value = 0.0;  // no -0
    return NumberTextKind::Literal;
}

bool ParseLiteral(std::string_view text, Number& value) {
    return ReadNumberText(text, value) == NumberTextKind::Literal;
}

std::size_t FindAtTopLevel(char c, std::string_view text) {
    int depth = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char t = text[i];
        if (t == '(') {
            ++depth;
        } else if (t == ')') {
            --depth;
        } else if (depth == 0 && t == c) {
            return i + 1;
        }
    }
    return 0;
}

std::string_view TakeFirstArgument(std::string_view& text) {
    const std::size_t comma = FindAtTopLevel(',', text);
    if (comma == 0) {
        const std::string_view piece = text;
        text = std::string_view();
        return piece;
    }
    const std::string_view piece = text.substr(0, comma - 1);
    text.remove_prefix(comma);
    return piece;
}

LineText TakeFirstArgument(LineText& text) {
    std::string_view rest = text.View();
    const LineText piece(TakeFirstArgument(rest));
    text = LineText(rest);
    return piece;
}

std::size_t FindOperator(std::string_view text) {
    std::size_t multiplicative = 0;  // the rightmost * or / at the top level
    std::size_t power = 0;           // the rightmost ^ at the top level
    int depth = 0;
    const char* const chars = text.data();
    for (std::size_t at = text.size(); at >= 2; --at) {
        const std::uint8_t kind = OperatorClasses[Byte(chars[at - 1])];
        if (kind == Other) continue;
        if (kind == CloseParen) {
            ++depth;
            continue;
        }
        if (kind == OpenParen) {
            --depth;
            continue;
        }
        if (depth != 0) continue;
        if (kind == Additive) {
            const char before = chars[at - 2];
            // A sign of the right operand, as in 2*-3.
            if (before == '*' || before == '/' || before == '^') continue;
            // The sign of an exponent, as in 1E-5.
            if (before == 'E' && at >= 3 && (IsDigit(chars[at - 3]) || chars[at - 3] == '.'))
                continue;
            return at;  // the rightmost additive operator wins at once
        }
        if (kind == Multiplicative) {
            if (multiplicative == 0) multiplicative = at;
        } else if (power == 0) {
            power = at;
        }
    }
    // A multiplicative operator anywhere wins over every power sign.
    return multiplicative != 0 ? multiplicative : power;
}

ArgumentSplit SplitArguments(std::string_view arguments) {
    const auto size = static_cast<std::uint8_t>(arguments.size());
    // One beyond the last argument is empty at the end.
    ArgumentSplit split{{0, size, size}, {size, size, size}};
    // The first three commas outside all parentheses end arguments 1..3.
    std::size_t from = 0;
    for (std::size_t k = 0; k < 3; ++k) {
        const std::size_t comma = FindAtTopLevel(',', arguments.substr(from));
        if (comma == 0) break;
        from += comma;
        split.to[k] = static_cast<std::uint8_t>(from - 1);
        if (k + 1 < 3) split.from[k + 1] = static_cast<std::uint8_t>(from);
    }
    return split;
}

CallMethod MethodOf(std::string_view name) {
    if (name.empty()) return CallMethod::Named;
    if (name.front() == '%') return CallMethod::Root;
    if (name.front() == '$') return CallMethod::Integral;
    const char last = name.back();
    if (last == '\'' || last == '"' || last == '~') return CallMethod::Derivative;
    return CallMethod::Named;
}

std::string_view StripEnclosing(std::string_view text) {
    while (text.size() >= 2 && text.front() == '(') {
        int depth = 0;
        std::size_t close = 0;
        for (std::size_t i = 0; i < text.size(); ++i) {
            if (text[i] == '(') {
                ++depth;
            } else if (text[i] == ')' && --depth == 0) {
                close = i;
                break;
            }
        }
        // Never closed (a stored body), or closed before the end.
        if (close != text.size() - 1) break;
        text = text.substr(1, text.size() - 2);
    }
    return text;
}

LineText ReadableNumberText(Number value) {
    LineText text(FormatNumber(value).View());
    RemoveBlanks(text);
    // Where rounding carries a value across the border of the two forms,
    // the text names a value on the other side, shown in the other form: a
    // value just below 10000000 shows "10000000" (10000000 itself is shown
    // scientific), one just below 0.001 "1.00000000E-03" (0.001 is fixed).
    // A value on the same side as the shown one is written instead.
    const std::string_view magnitude = text.View().substr(value < 0 ? 1 : 0);
    if (magnitude == "10000000" || magnitude == "1.00000000E-03") {
        LineText near(value < 0 ? "-" : "");
        (void)near.Append(magnitude == "10000000" ? "9999999.99999" : "9.999999999E-04");
        return near;
    }
    Number parsed = 0.0;
    const std::size_t mark = text.View().find("E+");
    if (ParseLiteral(text.View(), parsed) || mark == std::string_view::npos) return text;
    // Only a large exponent takes a literal out of range: d.ddddddddE+ee.
    int exponent = 0;
    for (const char c : text.View().substr(mark + 2)) exponent = exponent * 10 + (c - '0');
    constexpr int FactorPower = 38;      // 1E+38 is a literal
    constexpr int LargestOwnPower = 37;  // every d.dddddddd E+37 is one
    const int factors = (exponent - LargestOwnPower + FactorPower - 1) / FactorPower;
    const int own = exponent - factors * FactorPower;
    text.Truncate(mark + 2);
    (void)text.Append(static_cast<char>('0' + own / 10));
    (void)text.Append(static_cast<char>('0' + own % 10));
    for (int i = 0; i < factors; ++i) (void)text.Append("*1E+38");
    return text;
}

}  // namespace vorlix
