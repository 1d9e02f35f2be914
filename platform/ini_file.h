#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

// A profile file of the classic format: "[section]" lines, then "key=value" lines.
// Section and key names are matched without regard to (ASCII) case; a missing file
// reads as empty. Every call reads the file afresh, so changes by another program are
// seen; every change is written atomically (a temporary file beside it, flushed, then
// renamed over it), so the file is never left half written.
namespace tarn {

class IniFile {
public:
    explicit IniFile(std::string path) : path_(std::move(path)) {}

    const std::string& path() const { return path_; }

    // The value of key in section, or nothing when the section or key is missing. Blanks
    // around the value are removed, and so is one pair of enclosing quotes.
    std::optional<std::string> read(std::string_view section, std::string_view key) const;

    // The value cut to at most maxLength bytes; fallback when the key is missing.
    std::string readString(std::string_view section, std::string_view key,
                           std::string_view fallback, std::size_t maxLength) const;

    // The leading decimal number of the value (0 when it has none); fallback when the key
    // is missing.
    int readInteger(std::string_view section, std::string_view key, int fallback) const;

    // The key names of a section in file order (empty when it is missing).
    std::vector<std::string> keys(std::string_view section) const;

    // Sets key to value, creating the section at the end when missing; with no value the
    // key is deleted. Names and values that would break the line structure (line breaks,
    // "=" in a key, "]" in a section name, an empty name) are refused. True when the file
    // holds the result.
    bool write(std::string_view section, std::string_view key,
               std::optional<std::string_view> value);

    // Deletes every occurrence of the section with its keys.
    bool removeSection(std::string_view section);

private:
    // The file's lines without their line ends; false when it exists but cannot be read.
    bool load(std::vector<std::string>& lines) const;
    bool store(const std::vector<std::string>& lines) const;

    std::string path_;
};

} // namespace tarn
