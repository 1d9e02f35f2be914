/*
 * Builds the options dialog of one folder and runs it through the dialog service. Registration
 * ties the factory to a resource; running turns the header into a map of fields by control id, and
 * an accepted answer comes back as such a map and is read into the header. The control ids are
 * therefore the link between widgets and options, and a new option needs one in the dialog as well
 * as in the form's fields.
 */
#include "folderwin/folder_options_dialog.h"

#include "editors/dialog_ansi_validator.h"
#include "folder/folder_options_form.h"
#include "qtservices/options_dialog.h"
#include "qtservices/qt_dialog_service.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

namespace tarn {
namespace {

// Of the request's values only the title lock is read here, because it decides whether a widget is
// enabled and where the focus starts. The other controls are just given their ids.
QDialog* makeFolderOptionsDialog(const DialogRequest& request, QWidget* owner) {
    using namespace tarnoptions;
    auto* dialog = new OptionsDialog(owner, title, tabSize, font);
    auto* titleLabel = new QLabel(QStringLiteral("Title for the &TarnFolder window:"), dialog);
    auto* titleField = new QLineEdit(dialog);
    titleField->setMaxLength(maxTitleLength);
    titleField->setValidator(new DialogAnsiValidator(titleField));
    setControlId(titleField, folderTitle);
    titleLabel->setBuddy(titleField);
    dialog->layout()->addWidget(titleLabel);
    dialog->layout()->addWidget(titleField);
    // A missing lock field, or one with a value other than "1", leaves the title open for editing.
    auto locked = request.fields.find(titleLocked);
    if (locked != request.fields.end() && locked->second == "1")
        titleField->setEnabled(false);
    // The lock travels with the fields, so that the answer says the title was not asked.
    auto* lock = new QCheckBox(dialog);
    lock->hide();
    setControlId(lock, titleLocked);

    auto* grid = new QGridLayout;
    dialog->layout()->addLayout(grid);
    QLineEdit* tab = dialog->tabSizeField("&Tabsize", grid, 0);
    dialog->fontButton(fontButton, grid, 1);

    auto* open = new QGroupBox(QStringLiteral("Open topics"), dialog);
    auto* openButtons = new QVBoxLayout(open);
    dialog->radio(openButtons, "Open topics in &normal cascaded manner", openCascaded);
    dialog->radio(openButtons, "Open topics at their &last customized position/size",
                  openAtLastPosition);
    dialog->radio(openButtons, "Open topics on to&p of previous topics", openOnTop);
    dialog->layout()->addWidget(open);

    auto* prefix = new QGroupBox(QStringLiteral("New topic prefix"), dialog);
    auto* prefixButtons = new QHBoxLayout(prefix);
    dialog->radio(prefixButtons, "Non&e", prefixNone);
    dialog->radio(prefixButtons, "&Date", prefixDate);
    // The doubled ampersand shows as one and the single one marks the shortcut letter, so this
    // reads "Date & time" with m as the shortcut.
    dialog->radio(prefixButtons, "Date && ti&me", prefixDateTime);
    dialog->layout()->addWidget(prefix);

    auto* boxes = new QVBoxLayout;
    dialog->layout()->addLayout(boxes);
    addCheckBox(dialog, boxes, "&Use long date format", longDate);
    addCheckBox(dialog, boxes, "&Restore desktop when opening TarnFolder", restoreDesktop);
    addCheckBox(dialog, boxes, "Don't &open topic window on add topic", noOpenOnAdd);
    addCheckBox(dialog, boxes, "Don't create &backup file", noBackup);
    // The buttons close the layout. Then the focus goes to the title, or to the tab size when the
    // title is locked, since a disabled field cannot take it.
    dialog->addButtons();
    (titleField->isEnabled() ? static_cast<QWidget*>(titleField) : tab)->setFocus();
    return dialog;
}

} // namespace

void registerFolderOptionsDialog() {
    registerDialogFactory(tarnoptions::resource, makeFolderOptionsDialog);
}

bool runFolderOptionsDialog(TFolderHeader& header, bool neverSaved, const FontChoice& defaultFont,
                            const std::function<void(int)>& help) {
    using namespace tarnoptions;
    // The dialog works on a map made from the header, not on the header itself. The header is
    // captured by reference and written only when the function below is called with an answer.
    return runOptionsDialog(resource, title, fontButton, font, helpContext,
                            folderOptionsFields(header, neverSaved), defaultFont, help,
                            [&header](const std::map<int, std::string>& fields) {
                                // Leaves the header as it was when it refuses the answer.
                                return readFolderOptionsFields(fields, header);
                            });
}

} // namespace tarn
