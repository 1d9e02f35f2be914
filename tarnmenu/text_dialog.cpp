/*
 * Builds a read-only text dialog with Ok and print buttons, and registers a factory that makes one
 * from a dialog request, using only the request's title; the text box starts empty and carries a
 * control id.
 */
#include "tarnmenu/text_dialog.h"

#include "qtservices/qt_dialog_service.h"
#include "tarnmenu/message_print.h"

#include <QDialog>
#include <QHBoxLayout>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace tarn {

QDialog* makeTextDialog(const QString& caption, QWidget* owner) {
    auto* dialog = new QDialog(owner);
    dialog->setObjectName(QString::fromLatin1(textDialogResource));
    dialog->setWindowTitle(caption);
    auto* layout = new QVBoxLayout(dialog);
    auto* text = new QPlainTextEdit(dialog);
    // Must come before the interaction flags: setReadOnly replaces them, so the other order would
    // lose keyboard selection.
    text->setReadOnly(true);
    // Keyboard users move through the text with the caret.
    text->setTextInteractionFlags(Qt::TextSelectableByKeyboard | Qt::TextSelectableByMouse);
    text->setAccessibleName(caption);
    text->setMinimumSize(420, 260);
    setControlId(text, textDialogTextId);
    layout->addWidget(text);

    // Has no parent until addLayout hands it to the dialog's layout; the stretches at both ends
    // centre the buttons.
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    auto* ok = new QPushButton(QStringLiteral("Ok"), dialog);
    ok->setDefault(true);
    setControlId(ok, 1);
    auto* print = new QPushButton(QStringLiteral("&Print..."), dialog);
    setControlId(print, textDialogPrintId);
    buttons->addWidget(ok);
    buttons->addWidget(print);
    buttons->addStretch();
    layout->addLayout(buttons);

    // Ends with result 1, which equals QDialog::Accepted.
    QObject::connect(ok, &QPushButton::clicked, dialog, [dialog] { dialog->done(1); });
    QObject::connect(print, &QPushButton::clicked, dialog, [dialog, text] {
        // The dialog takes no input while the text prints.
        dialog->setEnabled(false);
        // Caption and text are read at the click, so text filled in after construction is what
        // prints.
        printMessageText(dialog->windowTitle(), text->toPlainText());
        dialog->setEnabled(true);
    });
    text->setFocus();
    return dialog;
}

void registerTextDialogFactory() {
    registerDialogFactory(textDialogResource, [](const DialogRequest& request, QWidget* owner) {
        return makeTextDialog(QString::fromStdString(request.title), owner);
    });
}

} // namespace tarn
