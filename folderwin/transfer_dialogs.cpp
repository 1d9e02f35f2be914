/*
 * Asks the user how to import or export topics and what to do with dropped files. The two options
 * functions turn their options into text fields keyed by control id, send them through runDialog()
 * under a resource name, and read the returned fields back with importFields() or exportFields().
 * The same refuse functions check the entries twice, once when OK is pressed and again after the
 * dialog service answers. The delimiter line is UTF-8 in the fields and ANSI in the options. The
 * factories must be registered before a dialog is run.
 */
#include "folderwin/transfer_dialogs.h"

#include "core/ansi_text.h"
#include "core/messages.h"
#include "editors/dialog_ansi_validator.h"
#include "platform/dialog_service.h"
#include "qtservices/dialog_fields.h"
#include "qtservices/qt_dialog_service.h"

#include <QCheckBox>
#include <QDialog>
#include <QHBoxLayout>
#include <QIntValidator>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace tarn {
namespace {

constexpr int textNeedDelimiter = 180;
// Text 139 serves as errorBox's format, with the entered column as its argument, so it needs a
// conversion for a C string; text 180 is passed as plain data through "%s".
constexpr int textBadColumn = 139;
constexpr const char* dropAskText =
    "Press \"Import\" if you have dropped only text files to be imported as topics. Press "
    "\"Insert Links\" to insert links to any type of documents (Press CTRL when dropping "
    "links to avoid this dialog).";

QLineEdit* addTextField(QDialog* dialog, QVBoxLayout* layout, int id, const char* prompt,
                        int maxLength) {
    auto* label = new QLabel(QString::fromUtf8(prompt), dialog);
    auto* edit = new QLineEdit(dialog);
    setControlId(edit, id);
    edit->setMaxLength(maxLength);
    edit->setValidator(new DialogAnsiValidator(edit));
    // The buddy makes the "&" letter of the prompt move the focus to this field.
    label->setBuddy(edit);
    layout->addWidget(label);
    layout->addWidget(edit);
    return edit;
}

// An options dialog whose OK checks the fields first: a refused entry is explained and
// the dialog stays open with the focus on the field.
class CheckedOptionsDialog : public QDialog {
public:
    using Check = std::function<int(QDialog*)>; // 0, or the id of the field to correct
    CheckedOptionsDialog(QWidget* owner, Check check) : QDialog(owner), check_(std::move(check)) {}

