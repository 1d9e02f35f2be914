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
constexpr int textBadColumn = 139;
constexpr const char* dropAskText =
    "Press \"Import\" if you have dropped only text files to be imported as topics. Press "
    "\"Insert Links\" to insert links to any type of documents (Press CTRL when dropping "
    "links to avoid this dialog).";

std::string field(const std::map<int, std::string>& fields, int id) {
    auto found = fields.find(id);
    return found == fields.end() ? std::string() : found->second;
}

std::uint16_t flag(const std::map<int, std::string>& fields, int id) {
    return field(fields, id) == "1" ? 1 : 0;
}

const char* box(std::uint16_t on) {
    return on ? "1" : "0";
}

QLineEdit* addTextField(QDialog* dialog, QVBoxLayout* layout, int id, const char* prompt,
                        int maxLength) {
    auto* label = new QLabel(QString::fromUtf8(prompt), dialog);
    auto* edit = new QLineEdit(dialog);
    setControlId(edit, id);
    edit->setMaxLength(maxLength);
    edit->setValidator(new DialogAnsiValidator(edit));
    label->setBuddy(edit);
    layout->addWidget(label);
    layout->addWidget(edit);
    return edit;
}

QCheckBox* addCheckBox(QDialog* dialog, QBoxLayout* layout, int id, const char* text) {
    auto* check = new QCheckBox(QString::fromUtf8(text), dialog);
    setControlId(check, id);
    layout->addWidget(check);
    return check;
}

// An options dialog whose OK checks the fields first: a refused entry is explained and
// the dialog stays open with the focus on the field.
class CheckedOptionsDialog : public QDialog {
public:
    using Check = std::function<int(QDialog*)>; // 0, or the id of the field to correct
    CheckedOptionsDialog(QWidget* owner, Check check) : QDialog(owner), check_(std::move(check)) {}

    void accept() override {
        if (const int wrong = check_(this)) {
            if (QWidget* control = findControl(this, wrong))
                control->setFocus();
            return;
        }
        QDialog::accept();
    }

private:
    Check check_;
};

TImportOptions importFields(const std::map<int, std::string>& fields) {
    TImportOptions options;
    options.delimiterLine = utf8ToAnsi(field(fields, transferfield::delimiter));
    options.joinLines = flag(fields, transferfield::joinLines);
    options.appendDuplicates = flag(fields, transferfield::appendDuplicates);
    return options;
}

TExportOptions exportFields(const std::map<int, std::string>& fields) {
    TExportOptions options;
    options.delimiterLine = utf8ToAnsi(field(fields, transferfield::delimiter));
    options.breakLines = flag(fields, transferfield::breakLines);
    options.breakColumn = field(fields, transferfield::breakColumn);
    options.noTopicName = flag(fields, transferfield::noTopicName);
    options.blankAround = flag(fields, transferfield::blankAround);
    options.dashLine = flag(fields, transferfield::dashLine);
    return options;
}

// The message of a refused entry; the id of its field, 0 when the entries are fine.
int refuseImport(const TImportOptions& options) {
    if (importOptionsAcceptable(options))
        return 0;
    errorBox("%s", loadText(textNeedDelimiter));
    return transferfield::delimiter;
}

int refuseExport(const TExportOptions& options) {
    if (exportOptionsAcceptable(options))
        return 0;
    errorBox(loadText(textBadColumn), options.breakColumn.c_str());
    return transferfield::breakColumn;
}

QDialog* makeImportOptionsDialog(const DialogRequest&, QWidget* owner) {
    auto* dialog = new CheckedOptionsDialog(
        owner, [](QDialog* d) { return refuseImport(importFields(takeDialogFields(d))); });
    dialog->setWindowTitle(QStringLiteral("Import Options"));
    auto* layout = new QVBoxLayout(dialog);
    QLineEdit* delimiter = addTextField(
        dialog, layout, transferfield::delimiter,
        "Enter &delimiter-line occuring before topic names:", int(TImportOptions::delimiterLimit));
    addCheckBox(dialog, layout, transferfield::joinLines, "&Join lines to form paragraphs");
    addCheckBox(dialog, layout, transferfield::appendDuplicates,
                "&Append topics with duplicate names");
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
    QCheckBox* breakLines = addCheckBox(dialog, row, transferfield::breakLines,
                                        "&Break paragraphs into lines at column:");
    auto* column = new QLineEdit(dialog);
    setControlId(column, transferfield::breakColumn);
    column->setMaxLength(int(TExportOptions::columnDigits));
    column->setAccessibleName(QStringLiteral("Break column"));
    column->setMaximumWidth(column->fontMetrics().horizontalAdvance(QStringLiteral("00000")) + 12);
    row->addWidget(column);
    row->addStretch();
    layout->addLayout(row);
    Q_UNUSED(breakLines);
    addCheckBox(dialog, layout, transferfield::noTopicName, "Do not export &topic name");
    addCheckBox(dialog, layout, transferfield::blankAround,
                "Emit a &blank line before and after topic name");
    addCheckBox(dialog, layout, transferfield::dashLine, "Emit a line of das&hes after topic name");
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
        const int id = choice.id;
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

DialogResult runDialog(const char* resource, std::map<int, std::string> fields) {
    DialogRequest request;
    request.resource = resource;
    request.fields = std::move(fields);
    DialogService* service = dialogService();
    return service ? service->run(request) : DialogResult{};
}

} // namespace

void registerTransferDialogs() {
    registerDialogFactory(importOptionsResource, makeImportOptionsDialog);
    registerDialogFactory(exportOptionsResource, makeExportOptionsDialog);
    registerDialogFactory(dropAskResource, makeDropAskDialog);
}

bool runImportOptionsDialog(TImportOptions& options) {
    TImportOptions entered = options;
    for (;;) {
        const DialogResult result =
            runDialog(importOptionsResource,
                      {{transferfield::delimiter, ansiToUtf8(entered.delimiterLine)},
                       {transferfield::joinLines, box(entered.joinLines)},
                       {transferfield::appendDuplicates, box(entered.appendDuplicates)}});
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
    for (;;) {
        const DialogResult result = runDialog(
            exportOptionsResource, {{transferfield::delimiter, ansiToUtf8(entered.delimiterLine)},
                                    {transferfield::breakLines, box(entered.breakLines)},
                                    {transferfield::breakColumn, entered.breakColumn},
                                    {transferfield::noTopicName, box(entered.noTopicName)},
                                    {transferfield::blankAround, box(entered.blankAround)},
                                    {transferfield::dashLine, box(entered.dashLine)}});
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
    const int code = runDialog(dropAskResource, {}).endCode;
    return code == dropImportButton  ? DropChoice::importFiles
           : code == dropLinksButton ? DropChoice::insertLinks
                                     : DropChoice::cancel;
}

} // namespace tarn
