#pragma once

#include "mdi/mdi_child.h"

#include <QWidget>

namespace tarn {

// The base of the folder windows (kind 0): a plain child widget with the MDI child's
// kind and command answers. Closing through the sub-window asks canClose unless the
// frame already did (shutDown).
class PVMDIChild : public QWidget, public TMdiChild {
    Q_OBJECT
public:
    explicit PVMDIChild(QWidget* parent = nullptr);
    ~PVMDIChild() override;

    const char* className() const override { return "PVMDIChild"; }
    QWidget* childWidget() override { return this; }
    bool handlesCommand(int id) const override;
    void runCommand(int id) override;
    bool canClose() override;

protected:
    void closeEvent(QCloseEvent* event) override;
};

} // namespace tarn
