#include "qtservices/search_cancel_dialog.h"

#include "core/busy_state.h"
#include "qtservices/dialog_sizing.h"
#include "qtservices/resource_controls.h"
#include "resources/dialog_resources.h"

#include <QCloseEvent>
#include <new>

namespace tarn {

TSearchCancelDialog::TSearchCancelDialog(const DialogResource& resource, QWidget* owner)
    : QDialog(owner) {
    setModal(false);
    setWindowTitle(QString::fromUtf8(resource.caption));
    buildResourceControls(*this, resource, [this](int) { requestCancel(); });
    fitDialogToText(*this);
}

// The dialog stays until the walk sees the request and ends the long operation. Without
// a running operation there is nothing to wait for, and it goes at once.
void TSearchCancelDialog::requestCancel() {
    if (longOperationRunning) {
        cancelRequested = true;
        return;
    }
    hide();
    deleteLater();
}

void TSearchCancelDialog::reject() {
    requestCancel();
}

void TSearchCancelDialog::closeEvent(QCloseEvent* event) {
    event->ignore();
    requestCancel();
}

QDialog* openSearchCancelDialog(QWidget* owner) {
    const DialogResource* resource = findDialogResource(searchCancelDialogName);
    if (!resource)
        return nullptr;
    TSearchCancelDialog* dialog = nullptr;
    try {
        dialog = new TSearchCancelDialog(*resource, owner);
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
    dialog->show();
    progressDialog = dialog;
    return dialog;
}

} // namespace tarn
