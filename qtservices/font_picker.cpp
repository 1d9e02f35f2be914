/*
 * Lets the user choose a font through the dialog service, passing it in and out as text in one
 * field. runFontPicker writes the starting font into a request and parses the answer, while
 * registerFontPicker supplies the dialog that the request opens. In the dialog a hidden line edit
 * holds that text: a change from outside runs showFont, which sets the controls, and a change of a
 * control runs take, which writes the text back. The flag updating_ keeps these two directions
 * from setting each other off. The two functions at the end convert between FontChoice and QFont.
 */
#include "qtservices/font_picker.h"

#include "platform/dialog_service.h"
#include "qtservices/editor_font.h"
#include "qtservices/qt_dialog_service.h"

#include <QCheckBox>
#include <QDialog>
#include <QDialogButtonBox>
#include <QFontDatabase>
#include <QFontInfo>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QSpinBox>
#include <QVBoxLayout>

namespace tarn {
namespace {

constexpr const char* caption = "Font";
constexpr const char* sampleText = "AaBbYyZz";

// The picker's controls; the chosen font lives in a hidden field that the dialog
// service fills and reads.
class FontPickerDialog : public QDialog {
public:
    explicit FontPickerDialog(QWidget* owner) : QDialog(owner) {
        setWindowTitle(QString::fromUtf8(caption));
        auto* layout = new QVBoxLayout(this);
        auto* grid = new QGridLayout;
        layout->addLayout(grid);
        families_ = new QListWidget(this);
        // Private families are ones the system keeps for its own interface, so they are not
        // offered.
        for (const QString& family : QFontDatabase::families())
            if (!QFontDatabase::isPrivateFamily(family))
                families_->addItem(family);
        styles_ = new QListWidget(this);
        size_ = new QSpinBox(this);
        size_->setRange(minimumFontPoints, maximumFontPoints);
        addColumn(grid, 0, "&Font:", families_);
        addColumn(grid, 1, "Font st&yle:", styles_);
        addColumn(grid, 2, "&Size:", size_);
        grid->setColumnStretch(0, 3);
        grid->setColumnStretch(1, 2);
        underline_ = new QCheckBox(QStringLiteral("&Underline"), this);
        strikeOut_ = new QCheckBox(QStringLiteral("Stri&keout"), this);
        layout->addWidget(underline_);
        layout->addWidget(strikeOut_);
        sample_ = new QLabel(QString::fromUtf8(sampleText), this);
        sample_->setMinimumHeight(60);
        sample_->setAlignment(Qt::AlignCenter);
        sample_->setFrameStyle(QFrame::Panel | QFrame::Sunken);
        sample_->setAccessibleName(QStringLiteral("Sample"));
        layout->addWidget(sample_);
        chosen_ = new QLineEdit(this);
        chosen_->hide();
        setControlId(chosen_, fontPickerField);
        addOkCancelButtons(this, layout);

        // Text that does not parse is shown as an empty FontChoice. The flag is set while take
        // writes the field, so that write does not come back here as a new font to show.
        connect(chosen_, &QLineEdit::textChanged, this, [this](const QString& text) {
            if (!updating_)
                showFont(FontChoice::fromField(text.toStdString()).value_or(FontChoice{}));
        });
        // The styles belong to the family, so they are refilled before take reads the selected
        // one.
        connect(families_, &QListWidget::currentTextChanged, this, [this] {
            fillStyles();
            take();
        });
        connect(styles_, &QListWidget::currentTextChanged, this, [this] { take(); });
        connect(size_, &QSpinBox::valueChanged, this, [this] { take(); });
        connect(underline_, &QCheckBox::toggled, this, [this] { take(); });
        connect(strikeOut_, &QCheckBox::toggled, this, [this] { take(); });
        resize(460, 360);
        families_->setFocus();
    }

private:
    void addColumn(QGridLayout* grid, int column, const char* label, QWidget* control) {
        auto* caption = new QLabel(QString::fromUtf8(label), this);
        caption->setBuddy(control);
        grid->addWidget(caption, 0, column);
        grid->addWidget(control, 1, column, Qt::AlignTop);
    }

    void fillStyles() {
        // The style is remembered by name, so going from one family's "Bold" to another that also
        // has "Bold" keeps it; otherwise the first style is selected.
        const QString previous =
            styles_->currentItem() ? styles_->currentItem()->text() : QString();
        // Clearing and filling the list moves its current row, which would make take record a
        // style from a half-filled list.
        updating_ = true;
        styles_->clear();
        const QString family =
            families_->currentItem() ? families_->currentItem()->text() : QString();
        // The face's own styles only: nothing the system would make up from another.
        for (const QString& style : QFontDatabase::styles(family))
            styles_->addItem(style);
        const auto matches = styles_->findItems(previous, Qt::MatchExactly);
        styles_->setCurrentRow(matches.isEmpty() ? 0 : styles_->row(matches.front()));
        updating_ = false;
    }

