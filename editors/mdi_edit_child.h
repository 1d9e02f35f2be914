#pragma once

#include "app/mdi/mdi_child.h"
#include "editors/file_edit_window.h"

namespace tarn {

// The base of the editor children, topic windows (kind 1) and text windows (kind 2): a
// file-backed editor window with the MDI child's kind and command answers. It carries
// out the edit and file commands of its bases; a command that belongs to TarnMenu goes
// to TarnMenu first.
class PVMDIEditChild : public TFileEditWindow, public TMdiChild {
    Q_OBJECT
public:
    PVMDIEditChild(QWidget* parent, const QString& fileName,
                   std::uint32_t maxFileSize = standardMaxFileSize);
    ~PVMDIEditChild() override;

    const char* className() const override { return "PVMDIEditChild"; }
    QWidget* childWidget() override { return this; }
    bool handlesCommand(int id) const override;
    CommandState commandState(int id) const override;
    void runCommand(int id) override;
    bool canClose() override;
    void activated() override;
    void setEditorFont(const QFont& font) override;
    void setTabSize(int tabSize) override;

protected:
    void closeEvent(QCloseEvent* event) override;
};

} // namespace tarn
