/*
 * Keeps the user's German error texts as a CP437 table built at compile time and looks them up
 * with the error code as index.
 */
#include "base/error_codes.h"

#include "base/cp437.h"

namespace vorlix {

// Position is the code, so entry 8 must stay "Division durch 0"; a text over 20 CP437 characters
// would be cut silently.
constinit const std::array<ShortString<20>, ErrorMessageCount> ErrorMessages = {
    Cp437<20>("o.k."),
    Cp437<20>("leere Anweisung"),
    Cp437<20>("unbekannte Variable"),
    Cp437<20>("SQRT-Operand < 0"),
    Cp437<20>("ASIN-Operand > 1"),
    Cp437<20>("ACOS-Operand > 1"),
    Cp437<20>("LN-Operand <= 0"),
    Cp437<20>("unbekannte Funktion"),
    Cp437<20>("Division durch 0"),
    Cp437<20>("ungültige Variable"),
    Cp437<20>("Klammerfehler"),
    Cp437<20>("ungültige Funktion"),
    Cp437<20>("ungültige Potenz"),
    Cp437<20>("keine Nullst. gef."),
    Cp437<20>("Ausdruck zu lang"),
    Cp437<20>("Temp.-Stack-Überlauf"),
    Cp437<20>("ungültiges Zeichen"),
    Cp437<20>("ungültiger Vergleich"),
    Cp437<20>("Überlauf"),
    Cp437<20>("ASIN-Operand < -1"),
    Cp437<20>("ACOS-Operand < -1"),
    Cp437<20>("ungültiger Exponent"),
};

const ShortString<20>& ErrorMessage(int code) {
    // Interrupted (255) also lands here and yields "o.k.", so callers must handle it beforehand.
    if (code < 0 || code >= ErrorMessageCount) return ErrorMessages[0];
    return ErrorMessages[static_cast<std::size_t>(code)];
}

}  // namespace vorlix
