/*
 * Shows the progress window of a printout and turns its Cancel button or Escape into the global
 * printCancelled flag. Nothing here stops the job itself: the print engine sees the flag when it
 * next checks it, and the window stays up until the engine calls close. The engine calls show
 * once, then setText and pump while it works, and close at the end. What show changes outside the
 * window, the wait cursor and the disabled main window, close puts back.
 */
#include "print/qt/print_status_dialog.h"

#include "core/busy_state.h"
#include "core/messages.h"
#include "core/ui_hooks.h"
#include "qtservices/qt_dialog_service.h"

#include <QApplication>
#include <QDialog>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>
#include <QWindow>

namespace tarn {
namespace {

constexpr std::uint16_t textCanceled = 13;

// The flag is set before the message appears, so a further Cancel while the message is up returns
// at once and does not show a second one.
void cancelPrinting() {
    if (printCancelled)
        return;
    printCancelled = true;
    infoBox(applicationName, "%s", loadText(textCanceled));
}

// Escape cancels too; the window's own close is not offered.
class StatusDialog : public QDialog {
public:
    using QDialog::QDialog;

protected:
    // The base class is deliberately not called, because it would hide the window while the
    // printout is still winding down.
    void reject() override { cancelPrinting(); }
};

} // namespace

// A parent that is no widget gives null here, and show then falls back to the active window.
TPrintStatusDialog::TPrintStatusDialog(QObject* parent) : parent_(qobject_cast<QWidget*>(parent)) {}

TPrintStatusDialog::~TPrintStatusDialog() {
    close();
}

void TPrintStatusDialog::show(const QString& printerText) {
    // Read before the status window exists, as that window could itself become the active one.
    QWidget* frame = QApplication::activeWindow();
    if (parent_)
        frame = parent_->window();
    // A window of its own, so that disabling the main window leaves it usable, and modal
    // (without blocking the caller), so that it takes input also over a modal dialog that
    // started the printout.
    dialog_ = new StatusDialog(nullptr, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    dialog_->setWindowModality(Qt::ApplicationModal);
    dialog_->setObjectName(QString::fromLatin1(printStatusDialogName));
    dialog_->setWindowTitle(QString::fromLatin1(applicationName));
    // The object is deleted by close and must not vanish earlier on its own.
    dialog_->setAttribute(Qt::WA_DeleteOnClose, false);
    auto* layout = new QVBoxLayout(dialog_);
    auto* printer = new QLabel(printerText, dialog_);
    setControlId(printer, printStatusPrinterText);
    printer->setAccessibleName(QStringLiteral("Printer"));
    pageText_ = new QLabel(dialog_);
    setControlId(pageText_, printStatusPageText);
    pageText_->setAccessibleName(QStringLiteral("Progress"));
    // Room for about 44 characters keeps the window from changing its width with ordinary page
    // texts.
    pageText_->setMinimumWidth(pageText_->fontMetrics().averageCharWidth() * 44);
    auto* cancel = new QPushButton(QStringLiteral("Cancel"), dialog_);
    setControlId(cancel, printStatusCancelButton);
    cancel->setDefault(true);
    QObject::connect(cancel, &QPushButton::clicked, [] { cancelPrinting(); });
    layout->addWidget(printer);
    layout->addWidget(pageText_);
    layout->addWidget(cancel, 0, Qt::AlignHCenter);
    // Asking for the id forces the native window into being. Without it windowHandle would still
    // be null below, and the window could not be tied to its frame before it is shown.
    dialog_->winId();
    if (frame && frame->windowHandle())
        dialog_->windowHandle()->setTransientParent(frame->windowHandle());
    dialog_->show();
    cancel->setFocus();
    beginWaitCursor();
    enableFrame(false);
    shown_ = true;
    pump();
}

// The label exists only between show and close, but the text reaches the status bar hook at any
// time.
void TPrintStatusDialog::setText(const QString& text) {
    if (pageText_)
        pageText_->setText(text);
    if (uiHooks().showStatusText)
        uiHooks().showStatusText(text.toStdString());
}

// Handlers of waiting events run inside this call, so printCancelled may have changed when it
// returns.
void TPrintStatusDialog::pump() {
    QCoreApplication::processEvents();
}

// May be called repeatedly, and the destructor does so: shown_ lets only the first call after show
// undo anything.
void TPrintStatusDialog::close() {
    if (!shown_)
        return;
    shown_ = false;
    delete dialog_.data();
    // The label was a child of the dialog and is gone with it. The dialog pointer clears itself,
    // this plain one does not.
    pageText_ = nullptr;
    enableFrame(true);
    endWaitCursor();
    if (uiHooks().showStatusText)
        uiHooks().showStatusText(std::string());
    // This comes after enableFrame, since a disabled widget can't take the focus.
    if (parent_) {
        parent_->activateWindow();
        parent_->setFocus();
    }
}

} // namespace tarn
