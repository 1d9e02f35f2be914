#pragma once

#include <QUrl>
#include <optional>
#include <string_view>

// Kept apart from isUrl (core/url.h) so that what only tests addresses needs no Qt at run
// time: the tarn tool starts without loading it.
namespace tarn {

// What the desktop's opener may be given for a target (UTF-8): an address of one of the
// schemes isUrl knows that parses as one, or an existing file or directory named by a
// full path (as a file URL). Nothing for anything else: such a target is reported, never
// run.
std::optional<QUrl> desktopUrlFor(std::string_view target);

} // namespace tarn
