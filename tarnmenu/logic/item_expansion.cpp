/*
 * Works out what choosing an item does: itemMessage yields a message to show, and expandItemText
 * yields the text to insert. The expansion goes through the item's text from left to right,
 * consumes the markers and copies the rest character by character. Its limit counts characters
 * while the caret is a byte offset, so the length is kept apart from the size of the result.
 */
#include "tarnmenu/logic/item_expansion.h"

#include "core/ansi_text.h"
#include "core/messages.h"
#include "tarnmenu/logic/tarn_menu_model.h"

namespace tarn {
namespace {

constexpr std::uint16_t textTooMuchToPaste = 325;

// The first bytes of text holding at most count characters.
std::size_t bytesOfCharacters(std::string_view text, std::size_t count) {
    return characterPrefix(text, count).size();
}

} // namespace

std::optional<std::string> itemMessage(std::string_view itemText) {
    const std::string_view prefix(showMessagePrefix);
    if (!startsWithStatement(itemText, prefix))
        return std::nullopt;
    const std::string_view message = itemText.substr(prefix.size());
    return std::string(message.substr(0, bytesOfCharacters(message, maxShownMessageLength)));
}

ItemExpansion expandItemText(std::string_view itemText, std::string_view selectedText) {
    ItemExpansion result;
    std::size_t length = 0; // characters of result.text
    const std::size_t selectedLength = characterCount(selectedText);
    bool tooMuch = false;
    auto add = [&](std::string_view piece, std::size_t characters) {
        // A piece goes in whole or not at all. As reaching the limit already counts as too much,
        // the longest result has 65,534 characters.
        if (length + characters >= pasteBufferSize) {
            tooMuch = true;
            return;
        }
        result.text += piece;
        length += characters;
    };
    std::size_t i = 0;
    while (i < itemText.size() && !tooMuch) {
        const std::string_view rest = itemText.substr(i);
        if (rest.front() == '%') {
            if (startsWithStatement(rest, selectedTextMarker)) {
                // The selection is copied without being searched for markers, since i moves only
                // through itemText; a "%CARET%" inside it stays as text.
                if (!selectedText.empty())
                    add(selectedText, selectedLength);
                else if (!result.caret)
                    result.caret = result.text.size();
                i += std::string_view(selectedTextMarker).size();
                continue;
            }
            if (startsWithStatement(rest, caretMarker)) {
                // Overwrites an earlier place: with no selection, "ab%SELTEXT%cd%CARET%" sets the
                // caret to 2 and then to 4.
                result.caret = result.text.size();
                i += std::string_view(caretMarker).size();
                continue;
            }
            if (startsWithStatement(rest, entryMarker)) {
                i += std::string_view(entryMarker).size();
                continue;
            }
        }
        // A "%" that begins no marker also ends up here and is copied like other text.
        const std::size_t next = i + bytesOfCharacters(rest, 1);
        add(itemText.substr(i, next - i), 1);
        i = next;
    }
    if (tooMuch) {
        errorBox("%s", loadText(textTooMuchToPaste));
        // A default result has ok false and no text, so the part already expanded is dropped.
        return {};
    }
    result.ok = true;
    return result;
}

} // namespace tarn
