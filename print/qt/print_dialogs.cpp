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
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace tarn {

std::function<void(int)>& printHelpHook() {
    static std::function<void(int)> hook;
    return hook;
}

namespace {

struct NumericLabel {
    int id;
    const char* label;
};

// The labels of the numeric edits (their field names, for messages, come with the ranges).
constexpr NumericLabel numericLabels[] = {
    {genprint::linesBefore, "Lines before &topic title:"},
    {genprint::linesAfter, "Lines &after topic title:"},
    {genprint::keepLines, "&Keep beginning lines on one page:"},
    {genprint::spacing, "&Spacing in lines:"},
    {genprint::leftMargin, "&Left margin (inches):"},
    {genprint::rightMargin, "&Right margin (inches):"},
    {genprint::topMargin, "T&op margin (inches):"},
    {genprint::bottomMargin, "Botto&m margin (inches):"},
};

QCheckBox* checkBox(QWidget* parent, QLayout* layout, const char* text, int id) {
    auto* box = new QCheckBox(QString::fromUtf8(text), parent);
    setControlId(box, id);
    layout->addWidget(box);
    return box;
}

// Ok checks the numeric edits in their order; the first refused one keeps the dialog open
// (the field shows its message, is selected and has the focus).
class PrintingOptionsDialog : public QDialog {
public:
    PrintingOptionsDialog(const DialogRequest& request, QWidget* owner) : QDialog(owner) {
        setObjectName(QString::fromLatin1(genprint::resource));
        setWindowTitle(QString::fromLatin1(genprint::caption));
        auto* layout = new QVBoxLayout(this);
        auto* title = new QGroupBox(QStringLiteral("Topic title"), this);
        auto* titleBoxes = new QHBoxLayout(title);
        checkBox(title, titleBoxes, "Underline", genprint::underline);
        checkBox(title, titleBoxes, "&Bold", genprint::bold);
        checkBox(title, titleBoxes, "Italic", genprint::italic);
        checkBox(title, titleBoxes, "Center", genprint::center);
        layout->addWidget(title);
        auto* form = new QFormLayout;
        layout->addLayout(form);
        for (const genprint::NumericControl& control : genprint::numericControls()) {
            auto* field = new TNumericField(QString::fromLatin1(control.name), this);
            setControlId(field, control.id);
            const auto given = request.fields.find(control.id);
            const double value = given == request.fields.end() || given->second.empty()
                                     ? control.range.low
                                     : std::atof(given->second.c_str());
            if (control.range.real)
                field->setRealRange(control.range.low, control.range.high,
                                    control.range.contains(value) ? value : control.range.low);
            else
                field->setIntegerRange(long(control.range.low), long(control.range.high),
                                       control.range.contains(value) ? long(value)
                                                                     : long(control.range.low));
            const char* label = "";
            for (const NumericLabel& entry : numericLabels)
                if (entry.id == control.id)
                    label = entry.label;
            auto* caption = new QLabel(QString::fromUtf8(label), this);
            caption->setBuddy(field);
            field->setAccessibleName(caption->text().remove(u'&'));
            form->addRow(caption, field);
            fields_.push_back(field);
        }
        auto* page = new QGroupBox(QStringLiteral("Pages"), this);
        auto* pageBoxes = new QVBoxLayout(page);
        checkBox(page, pageBoxes, "&No page header", genprint::noHeader);
        checkBox(page, pageBoxes, "No page footer", genprint::noFooter);
        checkBox(page, pageBoxes, "No date/time on Contents", genprint::noDateTime);
        checkBox(page, pageBoxes, "No Table of contents", genprint::noContents);
        layout->addWidget(page);
        auto* buttons = new QDialogButtonBox(
            QDialogButtonBox::Ok | QDialogButtonBox::Cancel | QDialogButtonBox::Help, this);
        setControlId(buttons->button(QDialogButtonBox::Ok), 1);
        setControlId(buttons->button(QDialogButtonBox::Cancel), 2);
        setControlId(buttons->button(QDialogButtonBox::Help), genprint::helpButton);
        connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
        connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
        connect(buttons, &QDialogButtonBox::helpRequested, [] {
            if (printHelpHook())
                printHelpHook()(genprint::helpContext);
        });
        layout->addWidget(buttons);
    }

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

QDialog* makeTopicPrintDialog(const DialogRequest& request, QWidget* owner) {
    auto* dialog = new QDialog(owner);
    dialog->setObjectName(QString::fromLatin1(printoptions::resource));
    dialog->setWindowTitle(QString::fromStdString(request.title));
    auto* layout = new QVBoxLayout(dialog);
    auto* caption = new QLabel(QStringLiteral("&Title for printout:"), dialog);
    auto* title = new QLineEdit(dialog);
    title->setMaxLength(printoptions::titleLimit);
    title->setValidator(new DialogAnsiValidator(title));
    title->setAccessibleName(QStringLiteral("Title for printout"));
    setControlId(title, printoptions::titleControl);
    caption->setBuddy(title);
    layout->addWidget(caption);
    layout->addWidget(title);
    auto* pageBreak = new QCheckBox(QStringLiteral("&Page break before each topic"), dialog);
    setControlId(pageBreak, printoptions::pageBreakControl);
    layout->addWidget(pageBreak);
    addOkCancelButtons(dialog, layout);
    return dialog;
}

} // namespace

void registerPrintOptionDialogs() {
    registerDialogFactory(genprint::resource, [](const DialogRequest& request, QWidget* owner) {
        return new PrintingOptionsDialog(request, owner);
    });
    registerDialogFactory(printoptions::resource, makeTopicPrintDialog);
}

bool runPrintingOptionsDialog() {
    DialogRequest request;
    request.resource = genprint::resource;
    request.title = genprint::caption;
    TPrintingOptions options = currentPrintingOptions();
    request.fields = genprint::dialogFields(options);
    DialogService* service = dialogService();
    const DialogResult answer = service ? service->run(request) : DialogResult{};
    if (answer.endCode != 1 || genprint::readDialogFields(answer.fields, options) != 0)
        return false;
    storePrintingOptions(options);
    return true;
}

} // namespace tarn
