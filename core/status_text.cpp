/*
 * Formats a status line into a local buffer, trims it by UTF-8 characters and passes it to the
 * user-interface hook; without a hook it returns before formatting.
 */
#include "core/status_text.h"

#include "core/text_ring.h"
#include "core/ui_hooks.h"

#include <cstdarg>
#include <string>

namespace tarn {
namespace {
constexpr std::size_t maxCharacters = 512;
} // namespace

void SetStatusText(const char* format, ...) {
    if (!uiHooks().showStatusText)
        return;
    // Room for 512 characters of up to four bytes each; the limit counts characters.
    char text[maxCharacters * 4 + 1];
    std::va_list args;
    va_start(args, format);
    const std::size_t length = formatInto(text, sizeof text, format ? format : "", args);
    va_end(args);
    std::size_t end = 0;
    for (std::size_t characters = 0; end < length; ++end) {
        // Bytes of the form 10xxxxxx continue a character and are not counted, so the loop stops
        // where character 513 begins.
        const bool lead = (static_cast<unsigned char>(text[end]) & 0xC0) != 0x80;
        if (lead && characters++ == maxCharacters)
            break;
    }
    uiHooks().showStatusText(std::string(text, end));
}

} // namespace tarn
