#pragma once

#include <QPoint>
#include <QRect>

// Where the toolbar's slots sit and which slot a point hits: two rows of 24 x 22
// pixel buttons, 4 pixels apart and centred in the 58-pixel bar; each row starts 8
// pixels from the left, a button 23 pixels after the one before (the borders overlap
// by one pixel), a separator takes 12 pixels.
namespace tarn {

inline constexpr int toolbarHeight = 58;
// The toolbar's top when it is hidden: moved up, out of the frame's client area.
inline constexpr int toolbarHiddenTop = -50;
inline constexpr int toolbarButtonWidth = 24;
inline constexpr int toolbarButtonHeight = 22;

// The rectangle of a button slot (a separator's is its gap, button high).
QRect toolbarSlotRect(int slot);
// The button slot at the point, -1 over a separator or no slot. The first row takes y
// from 5 to 26, the second the rest down to 52.
int toolbarSlotAt(QPoint point);

} // namespace tarn
