/*
 * Shows one line of status text inside a sunken frame. The constructor installs a process-wide
 * hook through which other code reaches setText, and the destructor clears it. Sizes follow the
 * font's dialog base units.
 */
#include "app/status_bar.h"

#include "core/ui_hooks.h"
#include "qtservices/dialog_units.h"
#include "qtservices/qt_dialog_service.h"

#include <QFrame>
#include <QLabel>
#include <QPointer>

namespace tarn {

TStatusBar::TStatusBar(QWidget* parent)
    : QWidget(parent), shade_(new QFrame(this)), line_(new QLabel(this)) {
    setObjectName(QStringLiteral("STATUSBAR"));
    setAccessibleName(QStringLiteral("Status bar"));
    setAutoFillBackground(true);
    setBackgroundRole(QPalette::Button);
    shade_->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    setControlId(shade_, shadeControl);
    setControlId(line_, textControl);
    line_->setTextFormat(Qt::PlainText);
    line_->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    // The hook is stored outside this object, so it holds a guarded pointer and does nothing once
    // the bar is gone.
    QPointer<TStatusBar> self(this);
    uiHooks().showStatusText = [self](const std::string& text) {
        if (self)
            self->setText(QString::fromStdString(text));
    };
}

TStatusBar::~TStatusBar() {
    uiHooks().showStatusText = nullptr;
}

void TStatusBar::setText(const QString& text) {
    // Longer text is cut here, so text() returns the shortened form.
    line_->setText(text.left(maxTextLength));
}

QString TStatusBar::text() const {
    return line_->text();
}

int TStatusBar::barHeight() const {
    return dialogBaseUnits(font()).height() * 11 / 8;
}

void TStatusBar::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    const QSize base = dialogBaseUnits(font());
    const int w = base.width();
    const int h = base.height();
    // With base units of 8 x 16 and a width of 400, the frame is 392 x 16 at (2, 2) and the text
    // 388 x 14 at (4, 3), just inside its border.
    shade_->setGeometry(w / 4, h / 8, width() - w, h);
    line_->setGeometry(w / 2, h / 8 + 1, width() - 6 * w / 4, 7 * h / 8);
}

} // namespace tarn
