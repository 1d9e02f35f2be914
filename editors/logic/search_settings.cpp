/*
 * Maps the search settings to and from a fixed 520-byte record, and copies them between the
 * program-wide record and the windows' own. Reading and writing share one set of offsets, so both
 * sides follow when a field moves.
 */
#include "editors/logic/search_settings.h"

#include "core/binary_io.h"

namespace tarn {
namespace {

// Field offsets of the stored record.
constexpr std::size_t findTextOffset = 0;
constexpr std::size_t textFieldSize = 255;
constexpr std::size_t searchFlagsOffset = 255;
// This byte has no member in TSearchSettings: reading ignores it and writing puts zero there.
constexpr std::size_t padOffset = 256;
// Fields are packed without alignment: this two-byte word starts at an odd offset and ends just
// before the replacement text at 259.
constexpr std::size_t searchContentsOffset = 257;
constexpr std::size_t replaceTextOffset = 259;
constexpr std::size_t replaceAllOffset = 514;
constexpr std::size_t promptOnReplaceOffset = 516;
constexpr std::size_t replaceModeOffset = 518;

std::string cutText(const std::string& text) {
    return text.size() > TSearchSettings::maxTextLength
               ? text.substr(0, TSearchSettings::maxTextLength)
               : text;
}

} // namespace

// Only the case bit changes: flags 3 switched off become 2, which keeps continueFromCurrentBit.
void TSearchSettings::setCaseSensitive(bool on) {
    searchFlags = on ? std::uint8_t(searchFlags | caseSensitiveBit)
                     : std::uint8_t(searchFlags & ~caseSensitiveBit);
}

TSearchSettings readSearchSettings(const std::uint8_t* bytes) {
    TSearchSettings s;
    s.findText = getFixedText(bytes + findTextOffset, textFieldSize);
    s.searchFlags = bytes[searchFlagsOffset];
    s.searchContents = getWord(bytes + searchContentsOffset);
    s.replaceText = getFixedText(bytes + replaceTextOffset, textFieldSize);
    s.replaceAll = getWord(bytes + replaceAllOffset);
    s.promptOnReplace = getWord(bytes + promptOnReplaceOffset);
    s.replaceMode = getWord(bytes + replaceModeOffset);
    return s;
}

void writeSearchSettings(const TSearchSettings& s, std::uint8_t* bytes) {
    putFixedText(bytes + findTextOffset, textFieldSize, s.findText);
    bytes[searchFlagsOffset] = s.searchFlags;
    bytes[padOffset] = 0;
    putWord(bytes + searchContentsOffset, s.searchContents);
    putFixedText(bytes + replaceTextOffset, textFieldSize, s.replaceText);
    putWord(bytes + replaceAllOffset, s.replaceAll);
    putWord(bytes + promptOnReplaceOffset, s.promptOnReplace);
    putWord(bytes + replaceModeOffset, s.replaceMode);
}

void copyEditorSearchFields(const TSearchSettings& from, TSearchSettings& to) {
    to.findText = cutText(from.findText);
    // Set through the bit rather than by copying searchFlags, so the target keeps its own
    // continueFromCurrentBit.
    to.setCaseSensitive(from.caseSensitive());
    to.replaceText = cutText(from.replaceText);
    to.replaceAll = from.replaceAll;
    to.promptOnReplace = from.promptOnReplace;
    to.replaceMode = from.replaceMode;
}

TSearchSettings& programSearchSettings() {
    // Created on the first call and shared from then on: a change made through the reference is
    // seen by every later caller.
    static TSearchSettings settings;
    return settings;
}

} // namespace tarn
