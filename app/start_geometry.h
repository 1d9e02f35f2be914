#pragma once

#include <cstdint>

// Where and how the frame first appears: the saved rectangle or a size chosen by screen
// size, and the show command adjusted by how the frame was left at the last close.
// Plain functions, so the rules are tested without a display.
namespace tarn {

// Show commands, numbered as the platform the program was first written for numbers them.
inline constexpr int showCommandHide = 0;
inline constexpr int showCommandNormal = 1;
inline constexpr int showCommandMinimized = 2;
inline constexpr int showCommandMaximized = 3;
inline constexpr int showCommandNoActivate = 4;
inline constexpr int showCommandShow = 5;
inline constexpr int showCommandMinimize = 6;
inline constexpr int showCommandMinNoActivate = 7;
inline constexpr int showCommandShowNA = 8;
inline constexpr int showCommandRestore = 9;
inline constexpr int showCommandDefault = 10;

// The frame's values of the program state file. All zero (not-maximized 1) until the
// state file has been read; the state file reader fills them.
struct SavedFrameState {
    std::int16_t x = 0;
    std::int16_t y = 0;
    std::int16_t width = 0;
    std::int16_t height = 0;
    // 1 when the frame was not zoomed at the last orderly close, else 0.
    std::uint16_t notMaximized = 1;
};

struct FrameRectangle {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
    bool operator==(const FrameRectangle&) const = default;
};

// The saved rectangle when any of its four values is non-zero; otherwise (0, 0) with
// 800 x 600 on a screen wider than 800 and taller than 600, else 640 x 480 on one wider
// than 640 and taller than 480, else the whole screen.
FrameRectangle startingRectangle(const SavedFrameState& saved, int screenWidth, int screenHeight);

// The show command to show the frame with: "show" becomes "show normal" when the frame
// was not maximized; when it was maximized, anything but "show minimized" becomes "show
// maximized".
int adjustShowCommand(int showCommand, bool notMaximized);

} // namespace tarn
