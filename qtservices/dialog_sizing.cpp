/*
 * Measures captions, text and screen, and enlarges a dialog so that its texts fit. fitDialogToText
 * takes one of two routes: dialogs at fixed places are stretched by growAroundControl, first for
 * wrapped labels and then for the caption, while other dialogs get their size from the layout. It
 * has to run after the texts, title and font are set, because it measures them as they are.
 */
#include "qtservices/dialog_sizing.h"

#include <QApplication>
#include <QDialog>
#include <QFontMetrics>
#include <QLabel>
#include <QLayout>
#include <QScreen>
#include <QStyle>

namespace tarn {
namespace {

constexpr int textColumnCharacters = 70;

QRect screenArea(const QWidget* widget) {
    const QScreen* screen = widget ? widget->screen() : nullptr;
    if (!screen)
        screen = QGuiApplication::primaryScreen();
    // The last resort, a 1024 by 768 area, keeps the sizes usable when no screen is known.
    return screen ? screen->availableGeometry() : QRect(0, 0, 1024, 768);
}

bool placedAtFixedPlaces(const QDialog& dialog) {
    // Equal minimum and maximum sizes are what setFixedSize leaves behind.
    return !dialog.layout() && dialog.minimumSize() == dialog.maximumSize();
}

} // namespace

QFont userDialogFont() {
    return QApplication::font("QDialog");
}

int captionWidth(const QString& caption, const QWidget* window) {
    if (caption.isEmpty())
        return 0;
    QFont font = window ? window->font() : QApplication::font();
    font.setBold(true);
    const QFontMetrics metrics(font);
    // A button's width is estimated as the title bar's height or 7/4 of the font's height,
    // whichever is more. With a font 16 pixels high and a bar of 24 that is 28, so the six take
    // 168.
    const int button = qMax(QApplication::style()->pixelMetric(QStyle::PM_TitleBarHeight),
                            metrics.height() * 7 / 4);
    // A centred caption needs, on both sides, the room of the three buttons at one end
    // (the icon at the other end is no wider); and a margin at each end.
    return metrics.horizontalAdvance(caption) + 6 * button + 2 * metrics.averageCharWidth();
}

int sensibleTextWidth(const QWidget* widget) {
    const QFontMetrics metrics(widget ? widget->font() : QApplication::font());
    return qMin(textColumnCharacters * metrics.averageCharWidth(),
                screenArea(widget).width() * 3 / 4);
}

int sensibleDialogHeight(const QWidget* widget) {
    return screenArea(widget).height() * 3 / 4;
}

void growAroundControl(QDialog& dialog, QWidget* anchor, QSize growth) {
    if (!anchor || growth.isNull())
        return;
    const int dw = qMax(0, growth.width());
    const int dh = qMax(0, growth.height());
    // Taken before the loop, because the anchor itself is resized in it and the other controls
    // must be compared with its former place.
    const QRect old = anchor->geometry();
    // Only direct children are moved; their own children follow them, being placed relative to
    // them.
    for (QWidget* control : dialog.findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
        if (control->isWindow())
            continue;
        QRect place = control->geometry();
        if (control == anchor || place.contains(old)) {
            place.adjust(0, 0, dw, dh);
        } else if (place.top() > old.bottom()) {
            place.translate(0, dh);
            if (place.width() >= old.width())
                place.adjust(0, 0, dw, 0);
            else
                place.translate(dw / 2, 0);
        }
        control->setGeometry(place);
    }
    // Fixing the new size keeps minimum and maximum equal, so the dialog still counts as one at
    // fixed places and can grow again.
    dialog.setFixedSize(dialog.size() + QSize(dw, dh));
}

void fitDialogToText(QDialog& dialog) {
    const QRect screen = screenArea(&dialog);
    const int caption = qMin(captionWidth(dialog.windowTitle(), &dialog), screen.width());
    if (placedAtFixedPlaces(dialog)) {
        // A wrapped text taller than its place grows down.
        for (QLabel* label : dialog.findChildren<QLabel*>(Qt::FindDirectChildrenOnly))
            if (label->wordWrap() && label->heightForWidth(label->width()) > label->height())
                growAroundControl(
                    dialog, label,
                    QSize(0, label->heightForWidth(label->width()) - label->height()));
        if (caption <= dialog.width())
            return;
        QWidget* widest = nullptr;
        for (QWidget* control : dialog.findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
            if (!control->isWindow() && (!widest || control->width() > widest->width()))
                widest = control;
        growAroundControl(dialog, widest, QSize(caption - dialog.width(), 0));
        return;
    }
    // Limited to the screen, so that a very long caption cannot force a wider dialog.
    const int least = qMin(qMax(dialog.minimumWidth(), caption), screen.width());
    QLayout* layout = dialog.layout();
    if (!layout) {
        dialog.setMinimumWidth(least);
        return;
    }
    // Brings the layout up to date, so that the size hints read below match the present contents.
    layout->activate();
    // An explicit minimum replaces the layout's: keep its height.
    dialog.setMinimumSize(qMax(least, dialog.minimumSizeHint().width()),
                          dialog.minimumSizeHint().height());
    QSize size = dialog.sizeHint().expandedTo(dialog.minimumSizeHint());
    // A size the dialog was explicitly given earlier is kept as a lower bound.
    if (dialog.testAttribute(Qt::WA_Resized))
        size = size.expandedTo(dialog.size());
    // The width is settled before the height, since wrapped text needs a height that depends on
    // it; the screen's height limits the result last.
    size.setWidth(qMin(qMax(size.width(), caption), screen.width()));
    if (dialog.hasHeightForWidth())
        size.setHeight(qMax(size.height(), dialog.heightForWidth(size.width())));
    size.setHeight(qMin(size.height(), screen.height()));
    dialog.resize(size);
}

} // namespace tarn
