/*
 * Tests a text against four fixed scheme prefixes; the size check keeps each comparison inside the
 * view.
 */
#include "core/url.h"

#include <strings.h>

namespace tarn {

bool isUrl(std::string_view text) {
    for (std::string_view scheme : {"http://", "https://", "ftp://", "mailto:"})
        if (text.size() >= scheme.size() &&
            ::strncasecmp(text.data(), scheme.data(), scheme.size()) == 0)
            return true;
    return false;
}

} // namespace tarn
