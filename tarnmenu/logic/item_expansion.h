#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

// What choosing a TarnMenu item puts into the editor: the item's text with its markers
// replaced. Texts are UTF-8 with CR LF line breaks (as topic texts and the editor's
// CR LF form have them); positions count characters, a line break as two.
namespace tarn {

inline constexpr const char* showMessagePrefix = "%trmShowMessage% ";
inline constexpr const char* selectedTextMarker = "%SELTEXT%";
inline constexpr const char* caretMarker = "%CARET%";
inline constexpr const char* entryMarker = "%SENTRY%";
// The shared work buffer the expansion goes into: an expansion that would reach this many
// characters is refused (message 325).
inline constexpr std::size_t pasteBufferSize = 65535;
// The most characters of a message that TEXTDIALOG shows.
inline constexpr std::size_t maxShownMessageLength = 4095;

// The message an item shows instead of inserting text ("%trmShowMessage% " and what
// follows, at most 4,095 characters), or none for an item that inserts.
std::optional<std::string> itemMessage(std::string_view itemText);

struct ItemExpansion {
    bool ok = false;  // false: too much to paste (message 325 has been shown)
    std::string text; // what replaces the selection
    // Where the caret goes afterwards, as a byte offset into text (the characters before
    // it precede the caret); none leaves it at the end of the insertion.
    std::optional<std::size_t> caret;
};

// Expands the item's text: %SELTEXT% becomes the selected text (with no selection it
// marks the caret place instead, unless a place is marked already), %CARET% marks the
// caret place (the last one wins), %SENTRY% becomes nothing, any other "%" stays.
ItemExpansion expandItemText(std::string_view itemText, std::string_view selectedText);

} // namespace tarn
