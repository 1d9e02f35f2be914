#include "editors/find_replace_dialog.h"

#include "editors/dialog_ansi_validator.h"
#include "editors/input_dialog.h"
#include "platform/dialog_service.h"
#include "qtservices/qt_dialog_service.h"

#include <QCheckBox>
#include <QDialog>
#include <QDialogButtonBox>
#include <QFocusEvent>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace tarn {
namespace {

// A search text field. As in any dialog, the text it is given is selected when the field
// first gets the focus other than by a click, so that typing replaces the last search.
class SearchTextField : public QLineEdit {
public:
    using QLineEdit::QLineEdit;

protected:
    void focusInEvent(QFocusEvent* event) override {
        QLineEdit::focusInEvent(event);
        if (!focusedBefore_ && event->reason() != Qt::MouseFocusReason)
            selectAll();
        focusedBefore_ = true;
    }

private:
    bool focusedBefore_ = false;
};

QLineEdit* textField(QDialog* dialog, QFormLayout* form, const char* label, int id) {
    auto* field = new SearchTextField(dialog);
    field->setMaxLength(int(TSearchSettings::maxTextLength));
    field->setValidator(new DialogAnsiValidator(field));
    setControlId(field, id);
    auto* caption = new QLabel(QString::fromUtf8(label), dialog);
    caption->setBuddy(field);
    form->addRow(caption, field);
    return field;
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
    addCheckBox(dialog, layout, "Case &Sensitive", caseSensitiveControl);
    if (kind.folder) {
        addCheckBox(dialog, layout, "&Also Search Topic Contents", folderSearchContentsControl);
        QCheckBox* start = addCheckBox(dialog, layout, "Always start at the first &topic ",
                                       folderStartAtFirstControl);
        if (kind.startBoxHidden) {
            start->setChecked(true);
            start->setEnabled(false);
            start->hide();
        }
    }
    if (kind.replace) {
        addCheckBox(dialog, layout, "All &Occurrences", allOccurrencesControl);
        addCheckBox(dialog, layout, "&Prompt On Replace", promptOnReplaceControl);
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
    const DialogResult result = runDialog(request);
    return result.endCode == 1 && readSearchDialogAnswer(result.fields, replace, settings);
}

} // namespace tarn
