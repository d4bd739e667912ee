// workspace_files.h — LOAD and SAVE: the workspace in a text file.
//
// A workspace file is a list of input lines: the angle mode when it is not
// degrees, the settings that differ from their defaults, the variables
// 1..20, the function definitions, and, once the help text was changed, the
// section "[HILFE]" with its eight lines. SAVE writes it by running the
// listings with OutputToWorkspace on; LOAD hands each line to
// InterpretLine with ResultEcho off. LE is never written.
//
// A file being loaded never writes or opens workspace files on its own: a
// SAVE or LOAD line inside it is refused with a message, and the loading of
// the file goes on with its next line.
#pragma once

#include "base/short_string.h"

namespace vorlix {

// True while LOAD runs the lines of a workspace file.
extern bool WorkspaceLoading;

// Reads the workspace file of `name` (WorkspaceFileName). Nothing is
// cleared first. "laden fehlgeschlagen" when it cannot be opened. The
// values of its assignments are not printed; its messages and value tables
// are. A "[HILFE]" line starts the help section: its next eight lines (cut
// or padded to 40) become the help text, after the question "Hilfe laden?
// (j/n)" when the current one was changed; on "n" they are skipped.
void LoadWorkspace(LineText name);

// Writes the workspace into the file of `name`. An existing file is only
// replaced after "Datei existiert, überschreiben? (j/n)" is answered yes; a
// file that cannot be written (or a directory of that name) gives
// "speichern fehlgeschlagen", and the old file stays as it was.
void SaveWorkspace(LineText name);

}  // namespace vorlix
