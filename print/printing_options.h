#pragma once

#include "core/general_options.h"

#include <array>
#include <cstdint>

// The printing options record: 56 bytes, little-endian, at offset 240 of the general
// options record. Every printout is laid out from it; GENPRINTDLG edits it.
namespace tarn {

struct TPrintingOptions {
    static constexpr std::size_t size = printingOptionsSize;

    // The built-in defaults (those of a missing program state file).
    static TPrintingOptions defaults();
    // Reads the 56 bytes field by field.
    static TPrintingOptions read(const std::uint8_t* bytes);
    void write(std::uint8_t* bytes) const;
    std::array<std::uint8_t, size> toBytes() const;

    bool operator==(const TPrintingOptions&) const = default;

    float leftMargin = 0;                      // 0: inches
    float rightMargin = 0;                     // 4
    float topMargin = 0;                       // 8
    float bottomMargin = 0;                    // 12
    std::uint16_t titleUnderlined = 0;         // 16
    std::uint16_t titleBold = 0;               // 18
    std::uint16_t titleItalic = 0;             // 20
    std::uint16_t titleCentered = 0;           // 22
    std::uint16_t linesBeforeTitle = 0;        // 24: printed after each topic's text
    std::uint16_t linesAfterTitle = 0;         // 26
    std::uint16_t keepLines = 0;               // 28: beginning lines kept on one page
    std::uint16_t spacing = 0;                 // 30: 1 = single spacing
    std::uint16_t noPageHeader = 0;            // 32
    std::uint16_t noPageFooter = 0;            // 34
    std::uint16_t noContentsDateTime = 0;      // 36
    std::uint16_t noContents = 0;              // 38
    std::array<std::uint8_t, 16> reserved40{}; // 40: carried unchanged
};

// The live record inside the program-wide general options, read and stored whole.
TPrintingOptions currentPrintingOptions();
void storePrintingOptions(const TPrintingOptions& options);

} // namespace tarn
