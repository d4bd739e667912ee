// command_list.h — LIST name(from,to,step): the value table of a function.
//
// Row k (k = 0, 1, ...) lists x = from + k * step, computed from the count,
// never by adding to the previous x; the table ends with the last row
// whose x does not pass `to` by more than a billionth of the step (for
// numbers so large beside the step that their own rounding is coarser, a
// few units in the last place of `from` and `to`, at most a millionth of
// the step). So a table whose end lies a whole number
// of steps from its start, as written in decimal, shows that end, and its
// progress counts exactly the rows it shows. Each x goes into LE and the text
// name + "(LE)" is evaluated, so any name the evaluator accepts in front of
// a parenthesis works (user functions, built-ins, F', F"...).
#pragma once

#include "base/number.h"
#include "base/short_string.h"

namespace vorlix {

// One line per x: the number text of x and a blank (OutputText), then the
// number text of the value, or the message of its failure without
// "Fehler: " (OutputLine). PagePause comes before each line; the table
// prints also while a workspace file loads.
// A step that can never reach beyond `to` is refused with the line
// "Fehler: ungültige Eingabe": a step of 0 or less before any line, a step
// too small to change x at the moment x stops changing. LE keeps the last
// x listed. Returns the running x at the end: the x of the first row beyond
// the table (or the x that stopped changing).
Number ListValueTable(const CallName& name, Number from, Number to, Number step);

}  // namespace vorlix