    // The check shows its own message, so only the focus is placed here; returning without
    // QDialog::accept() is what keeps the dialog open.
    void accept() override {
        if (const int wrong = check_(this)) {
            if (QWidget* control = findControl(this, wrong))
                control->setFocus();
            return;
        }
        QDialog::accept();
    }

private:
    // Must not be empty, since accept() calls it without a test.
    Check check_;
};

// Ids repeat between the two dialogs: 102 is joinLines here but breakLines in exportFields(), and
// 103 is a check box here but the column text there. Fields of one dialog must therefore not be
// read with the other's function.
TImportOptions importFields(const std::map<int, std::string>& fields) {
    TImportOptions options;
    options.delimiterLine = utf8ToAnsi(dialogField(fields, transferfield::delimiter));
    options.joinLines = checkFieldOn(fields, transferfield::joinLines) ? 1 : 0;
    options.appendDuplicates = checkFieldOn(fields, transferfield::appendDuplicates) ? 1 : 0;
    return options;
}

TExportOptions exportFields(const std::map<int, std::string>& fields) {
    TExportOptions options;
    options.delimiterLine = utf8ToAnsi(dialogField(fields, transferfield::delimiter));
    options.breakLines = checkFieldOn(fields, transferfield::breakLines) ? 1 : 0;
    // Kept as the typed text, so that a refused column can be quoted in the message and shown
    // again unchanged.
    options.breakColumn = dialogField(fields, transferfield::breakColumn);
    options.noTopicName = checkFieldOn(fields, transferfield::noTopicName) ? 1 : 0;
    options.blankAround = checkFieldOn(fields, transferfield::blankAround) ? 1 : 0;
    options.dashLine = checkFieldOn(fields, transferfield::dashLine) ? 1 : 0;
    return options;
}

// The message of a refused entry; the id of its field, 0 when the entries are fine.
int refuseImport(const TImportOptions& options) {
    if (importOptionsAcceptable(options))
        return 0;
    errorBox("%s", loadText(textNeedDelimiter));
    return transferfield::delimiter;
}

// Reports a refusal against the column field, so accept() puts the focus there.
int refuseExport(const TExportOptions& options) {
    if (exportOptionsAcceptable(options))
        return 0;
    errorBox(loadText(textBadColumn), options.breakColumn.c_str());
    return transferfield::breakColumn;
}

QDialog* makeImportOptionsDialog(const DialogRequest&, QWidget* owner) {
    // The lambda gets the dialog from accept() when OK is pressed, so it captures nothing and
    // reads the fields as they stand then.
    auto* dialog = new CheckedOptionsDialog(
        owner, [](QDialog* d) { return refuseImport(importFields(takeDialogFields(d))); });
    dialog->setWindowTitle(QStringLiteral("Import Options"));
    auto* layout = new QVBoxLayout(dialog);
    QLineEdit* delimiter = addTextField(
        dialog, layout, transferfield::delimiter,
        "Enter &delimiter-line occuring before topic names:", int(TImportOptions::delimiterLimit));
    addCheckBox(dialog, layout, "&Join lines to form paragraphs", transferfield::joinLines);
    addCheckBox(dialog, layout, "&Append topics with duplicate names",
                transferfield::appendDuplicates);
    addOkCancelButtons(dialog, layout);
    delimiter->setFocus();
    return dialog;
}

QDialog* makeExportOptionsDialog(const DialogRequest&, QWidget* owner) {
    auto* dialog = new CheckedOptionsDialog(
        owner, [](QDialog* d) { return refuseExport(exportFields(takeDialogFields(d))); });
    dialog->setWindowTitle(QStringLiteral("Export Options"));
    auto* layout = new QVBoxLayout(dialog);
    QLineEdit* delimiter = addTextField(
        dialog, layout, transferfield::delimiter,
        "Enter &delimiter-line to write before topic names:", int(TExportOptions::delimiterLimit));
    auto* row = new QHBoxLayout;
    QCheckBox* breakLines = addCheckBox(
        dialog, row, "&Break paragraphs into lines at column:", transferfield::breakLines);
    auto* column = new QLineEdit(dialog);
    setControlId(column, transferfield::breakColumn);
    // Only the length is limited here; what the text may hold is judged by
    // exportOptionsAcceptable() in refuseExport().
    column->setMaxLength(int(TExportOptions::columnDigits));
    column->setAccessibleName(QStringLiteral("Break column"));
    column->setMaximumWidth(column->fontMetrics().horizontalAdvance(QStringLiteral("00000")) + 12);
    row->addWidget(column);
    row->addStretch();
    layout->addLayout(row);
    Q_UNUSED(breakLines);
    addCheckBox(dialog, layout, "Do not export &topic name", transferfield::noTopicName);
    addCheckBox(dialog, layout, "Emit a &blank line before and after topic name",
                transferfield::blankAround);
    addCheckBox(dialog, layout, "Emit a line of das&hes after topic name", transferfield::dashLine);
    addOkCancelButtons(dialog, layout);
    delimiter->setFocus();
    return dialog;
}

QDialog* makeDropAskDialog(const DialogRequest&, QWidget* owner) {
    auto* dialog = new QDialog(owner);
    dialog->setWindowTitle(QStringLiteral("Dropping links or imports"));
    auto* layout = new QVBoxLayout(dialog);
    auto* text = new QLabel(QString::fromUtf8(dropAskText), dialog);
    text->setWordWrap(true);
    layout->addWidget(text);
    auto* buttons = new QHBoxLayout;
    const struct {
        int id;
        const char* text;
    } choices[] = {{dropImportButton, "    Import &Text Files"},
                   {dropLinksButton, "    Insert &Links"},
                   {2, "Cancel"}};
    for (const auto& choice : choices) {
        auto* button = new QPushButton(QString::fromUtf8(choice.text), dialog);
        setControlId(button, choice.id);
        // Copied so that the handler holds its own value; choice refers to a local array that is
        // gone when a button is clicked.
        const int id = choice.id;
        // done() ends the dialog with the pressed button's id, so 101, 102 or 2 becomes its
        // result, which runDropAskDialog() turns into a choice.
        QObject::connect(button, &QPushButton::clicked, dialog, [dialog, id] { dialog->done(id); });
        buttons->addWidget(button);
        if (id == dropImportButton) {
            button->setDefault(true);
            button->setFocus();
        }
    }
    layout->addLayout(buttons);
    return dialog;
}

// Runs one of these dialogs on its fields through the dialog service.
DialogResult runTransferDialog(const char* resource, std::map<int, std::string> fields) {
    DialogRequest request;
    request.resource = resource;
    request.fields = std::move(fields);
    return runDialog(request);
}

} // namespace

