/*
 * Draws a row of buttons that stand for menu commands and turns a click into a command of the
 * frame. RefreshButtons copies the state of the installed menus into enabled_, which painting and
 * the mouse handlers read, so it must run before a decision depends on that state. A click is a
 * press that stores the slot in captured_, moves that follow the pointer, and a release on the
 * same slot, which leads to activateSlot. hintShown_ records that the status line holds this bar's
 * text, so that leaving the bar clears nothing else.
 */
#include "app/toolbar.h"

#include "app/organizer_frame_base.h"
#include "app/toolbar_images.h"
#include "app/toolbar_layout.h"
#include "core/busy_state.h"
#include "core/messages.h"
#include "core/status_text.h"
#include "resources/toolbar_slots.h"

#include <QAction>
#include <QApplication>
#include <QHelpEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QToolTip>
#include <QtWidgets/qdrawutil.h>
#include <cmath>

namespace tarn {
namespace {

constexpr int cutCommand = 24320;
constexpr int copyCommand = 24321;
constexpr int pasteCommand = 24322;
constexpr const char* sameAsMenuFormat = "Same as menu selection \"%s\"";

// The item of the command in the menu's popups and their submenus, or null.
QAction* findMenuItem(const QList<QMenu*>& popups, int id) {
    for (QMenu* popup : popups) {
        for (QAction* action : popup->actions()) {
            // An action that opens a submenu is only searched through, depth first; its own data
            // is not compared.
            if (QMenu* sub = action->menu()) {
                if (QAction* found = findMenuItem({sub}, id))
                    return found;
            } else if (!action->isSeparator() && action->data().toInt() == id) {
                return action;
            }
        }
    }
    return nullptr;
}

// A menu text as the status line shows it: mnemonic marks dropped ("&&" is one "&"),
// the tab between the item's text and its keys kept.
QString withoutMnemonics(const QString& text) {
    QString shown;
    for (qsizetype i = 0; i < text.size(); ++i) {
        // The mark is skipped and the character after it is taken unseen, which is how "&&" leaves
        // one "&" and "&Open" gives "Open". A mark at the very end is dropped.
        if (text[i] == u'&' && i + 1 < text.size())
            ++i;
        else if (text[i] == u'&')
            continue;
        shown += text[i];
    }
    return shown;
}

} // namespace

const char* toolbarHelpText(int slot) {
    return loadText(std::uint16_t(toolbarFirstHelpText + slot));
}

TToolBar::TToolBar(TOrganizerFrameBase& frame, QWidget* parent) : QWidget(parent), frame_(frame) {
    setObjectName(QStringLiteral("TToolBar"));
    setAccessibleName(QStringLiteral("Toolbar"));
    // Without tracking, moves arrive only while a button is held, and the hover hints would not
    // appear.
    setMouseTracking(true);
}

QSize TToolBar::sizeHint() const {
    // right() is the last pixel inside the final slot.
    return QSize(toolbarSlotRect(toolbarSlotCount - 1).right() + 8, toolbarHeight);
}

void TToolBar::RefreshButtons() {
    const QList<QMenu*>& menu = frame_.installedMenu();
    const bool menuHasCut = findMenuItem(menu, cutCommand) != nullptr;
    const auto& table = toolbarSlots();
    // Separators keep the initial false, so buttonEnabled answers false for them.
    std::array<bool, toolbarSlotCount> now{};
    for (int slot = 0; slot < toolbarSlotCount; ++slot) {
        const int id = table[slot].command;
        if (table[slot].separator())
            continue;
        // When the menus hold Cut, these three count as enabled without asking commandState, even
        // if the frame would report them disabled.
        if (menuHasCut && (id == cutCommand || id == copyCommand || id == pasteCommand))
            now[slot] = true;
        else
            now[slot] = findMenuItem(menu, id) && frame_.commandState(id).enabled;
    }
    // A repaint is asked for only when some button really changed, as this runs on each press and
    // each time the pointer enters.
    if (now != enabled_) {
        enabled_ = now;
        update();
    }
}

bool TToolBar::buttonEnabled(int slot) const {
    return slot >= 0 && slot < toolbarSlotCount && enabled_[slot];
}

bool TToolBar::buttonPressed(int slot) const {
    return slot >= 0 && slot < toolbarSlotCount && pressed_[slot];
}

void TToolBar::dropHint() {
    // Text that others put in the status line is left alone.
    if (!hintShown_)
        return;
    hintShown_ = false;
    SetStatusText("%s", "");
}

void TToolBar::showHintAt(QPoint point) {
    // While the program is busy the status line belongs to the long operation ("Press
    // ESC to cancel..."): no hint, and the line is left as it is.
    if (programBusy()) {
        // Clearing the flag keeps a later dropHint from wiping the running operation's text.
        hintShown_ = false;
        return;
    }
    const int slot = toolbarSlotAt(point);
    if (slot < 0) {
        dropHint();
        return;
    }
    // The text goes through "%s" so that a percent sign in it is not taken for a format.
    SetStatusText("%s", toolbarHelpText(slot));
    hintShown_ = true;
}

void TToolBar::setPressed(int slot, bool pressed) {
    // Only the lower bound is checked; callers pass slots that lie within the table.
    if (slot < 0 || pressed_[slot] == pressed)
        return;
    pressed_[slot] = pressed;
    update(toolbarSlotRect(slot));
}

bool TToolBar::activateSlot(int slot) {
    if (programBusy() || slot < 0 || slot >= toolbarSlotCount || toolbarSlots()[slot].separator())
        return false;
    // The state may have changed since the last refresh, so it is read anew before the command is
    // let through.
    RefreshButtons();
    if (!enabled_[slot])
        return false;
    QWidget* frameWindow = window();
    if (QApplication::activeWindow() != frameWindow)
        frameWindow->activateWindow();
    // The flag is dropped along with the text, so that the pointer leaving the bar later does not
    // erase what the command has written.
    hintShown_ = false;
    SetStatusText("%s", "");
    const int id = toolbarSlots()[slot].command;
    QPointer<TOrganizerFrameBase> frame(&frame_);
    // The command is queued and runs from the event loop after the mouse handler has returned, so
    // a command that opens a dialog or destroys this bar does not do so inside the handler. The
    // guarded pointer covers a frame that is gone by then.
    QMetaObject::invokeMethod(
        &frame_,
        [frame, id] {
            if (frame)
                frame->dispatchCommand(id);
        },
        Qt::QueuedConnection);
    return true;
}

void TToolBar::mousePressEvent(QMouseEvent* event) {
    // Accepting the event keeps an ignored press from going on to the parent widget.
    if (event->button() != Qt::LeftButton || programBusy()) {
        event->accept();
        return;
    }
    const int slot = toolbarSlotAt(event->position().toPoint());
    if (slot < 0)
        return;
    // A disabled button is captured too: it doesn't go down, but its menu text is shown, and moves
    // bring no other hints until the release.
    captured_ = slot;
    RefreshButtons();
    if (enabled_[slot])
        setPressed(slot, true);
    const int id = toolbarSlots()[slot].command;
    // The installed menus hold the frame's one action of each command.
    const QString text = withoutMnemonics(frame_.commandAction(id)->text());
    SetStatusText(sameAsMenuFormat, text.toUtf8().constData());
    hintShown_ = true;
}

void TToolBar::mouseMoveEvent(QMouseEvent* event) {
    const QPoint point = event->position().toPoint();
    if (captured_ >= 0) {
        // Pressed: the button follows whether the pointer is on it.
        if (enabled_[captured_])
            setPressed(captured_, toolbarSlotAt(point) == captured_);
        return;
    }
    showHintAt(point);
}

void TToolBar::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton || captured_ < 0)
        return;
    const int slot = captured_;
    // The capture ends and the button is raised before the command is started; a release elsewhere
    // cancels the click.
    captured_ = -1;
    const bool over = toolbarSlotAt(event->position().toPoint()) == slot;
    setPressed(slot, false);
    if (over && enabled_[slot])
        activateSlot(slot);
}

