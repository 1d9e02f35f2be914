// The print dialog over the remembered printer set-up, and the print engine's Qt services.
#include "print/qt/print_dialogs.h"

#include "print/print_services.h"
#include "print/qt/print_status_dialog.h"
#include "print/qt/qt_printer_device.h"
#include "qtservices/qt_dialog_service.h"

#include <QLineEdit>
#include <QPrintDialog>
#include <QPrinter>
#include <QPrinterInfo>
#include <memory>

namespace tarn {

std::function<void(int)>& printHelpHook();
void registerPrintOptionDialogs();

namespace {

// The printer set-up chosen last, kept between printouts while the program runs.
std::unique_ptr<QPrinter>& rememberedPrinter() {
    static std::unique_ptr<QPrinter> printer;
    // A null pointer means not yet made or forgotten, so a caller may reset the returned reference
    // and the next call makes a fresh printer.
    if (!printer)
        printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
    return printer;
}

QLineEdit* hiddenField(QWidget* dialog, int id) {
    auto* field = new QLineEdit(dialog);
    field->hide();
    // The id lets code that reads controls by id, such as takeDialogFields, find the field
    // although it is hidden.
    setControlId(field, id);
    return field;
}

// The system's print dialog; on Ok the chosen page range comes back in the request's
// fields ("-1" for all pages).
class PageRangePrintDialog : public QPrintDialog {
public:
    explicit PageRangePrintDialog(QPrinter* printer, QWidget* owner)
        : QPrintDialog(printer, owner) {
        setMinMax(printdialog::minPage, printdialog::maxPage);
        setOption(QAbstractPrintDialog::PrintPageRange, true);
        setOption(QAbstractPrintDialog::PrintSelection, false);
        setOption(QAbstractPrintDialog::PrintToFile, true);
        setOption(QAbstractPrintDialog::PrintCurrentPage, false);
        // The printer outlives the dialog, so without this the range chosen for the previous
        // printout would still be set.
        printer->setPrintRange(QPrinter::AllPages);
        from_ = hiddenField(this, printdialog::fromPageField);
        to_ = hiddenField(this, printdialog::toPageField);
    }

    void done(int result) override {
        // The base class goes first: it brings the user's choices into the printer, which the
        // lines below read.
        QPrintDialog::done(result);
        const bool range = printer()->printRange() == QPrinter::PageRange;
        from_->setText(QString::number(range ? printer()->fromPage() : -1));
        to_->setText(QString::number(range ? printer()->toPage() : -1));
    }

private:
    QLineEdit* from_;
    QLineEdit* to_;
};

QDialog* makePrintDialog(const DialogRequest&, QWidget* owner) {
    std::unique_ptr<QPrinter>& printer = rememberedPrinter();
    if (!printer->isValid()) {
        // A set-up that no longer works is forgotten; the dialog fails.
        printer.reset();
        return nullptr;
    }
    // The dialog works on the remembered printer itself, not on a copy, so openRememberedPrinter
    // later finds what the user chose here.
    return new PageRangePrintDialog(printer.get(), owner);
}

std::unique_ptr<TPrinterDevice> openRememberedPrinter() {
    QPrinter* printer = rememberedPrinter().get();
    // Output to a PDF file gets a device of its own, built from the path, page layout and
    // resolution. PDF format without a file name falls through to the printer device.
    if (printer->outputFormat() == QPrinter::PdfFormat && !printer->outputFileName().isEmpty())
        return TQtPrinterDevice::forPdfFile(printer->outputFileName(), printer->pageLayout(),
                                            printer->resolution());
    QString port = QPrinterInfo::printerInfo(printer->printerName()).location();
    if (port.isEmpty())
        port = QStringLiteral("CUPS");
    // Both callbacks keep the raw pointer, so the remembered printer must stay in place as long as
    // the device may call them.
    return std::make_unique<TQtPrinterDevice>(
        printer, printer->printerName(), port,
        [printer](const QString& name) { printer->setDocName(name); },
        [printer] { printer->abort(); });
}

} // namespace

// Connects the print engine to Qt: the dialog is found by its resource name, devices and status
// windows through the hooks. It has to run before the first printout.
void installQtPrinting(std::function<void(int context)> showHelp) {
    printHelpHook() = std::move(showHelp);
    registerPrintOptionDialogs();
    registerDialogFactory(printdialog::resource, makePrintDialog);
    printHooks().openPrinter = openRememberedPrinter;
    printHooks().makeStatus = [](QObject* parent) -> std::unique_ptr<TPrintStatus> {
        return std::make_unique<TPrintStatusDialog>(parent);
    };
}

void forgetPrinterSetup() {
    rememberedPrinter().reset();
}

} // namespace tarn
