// error_codes.h — the engine's error codes and the messages the user sees.
//
// Codes are the user's message numbers: never renumber, never reuse. A
// failure is shown as "Fehler: " followed by the message of its code.
// Codes 9 and 11 are never a step's: the assignments and definitions
// report them for a name longer than four characters.
#pragma once

#include <array>
#include <cstdint>

#include "base/short_string.h"

namespace vorlix {

enum ErrorNumber : std::uint8_t {
    NoError = 0,
    EmptyStatement = 1,      // "leere Anweisung"
    UnknownVariable = 2,     // "unbekannte Variable"
    SqrtOfNegative = 3,      // "SQRT-Operand < 0"
    AsinOutOfRange = 4,      // "ASIN-Operand > 1"
    AcosOutOfRange = 5,      // "ACOS-Operand > 1"
    LnOfNonPositive = 6,     // "LN-Operand <= 0"
    UnknownFunction = 7,     // "unbekannte Funktion"
    DivisionByZero = 8,      // "Division durch 0"
    InvalidVariable = 9,     // "ungültige Variable": a name of over 4 characters
    ParenthesisError = 10,   // "Klammerfehler"
    InvalidFunction = 11,    // "ungültige Funktion": a name of over 4 characters
    InvalidPower = 12,       // "ungültige Potenz"
    NoRootFound = 13,        // "keine Nullst. gef."
    ExpressionTooLong = 14,  // "Ausdruck zu lang"
    TempStackOverflow = 15,  // "Temp.-Stack-Überlauf"
    InvalidCharacter = 16,   // "ungültiges Zeichen"
    InvalidComparison = 17,  // "ungültiger Vergleich"
    Overflow = 18,           // "Überlauf": a result beyond the number range
    AsinBelowRange = 19,     // "ASIN-Operand < -1"
    AcosBelowRange = 20,     // "ACOS-Operand < -1"
    InvalidExponent = 21,    // "ungültiger Exponent": a number text whose exponent is beyond ±63
    // Not a message number, and far above them so that no new message can
    // ever take it: the evaluation was stopped on request (interrupt.h).
    // ReportError shows it as the line "Abbruch", without "Fehler: ".
    Interrupted = 255,
};

inline constexpr int ErrorMessageCount = 22;

// The message of each code, in CP437, at most 20 characters.
extern const std::array<ShortString<20>, ErrorMessageCount> ErrorMessages;

// The message of `code`; an unknown code gives the message of code 0.
[[nodiscard]] const ShortString<20>& ErrorMessage(int code);

}  // namespace vorlix
