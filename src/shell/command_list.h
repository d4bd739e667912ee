// command_list.h — LIST name(from,to,step): the value table of a function.
//
// The running x is the first of CommandArgs: it starts at `from`, grows by
// repeated addition of `step` while it does not exceed `to`, and after the
// table holds the first value beyond `to`. Each x goes into LE and the text
// CommandName + "(LE)" is evaluated, so any name the evaluator accepts in
// front of a parenthesis works (user functions, built-ins, F', F"...).
#pragma once

namespace vorlix {

// One line per x: the number text of x and a blank (OutputText), then the
// number text of the value, or the message of its failure without
// "Fehler: " (OutputLine). PagePause comes before each line; the table
// prints also while a workspace file loads.
// A step that can never reach beyond `to` is refused with the line
// "Fehler: ungültige Eingabe": a step of 0 or less before any line, a step
// too small to change x at the moment x stops changing. LE keeps the last
// x listed.
void ListValueTable();

}  // namespace vorlix