void TToolBar::enterEvent(QEnterEvent* event) {
    // The active window's menu may have changed without a command (a folder that finished
    // loading, a new selection): the pointer coming in finds the buttons current.
    RefreshButtons();
    QWidget::enterEvent(event);
}

void TToolBar::leaveEvent(QEvent* event) {
    dropHint();
    QWidget::leaveEvent(event);
}

void TToolBar::changeEvent(QEvent* event) {
    if (event->type() == QEvent::PaletteChange || event->type() == QEvent::StyleChange)
        imageScale_ = 0;
    QWidget::changeEvent(event);
}

bool TToolBar::event(QEvent* event) {
    // The help text also as a tip beside the pointer, for when the status bar is hidden.
    if (event->type() == QEvent::ToolTip) {
        auto* help = static_cast<QHelpEvent*>(event);
        const int slot = toolbarSlotAt(help->pos());
        if (slot >= 0)
            QToolTip::showText(help->globalPos(), QString::fromUtf8(toolbarHelpText(slot)), this,
                               toolbarSlotRect(slot));
        else
            QToolTip::hideText();
        return true;
    }
    return QWidget::event(event);
}

void TToolBar::prepareImages() {
    // A fractional ratio is rounded up: 1.25 draws the strip at scale 2.
    const int scale = std::max(1, int(std::ceil(devicePixelRatioF())));
    if (scale == imageScale_)
        return;
    imageScale_ = scale;
    const QImage strip = drawToolbarStrip(scale);
    const QImage mappedStrip = mapToolbarColours(strip, palette());
    const auto& table = toolbarSlots();
    for (int slot = 0; slot < toolbarSlotCount; ++slot) {
        if (table[slot].separator())
            continue;
        enabledImages_[slot] = toolbarImage(mappedStrip, table[slot].image);
        // The disabled look is made from the unmapped strip, with the palette applied in the
        // embossing step.
        disabledImages_[slot] = embossedToolbarImage(strip, table[slot].image, palette());
    }
}