// Links each resource name to the function that builds its widgets; the run functions ask by the
// same constants.
void registerTransferDialogs() {
    registerDialogFactory(importOptionsResource, makeImportOptionsDialog);
    registerDialogFactory(exportOptionsResource, makeExportOptionsDialog);
    registerDialogFactory(dropAskResource, makeDropAskDialog);
}

bool runImportOptionsDialog(TImportOptions& options) {
    // Entries go to a copy, so Cancel leaves the caller's options untouched.
    TImportOptions entered = options;
    // Leaves only on an end code other than 1 or on accepted entries. A refused delimiter makes
    // refuseImport() show text 180 and return 101, so the loop goes round and the next dialog
    // starts from what was entered, not from the original options.
    for (;;) {
        const DialogResult result = runTransferDialog(
            importOptionsResource,
            {{transferfield::delimiter, ansiToUtf8(entered.delimiterLine)},
             {transferfield::joinLines, checkField(entered.joinLines != 0)},
             {transferfield::appendDuplicates, checkField(entered.appendDuplicates != 0)}});
        if (result.endCode != 1)
            return false;
        entered = importFields(result.fields);
        // A dialog that could not keep itself open is shown again.
        if (refuseImport(entered) == 0)
            break;
    }
    options = entered;
    return true;
}

bool runExportOptionsDialog(TExportOptions& options) {
    TExportOptions entered = options;
    // Works as the import loop does: a refused column shows text 139 and returns 103, and the
    // dialog is run again with the fields as entered.
    for (;;) {
        const DialogResult result =
            runTransferDialog(exportOptionsResource,
                              {{transferfield::delimiter, ansiToUtf8(entered.delimiterLine)},
                               {transferfield::breakLines, checkField(entered.breakLines != 0)},
                               {transferfield::breakColumn, entered.breakColumn},
                               {transferfield::noTopicName, checkField(entered.noTopicName != 0)},
                               {transferfield::blankAround, checkField(entered.blankAround != 0)},
                               {transferfield::dashLine, checkField(entered.dashLine != 0)}});
        if (result.endCode != 1)
            return false;
        entered = exportFields(result.fields);
        if (refuseExport(entered) == 0)
            break;
    }
    options = entered;
    return true;
}

DropChoice runDropAskDialog() {
    // The fields are empty because the end code alone carries the answer.
    const int code = runTransferDialog(dropAskResource, {}).endCode;
    // Codes other than 101 and 102 count as cancel, so the Cancel button's 2 needs no case of its
    // own.
    return code == dropImportButton  ? DropChoice::importFiles
           : code == dropLinksButton ? DropChoice::insertLinks
                                     : DropChoice::cancel;
}

} // namespace tarn
