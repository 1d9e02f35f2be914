#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

// The general options record: the program-wide options, 312 bytes little-endian, stored
// byte for byte in the program state file. The import, export and printing blocks keep
// their own layouts and are carried here as bytes; reserved bytes are carried unchanged.
namespace tarn {

inline constexpr std::size_t generalOptionsSize = 312;
inline constexpr std::size_t logFontSize = 50;
inline constexpr std::size_t importOptionsSize = 25;
inline constexpr std::size_t exportOptionsSize = 33;
inline constexpr std::size_t printingOptionsSize = 56;

// Offsets of the fields in the record (the order of the members below).
inline constexpr std::size_t importOptionsOffset = 56;
inline constexpr std::size_t exportOptionsOffset = 119;
inline constexpr std::size_t printingOptionsOffset = 240;

inline constexpr int minimumTabSize = 2;
inline constexpr int maximumTabSize = 16;
inline constexpr int defaultTabSize = 8;

// Bits of the flags word.
inline constexpr std::uint16_t flagAlwaysOnTop = 1;
inline constexpr std::uint16_t flagNoPathInFolderTitles = 2;
inline constexpr std::uint16_t flagNoSaveTopicConfirmation = 4;

struct GeneralOptions {
    // The record with the built-in defaults.
    static GeneralOptions defaults();
    // Reads the record from 312 bytes. A tab size outside 2 to 16 (a damaged file) is
    // read as the default 8.
    static GeneralOptions read(const std::uint8_t* bytes);
    // Writes the 312 bytes.
    void write(std::uint8_t* bytes) const;
    std::array<std::uint8_t, generalOptionsSize> toBytes() const;

    // Tab size of text file editors; false (and unchanged) outside 2 to 16.
    bool setTabSize(int size);
    // True when the text file editor font is set (its face name is not empty); otherwise
    // the default editor font is used.
    bool hasEditorFont() const;
    bool hasFlag(std::uint16_t bit) const { return (flags & bit) != 0; }
    void setFlag(std::uint16_t bit, bool on);

    bool operator==(const GeneralOptions&) const = default;

    std::uint16_t wordWrap = 0;                         // 0: for new text file editor windows
    std::uint16_t autoIndent = 1;                       // 2
    std::uint16_t tabSize = 8;                          // 4
    std::array<std::uint8_t, logFontSize> editorFont{}; // 6: Windows LOGFONT
    std::array<std::uint8_t, importOptionsSize> importOptions{};     // 56: TImportOptions
    std::array<std::uint8_t, 38> reserved81{};                       // 81
    std::array<std::uint8_t, exportOptionsSize> exportOptions{};     // 119: TExportOptions
    std::array<std::uint8_t, 80> reserved152{};                      // 152
    std::uint16_t toolbarHidden = 0;                                 // 232
    std::uint16_t statusBarHidden = 0;                               // 234
    std::uint16_t useLongDateFormat = 0;                             // 236
    std::uint16_t restoreDesktop = 0;                                // 238
    std::array<std::uint8_t, printingOptionsSize> printingOptions{}; // 240
    std::uint16_t noReorderConfirmation = 0;                         // 296
    std::uint16_t noMoveConfirmation = 0;                            // 298
    std::uint16_t spellingForgetChecked = 0;                         // 300
    std::uint16_t flags = 0;                                         // 302
    std::array<std::uint8_t, 8> reserved304{};                       // 304
};

// Default bytes of the embedded blocks: import all zero; export with the delimiter line
// "/**TOPIC**/"; printing with margins of 0.25 inch, an underlined bold title, 3 lines
// before and 2 after a title, 3 kept lines and single spacing.
std::array<std::uint8_t, importOptionsSize> defaultImportOptions();
std::array<std::uint8_t, exportOptionsSize> defaultExportOptions();
std::array<std::uint8_t, printingOptionsSize> defaultPrintingOptions();

// The one program-wide instance, made with the defaults on first use; the program state
// file may replace it.
GeneralOptions& generalOptions();

} // namespace tarn
