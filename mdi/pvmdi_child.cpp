/*
 * Supplies the folder window defaults: no command is carried out, and closing is agreed to unless
 * a derived class overrides canClose.
 */
#include "mdi/pvmdi_child.h"

#include <QCloseEvent>

namespace tarn {

PVMDIChild::PVMDIChild(QWidget* parent) : QWidget(parent) {
    setChildKind(folderWindowKind);
    // The gray background of the program's windows.
    setAutoFillBackground(true);
}

PVMDIChild::~PVMDIChild() = default;

bool PVMDIChild::handlesCommand(int) const {
    return false;
}

void PVMDIChild::runCommand(int) {}

bool PVMDIChild::canClose() {
    return true;
}

void PVMDIChild::closeEvent(QCloseEvent* event) {
    // The agreed flag is tested first, so canClose is skipped after shutDown.
    event->setAccepted(closeAgreed() || canClose());
}

} // namespace tarn
