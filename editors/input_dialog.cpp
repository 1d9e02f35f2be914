/*
 * Builds and runs a one-line text prompt through the dialog service. runInputDialog packs the
 * prompt, the initial text and two options into a request's fields; makeInputDialog, registered as
 * the factory for that resource, turns them into widgets. The answer comes back as fields too, so
 * the caller's text changes only on Ok. registerInputDialog has to run before the Qt service can
 * build the dialog.
 */
#include "editors/input_dialog.h"

#include "editors/dialog_ansi_validator.h"
#include "platform/dialog_service.h"
#include "qtservices/qt_dialog_service.h"

#include <QDialog>
#include <QDialogButtonBox>
#include <QEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

namespace tarn {
namespace {

// Puts the caret at the end of its line edit whenever the field gets the focus.
class CaretAtEndOnFocus : public QObject {
public:
    using QObject::QObject;

protected:
    // Only watches: the event still reaches the field. With the field as the timer's context, a
    // pending call is dropped if the field is destroyed first.
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::FocusIn)
            if (auto* field = qobject_cast<QLineEdit*>(watched))
                // After the focus handling, which may select the whole text.
                QTimer::singleShot(0, field, [field] { field->end(false); });
        return QObject::eventFilter(watched, event);
    }
};

QDialog* makeInputDialog(const DialogRequest& request, QWidget* owner) {
    auto* dialog = new QDialog(owner);
    auto* layout = new QVBoxLayout(dialog);
    auto* prompt = new QLabel(dialog);
    setControlId(prompt, inputPromptControl);
    layout->addWidget(prompt);
    auto* field = new QLineEdit(dialog);
    setControlId(field, inputFieldControl);
    field->setValidator(new DialogAnsiValidator(field));
    bool numeric = false;
    const int maxLength =
        QString::fromStdString(dialogField(request.fields, inputMaxLengthOption)).toInt(&numeric);
    // Without a valid number the field keeps Qt's default length; a negative one becomes 0, which
    // accepts no text.
    if (numeric)
        field->setMaxLength(std::max(0, maxLength));
    if (dialogField(request.fields, inputCaretAtEndOption) == "1")
        field->installEventFilter(new CaretAtEndOnFocus(field));
    prompt->setBuddy(field);
    layout->addWidget(field);
    addOkCancelButtons(dialog, layout);
    field->setFocus();
    return dialog;
}

// The first count characters of a UTF-8 text.
std::string firstCharacters(const std::string& utf8, std::size_t count) {
    // Cuts after decoding, so a multi-byte character is never split: "naïve" with count 3 gives
    // "naï", which is 4 bytes.
    const QString text = QString::fromStdString(utf8);
    return text.left(qsizetype(count)).toStdString();
}

} // namespace

void registerInputDialog() {
    registerDialogFactory(inputDialogResource, makeInputDialog);
}

bool runInputDialog(const std::string& caption, const std::string& prompt, std::string& text,
                    std::size_t size, bool caretAtEnd) {
    // One less than size, as for a buffer with a terminator: size 80 allows 79 characters. The
    // test for 0 keeps the unsigned subtraction from wrapping.
    const std::size_t limit = size > 0 ? size - 1 : 0;
    DialogRequest request;
    request.resource = inputDialogResource;
    request.title = caption;
    request.fields[inputPromptControl] = prompt;
    request.fields[inputFieldControl] = firstCharacters(text, limit);
    request.fields[inputMaxLengthOption] = std::to_string(limit);
    if (caretAtEnd)
        request.fields[inputCaretAtEndOption] = "1";
    const DialogResult result = runDialog(request);
    if (result.endCode != 1)
        return false;
    // Cut again, so the limit holds whatever the dialog service returns.
    text = firstCharacters(dialogField(result.fields, inputFieldControl), limit);
    return true;
}

} // namespace tarn
