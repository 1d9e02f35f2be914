/*
 * Converts a window's saved state to and from its fixed 106-byte record and keeps lists of such
 * records unique by path. Reading and writing use the same offsets, so a change to one needs the
 * same change in the other. Neither checks the buffer's length: the caller supplies all 106 bytes.
 */
#include "app/logic/dsk_file.h"

#include "core/binary_io.h"

#include <algorithm>

namespace tarn {

TDskFile TDskFile::read(const std::uint8_t* p) {
    TDskFile r;
    r.path = getFixedText(p, pathFieldSize);
    r.x = getShort(p + 80);
    r.y = getShort(p + 82);
    r.width = getShort(p + 84);
    r.height = getShort(p + 86);
    r.selectionStart = getShort(p + 88);
    r.selectionEnd = getShort(p + 90);
    r.isFolder = getWord(p + 92);
    r.minimized = getWord(p + 94);
    r.iconX = getShort(p + 96);
    r.iconY = getShort(p + 98);
    r.active = getWord(p + 100);
    r.wordWrap = getWord(p + 102);
    r.autoIndent = getWord(p + 104);
    return r;
}

void TDskFile::write(std::uint8_t* p) const {
    // A path of 79 bytes still fits; one of 80 leaves the field empty.
    putFixedText(p, pathFieldSize, pathFits() ? std::string_view(path) : std::string_view());
    // The casts keep the bits of negative positions: -8 is stored as 0xFFF8.
    putWord(p + 80, std::uint16_t(x));
    putWord(p + 82, std::uint16_t(y));
    putWord(p + 84, std::uint16_t(width));
    putWord(p + 86, std::uint16_t(height));
    putWord(p + 88, std::uint16_t(selectionStart));
    putWord(p + 90, std::uint16_t(selectionEnd));
    putWord(p + 92, isFolder);
    putWord(p + 94, minimized);
    putWord(p + 96, std::uint16_t(iconX));
    putWord(p + 98, std::uint16_t(iconY));
    putWord(p + 100, active);
    putWord(p + 102, wordWrap);
    putWord(p + 104, autoIndent);
}

void addDesktopRecord(std::vector<TDskFile>& list, const TDskFile& record) {
    auto listed = std::find_if(list.begin(), list.end(),
                               [&](const TDskFile& entry) { return entry.path == record.path; });
    if (listed != list.end())
        *listed = record;
    else
        list.push_back(record);
}

} // namespace tarn
