#pragma once

#include "resources/toolbar_slots.h"

#include <QPixmap>
#include <QWidget>
#include <array>

namespace tarn {

class TOrganizerFrameBase;

// The frame's toolbar (window class "TToolBar"): two rows of buttons that send the
// commands of the menu items of the same numbers. A button is enabled when the frame's
// current menu holds its command and the item is not grayed (Cut, Copy and Paste always
// while that menu has a Cut item). Resting on a button shows its help text (message
// 900 + slot) in the status bar; pressing it shows "Same as menu selection ..." and
// releasing it over the same enabled button sends the command to the frame.
class TToolBar : public QWidget {
    Q_OBJECT
public:
    explicit TToolBar(TOrganizerFrameBase& frame, QWidget* parent);

    // Recomputes every button's enabled state from the frame's current menu.
    void RefreshButtons();
    bool buttonEnabled(int slot) const;
    bool buttonPressed(int slot) const;
    // Clears the status text when it shows a button's help text.
    void dropHint();
    // What releasing over an enabled button does: brings the frame forward, clears the
    // status text and sends the command to the frame after this event. False when the
    // slot is a separator or disabled, or the program is busy.
    bool activateSlot(int slot);

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void changeEvent(QEvent* event) override;
    bool event(QEvent* event) override;

private:
    void showHintAt(QPoint point);
    void setPressed(int slot, bool pressed);
    // The buttons' images, enabled and disabled, at the display's scale in the palette's
    // colours; made again when the scale, the palette or the style changes.
    void prepareImages();

    TOrganizerFrameBase& frame_;
    std::array<bool, toolbarSlotCount> enabled_{};
    std::array<bool, toolbarSlotCount> pressed_{};
    // The slot the left button went down on, -1 when none.
    int captured_ = -1;
    bool hintShown_ = false;
    int imageScale_ = 0;
    std::array<QPixmap, toolbarSlotCount> enabledImages_;
    std::array<QPixmap, toolbarSlotCount> disabledImages_;
};

// The help text of a slot (message 900 + slot).
const char* toolbarHelpText(int slot);

} // namespace tarn
