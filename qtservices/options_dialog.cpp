/*
 * Provides the common base of the options dialogs and the loop that runs them. runOptionsDialog
 * puts the default font and help callback into a shared record, then shows the dialog until its
 * fields are stored or it is cancelled. OptionsDialog offers building blocks for the controls and
 * reads that record for its font label and Help button, so the record has to be set before a
 * dialog is built. The font travels as text in a hidden field, and the label follows it.
 */
#include "qtservices/options_dialog.h"

#include "core/options_form.h"
#include "platform/dialog_service.h"
#include "qtservices/font_picker.h"
#include "qtservices/qt_dialog_service.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace tarn {
namespace {

// Counted in characters, so the largest number that can be typed is 99.
constexpr int tabSizeLength = 2;

// What the dialog that shows now asks for (one options dialog at a time).
struct LiveOptions {
    // Shown, and used to start the picker, when the dialog's own font is empty.
    FontChoice defaultFont;
    std::function<void(int)> help;
    int helpContext = 0;
};

// One record for the whole program; runOptionsDialog sets it and puts the earlier one back.
LiveOptions& live() {
    static LiveOptions options;
    return options;
}

QString fontDescription(const FontChoice& font) {
    // An empty font is described by the default, giving text such as "Courier New, 10 pt".
    const FontChoice& shown = font.empty() ? live().defaultFont : font;
    return QStringLiteral("%1, %2 pt").arg(QString::fromStdString(shown.face)).arg(shown.points);
}

// Opens the font picker on the font in the dialog's font field and keeps its choice
// there. True when a font was chosen.
bool pickFont(std::map<int, std::string>& fields, int fontField) {
    // A missing or unreadable field counts as an empty font, which makes the picker start on the
    // default.
    FontChoice font = FontChoice::fromField(fields[fontField]).value_or(FontChoice{});
    if (!runFontPicker(font, live().defaultFont))
        return false;
    fields[fontField] = font.toField();
    return true;
}

} // namespace

OptionsDialog::OptionsDialog(QWidget* owner, const char* caption, int tabSizeId, int fontId)
    : QDialog(owner), tabSizeId_(tabSizeId) {
    setWindowTitle(QString::fromUtf8(caption));
    layout_ = new QVBoxLayout(this);
    font_ = new QLineEdit(this);
    font_->hide();
    setControlId(font_, fontId);
    // Describes the default font until text arrives in the hidden field, since an empty field
    // sends no change.
    fontShown_ = new QLabel(fontDescription({}), this);
    connect(font_, &QLineEdit::textChanged, this, [this](const QString& text) {
        fontShown_->setText(
            fontDescription(FontChoice::fromField(text.toStdString()).value_or(FontChoice{})));
    });
}

QLineEdit* OptionsDialog::tabSizeField(const char* label, QGridLayout* grid, int row) {
    auto* field = new QLineEdit(this);
    field->setMaxLength(tabSizeLength);
    field->setMaximumWidth(fontMetrics().horizontalAdvance(u'0') * 6);
    // accept finds the field again by this id.
    setControlId(field, tabSizeId_);
    addLabelled(grid, row, label, field);
    return field;
}

void OptionsDialog::addLabelled(QGridLayout* grid, int row, const char* label, QWidget* control) {
    auto* caption = new QLabel(QString::fromUtf8(label), this);
    // As the label's buddy, the control gets the focus when the label's underlined letter is
    // pressed with Alt.
    caption->setBuddy(control);
    grid->addWidget(caption, row, 0);
    grid->addWidget(control, row, 1, Qt::AlignLeft);
}

QPushButton* OptionsDialog::fontButton(int id, QGridLayout* grid, int row) {
    auto* button = new QPushButton(QStringLiteral("&Font..."), this);
    // In a QDialog a push button is otherwise auto-default, and Enter could open the font picker
    // instead of confirming.
    button->setAutoDefault(false);
    setControlId(button, id);
    button->setAccessibleDescription(QStringLiteral("Choose the editor font"));
    fontShown_->setAccessibleName(QStringLiteral("Editor font"));
    grid->addWidget(button, row, 0);
    grid->addWidget(fontShown_, row, 1);
    connect(button, &QPushButton::clicked, this, [this] {
        // A map of one entry lets pickFont serve both this button and the loop in
        // runOptionsDialog. Handling the click here keeps the dialog open, with the other entries
        // untouched.
        std::map<int, std::string> fields{{controlId(font_), font_->text().toStdString()}};
        if (pickFont(fields, controlId(font_)))
            font_->setText(QString::fromStdString(fields[controlId(font_)]));
    });
    return button;
}

QRadioButton* OptionsDialog::radio(QLayout* layout, const char* text, int id) {
    auto* button = new QRadioButton(QString::fromUtf8(text), this);
    setControlId(button, id);
    layout->addWidget(button);
    return button;
}

void OptionsDialog::addButtons() {
    // The callback is looked up at the click, and without one the button does nothing.
    addOkCancelHelpButtons(this, layout_, optionsHelpButton, [] {
        if (live().help)
            live().help(live().helpContext);
    });
}

void OptionsDialog::accept() {
    // An unacceptable tab size is reported and the dialog stays.
    int size = 0;
    // The result is used unchecked, so a derived dialog must have called tabSizeField before it
    // can be accepted.
    auto* field = static_cast<QLineEdit*>(findControl(this, tabSizeId_));
    if (!readTabSizeEntry(field->text().toStdString(), size)) {
        field->setFocus();
        field->selectAll();
        return;
    }
    QDialog::accept();
}

// Runs one options dialog until it ends; store takes an OK's fields and refuses
// unacceptable ones (after its message), which brings the dialog back.
bool runOptionsDialog(const char* resource, const char* caption, int fontButton, int fontField,
                      int helpContext, std::map<int, std::string> fields,
                      const FontChoice& defaultFont, const std::function<void(int)>& help,
                      const std::function<bool(const std::map<int, std::string>&)>& store) {
    // Kept so that a call made while another options dialog is running gives that one its font and
    // help back.
    const LiveOptions previous = live();
    live() = {defaultFont, help, helpContext};
    bool stored = false;
    for (;;) {
        DialogRequest request;
        request.resource = resource;
        request.title = caption;
        request.fields = fields;
        const DialogResult result = runDialog(request);
        // Merged over the earlier values: fields missing from the result survive, and a dialog
        // shown again starts with what the user had entered.
        for (const auto& [id, value] : result.fields)
            fields[id] = value;
        // A dialog may also end with the font button's id. The picker then runs between two
        // showings, and cancelling it leaves the font field alone.
        if (result.endCode == fontButton) {
            pickFont(fields, fontField);
            continue;
        }
        if (result.endCode == optionsHelpButton) {
            if (help)
                help(helpContext);
            continue;
        }
        // Anything but OK leaves the loop without calling store, so the entries are dropped.
        if (result.endCode != 1)
            break;
        // On a refusal the loop goes round again with the refused entries still in fields, ready
        // to be corrected.
        if (store(fields)) {
            stored = true;
            break;
        }
    }
    live() = previous;
    return stored;
}

} // namespace tarn
