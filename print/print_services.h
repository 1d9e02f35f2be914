#pragma once

#include "print/printer_device.h"

#include <QString>
#include <functional>
#include <memory>

class QObject;

// What the print engine needs from outside: the print dialog's request and answer (through
// the dialog service), the device of the printer chosen there, and the status dialog.
// The Qt side fills these at start-up, the tarn tool with its PDF file, tests with fakes.
namespace tarn {

namespace printdialog {
// The print dialog through the dialog service. In: the page range (fields from and to,
// "-1" for all pages) and its limits. Out: end code 1 to print, with from and to ("-1"
// when all pages are printed). A dialog that fails (a printer set-up that no longer
// works, which is then forgotten) ends like Cancel.
inline constexpr const char* resource = "PRINTDLG";
inline constexpr int fromPageField = 1152;
inline constexpr int toPageField = 1153;
inline constexpr int minPageField = 1154;
inline constexpr int maxPageField = 1155;
inline constexpr int minPage = 1;
inline constexpr int maxPage = 9999;
} // namespace printdialog

// The status dialog PRSTATUS of a running printout: shown when the job starts (the main
// window is disabled meanwhile), its text 101 set at each page, its Cancel button setting
// printCancelled. pump dispatches pending events (the abort procedure's work).
class TPrintStatus {
public:
    virtual ~TPrintStatus() = default;
    // printerText: the printer's name, ", Connected to " and its port (text 102).
    virtual void show(const QString& printerText) = 0;
    virtual void setText(const QString& text) = 0;
    virtual void pump() = 0;
    // Removes the dialog, enables the main window and activates parent again.
    virtual void close() = 0;
};

struct PrintHooks {
    // The device of the printer the print dialog chose; null when it cannot be had.
    std::function<std::unique_ptr<TPrinterDevice>()> openPrinter;
    // The status dialog for a printout whose parent window is parent (may be null).
    std::function<std::unique_ptr<TPrintStatus>(QObject* parent)> makeStatus;
};

PrintHooks& printHooks();

// The cancel flag shared by all printouts: set by the status dialog's Cancel, cleared
// when a printout starts.
extern bool printCancelled;

} // namespace tarn
