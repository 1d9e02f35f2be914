#pragma once

#include <QUrl>
#include <optional>
#include <string_view>

namespace tarn {

// True when text begins with "http://", "https://", "ftp://" or "mailto:", compared
// without regard to case.
bool isUrl(std::string_view text);

// What the desktop's opener may be given for a target (UTF-8): an address of one of the
// schemes above that parses as one, or an existing file or directory named by a full path
// (as a file URL). Nothing for anything else: such a target is reported, never run.
std::optional<QUrl> desktopUrlFor(std::string_view target);

} // namespace tarn
