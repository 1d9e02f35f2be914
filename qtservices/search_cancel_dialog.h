#pragma once

#include <QDialog>

namespace tarn {

struct DialogResource;

// The modeless dialog SEARCHREPLCANCEL shown while a replace of all occurrences walks
// the topics. Its Cancel button, Escape in it and closing it request the cancel of the
// long operation, whose next poll stops the walk; ending the operation destroys it.
class TSearchCancelDialog : public QDialog {
    Q_OBJECT
public:
    TSearchCancelDialog(const DialogResource& resource, QWidget* owner);

public slots:
    void reject() override;

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void requestCancel();
};

// Makes the dialog over owner, shows it without blocking owner and registers it as the
// long operation's progressDialog. Nullptr when it cannot be made.
QDialog* openSearchCancelDialog(QWidget* owner);

} // namespace tarn
