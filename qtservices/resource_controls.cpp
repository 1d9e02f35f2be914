#include "qtservices/resource_controls.h"

#include "qtservices/dialog_units.h"
#include "qtservices/message_pictures.h"
#include "qtservices/qt_dialog_service.h"
#include "resources/dialog_resources.h"

#include <QDialog>
#include <QFrame>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>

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
    for (auto group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
        palette.setColor(group, QPalette::Base, QColor(192, 192, 192));
        palette.setColor(group, QPalette::Text, Qt::black);
    }
    edit->setPalette(palette);
    return edit;
}

} // namespace

void buildResourceControls(QDialog& dialog, const DialogResource& resource,
                           const std::function<void(int id)>& pressed) {
    dialog.setFont(QFont(QString::fromLatin1(resource.fontFace), resource.fontPoints));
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
        widget->setGeometry(area);
        if (control.id != 0)
            setControlId(widget, control.id);
    }
    if (defaultButton)
        defaultButton->setFocus();
}

} // namespace tarn
