// command_list.h — LIST name(from,to,step): the value table of a function.
//
// The running x starts at `from` and grows by repeated addition of `step`
// while it does not exceed `to`. Each x goes into LE and the text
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
// x listed. Returns the running x at the end: the first value beyond `to`
// (or the x that stopped changing).
Number ListValueTable(const CallName& name, Number from, Number to, Number step);

}  // namespace vorlix
