#pragma once

#include <functional>

// The print dialogs of the program as Qt widgets: GENPRINTDLG ("Printing options"),
// PRINTOPTIONS (title and page break of a printout of several topics) and the print
// dialog PRINTDLG over the printer set-up remembered while the program runs.
namespace tarn {

// Registers the three dialogs with the Qt dialog service and installs the printer and
// the status dialog for the print engine; called once at start-up. showHelp opens a
// help context (the Help button of GENPRINTDLG).
void installQtPrinting(std::function<void(int context)> showHelp);

// Printing Options... (command 196): GENPRINTDLG on the live printing options; Ok stores
// the whole record, Cancel changes nothing. True on Ok.
bool runPrintingOptionsDialog();

// Frees the remembered printer set-up (at program end).
void forgetPrinterSetup();

} // namespace tarn
