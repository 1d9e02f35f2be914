#pragma once

#include <array>
#include <cstdint>

// The toolbar's 39 slots: the command each button sends (the menu item of the same
// number) and its picture in the image strip, or a separator. Slot i's help text is
// message 900 + i.
namespace tarn {

struct ToolbarSlot {
    int command;    // 0 for a separator
    int image = -1; // index into the 34-image strip
    bool separator() const { return command == 0; }
};

inline constexpr int toolbarSlotCount = 39;
inline constexpr int toolbarImageCount = 34;
// Slots 0 to 18 form the first row, the rest the second.
inline constexpr int toolbarFirstSecondRowSlot = 19;
inline constexpr std::uint16_t toolbarFirstHelpText = 900;

const std::array<ToolbarSlot, toolbarSlotCount>& toolbarSlots();

} // namespace tarn
