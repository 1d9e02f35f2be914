#pragma once

#include "print/print_services.h"

#include <QPointer>
#include <QWidget>

class QDialog;
class QLabel;

namespace tarn {

inline constexpr const char* printStatusDialogName = "PRSTATUS";
inline constexpr int printStatusPageText = 101;
inline constexpr int printStatusPrinterText = 102;
inline constexpr int printStatusCancelButton = 2;

// PRSTATUS: a modeless window over the main window, which is disabled while it is shown;
// its close button is grayed, its Cancel (or Escape) cancels the printout with "Printing has
// been canceled.". The page texts go to the status bar as well.
class TPrintStatusDialog : public TPrintStatus {
public:
    explicit TPrintStatusDialog(QObject* parent);
    ~TPrintStatusDialog() override;

    void show(const QString& printerText) override;
    void setText(const QString& text) override;
    void pump() override;
    void close() override;

    QDialog* dialog() const { return dialog_; }

private:
    QPointer<QWidget> parent_;
    QPointer<QDialog> dialog_;
    QLabel* pageText_ = nullptr;
    bool shown_ = false;
};

} // namespace tarn
