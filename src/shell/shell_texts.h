// shell_texts.h — the fixed texts the command shell shows or writes.
//
// Written as they read, converted to CP437 once at compile time. The
// heading lines of the lists are exactly 21 characters wide: one "─", the
// word framed by blanks, thirteen "─". The engine's own lines ("kein Platz
// mehr für Funktionen") are the engine's (engine/user_functions.h).
#pragma once

#include "base/cp437.h"
#include "base/short_string.h"
#include "base/version.h"

namespace vorlix {

inline constexpr LineText BannerTitle = [] {
    LineText title("Vorlix V ");
    title.Append(VersionNumber);
    return title;
}();
inline constexpr LineText BannerHint = Cp437("Hilfe: ? <─┘, Ende: e <─┘");

inline constexpr LineText VariablesHeading = Cp437("─  Var  ─────────────");
inline constexpr LineText FunctionsHeading = Cp437("─ Funkt ─────────────");
inline constexpr LineText SettingsHeading = Cp437("─ Einst ─────────────");
static_assert(VariablesHeading.Length() == 21 && FunctionsHeading.Length() == 21 &&
              SettingsHeading.Length() == 21);

inline constexpr LineText InvalidInput = Cp437("Fehler: ungültige Eingabe");
inline constexpr LineText UnknownSetting = Cp437("Fehler: unbekannte Einstellung");
inline constexpr LineText NotDefinedAnywhere = Cp437("Funkt. im ges. Bereich nicht definiert");

inline constexpr LineText LoadFailed = Cp437("laden fehlgeschlagen");
inline constexpr LineText SaveFailed = Cp437("speichern fehlgeschlagen");
inline constexpr LineText OverwriteQuestion = Cp437("Datei existiert, überschreiben? (j/n)");
inline constexpr LineText LoadHelpQuestion = Cp437("Hilfe laden? (j/n)");
inline constexpr LineText HelpMarker = Cp437("[HILFE]");
// A workspace file being loaded may neither write files nor open another.
inline constexpr LineText SaveWhileLoading = Cp437("Fehler: SAVE beim Laden nicht erlaubt");
inline constexpr LineText LoadWhileLoading = Cp437("Fehler: LOAD beim Laden nicht erlaubt");

}  // namespace vorlix
