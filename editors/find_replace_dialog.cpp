#include "editors/find_replace_dialog.h"

#include "core/ansi_text.h"
#include "editors/dialog_ansi_validator.h"
#include "editors/input_dialog.h"
#include "platform/dialog_service.h"
#include "qtservices/qt_dialog_service.h"

#include <QCheckBox>
#include <QDialog>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace tarn {
namespace {

QLineEdit* textField(QDialog* dialog, QFormLayout* form, const char* label, int id) {
    auto* field = new QLineEdit(dialog);
    field->setMaxLength(int(TSearchSettings::maxTextLength));
    field->setValidator(new DialogAnsiValidator(field));
    setControlId(field, id);
    auto* caption = new QLabel(QString::fromUtf8(label), dialog);
    caption->setBuddy(field);
    form->addRow(caption, field);
    return field;
}

void checkBox(QDialog* dialog, QVBoxLayout* layout, const char* label, int id) {
    auto* box = new QCheckBox(QString::fromUtf8(label), dialog);
    setControlId(box, id);
    layout->addWidget(box);
}

QDialog* makeSearchDialog(bool replace, QWidget* owner) {
    auto* dialog = new QDialog(owner);
    dialog->setWindowTitle(replace ? QStringLiteral("Replace") : QStringLiteral("Search"));
    auto* layout = new QVBoxLayout(dialog);
    auto* form = new QFormLayout;
    layout->addLayout(form);
    textField(dialog, form, "Search &for:", findTextControl);
    if (replace)
        textField(dialog, form, "Replace &with:", replaceTextControl);
    checkBox(dialog, layout, "Case &Sensitive", caseSensitiveControl);
    if (replace) {
        checkBox(dialog, layout, "All &Occurrences", allOccurrencesControl);
        checkBox(dialog, layout, "&Prompt On Replace", promptOnReplaceControl);
    }
    addOkCancelButtons(dialog, layout);
    return dialog;
}

const char* flag(bool on) {
    return on ? "1" : "0";
}

bool isOn(const std::map<int, std::string>& fields, int id) {
    auto found = fields.find(id);
    return found != fields.end() && found->second == "1";
}

// A dialog text in the code page; false when a character would be lost (the real
// dialog refuses such characters as they are typed).
bool toAnsiField(const std::map<int, std::string>& fields, int id, std::string& out) {
    auto found = fields.find(id);
    const std::string utf8 = found == fields.end() ? std::string() : found->second;
    int lost = 0;
    std::string ansi = utf8ToAnsi(utf8, &lost);
    if (lost > 0)
        return false;
    if (ansi.size() > TSearchSettings::maxTextLength)
        ansi.resize(TSearchSettings::maxTextLength);
    out = std::move(ansi);
    return true;
}

} // namespace

void registerEditorDialogs() {
    registerDialogFactory(findDialogResource, [](const DialogRequest&, QWidget* owner) {
        return makeSearchDialog(false, owner);
    });
    registerDialogFactory(replaceDialogResource, [](const DialogRequest&, QWidget* owner) {
        return makeSearchDialog(true, owner);
    });
    registerInputDialog();
}

bool runSearchDialog(TSearchSettings& settings, bool replace, QWidget*) {
    DialogRequest request;
    request.resource = replace ? replaceDialogResource : findDialogResource;
    request.title = replace ? "Replace" : "Search";
    request.fields[findTextControl] = ansiToUtf8(settings.findText);
    request.fields[caseSensitiveControl] = flag(settings.caseSensitive());
    if (replace) {
        request.fields[replaceTextControl] = ansiToUtf8(settings.replaceText);
        request.fields[allOccurrencesControl] = flag(settings.replaceAll != 0);
        request.fields[promptOnReplaceControl] = flag(settings.promptOnReplace != 0);
    }
    DialogService* service = dialogService();
    const DialogResult result = service ? service->run(request) : DialogResult{};
    if (result.endCode != 1)
        return false;
    TSearchSettings answered = settings;
    if (!toAnsiField(result.fields, findTextControl, answered.findText) ||
        answered.findText.empty())
        return false;
    answered.setCaseSensitive(isOn(result.fields, caseSensitiveControl));
    if (replace) {
        if (!toAnsiField(result.fields, replaceTextControl, answered.replaceText))
            return false;
        answered.replaceAll = isOn(result.fields, allOccurrencesControl) ? 1 : 0;
        answered.promptOnReplace = isOn(result.fields, promptOnReplaceControl) ? 1 : 0;
    }
    settings = answered;
    return true;
}

} // namespace tarn
