// syntax.h — what the characters of a step text say, before any lookup.
//
// Pure functions of a text: numeric literals, the operator a text splits
// at, the top-level commas and parentheses, the method character of a
// call's name. The plan table (engine/step_plan.h) decides a step with
// them, the definitions cut their parameter lists with them. Marker and
// placeholder characters (128 and up) are never digits, operators,
// parentheses or commas, so a text means the same whatever markers it
// carries.
//
// Positions are 1-based, 0 meaning "none", as in the algorithms they
// implement.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "base/number.h"
#include "base/short_string.h"

namespace vorlix {

// What a text written as a number is: a sign, digits with at most one
// point (a lone point is 0), and an exponent "E" with a sign and decimal
// digits or "$" and hexadecimal ones.
enum class NumberTextKind : std::uint8_t {
    None,         // not written as a number
    Literal,      // a literal: `value` holds it
    TooLarge,     // beyond LiteralLimit in magnitude ("Überlauf")
    BadExponent,  // an exponent outside -63..63, the value not too large
};
// The kind of `text` and, for a literal, its value: the double nearest the
// decimal value, whatever the count of digits; a value below
// SmallestNumber is 0.
[[nodiscard]] NumberTextKind ReadNumberText(std::string_view text, Number& value);
// True and `value` set when the whole text is a numeric literal.
[[nodiscard]] bool ParseLiteral(std::string_view text, Number& value);

// The largest magnitude a literal may have (and its digits as one whole
// number): the top of Vorlix's number range, about 1.7e38.
inline constexpr Number LiteralLimit = 1.7014118346046923e38;

// The 1-based position at which a step splits `text` into two operands,
// or 0: the rightmost + or - outside all parentheses (not the sign of a
// right operand, as in 2*-3, nor of an exponent, as in 1E-5), else the
// rightmost * or /, else the rightmost ^.
[[nodiscard]] std::size_t FindOperator(std::string_view text);

// The five infix operators, and the one for the character FindOperator
// found (+ - * / ^).
enum class InfixOp : std::uint8_t { Add, Subtract, Multiply, Divide, Power };
[[nodiscard]] constexpr InfixOp InfixOpOf(char c) {
    switch (c) {
        case '+': return InfixOp::Add;
        case '-': return InfixOp::Subtract;
        case '*': return InfixOp::Multiply;
        case '/': return InfixOp::Divide;
        default: return InfixOp::Power;  // '^'
    }
}

// Drops parentheses that enclose the whole text, as often as they do. A
// "(" that is never closed (a stored body) stays.
[[nodiscard]] std::string_view StripEnclosing(std::string_view text);

// The 1-based position of the first `c` outside all parentheses, 0 if none.
[[nodiscard]] std::size_t FindAtTopLevel(char c, std::string_view text);

// Splits off the first argument (up to the first top-level comma, or all of
// `text`), removing it and that comma from `text`.
[[nodiscard]] LineText TakeFirstArgument(LineText& text);
// The same on a view: the piece is a view into the same characters.
[[nodiscard]] std::string_view TakeFirstArgument(std::string_view& text);

// Everything after the "(" at 0-based `open` of the call text `call`, but
// its last character: the call's argument text.
[[nodiscard]] constexpr std::string_view ArgumentText(std::string_view call, std::size_t open) {
    return open + 1 < call.size() ? std::string_view(call.data() + open + 1, call.size() - open - 2)
                                  : std::string_view();
}

// The first three arguments of an argument text as TakeFirstArgument cuts
// them off one after the other: argument k is characters from[k]..to[k]-1
// (0-based); one beyond the last is empty.
struct ArgumentSplit {
    std::uint8_t from[3] = {};
    std::uint8_t to[3] = {};

    // Argument k (0..2) of `arguments`, the text it was made from.
    [[nodiscard]] std::string_view Piece(std::string_view arguments, int k) const {
        const auto i = static_cast<std::size_t>(k);
        return std::string_view(arguments.data() + from[i], to[i] - from[i]);
    }
};
[[nodiscard]] ArgumentSplit SplitArguments(std::string_view arguments);

// What a call's name selects by its method character: a numerical method
// (%F root, $F integral, F' F" F~ derivatives), else a function by name.
enum class CallMethod : std::uint8_t { Named, Root, Integral, Derivative };
[[nodiscard]] CallMethod MethodOf(std::string_view name);

// The number text of `value` without blanks, as an expression that Evaluate
// reads back to a value with the same number text: the text itself when it
// is a literal; above the literals (a result such as 2^200 may reach the
// largest finite double) the same nine digits as a product of literals,
// "1.60693804E+22*1E+38", one factor 1E+38 for every 38 powers of ten; and
// where rounding carried the value into the other form's range (a value just
// below 10000000 shown as "10000000", just below 0.001 as "1.00000000E-03"),
// a literal just below the border, "9999999.99999" or "9.999999999E-04".
// At most 63 characters.
[[nodiscard]] LineText ReadableNumberText(Number value);

}  // namespace vorlix
