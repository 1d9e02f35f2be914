#pragma once

#include "platform/dialog_service.h"

#include <QDialog>

class QPlainTextEdit;

namespace tarn {

struct DialogResource;

// The message dialog of the error, warning, information and question boxes, built from
// the resources ERRORMSG, INFOMSG and YESNOMSG. The body shows in the read-only light
// gray edit 101; the buttons end the dialog with their ids, closing it ends it with 2.
// Y, N and C answer a question box as its buttons' Alt keys do.
class TMessageDialog : public QDialog {
    Q_OBJECT
public:
    TMessageDialog(const DialogResource& resource, const DialogRequest& request,
                   QWidget* owner = nullptr);

    QPlainTextEdit* messageEdit() const { return edit; }
    // Visual lines of the body at the edit's current width.
    int bodyLineCount() const;
    // Lines that fit in the edit's text area.
    int fittingLineCount() const;

public slots:
    void reject() override;

protected:
    void showEvent(QShowEvent* event) override;
    // A button's underlined letter typed alone presses it, as Alt and the letter do.
    void keyPressEvent(QKeyEvent* event) override;

private:
    void placeAtRequestedTop();
    void checkScrollBar();
    void fitToBody();

    QPlainTextEdit* edit = nullptr;
    int requestedTop;
    bool scrollBarChecked = false;
};

// Registers TMessageDialog as the factory of ERRORMSG, INFOMSG and YESNOMSG. When the
// dialog cannot be made, a plain message box tells so (text 172) and the answer is 2.
void registerMessageDialogs();

} // namespace tarn
