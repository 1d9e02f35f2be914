#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace tarn {

// The search settings record (520 bytes in the program state file). Texts are
// Windows-1252 bytes, as stored. The program keeps one program-wide copy; each folder
// window and each edit window works on a copy of its own.
struct TSearchSettings {
    static constexpr std::size_t recordSize = 520;
    // The longest search or replacement text (the field's 255 bytes hold a terminator).
    static constexpr std::size_t maxTextLength = 254;
    static constexpr std::uint8_t caseSensitiveBit = 1;
    static constexpr std::uint8_t continueFromCurrentBit = 2;

    std::string findText;
    std::uint8_t searchFlags = 0;
    std::uint16_t searchContents = 1;
    std::string replaceText;
    std::uint16_t replaceAll = 0;
    std::uint16_t promptOnReplace = 0;
    std::uint16_t replaceMode = 0;

    bool caseSensitive() const { return (searchFlags & caseSensitiveBit) != 0; }
    void setCaseSensitive(bool on);

    bool operator==(const TSearchSettings&) const = default;
};

// Reads a record from recordSize bytes; texts stop at their terminator or field end.
TSearchSettings readSearchSettings(const std::uint8_t* bytes);
// Writes the record into recordSize bytes: texts zero-filled (cut to 254 bytes), the
// byte at offset 256 zero.
void writeSearchSettings(const TSearchSettings& settings, std::uint8_t* bytes);

// Copies the fields an edit window uses (find text, the case-sensitive bit,
// replacement, replaceAll, promptOnReplace, replaceMode) from one record into
// another, leaving the other fields of the target as they are. Texts are cut to 254.
void copyEditorSearchFields(const TSearchSettings& from, TSearchSettings& to);

// The program-wide record (built-in defaults until the program state is read).
TSearchSettings& programSearchSettings();

} // namespace tarn
