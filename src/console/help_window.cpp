// help_window.cpp — STUB: to be replaced by the help window.
#include "console/help_window.h"

namespace vorlix {

constinit HelpScreen HelpText = {};
constinit const HelpScreen DefaultHelpText = {};
constinit bool HelpModified = false;

void ShowHelp(bool) {}
void ResetHelpText() {
    HelpText = DefaultHelpText;
    HelpModified = false;
}

}  // namespace vorlix
