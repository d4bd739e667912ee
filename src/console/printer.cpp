// printer.cpp — STUB: to be replaced by the printer channel.
#include "console/printer.h"

namespace vorlix {
void OpenPrinter() {}
bool PrinterWrite(std::string_view) { return true; }
bool PrinterLineEnd() { return true; }
void ClosePrinter() {}
}  // namespace vorlix