void TToolBar::paintEvent(QPaintEvent*) {
    // Images are made on the first paint and again only after the scale or the colours change.
    prepareImages();
    QPainter painter(this);
    const QPalette& colours = palette();
    painter.fillRect(rect(), colours.color(QPalette::Button));
    // The bar's border: light above, shadow and dark below.
    painter.setPen(colours.color(QPalette::Light));
    painter.drawLine(0, 0, width() - 1, 0);
    painter.setPen(colours.color(QPalette::Dark));
    painter.drawLine(0, height() - 2, width() - 1, height() - 2);
    painter.setPen(colours.color(QPalette::Shadow));
    painter.drawLine(0, height() - 1, width() - 1, height() - 1);
    const auto& table = toolbarSlots();
    for (int slot = 0; slot < toolbarSlotCount; ++slot) {
        if (table[slot].separator())
            continue;
        const QRect button = toolbarSlotRect(slot);
        const bool down = pressed_[slot];
        qDrawWinButton(&painter, button, colours, down, &colours.brush(QPalette::Button));
        // The image is centred in the button and moves one pixel right and down while pressed,
        // along with the sunken edge.
        const QPoint at = button.topLeft() +
                          QPoint((button.width() - toolbarImageWidth) / 2,
                                 (button.height() - toolbarImageHeight + 1) / 2) +
                          (down ? QPoint(1, 1) : QPoint());
        painter.drawPixmap(at, enabled_[slot] ? enabledImages_[slot] : disabledImages_[slot]);
    }
}

} // namespace tarn
