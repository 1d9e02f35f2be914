/*
 * Turns a dialog resource, given in dialog units, into Qt child widgets of a dialog. The font is
 * settled first, because the base units measured from it scale the dialog and each control's
 * rectangle. Controls are then created in resource order and placed, and only after that are the
 * push buttons widened to their text and spread out row by row. Button clicks reach the caller
 * through the pressed callback with the control's id; nothing here closes the dialog.
 */
#include "qtservices/resource_controls.h"

#include "qtservices/dialog_sizing.h"
#include "qtservices/dialog_units.h"
#include "qtservices/message_pictures.h"
#include "qtservices/qt_dialog_service.h"
#include "resources/dialog_resources.h"

#include <QDialog>
#include <QFrame>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <algorithm>
#include <map>
#include <vector>

namespace tarn {
namespace {

QPlainTextEdit* makeEdit(QWidget* parent, unsigned style) {
    auto* edit = new QPlainTextEdit(parent);
    edit->setReadOnly(style & editReadOnly);
    edit->setLineWrapMode(style & editMultiLine ? QPlainTextEdit::WidgetWidth
                                                : QPlainTextEdit::NoWrap);
    edit->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    edit->setVerticalScrollBarPolicy(style & editVScrollBar ? Qt::ScrollBarAlwaysOn
                                                            : Qt::ScrollBarAlwaysOff);
    QPalette palette = edit->palette();
    // All three groups are set so that the edit stays grey with black text when its window is
    // inactive or it is disabled.
    for (auto group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
        palette.setColor(group, QPalette::Base, QColor(192, 192, 192));
        palette.setColor(group, QPalette::Text, Qt::black);
    }
    edit->setPalette(palette);
    return edit;
}

// Push buttons at least as large as their text needs in the dialog's font, each row of
// them centred where the resource centres it; the buttons keep their places while they
// do not overlap, else they stand side by side with a small gap.
void fitButtonRows(QDialog& dialog) {
    // Keyed by the exact y in pixels: buttons share a row only if their tops are equal.
    std::map<int, std::vector<QPushButton*>> rows;
    for (QPushButton* button : dialog.findChildren<QPushButton*>(Qt::FindDirectChildrenOnly))
        rows[button->y()].push_back(button);
    const int gap = QFontMetrics(dialog.font()).averageCharWidth();
    for (auto& [top, row] : rows) {
        std::sort(row.begin(), row.end(),
                  [](const QPushButton* a, const QPushButton* b) { return a->x() < b->x(); });
        std::vector<QRect> places;
        for (const QPushButton* button : row) {
            // A button grows about its horizontal centre and never shrinks: one at x 100 and 60
            // wide whose text needs 80 moves to x 90. Its top stays put, so extra height goes
            // downwards.
            const QRect old = button->geometry();
            QRect place(QPoint(0, top), old.size().expandedTo(button->sizeHint()));
            place.moveCenter(
                QPoint(old.center().x(), old.center().y() + (place.height() - old.height()) / 2));
            place.moveTop(top);
            places.push_back(place);
        }
        bool overlap = false;
        // QRect::right() is the last pixel inside the rectangle. With a right edge of 169 and a
        // gap of 6, the next button must start at 175 or later to count as clear.
        for (std::size_t i = 1; i < places.size(); ++i)
            overlap = overlap || places[i].left() < places[i - 1].right() + gap;
        // One collision repacks the whole row around the middle of its original span, which the
        // buttons still hold because their geometry is set only at the end. Three places 80 wide
        // with a gap of 6 total 252; around centre 200 they start at 74, 160 and 246.
        if (overlap) {
            const int centre =
                (row.front()->geometry().left() + row.back()->geometry().right()) / 2;
            int total = gap * int(places.size() - 1);
            for (const QRect& place : places)
                total += place.width();
            int x = centre - total / 2;
            for (QRect& place : places) {
                place.moveLeft(x);
                x += place.width() + gap;
            }
        }
        for (std::size_t i = 0; i < row.size(); ++i)
            row[i]->setGeometry(places[i]);
    }
}

} // namespace

void buildResourceControls(QDialog& dialog, const DialogResource& resource,
                           const std::function<void(int id)>& pressed) {
    // The user's font, never smaller than the resource's: the dialog units follow it.
    QFont font = userDialogFont();
    // pointSizeF is -1 for a font sized in pixels; such a font is left as it is.
    if (font.pointSizeF() > 0 && font.pointSizeF() < resource.fontPoints)
        font.setPointSize(resource.fontPoints);
    dialog.setFont(font);
    // Measured after setFont, so that the units match the font the controls inherit.
    const QSize base = dialogBaseUnits(dialog.font());
    dialog.setFixedSize(
        dialogUnitsToPixels(QRect(0, 0, resource.width, resource.height), base).size());
    QWidget* defaultButton = nullptr;
    for (const ControlResource& control : resource.controls) {
        const QRect area =
            dialogUnitsToPixels(QRect(control.x, control.y, control.width, control.height), base);
        QWidget* widget = nullptr;
        switch (control.kind) {
        case ControlKind::ShadedGroup:
        case ControlKind::ShadeLine: {
            auto* frame = new QFrame(&dialog);
            frame->setFrameShape(control.kind == ControlKind::ShadeLine ? QFrame::HLine
                                                                        : QFrame::Box);
            frame->setFrameShadow(QFrame::Sunken);
            widget = frame;
            break;
        }
        case ControlKind::Picture: {
            auto* picture = new QLabel(&dialog);
            // The shorter side is used, so that a square picture fits the area.
            picture->setPixmap(messagePicture(control.id, qMin(area.width(), area.height())));
            picture->setAlignment(Qt::AlignCenter);
            widget = picture;
            break;
        }
        case ControlKind::Text: {
            auto* text = new QLabel(QString::fromUtf8(control.text), &dialog);
            text->setWordWrap(true);
            text->setAlignment(Qt::AlignLeft | Qt::AlignTop);
            widget = text;
            break;
        }
        case ControlKind::Edit:
            widget = makeEdit(&dialog, control.style);
            break;
        case ControlKind::PushButton:
        case ControlKind::DefaultButton: {
            auto* button = new QPushButton(QString::fromUtf8(control.text), &dialog);
            const int id = control.id;
            // The button outlives this call, so the lambda holds copies of pressed and id rather
            // than references.
            QObject::connect(button, &QPushButton::clicked, &dialog,
                             [pressed, id] { pressed(id); });
            if (control.kind == ControlKind::DefaultButton) {
                button->setDefault(true);
                defaultButton = button;
            }
            widget = button;
            break;
        }
        }
        // Every ControlKind has a case above that sets widget; a new kind needs one too, since
        // widget is dereferenced here.
        widget->setGeometry(area);
        if (control.id != 0)
            setControlId(widget, control.id);
    }
    // Must follow the loop: rows are recognised by the y that setGeometry gave each button.
    fitButtonRows(dialog);
    if (defaultButton)
        defaultButton->setFocus();
}

} // namespace tarn