    // The controls show the font.
    void showFont(const FontChoice& font) {
        updating_ = true;
        const QString face = QString::fromStdString(font.face);
        // This match ignores case, so "arial" finds "Arial".
        auto matches = families_->findItems(face, Qt::MatchFixedString);
        // A face known by another name (a metric twin of a classic font) is the family
        // the system shows for it.
        if (matches.isEmpty() && !face.isEmpty())
            matches = families_->findItems(QFontInfo(QFont(face)).family(), Qt::MatchFixedString);
        // With no match at all, a family already selected stays; the first one is taken only when
        // none is selected.
        if (!matches.isEmpty()) {
            families_->setCurrentItem(matches.front());
            families_->scrollToItem(matches.front());
        } else if (families_->count() > 0 && !families_->currentItem())
            families_->setCurrentRow(0);
        updating_ = false;
        // Called directly because selecting the family that is already current sends no signal,
        // and the styles would then stay unfilled.
        fillStyles();
        // Set again because fillStyles leaves the flag false when it returns.
        updating_ = true;
        const QString family =
            families_->currentItem() ? families_->currentItem()->text() : QString();
        // The style is found by its properties, since FontChoice holds no style name: weight 700
        // without italic selects the first upright style of that weight. If none fits, the row
        // chosen by fillStyles stays.
        for (int row = 0; row < styles_->count(); ++row) {
            const QString style = styles_->item(row)->text();
            if (QFontDatabase::weight(family, style) == font.weight &&
                QFontDatabase::italic(family, style) == font.italic) {
                styles_->setCurrentRow(row);
                break;
            }
        }
        // A size beyond the limits is shown as the nearest one allowed; with 6 to 30 points, 36
        // becomes 30.
        size_->setValue(std::clamp(font.points, minimumFontPoints, maximumFontPoints));
        underline_->setChecked(font.underline);
        strikeOut_->setChecked(font.strikeOut);
        updating_ = false;
        // Writes back what the controls really show, so an OK without any change returns the
        // matched family and limited size rather than the font asked for.
        take();
    }

    // The hidden field and the sample follow the controls.
    void take() {
        if (updating_)
            return;
        FontChoice font;
        const QString family =
            families_->currentItem() ? families_->currentItem()->text() : QString();
        const QString style = styles_->currentItem() ? styles_->currentItem()->text() : QString();
        font.face = family.toStdString();
        font.points = size_->value();
        // QFontDatabase gives a negative weight for a family or style it does not know; 400, the
        // regular weight, stands in for that and for an empty selection.
        font.weight = family.isEmpty() ? 400 : QFontDatabase::weight(family, style);
        if (font.weight <= 0)
            font.weight = 400;
        font.italic = !family.isEmpty() && QFontDatabase::italic(family, style);
        font.underline = underline_->isChecked();
        font.strikeOut = strikeOut_->isChecked();
        // Without the flag, setting the text would call showFont, which would end in take again.
        updating_ = true;
        chosen_->setText(QString::fromStdString(font.toField()));
        updating_ = false;
        sample_->setFont(fontOf(font));
    }

    QListWidget* families_;
    QListWidget* styles_;
    QSpinBox* size_;
    QCheckBox* underline_;
    QCheckBox* strikeOut_;
    QLabel* sample_;
    QLineEdit* chosen_;
    // True while code, not the user, changes the controls. It is a plain flag and does not count
    // nested uses, so whoever calls a method that clears it must set it again.
    bool updating_ = false;
};

} // namespace

void registerFontPicker() {
    // The request is not read here, because the font reaches the dialog as text in its hidden
    // field.
    registerDialogFactory(fontPickerResource, [](const DialogRequest&, QWidget* owner) {
        return new FontPickerDialog(owner);
    });
}

bool runFontPicker(FontChoice& font, const FontChoice& fallback) {
    DialogRequest request;
    request.resource = fontPickerResource;
    request.title = caption;
    // An empty font is replaced before the dialog opens, so the picker starts on the fallback.
    request.fields[fontPickerField] = (font.empty() ? fallback : font).toField();
    const DialogResult result = runDialog(request);
    // End code 1 is OK; any other code counts as a cancel.
    if (result.endCode != 1)
        return false;
    auto found = result.fields.find(fontPickerField);
    if (found == result.fields.end())
        return false;
    const std::optional<FontChoice> chosen = FontChoice::fromField(found->second);
    // Sizes outside 6 to 30 points cannot be chosen.
    if (!chosen || chosen->empty() || chosen->points < minimumFontPoints ||
        chosen->points > maximumFontPoints)
        return false;
    // Assigned only after all the checks, so a missing field, unreadable text or a size out of
    // range also leaves the caller's font as it was.
    font = *chosen;
    return true;
}

QFont fontOf(const FontChoice& font) {
    // The picker's sample is made by this same conversion, so it shows the font as a window would
    // get it.
    return fontOfLogFont(font.toLogFont(), 1);
}

FontChoice choiceOf(const QFont& font) {
    FontChoice choice;
    choice.face = font.family().toStdString();
    // A QFont holds its size in pixels or in points and reports -1 for the other. Points are
    // turned into pixels by whole-number division: at 96 pixels per inch, 12 points give 16 and 10
    // points give 13. pointsForHeight then makes points of either.
    const int pixels =
        font.pixelSize() > 0 ? font.pixelSize() : font.pointSize() * logFontPixelsPerInch / 72;
    choice.points = FontChoice::pointsForHeight(pixels);
    choice.weight = font.weight();
    choice.italic = font.italic();
    choice.underline = font.underline();
    choice.strikeOut = font.strikeOut();
    return choice;
}

} // namespace tarn
