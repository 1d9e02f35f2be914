#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

// The 36-byte per-topic record of folder and desktop files: editor settings, editor
// window placement, the seven order words and the desktop state.
namespace tarn {

struct TTopicRecord {
    static constexpr std::size_t size = 36;
    static constexpr std::int16_t notSet = -32768;

    // State flags (word 15).
    static constexpr std::uint16_t editorWasOpen = 1;
    static constexpr std::uint16_t customPosition = 2;
    static constexpr std::uint16_t editorMinimized = 4;
    static constexpr std::uint16_t topOfList = 8;
    static constexpr std::uint16_t selectedInList = 16;

    std::int16_t wordWrap = 0;                               // word 0
    std::int16_t autoIndent = 1;                             // word 1
    std::int16_t windowX = notSet;                           // word 2
    std::int16_t windowY = 0;                                // word 3
    std::int16_t windowWidth = notSet;                       // word 4
    std::int16_t windowHeight = 0;                           // word 5
    std::int16_t selectionStart = 0;                         // word 6
    std::int16_t selectionEnd = 0;                           // word 7
    std::array<std::int16_t, 7> order{-1, 0, 0, 0, 0, 0, 0}; // words 8-14; [0] = position
    std::uint16_t stateFlags = 0;                            // word 15
    // The editor's icon position (where it shows minimized), -1 and -1 for none.
    std::int16_t desktopValue1 = -1; // word 16: X
    std::int16_t desktopValue2 = -1; // word 17: Y

    bool windowPositionSet() const;
    void clearWindowPosition();

    // Word n (0-17) as stored.
    std::uint16_t word(int n) const;
    void setWord(int n, std::uint16_t value);

    // All 36 bytes.
    void readFrom(const std::uint8_t* p);
    void writeTo(std::uint8_t* p) const;
    // Words 0-15 (versions 9047, 9048); words 16 and 17 become -1.
    void readShortFrom(const std::uint8_t* p);
    // Words 0 and 1 (version 9046); words 2 and 4 are -32768, 16 and 17 are -1, all else 0.
    void readMinimalFrom(const std::uint8_t* p);

    bool operator==(const TTopicRecord&) const = default;
};

} // namespace tarn
