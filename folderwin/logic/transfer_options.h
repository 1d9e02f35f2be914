#pragma once

#include <cstdint>
#include <string>

// The program-wide options of importing topics from text files (IMPORTOPTIONS) and of
// exporting them (EXPORTOPTIONS), kept byte for byte inside the general options record
// (25 bytes at offset 56 and 33 bytes at offset 119). Words keep their stored values, so
// a record read and written again has the same bytes.
namespace tarn {

struct TImportOptions {
    static constexpr std::size_t delimiterLimit = 20;

    std::string delimiterLine;          // 0: 21 bytes, zero-terminated
    std::uint16_t joinLines = 0;        // 21
    std::uint16_t appendDuplicates = 0; // 23

    static TImportOptions read(const std::uint8_t* bytes);
    void write(std::uint8_t* bytes) const;
    bool operator==(const TImportOptions&) const = default;
};

struct TExportOptions {
    static constexpr std::size_t delimiterLimit = 20;
    static constexpr std::size_t columnDigits = 3;

    std::string delimiterLine = "/**TOPIC**/"; // 0: 21 bytes
    std::uint16_t breakLines = 0;              // 21
    std::string breakColumn;                   // 23: 4 bytes, decimal text
    std::uint16_t noTopicName = 0;             // 27
    std::uint16_t blankAround = 0;             // 29
    std::uint16_t dashLine = 0;                // 31

    static TExportOptions read(const std::uint8_t* bytes);
    void write(std::uint8_t* bytes) const;
    // The break column as a number: 0 when breaking is off or the text is no number; a
    // negative value counts as 0.
    int column() const;
    bool operator==(const TExportOptions&) const = default;
};

// The program-wide options, read from and stored into the general options record.
TImportOptions importOptions();
void setImportOptions(const TImportOptions& options);
TExportOptions exportOptions();
void setExportOptions(const TExportOptions& options);

// The checks of entered options. An import needs a delimiter line (false: text 180 to
// show).
bool importOptionsAcceptable(const TImportOptions& options);
// With breaking on the column must be a positive number of at most columnDigits digits
// (false: text 139 with the text).
bool exportOptionsAcceptable(const TExportOptions& options);
// The same checks, showing their message when they fail.
bool acceptImportOptions(const TImportOptions& options);
bool acceptExportOptions(const TExportOptions& options);

} // namespace tarn
