/*
 * Builds the general options dialog and carries values between it and a GeneralOptions object.
 * Registration ties the dialog's factory to a resource, and a run names that same resource. The
 * values travel as text fields keyed by control id: they are made from the options before the
 * dialog and read back into them after it.
 */
#include "app/general_options_dialog.h"

#include "core/options_form.h"
#include "qtservices/font_picker.h"
#include "qtservices/options_dialog.h"
#include "qtservices/qt_dialog_service.h"

#include <QGridLayout>
#include <QLineEdit>
#include <QVBoxLayout>

namespace tarn {
namespace {

QDialog* makeGeneralOptionsDialog(const DialogRequest&, QWidget* owner) {
    using namespace genoptions;
    auto* dialog = new OptionsDialog(owner, title, tabSize, font);
    auto* grid = new QGridLayout;
    dialog->layout()->addLayout(grid);
    QLineEdit* tab = dialog->tabSizeField("&Tabsize:", grid, 0);
    dialog->fontButton(fontButton, grid, 1);
    auto* boxes = new QVBoxLayout;
    dialog->layout()->addLayout(boxes);
    // The last argument is the control id under which the box's value travels, so it has to agree
    // with the ids used by generalOptionsFields and readGeneralOptionsFields.
    addCheckBox(dialog, boxes, "&Restore desktop on startup", restoreDesktop);
    addCheckBox(dialog, boxes, "&No confirm for reorder-topics", noReorderConfirmation);
    addCheckBox(dialog, boxes, "No confirm for &move to another TRN", noMoveConfirmation);
    addCheckBox(dialog, boxes, "No path in folder window &titles", noPathInTitles);
    addCheckBox(dialog, boxes, "No confirm for &saving changed topics", noSaveConfirmation);
    dialog->addButtons();
    // Set once all controls exist, so that the dialog opens with the tab size ready for typing.
    tab->setFocus();
    return dialog;
}

} // namespace

void registerGeneralOptionsDialog() {
    registerDialogFactory(genoptions::resource, makeGeneralOptionsDialog);
    registerFontPicker();
}

bool runGeneralOptionsDialog(GeneralOptions& options, const FontChoice& defaultFont,
                             const std::function<void(int)>& help) {
    using namespace genoptions;
    // The current options fill the fields first. The answer is written through the captured
    // reference, so the caller's object changes during this call.
    return runOptionsDialog(resource, title, fontButton, font, helpContext,
                            generalOptionsFields(options), defaultFont, help,
                            [&options](const std::map<int, std::string>& fields) {
                                // Leaves the options as they were when it refuses the answer.
                                return readGeneralOptionsFields(fields, options);
                            });
}

} // namespace tarn
