// settings_list.h — the list of the four numeric settings.
#pragma once

#include "console/output_channels.h"

namespace vorlix {

// Four lines through OutputLine, in the order \h, \i, \e, \n: "\h =" and so
// on followed by the number text of the setting, e.g. "\h =       0.001    ".
// Into the workspace file (SAVE) only the settings that differ from their
// defaults are written, and without blanks ("\h=0.01").
void ListSettings(ListingTarget target = ListingTarget::Screen);

}  // namespace vorlix
