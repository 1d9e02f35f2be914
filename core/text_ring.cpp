#include "core/text_ring.h"

#include "core/messages.h"
#include "resources/string_table.h"

#include <cstdio>
#include <cstring>

namespace tarn {
namespace {

constexpr std::size_t slotCount = 8;
constexpr std::size_t slotSize = 256;
constexpr const char* missingText = "Can not obtain message. Possible memory shortage.";

char textRing[slotCount * slotSize];
std::size_t ringIndex = 0;

char* nextSlot() {
    char* slot = textRing + ringIndex * slotSize;
    ringIndex = (ringIndex + 1) % slotCount;
    return slot;
}

void copyIntoSlot(char* slot, const char* text) {
    const std::size_t length = utf8CutLength(text, std::strlen(text), slotSize - 1);
    std::memcpy(slot, text, length);
    slot[length] = '\0';
}

// Text N of the table, or nullptr when the table has none or it is empty.
const char* tableText(unsigned number) {
    if (number > 0xFFFF)
        return nullptr;
    const char* text = stringTableText(static_cast<std::uint16_t>(number));
    return text && *text ? text : nullptr;
}

} // namespace

std::size_t utf8CutLength(const char* text, std::size_t length, std::size_t limit) {
    if (length <= limit || limit == 0)
        return length <= limit ? length : 0;
    // The last character that begins before the limit: keep it only when it ends there.
    std::size_t start = limit - 1;
    while (start > 0 && limit - start < 4 &&
           (static_cast<unsigned char>(text[start]) & 0xC0) == 0x80)
        --start;
    const unsigned char lead = static_cast<unsigned char>(text[start]);
    if ((lead & 0xC0) == 0x80 || lead < 0xC0)
        return limit; // ASCII, or not UTF-8 at all: cut at the limit
    const std::size_t need = lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : 2;
    return start + need > limit ? start : limit;
}

std::size_t formatInto(char* buffer, std::size_t size, const char* format, std::va_list args) {
    const int written = std::vsnprintf(buffer, size, format, args);
    if (written < 0) {
        buffer[0] = '\0';
        return 0;
    }
    std::size_t length = static_cast<std::size_t>(written);
    if (length >= size) {
        // vsnprintf kept the first size - 1 bytes of the longer result.
        length = utf8CutLength(buffer, length, size - 1);
        buffer[length] = '\0';
    }
    return length;
}

const char* loadText(std::uint16_t number) {
    char* slot = nextSlot();
    const char* text = tableText(number);
    copyIntoSlot(slot, text ? text : missingText);
    return slot;
}

const char* formatText(unsigned number, ...) {
    char* slot = nextSlot();
    const char* format = tableText(number);
    if (!format) {
        copyIntoSlot(slot, missingText);
        return slot;
    }
    std::va_list args;
    va_start(args, number);
    formatInto(slot, slotSize, format, args);
    va_end(args);
    return slot;
}

} // namespace tarn
