// GENPRINTDLG and PRINTOPTIONS.
#include "print/qt/print_dialogs.h"

#include "editors/dialog_ansi_validator.h"
#include "editors/numeric_field.h"
#include "platform/dialog_service.h"
#include "print/printing_options_fields.h"
#include "print/topic_printing.h"
#include "qtservices/qt_dialog_service.h"

#include <QCheckBox>
#include <QDialog>
#include <QFormLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

namespace tarn {

// The hook lives inside the function, so it is built at the first call and each caller gets the
// same object. It starts empty, which leaves the Help button without effect until a function is
// assigned.
std::function<void(int)>& printHelpHook() {
    static std::function<void(int)> hook;
    return hook;
}

namespace {

// Ok checks the numeric edits in their order; the first refused one keeps the dialog open
// (the field shows its message, is selected and has the focus). The edits start at their
// lowest value; the dialog service then puts the request's fields in.
class PrintingOptionsDialog : public QDialog {
public:
    // The request is not used here, because resource name and caption are fixed. The numeric
    // fields come from the same table of controls in the order it lists them, so a new numeric
    // option needs an entry there and no code here. Widgets get a parent on creation, and Qt
    // deletes them with the dialog.
    explicit PrintingOptionsDialog(QWidget* owner) : QDialog(owner) {
        setObjectName(QString::fromLatin1(genprint::resource));
        setWindowTitle(QString::fromLatin1(genprint::caption));
        auto* layout = new QVBoxLayout(this);
        auto* title = new QGroupBox(QStringLiteral("Topic title"), this);
        auto* titleBoxes = new QHBoxLayout(title);
        addCheckBox(title, titleBoxes, "Underline", genprint::underline);
        addCheckBox(title, titleBoxes, "&Bold", genprint::bold);
        addCheckBox(title, titleBoxes, "Italic", genprint::italic);
        addCheckBox(title, titleBoxes, "Center", genprint::center);
        layout->addWidget(title);
        auto* form = new QFormLayout;
        layout->addLayout(form);
        for (const genprint::NumericControl& control : genprint::numericControls()) {
            auto* field = new TNumericField(QString::fromLatin1(control.name), this);
            setControlId(field, control.id);
            // The table holds its bounds as real numbers for both kinds of field. An integer field
            // gets them cast to long, which cuts off a fraction, so a low bound of 1.5 would act
            // as 1.
            if (control.range.real)
                field->setRealRange(control.range.low, control.range.high, control.range.low);
            else
                field->setIntegerRange(long(control.range.low), long(control.range.high),
                                       long(control.range.low));
            auto* caption = new QLabel(QString::fromUtf8(control.label), this);
            caption->setBuddy(field);
            // The ampersand marks the shortcut key for the buddy field and would be noise to a
            // screen reader, so a label "&Top" gives the accessible name "Top".
            field->setAccessibleName(caption->text().remove(u'&'));
            form->addRow(caption, field);
            // The order of this list is the order in which accept checks the fields. The pointers
            // do not own the fields, which belong to the dialog.
            fields_.push_back(field);
        }
        auto* page = new QGroupBox(QStringLiteral("Pages"), this);
        auto* pageBoxes = new QVBoxLayout(page);
        addCheckBox(page, pageBoxes, "&No page header", genprint::noHeader);
        addCheckBox(page, pageBoxes, "No page footer", genprint::noFooter);
        addCheckBox(page, pageBoxes, "No date/time on Contents", genprint::noDateTime);
        addCheckBox(page, pageBoxes, "No Table of contents", genprint::noContents);
        layout->addWidget(page);
        // The hook is looked up at the click and not when the dialog is built, so a function
        // assigned in between is still used.
        addOkCancelHelpButtons(this, layout, genprint::helpButton, [] {
            if (printHelpHook())
                printHelpHook()(genprint::helpContext);
        });
    }

    // The value read is thrown away, since only the success of the reading counts here. Returning
    // before QDialog::accept is what keeps the dialog open.
    void accept() override {
        for (TNumericField* field : fields_) {
            double value = 0;
            if (!field->readValue(value))
                return;
        }
        QDialog::accept();
    }

private:
    std::vector<TNumericField*> fields_;
};

// Unlike the options dialog, this one takes its window title from the request, so the caller
// decides it. It needs no class of its own because Ok has nothing to check: the edit limits length
// and characters while the user types.
QDialog* makeTopicPrintDialog(const DialogRequest& request, QWidget* owner) {
    auto* dialog = new QDialog(owner);
    dialog->setObjectName(QString::fromLatin1(printoptions::resource));
    dialog->setWindowTitle(QString::fromStdString(request.title));
    auto* layout = new QVBoxLayout(dialog);
    auto* caption = new QLabel(QStringLiteral("&Title for printout:"), dialog);
    auto* title = new QLineEdit(dialog);
    title->setMaxLength(printoptions::titleLimit);
    // The edit is the validator's parent, so the two are deleted together.
    title->setValidator(new DialogAnsiValidator(title));
    title->setAccessibleName(QStringLiteral("Title for printout"));
    setControlId(title, printoptions::titleControl);
    caption->setBuddy(title);
    layout->addWidget(caption);
    layout->addWidget(title);
    addCheckBox(dialog, layout, "&Page break before each topic", printoptions::pageBreakControl);
    addOkCancelButtons(dialog, layout);
    return dialog;
}

} // namespace

// The factories are keyed by the resource name that a request carries, so this has to run before
// runPrintingOptionsDialog asks for its dialog.
void registerPrintOptionDialogs() {
    registerDialogFactory(genprint::resource, [](const DialogRequest&, QWidget* owner) {
        return new PrintingOptionsDialog(owner);
    });
    registerDialogFactory(printoptions::resource, makeTopicPrintDialog);
}

// Works on a copy of the live options, which the dialog's answer is read into. The live record
// changes only by the store at the end, so Cancel or an answer that can't be read leaves it as it
// was, even if the copy is already partly filled.
bool runPrintingOptionsDialog() {
    DialogRequest request;
    request.resource = genprint::resource;
    request.title = genprint::caption;
    TPrintingOptions options = currentPrintingOptions();
    request.fields = genprint::dialogFields(options);
    const DialogResult answer = runDialog(request);
    // End code 1 is Ok. The test comes first, so the fields of a dialog ended otherwise are not
    // read at all.
    if (answer.endCode != 1 || genprint::readDialogFields(answer.fields, options) != 0)
        return false;
    storePrintingOptions(options);
    return true;
}

} // namespace tarn
