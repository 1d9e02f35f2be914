#include "editors/find_replace_dialog.h"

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

QCheckBox* checkBox(QDialog* dialog, QVBoxLayout* layout, const char* label, int id) {
    auto* box = new QCheckBox(QString::fromUtf8(label), dialog);
    setControlId(box, id);
    layout->addWidget(box);
    return box;
}

// Which search dialog: the editors' (32528, 32529) or the folder window's (1000, 1001),
// whose boxes also choose the topic texts and where the walk starts.
struct SearchDialogKind {
    bool replace = false;
    bool folder = false;
    bool startBoxHidden = false; // Select Topics Containing Text
};

QDialog* makeSearchDialog(SearchDialogKind kind, QWidget* owner) {
    auto* dialog = new QDialog(owner);
    dialog->setWindowTitle(kind.replace ? QStringLiteral("Replace") : QStringLiteral("Search"));
    auto* layout = new QVBoxLayout(dialog);
    auto* form = new QFormLayout;
    layout->addLayout(form);
    textField(dialog, form, "Search &for:", findTextControl);
    if (kind.replace)
        textField(dialog, form, "Replace &with:", replaceTextControl);
    checkBox(dialog, layout, "Case &Sensitive", caseSensitiveControl);
    if (kind.folder) {
        checkBox(dialog, layout, "&Also Search Topic Contents", folderSearchContentsControl);
        QCheckBox* start = checkBox(dialog, layout, "Always start at the first &topic ",
                                    folderStartAtFirstControl);
        if (kind.startBoxHidden) {
            start->setChecked(true);
            start->setEnabled(false);
            start->hide();
        }
    }
    if (kind.replace) {
        checkBox(dialog, layout, "All &Occurrences", allOccurrencesControl);
        checkBox(dialog, layout, "&Prompt On Replace", promptOnReplaceControl);
    }
    addOkCancelButtons(dialog, layout);
    return dialog;
}

} // namespace

void registerEditorDialogs() {
    registerDialogFactory(findDialogResource, [](const DialogRequest&, QWidget* owner) {
        return makeSearchDialog({}, owner);
    });
    registerDialogFactory(replaceDialogResource, [](const DialogRequest&, QWidget* owner) {
        return makeSearchDialog({.replace = true}, owner);
    });
    // The folder window's: a request without the start-at-first box's field is the one
    // of Select Topics Containing Text.
    registerDialogFactory(
        folderFindDialogResource, [](const DialogRequest& request, QWidget* owner) {
            const bool hidden = !request.fields.contains(folderStartAtFirstControl);
            return makeSearchDialog({.folder = true, .startBoxHidden = hidden}, owner);
        });
    registerDialogFactory(folderReplaceDialogResource, [](const DialogRequest&, QWidget* owner) {
        return makeSearchDialog({.replace = true, .folder = true}, owner);
    });
    registerInputDialog();
}

bool runSearchDialog(TSearchSettings& settings, bool replace, QWidget*) {
    const DialogRequest request = searchDialogRequest(
        settings, replace ? replaceDialogResource : findDialogResource, replace);
    DialogService* service = dialogService();
    const DialogResult result = service ? service->run(request) : DialogResult{};
    return result.endCode == 1 && readSearchDialogAnswer(result.fields, replace, settings);
}

} // namespace tarn
