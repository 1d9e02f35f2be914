#pragma once

#include "core/binary_io.h"
#include "core/log_font.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

// The 834-byte folder header of folder files and desktop files: the folder's options,
// print settings, window placement and list state. Fixed text fields keep all their
// bytes (also those after the terminating zero), and reserved ranges are carried
// unchanged, so that a header read and written again is byte for byte the same.
namespace tarn {

// Four words: X, Y, width, height.
struct TWindowRect {
    std::int16_t x = 0, y = 0, width = 0, height = 0;
    static TWindowRect notSet() { return {-32768, 0, -32768, 0}; }
    bool isNotSet() const { return x == -32768 && y == 0 && width == -32768 && height == 0; }
    bool isZero() const { return x == 0 && y == 0 && width == 0 && height == 0; }
    bool operator==(const TWindowRect&) const = default;
};

struct TFolderHeader {
    static constexpr std::size_t size = 834;
    static constexpr std::size_t oldSize = 746;     // versions 9047 and 9048
    static constexpr std::size_t defaultsSize = 88; // the new-folder defaults part

    // prefixFlags bits.
    static constexpr std::uint8_t prefixDate = 1;
    static constexpr std::uint8_t noBackup = 2;
    // miscFlags bit cleared by Save As.
    static constexpr std::uint8_t miscSaveAsCleared = 4;
    // restoreDesktop value set for one close by the program-wide desktop.
    static constexpr std::int16_t restoreDesktopTemporarily = 99;
    // The topic list's font size in points.
    static constexpr std::int16_t smallestListFont = 8;
    static constexpr std::int16_t largestListFont = 18;
    static constexpr std::int16_t defaultListFont = 10;

    std::int16_t newTopicWordWrap = 0;           // 0
    std::int16_t newTopicAutoIndent = 0;         // 2
    TLogFont editorFont;                         // 4
    std::int16_t editorFontPoints = 0;           // 54
    std::int16_t tabSize = 0;                    // 56
    std::int16_t restoreDesktop = 0;             // 58
    std::int16_t userOrder = 0;                  // 60
    std::int16_t noOpenOnAdd = 0;                // 62
    std::array<std::uint8_t, 24> reserved64{};   // 64
    TFixedText<81> printTitle;                   // 88
    std::int16_t printPageBreak = 0;             // 169
    std::array<std::uint8_t, 102> reserved171{}; // 171
    std::int16_t reservedFlag273 = 0;            // 273, 1 in folders made here
    std::array<std::uint8_t, 92> reserved275{};  // 275
    std::uint8_t miscFlags = 0;                  // 367
    std::uint8_t reserved368 = 0;                // 368
    TFixedText<41> folderTitle;                  // 369
    std::int16_t openAtLastPosition = 0;         // 410
    std::int16_t openOnTop = 0;                  // 412
    TWindowRect windowRect;                      // 414
    TWindowRect lastTopicRect;                   // 422
    TFixedText<256> activeTopic;                 // 430
    TFixedText<6> importPattern;                 // 686
    TFixedText<80> exportFile;                   // 692
    std::uint8_t prefixFlags = 0;                // 772
    std::uint8_t reserved773 = 0;                // 773
    std::int16_t prefixDateTime = 0;             // 774
    std::int16_t longDate = 0;                   // 776
    std::int16_t listHScroll = 0;                // 778
    std::array<std::uint8_t, 4> reserved780{};   // 780
    std::int16_t listFontSize = 0;               // 784
    std::array<std::uint8_t, 48> reserved786{};  // 786

    // All fields zero (as a header read from a file starts).
    TFolderHeader() = default;

    // The header of a new folder: the new-folder defaults (the first 88 bytes; null:
    // the built-in ones), reserved flag 1, window rectangle not set, list font 10.
    static TFolderHeader forNewFolder(const std::uint8_t* defaults88 = nullptr);
    // The built-in new-folder defaults: word wrap 1, auto indent 1, tab size 8.
    static std::array<std::uint8_t, defaultsSize> builtInDefaults();

    void readFrom(const std::uint8_t* p); // 834 bytes
    void writeTo(std::uint8_t* p) const;  // 834 bytes
    // A 746-byte header of versions 9047/9048: bytes 0-61 to 0-61, 62-745 to 88-771,
    // everything else zero, listFontSize 10.
    void readOldFrom(const std::uint8_t* p);
    std::array<std::uint8_t, size> bytes() const;
    std::array<std::uint8_t, defaultsSize> defaults() const; // the first 88 bytes

    // A list font size outside 8 to 18 becomes the nearest size of the range, one not set
    // (zero or less) the default of 10, so that the size kept is the size shown.
    void bringListFontIntoRange();

    // Stores the caption title; one equal to "Untitled" (ignoring case) is stored empty.
    // False when it had to be cut to 40 bytes.
    bool setFolderTitle(std::string_view title);

    bool operator==(const TFolderHeader&) const = default;
};

// The program-wide defaults for new folders (the first 88 bytes of a header), the
// built-in ones until the program state file or a folder's command changes them.
std::array<std::uint8_t, TFolderHeader::defaultsSize>& newFolderDefaults();
// Changes fields of the new-folder defaults (what lies beyond the 88 bytes is dropped).
void changeNewFolderDefaults(const std::function<void(TFolderHeader&)>& change);

} // namespace tarn
