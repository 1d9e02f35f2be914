#pragma once

#include <string_view>

namespace tarn {

// True when text begins with "http://", "https://", "ftp://" or "mailto:", compared
// without regard to case.
bool isUrl(std::string_view text);

} // namespace tarn
